#pragma once
// The subcommands of qrvn-cli. Each lives in its own cmd_*.cpp and is listed once in cli.cpp.
//
// Every message a command prints starts "qrvn-cli NAME: "; warnings go on as "warning: ".

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::cli {

using Args = std::vector<std::string>;

struct Command
{
    const char* name;
    const char* usage;  ///< one line: arguments and options
    const char* help;   ///< what `qrvn-cli NAME --help` prints after the usage line
    int (*run)(const Args& args, std::ostream& out, std::ostream& err);
};

int runNew(const Args& args, std::ostream& out, std::ostream& err);
int runDump(const Args& args, std::ostream& out, std::ostream& err);
int runSet(const Args& args, std::ostream& out, std::ostream& err);
int runCompile(const Args& args, std::ostream& out, std::ostream& err);
int runDiff(const Args& args, std::ostream& out, std::ostream& err);
int runMap(const Args& args, std::ostream& out, std::ostream& err);
int runImport(const Args& args, std::ostream& out, std::ostream& err);
int runFingerprint(const Args& args, std::ostream& out, std::ostream& err);
int runLint(const Args& args, std::ostream& out, std::ostream& err);
int runCameo(const Args& args, std::ostream& out, std::ostream& err);
int runMix(const Args& args, std::ostream& out, std::ostream& err);
int runBalance(const Args& args, std::ostream& out, std::ostream& err);
int runWhereUsed(const Args& args, std::ostream& out, std::ostream& err);
int runFind(const Args& args, std::ostream& out, std::ostream& err);

/// Prints "qrvn-cli NAME: PROBLEM" and the usage line for a usage error; returns kExitUsage.
int usageError(const Command& command, std::ostream& err, const std::string& problem);
/// Prints "qrvn-cli NAME: TEXT" (each line of a text of several lines after the first is
/// indented) and returns kExitError.
int failure(const Command& command, std::ostream& err, std::string_view text);
/// Prints "qrvn-cli NAME: TEXT" without deciding the exit code.
void report(const Command& command, std::ostream& err, std::string_view text);
/// Prints "qrvn-cli NAME: warning: TEXT".
void warning(const Command& command, std::ostream& err, std::string_view text);
const Command& command(const char* name);

/// What "-" reads from while a command runs.
std::istream& standardInput();

/// The bytes of a rules text a command reads: the file `name`, or standard input for "-". Nothing,
/// with the message in `problem`, for a folder, a file that cannot be read, and data that is no
/// rules text (UTF-16 text, binary data, a settings file), as the import refuses them.
std::optional<std::string> readRulesInput(const std::string& name, std::string& problem);

/// The name that stands for standard input or output.
inline constexpr std::string_view kStandardStream = "-";

/// Checks every output of one command before anything is written: each must be a regular file
/// or a new name, none may be one of `inputs`, and no two may be the same file. Prints the
/// refusal and returns false.
bool checkOutputs(const Command& command,
                  const std::vector<std::filesystem::path>& outputs,
                  const std::vector<std::filesystem::path>& inputs,
                  std::ostream& err);

}  // namespace qrvn::cli
