#pragma once
// The subcommands of qrvn-cli. Each lives in its own cmd_*.cpp and is listed once in cli.cpp.

#include <iosfwd>
#include <string>
#include <vector>

namespace qrvn::cli {

using Args = std::vector<std::string>;

struct Command
{
    const char* name;
    const char* usage;  ///< one line: arguments and options
    int (*run)(const Args& args, std::ostream& out, std::ostream& err);
};

int runNew(const Args& args, std::ostream& out, std::ostream& err);
int runDump(const Args& args, std::ostream& out, std::ostream& err);
int runSet(const Args& args, std::ostream& out, std::ostream& err);
int runCompile(const Args& args, std::ostream& out, std::ostream& err);
int runDiff(const Args& args, std::ostream& out, std::ostream& err);
int runMap(const Args& args, std::ostream& out, std::ostream& err);

/// Prints "qrvn-cli NAME: usage: ..." for a usage error and returns kExitUsage.
int usageError(const Command& command, std::ostream& err, const std::string& problem);
const Command& command(const char* name);

}  // namespace qrvn::cli
