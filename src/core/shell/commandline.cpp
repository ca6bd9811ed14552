#include "shell/commandline.h"

namespace qrvn::core {

std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

bool CommandLine::has(std::string_view switchWord) const
{
    return upper.find(asciiUpper(switchWord)) != std::string::npos;
}

std::optional<std::string> CommandLine::nameAfter(std::string_view switchWord) const
{
    const auto at = upper.find(asciiUpper(switchWord));
    if (at == std::string::npos)
        return std::nullopt;
    const auto start = at + switchWord.size() + 1;
    return start < text.size() ? text.substr(start) : std::string();
}

CommandLine makeCommandLine(const std::vector<std::string>& params)
{
    CommandLine line;
    for (const auto& p : params)
        line.text += " " + p;
    line.upper = asciiUpper(line.text);
    return line;
}

bool wantsSetup(const std::vector<std::string>& params)
{
    for (const auto& p : params) {
        std::string_view word = p;
        if (word.starts_with("--"))
            word.remove_prefix(2);
        else if (word.starts_with('-') || word.starts_with('/'))
            word.remove_prefix(1);
        if (asciiUpper(word) == "SETUP")
            return true;
    }
    return false;
}

StartupActions startupActions(const CommandLine& line)
{
    StartupActions a;
    a.showHelp = line.has("?");
    if (line.has("RESUME")) {
        a.resume = true;
        a.resumeFile = line.nameAfter("-FILE");
        return a;
    }
    a.runOnceRecover = line.has("RUNONCERECOVER");
    a.skipSplash = line.has("SKIPSPLASH");
    a.loadFile = line.nameAfter("-FILE");
    a.compileFile = line.nameAfter("-COMPILE");
    return a;
}

}  // namespace qrvn::core
