#pragma once
// The program's command line. Each switch is one whole parameter, in any letter case: SETUP, ?,
// RESUME, RUNONCERECOVER and SKIPSPLASH alone or after "/", "-" or "--" ("-resume"), -FILE and
// -COMPILE with their "-" (or "--", "/"). -FILE and -COMPILE take the parameter after them as the
// name, verbatim, whatever it looks like, so a file name is never read as a switch. Parameters
// that are no switch are ignored, except a lone parameter (the whole command line) that the
// caller finds to be an existing file: that one is opened as with -FILE.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// The switches found in the parameters.
struct CommandLine
{
    bool help = false;  ///< "?"
    bool setup = false;
    bool resume = false;
    bool runOnceRecover = false;
    bool skipSplash = false;
    std::optional<std::string> file;     ///< -FILE NAME (the first one given)
    std::optional<std::string> compile;  ///< -COMPILE NAME (the first one given)
    /// The only parameter, when it is no switch: a file to open if it exists.
    std::optional<std::string> lone;
};

CommandLine parseCommandLine(const std::vector<std::string>& params);

/// SETUP is tested before anything else: a parameter that is the word itself in any case, alone
/// or after "/", "-" or "--" ("/setup", "-Setup"). A file name that merely contains the word
/// ("~/setups/a.qvs"), or the name after -FILE, is not the switch.
bool wantsSetup(const std::vector<std::string>& params);

/// What the first showing of the main window does with the command line, in order.
struct StartupActions
{
    bool showHelp = false;                  ///< "?": help context 8
    std::optional<std::string> resumeFile;  ///< RESUME: the -FILE name, if any
    bool resume = false;                    ///< RESUME: relaunch and end
    bool runOnceRecover = false;            ///< the splash is not shown modally
    bool skipSplash = false;
    std::optional<std::string> loadFile;     ///< -FILE
    std::optional<std::string> compileFile;  ///< -COMPILE
    std::optional<std::string> openIfFile;   ///< a lone parameter: opened when it names a file
};
/// A start made by a relaunch (RUNONCERECOVER) never relaunches again: RESUME is then ignored, so
/// a relaunch happens at most once per start.
StartupActions startupActions(const CommandLine& line);

std::string asciiUpper(std::string_view text);

}  // namespace qrvn::core
