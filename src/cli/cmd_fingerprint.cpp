// qrvn-cli fingerprint: the hash of what the game reads from rules files, and what a network game
// compares of each file.
#include "cli/cli.h"
#include "cli/commands.h"
#include "files/mapfile.h"
#include "platform/pathtext.h"
#include "rules/fingerprint.h"

#include <algorithm>
#include <ostream>

namespace qrvn::cli {

// Reads every named file, or standard input for "-", and prints one fingerprint over all of them
// for the target. It then prints one line per file saying whether it looked like a map and what a
// network game compares of it.
int runFingerprint(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("fingerprint");
    Args names;
    core::GameTarget target = core::GameTarget::Ra1998;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--target") {
            // A missing value and an unknown spelling both give an empty optional and the same
            // usage error. Without --target the target stays Ra1998.
            const auto chosen = i + 1 < args.size() ? core::targetFromText(args[++i]) : std::nullopt;
            if (!chosen)
                return usageError(self, err, "--target needs " + std::string(core::kTargetSpellings));
            target = *chosen;
        } else if (a.starts_with("-") && a != kStandardStream) {
            return usageError(self, err, "unknown option " + a);
        } else {
            names.push_back(a);
        }
    }
    // "-" may appear only once because standard input can be read only once.
    if (std::ranges::count(names, std::string(kStandardStream)) > 1)
        return usageError(self, err, "standard input (-) can be read once");
    if (names.empty())
        return usageError(self, err, "expected one or more rules or map files");
    std::vector<std::string> texts;
    for (const std::string& file : names) {
        std::string problem;
        auto text = readRulesInput(file, problem);
        // An unreadable file stops the whole command with kExitUsage before anything is printed.
        if (!text) {
            report(self, err, problem);
            return kExitUsage;
        }
        texts.push_back(std::move(*text));
    }
    std::vector<core::game::RulesFile> files;
    for (const std::string& text : texts)
        files.push_back({text, core::game::looksLikeMap(text)});
    out << core::game::rulesFingerprint(files, target) << "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The network check receives only the file name, not the path as typed.
        const std::string name = core::utf8Text(core::pathFromUtf8(names[i]).filename());
        out << names[i] << ": " << (files[i].isMap ? "a map's rules; " : "rules; ")
            << core::game::networkCheckText(core::game::networkCheckOf(name, texts[i])) << "\n";
    }
    return kExitOk;
}

}  // namespace qrvn::cli
