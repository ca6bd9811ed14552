/*
 * Turns the program's parameters into a CommandLine of switches and names, then into the
 * StartupActions that the main window's first showing carries out. switchWord and asciiUpper
 * reduce each parameter to an upper-case word with its prefix stripped, and that word is matched
 * against the known switches. -FILE and -COMPILE consume the parameter after them. wantsSetup
 * reuses the same parse, so SETUP is recognized by exactly these rules.
 */
#include "shell/commandline.h"

namespace qrvn::core {
namespace {

// The switch word of a parameter: without one leading "--", "-" or "/", upper case; `dashed` tells
// whether a prefix was there.
std::string switchWord(std::string_view param, bool& dashed)
{
    // dashed starts true and is cleared only when no prefix is stripped. "--" is tested before
    // "-", so "--file" yields "FILE" rather than "-FILE".
    dashed = true;
    if (param.starts_with("--"))
        param.remove_prefix(2);
    else if (param.starts_with('-') || param.starts_with('/'))
        param.remove_prefix(1);
    else
        dashed = false;
    return asciiUpper(param);
}

}  // namespace

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    // Only ASCII a to z change; every other byte, including UTF-8 sequences, is copied as is, so
    // the result never depends on the locale.
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

CommandLine parseCommandLine(const std::vector<std::string>& params)
{
    CommandLine line;
    bool anySwitch = false;
    for (std::size_t i = 0; i < params.size(); ++i) {
        bool dashed = false;
        const std::string word = switchWord(params[i], dashed);
        bool known = true;
        if (word == "?")
            line.help = true;
        else if (word == "SETUP")
            line.setup = true;
        else if (word == "RESUME")
            line.resume = true;
        else if (word == "RUNONCERECOVER")
            line.runOnceRecover = true;
        else if (word == "SKIPSPLASH")
            line.skipSplash = true;
        else if (dashed && (word == "FILE" || word == "COMPILE")) {
            // The next parameter is the name, whatever it looks like; a switch without one names nothing.
            std::optional<std::string>& name = word == "FILE" ? line.file : line.compile;
            // With {"-file", "a.qvs"}, i is 0: the name becomes "a.qvs" and i becomes 1, and the
            // loop's ++i then steps past the name. A trailing -FILE still counts as a known
            // switch.
            if (i + 1 < params.size()) {
                // A repeated -FILE keeps the first name, but its own name is still consumed, so it
                // is never read as a switch.
                if (!name)
                    name = params[i + 1];
                ++i;
            }
        } else
            known = false;
        anySwitch = anySwitch || known;
    }
    // {"a.qvs"} gives lone "a.qvs", and {"x", "y"} gives none. {"-file"} gives none either,
    // because it counts as a known switch.
    if (params.size() == 1 && !anySwitch && !params[0].empty())
        line.lone = params[0];
    return line;
}

bool wantsSetup(const std::vector<std::string>& params)
{
    return parseCommandLine(params).setup;
}

StartupActions startupActions(const CommandLine& line)
{
    StartupActions a;
    a.showHelp = line.help;
    // RESUME returns early with only help and the resume file set, so -COMPILE, SKIPSPLASH and a
    // lone name are not acted on in that start.
    if (line.resume && !line.runOnceRecover) {
        a.resume = true;
        a.resumeFile = line.file;
        return a;
    }
    a.runOnceRecover = line.runOnceRecover;
    a.skipSplash = line.skipSplash;
    a.loadFile = line.file;
    a.compileFile = line.compile;
    a.openIfFile = line.lone;
    return a;
}

}  // namespace qrvn::core
