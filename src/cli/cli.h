#pragma once
// qrvn-cli: the headless twin of the program for modders and scripts.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrvn::cli {

/// Exit codes: 0 success, 1 an error of the program (its message on `err`), 2 a usage error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;

/// Runs one command line (without the program name); "-" as an input reads standard input.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
/// The same with `in` standing for standard input.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qrvn::cli
