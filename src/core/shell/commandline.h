#pragma once
// The program's command line. Every parameter is joined into one text, each preceded by a
// space, and switches are found by a case-blind substring search anywhere in it. A -FILE or
// -COMPILE name is everything after the switch word and one space, to the end of the text, so
// such a switch must come last.
//
// Names keep the case they were typed in: the search runs on an ASCII upper-case copy of the
// same length, and the name is cut from the original text at the same place.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

struct CommandLine
{
    std::string text;   ///< the joined parameters, as typed
    std::string upper;  ///< the same, ASCII upper case

    bool has(std::string_view switchWord) const;
    /// The name after `switchWord` (see above); nothing when the switch is absent.
    std::optional<std::string> nameAfter(std::string_view switchWord) const;
};

CommandLine makeCommandLine(const std::vector<std::string>& params);

/// SETUP is tested in each parameter on its own, before anything else: a parameter that is the
/// word itself in any case, alone or after "/", "-" or "--" ("/setup", "-Setup"). A file name
/// that merely contains the word ("~/setups/a.qvs") is not the switch.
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
};
StartupActions startupActions(const CommandLine& line);

std::string asciiUpper(std::string_view text);

}  // namespace qrvn::core
