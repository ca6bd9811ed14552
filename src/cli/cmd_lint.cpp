// qrvn-cli lint: what the game will make of a rules file, map or mission file, as a compiler lists
// its diagnostics, or as JSON.
#include "cli/cli.h"
#include "cli/commands.h"
#include "files/mapfile.h"
#include "files/session.h"
#include "platform/pathtext.h"
#include "rules/rulescheck.h"
#include "text/codepage.h"

#include <cstdio>
#include <ostream>

namespace qrvn::cli {
namespace {

// Exit code 1 means findings exist and 2 means an input could not be read, so a script can tell
// problems in the file apart from failure to read it.
constexpr int kLintFindings = 1;
constexpr int kLintUnreadable = 2;

std::string_view severityText(core::rules::Severity s)
{
    switch (s) {
    case core::rules::Severity::Error:
        return "error";
    case core::rules::Severity::Warning:
        return "warning";
    case core::rules::Severity::Note:
        return "note";
    }
    // Reached only for a value outside the three enumerators, and gives empty text.
    return {};
}

// A JSON string of text in the game's code page (or, with `utf8`, of UTF-8 text).
std::string jsonString(std::string_view bytes, bool utf8 = false)
{
    std::string out = "\"";
    for (const char c : utf8 ? std::string(bytes) : core::codePageToUtf8(bytes)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                // The escape is six characters plus the terminator, so 8 bytes are enough.
                std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

}  // namespace

int runLint(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("lint");
    std::vector<std::string> files;
    std::string format = "text";
    std::optional<std::string> mplayer;
    core::GameTarget target = core::GameTarget::Ra1998;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--target") {
            const auto chosen = i + 1 < args.size() ? core::targetFromText(args[++i]) : std::nullopt;
            if (!chosen)
                return usageError(self, err, "--target needs " + std::string(core::kTargetSpellings));
            target = *chosen;
        } else if (a == "--format" || a == "--mplayer") {
            if (i + 1 == args.size())
                return usageError(self, err, a + " needs a value");
            (a == "--format" ? format : mplayer.emplace()) = args[++i];
        } else if (a.starts_with("-") && a != kStandardStream) {
            return usageError(self, err, "unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 1)
        return usageError(self, err, "expected one rules, map or mission file");
    if (format != "text" && format != "json")
        return usageError(self, err, "--format takes text or json");
    // A file that cannot be read is reported in the form asked for: JSON gets an object too.
    const auto unreadable = [&](const std::string& file, const std::string& problem) {
        report(self, err, problem);
        // The file name goes through code-page conversion, while the problem text is taken as
        // UTF-8.
        if (format == "json")
            out << "{\"file\": " << jsonString(file) << ", \"error\": " << jsonString(problem, true) << "}\n";
        return kLintUnreadable;
    };
    std::string problem;
    const auto text = readRulesInput(files[0], problem);
    if (!text)
        return unreadable(files[0], problem);
    std::optional<std::string> mplayerText;
    if (mplayer) {
        // Both inputs cannot be standard input, because it can be read only once.
        if (*mplayer == kStandardStream && files[0] == kStandardStream)
            return usageError(self, err, "standard input (-) can be read once");
        mplayerText = readRulesInput(*mplayer, problem);
        if (!mplayerText)
            return unreadable(*mplayer, problem);
    }
    core::rules::CheckOptions options;
    // Missing sections, missing keys and successes are left out, so only problems in what the file
    // holds are listed.
    options.missingSections = false;
    options.missingKeys = false;
    options.successes = false;
    if (mplayerText)
        options.mplayerText = *mplayerText;
    options.target = target;
    // AFTRMATH.INI (SPAWNAM.XDP in online play) is read after RULES.INI, and not at start-up.
    const std::string name = core::upperCaseName(core::utf8Text(core::pathFromUtf8(files[0]).filename()));
    // Only the uppercased file name decides; the folder part of the path does not matter.
    options.aftermathFile = name == "AFTRMATH.INI" || name == "SPAWNAM.XDP";
    const core::rules::CheckResult result = core::rules::checkRulesText(*text, options);
    if (format == "json") {
        out << "{\"file\": " << jsonString(files[0]) << ", \"findings\": [";
        for (std::size_t i = 0; i < result.findings.size(); ++i) {
            const auto& f = result.findings[i];
            const auto& row = core::rules::checkRow(f.kind);
            // Each finding sits on its own line, separated by commas, and an empty list closes as
            // "[]}".
            out << (i ? ",\n  " : "\n  ") << "{\"kind\": \"" << row.id << "\", \"severity\": \""
                << severityText(row.severity) << "\", \"line\": " << f.line << ", \"column\": " << f.column
                << ", \"section\": " << jsonString(f.section) << ", \"key\": " << jsonString(f.key)
                << ", \"message\": " << jsonString(f.message) << "}";
        }
        out << (result.findings.empty() ? "]}\n" : "\n]}\n");
    } else {
        for (const auto& f : result.findings) {
            const auto& row = core::rules::checkRow(f.kind);
            // Text output follows "file:line:column: severity: message [id]", the shape compilers
            // use for their diagnostics.
            out << files[0] << ":" << f.line << ":" << f.column << ": " << severityText(row.severity) << ": "
                << core::codePageToUtf8(f.message) << " [" << row.id << "]\n";
        }
    }
    return result.findings.empty() ? kExitOk : kLintFindings;
}

}  // namespace qrvn::cli
