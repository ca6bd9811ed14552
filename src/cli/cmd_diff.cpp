// qrvn-cli diff: the differences report against the defaults or another settings file.
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/settingsio.h"
#include "files/session.h"
#include "model/defaults.h"
#include "review/diffreport.h"
#include "review/reportformats.h"
#include "shell/appinfo.h"
#include "text/codepage.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;

// Distinct codes let a script tell "differences found" apart from "a settings file could not be
// loaded".
constexpr int kExitDiffers = 1;
constexpr int kExitTrouble = 2;

// The relation without symbol-font codes, for a terminal.
std::string plainRelation(const std::string& relation)
{
    // Only an exact three-character relation, one arrow code between two spaces, is translated;
    // any other relation text passes through unchanged.
    if (relation == std::string{' ', kArrowUp, ' '})
        return "^";
    if (relation == std::string{' ', kArrowDown, ' '})
        return "v";
    if (relation == std::string{' ', kArrowChanged, ' '})
        return "<>";
    return relation;
}

}  // namespace

int runDiff(const Args& args, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> files;
    // Whichever of --verbose and --arrows comes last wins.
    RelationStyle style = RelationStyle::Verbose;
    std::optional<ReportFormat> format;
    bool wantsFormat = false;
    for (const std::string& a : args) {
        // The argument after --format is taken as its value, so "--format md" and "--format=md"
        // are alike. A dangling --format is caught after the loop.
        if (wantsFormat) {
            format = reportFormatNamed(a);
            if (!format)
                return usageError(command("diff"), err, "unknown format " + a + " (text, md, csv, html or json)");
            wantsFormat = false;
        } else if (a == "--format") {
            wantsFormat = true;
        } else if (a.starts_with("--format=")) {
            format = reportFormatNamed(std::string_view(a).substr(9));
            if (!format)
                return usageError(
                    command("diff"), err, "unknown format " + a.substr(9) + " (text, md, csv, html or json)");
        } else if (a == "--verbose")
            style = RelationStyle::Verbose;
        else if (a == "--arrows")
            style = RelationStyle::Arrows;
        else if (a == "--text")
            format = ReportFormat::Text;
        else if (a.starts_with("--"))
            return usageError(command("diff"), err, "unknown option " + a);
        else
            files.push_back(a);
    }
    if (wantsFormat)
        return usageError(command("diff"), err, "--format needs a format (text, md, csv, html or json)");
    if (files.empty() || files.size() > 2)
        return usageError(command("diff"), err, "expected one or two settings files");

    SettingsBlock current;
    if (!loadSettingsOrReport(command("diff"), files[0], current, err))
        return kExitTrouble;
    // With one file the reference is the default block; a second file replaces it. Rows always
    // describe the first file against the reference.
    SettingsBlock reference = defaultBlock();
    if (files.size() == 2 && !loadSettingsOrReport(command("diff"), files[1], reference, err))
        return kExitTrouble;

    const std::vector<ReportRow> rows = buildDiffReport(reference, current, style);
    if (format) {
        const std::string description = current.getString(fields::header::Description);
        // The header source tells the report whether the reference was the defaults or a second
        // file.
        const ReportHeader header{files.size() == 2 ? ReportSource::LastSaved : ReportSource::Defaults,
                                  files[0],
                                  description,
                                  kApplicationTitle};
        out << formatReport(*format, rows, header);
    } else {
        // Most texts are plain ASCII, the same bytes in UTF-8: written as they stand.
        const auto put = [&out](std::string_view text) {
            if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                out << text;
            else
                out << codePageToUtf8(text);
        };
        // Without a format, each row becomes a tab-separated line: setting, new value, relation,
        // old value.
        for (const ReportRow& r : rows) {
            put(r.setting);
            out << '\t';
            put(r.newValue);
            out << '\t';
            put(plainRelation(r.relation));
            out << '\t';
            put(r.oldValue);
            out << '\n';
        }
    }
    // The exit code depends only on whether any rows exist, not on the output format.
    return rows.empty() ? kExitOk : kExitDiffers;
}

}  // namespace qrvn::cli
