// qrvn-cli new, dump and set: settings files without the windows.
#include "cli/cli.h"
#include "cli/clock.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/settingsio.h"
#include "editors/editorform.h"
#include "editors/targetrange.h"
#include "files/session.h"
#include "files/settingsfile.h"
#include "model/fieldpath.h"
#include "platform/pathtext.h"
#include "rules/compiledriver.h"
#include "rules/extrarules.h"
#include "rules/importrun.h"
#include "text/codepage.h"
#include "text/decimal.h"

#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;

// Writes the block to the file. On a write error it prints the save message with the system's text
// and returns false; otherwise it returns true.
bool saveOrReport(const Command& self, const std::string& file, const SettingsBlock& block, std::ostream& err)
{
    if (const auto error = writeSettingsFile(pathFromUtf8(file), block)) {
        failure(self, err, saveErrorMessage(file, error->systemText));
        return false;
    }
    return true;
}

/// extra=@FILE replaces the extra rules with a rules fragment (UTF-8 or Windows-1252 text, any
/// line ends); extra= clears them.
std::optional<std::string> setExtraRulesFrom(SettingsBlock& block, const std::string& value)
{
    // An empty value after "extra=" clears the extra rules. This is the only way to clear them
    // without a file.
    if (value.empty()) {
        block.setExtraRules({});
        return std::nullopt;
    }
    if (!value.starts_with('@'))
        return "expected @FILE (a rules fragment) or nothing";
    const std::string file = value.substr(1);
    // "extra=@" on its own names no file.
    if (file.empty())
        return "no file named after \"@\" (extra=@FRAGMENT.ini)";
    std::string bytes;
    if (const auto error = readFileBytes(file, bytes)) {
        std::error_code ec;
        // The folder test runs only after the read has failed, so a folder gets its own message
        // instead of a generic "cannot read".
        if (std::filesystem::is_directory(file, ec))
            return "\"" + file + "\" is a folder, not a file";
        return "cannot read \"" + file + "\"" + (error->kind == FileError::Kind::NotFound ? " (not found)" : "");
    }
    // Checked before anything else reads it: a longer text would be dropped by the next load.
    if (const auto problem = extraRulesSizeProblem(bytes.size()))
        return *problem;
    if (!looksLikeRulesText(bytes))
        return file + " is not a rules text (UTF-16 text or binary data)";
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    // UTF-8 text is stored in the game's code page, character by character; anything else is
    // taken as that code page.
    if (CodePageConversion converted = convertUtf8(bytes); converted.validUtf8) {
        // Every character the code page cannot hold is listed by name, and the block is left
        // unchanged.
        if (!converted.missing.empty()) {
            std::string names;
            for (const char32_t cp : converted.missing)
                names += (names.empty() ? "" : ", ") + characterName(cp);
            return file + " holds characters the game's code page (Windows-1252) has no form for: " + names;
        }
        // Only valid UTF-8 is replaced by its code-page form. Bytes that are not valid UTF-8 stay
        // as they were and are taken as code-page text.
        bytes = std::move(converted.bytes);
    }
    // storedExtraRules can change the length of the text, so the size limit is checked a second
    // time on the form that is actually stored.
    std::string stored = storedExtraRules(bytes);
    if (const auto problem = extraRulesSizeProblem(stored.size()))
        return *problem;
    block.setExtraRules(std::move(stored));
    return std::nullopt;
}

// The range the field's editor offers, when a value lies outside it: the game takes it, but it is
// no value the editor could set.
std::optional<std::string> outsideEditorRange(const SettingsBlock& block, const FieldPath& path)
{
    // A negative path.index stands for the whole field, so every element from 0 to count-1 is
    // checked. For example, count 3 with index -1 checks 0, 1 and 2. The first element outside the
    // range is the one reported.
    const Field& f = *path.field;
    // String fields have no numeric editor range.
    if (f.type == FieldType::String)
        return std::nullopt;
    // The editor's range is looked up with the index clamped to 0, so a whole-field path uses the
    // range of element 0 for every element.
    const auto range = editors::editorRange(f, std::max(path.index, 0), block.target());
    if (!range)
        return std::nullopt;
    const int first = path.index < 0 ? 0 : path.index;
    const int last = path.index < 0 ? int(f.count) - 1 : path.index;
    for (int i = first; i <= last; ++i) {
        const double v = block.number(f, path.record, i);
        if (v < range->first || v > range->second)
            return decimalText(v, 7) + " is outside the editor's range " + decimalText(range->first, 10) + ".."
                   + decimalText(range->second, 10);
    }
    return std::nullopt;
}

}  // namespace

int runNew(const Args& args, std::ostream&, std::ostream& err)
{
    const Command& self = command("new");
    if (args.size() != 2 || args[0] != "-o")
        return usageError(self, err, "expected -o FILE.qvs");
    // A name that looks like a compile target is refused, so a rules file cannot be overwritten
    // with an empty settings file.
    if (isCompileTargetName(args[1]))
        return usageError(self, err, "a settings file name is expected (use qrvn-cli compile for rules files)");
    if (!checkOutputs(self, {pathFromUtf8(args[1])}, {}, err))
        return kExitError;
    // A fresh session holds the default settings, and saving it writes them to args[1].
    SettingsSession session(commandNow());
    const SaveReport report = session.save(args[1], true);
    if (report.status != SaveReport::Status::Saved)
        return failure(self, err, report.error ? report.error->text : std::string("the file was not written"));
    return kExitOk;
}

int runDump(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("dump");
    if (args.size() != 1)
        return usageError(self, err, "expected one settings file");
    SettingsBlock block;
    if (!loadSettingsOrReport(self, args[0], block, err))
        return kExitError;
    writeSettingsJson(out, block);
    return kExitOk;
}

int runSet(const Args& args, std::ostream&, std::ostream& err)
{
    const Command& self = command("set");
    Args rest;
    bool dropDamaged = false;
    // --drop-damaged-extra may stand anywhere among the arguments. Everything else keeps its
    // order, with rest[0] as the settings file.
    for (const std::string& a : args) {
        if (a == "--drop-damaged-extra")
            dropDamaged = true;
        else
            rest.push_back(a);
    }
    if (rest.size() < 2)
        return usageError(self, err, "expected a settings file and at least one PATH=VALUE");
    // Every assignment is checked for "=" before the file is touched, so a malformed argument
    // changes nothing.
    for (std::size_t i = 1; i < rest.size(); ++i)
        if (rest[i].find('=') == std::string::npos)
            return usageError(self, err, "\"" + rest[i] + "\" is not PATH=VALUE");
    // The file is read and written again: it must be a file that may be replaced.
    if (!checkOutputs(self, {pathFromUtf8(rest[0])}, {}, err))
        return kExitError;
    SettingsBlock block;
    bool damaged = false;
    if (!loadSettingsOrReport(self, rest[0], block, err, &damaged))
        return kExitError;
    // Saving a file whose extra rules failed to load would write it without them, so this is
    // refused unless --drop-damaged-extra was given.
    if (damaged && !dropDamaged)
        return refuseDamagedOverwrite(self, rest[0], err);
    // Every assignment is one change of the settings, made as the windows make theirs.
    SettingsSession session(std::move(block), rest[0]);
    std::string problem;
    std::vector<std::string> notes;
    // The change label names every path. For example, "a=1 b.c=2" gives "Set a, b.c".
    std::string label = "Set";
    for (std::size_t i = 1; i < rest.size(); ++i)
        label += (i == 1 ? " " : ", ") + rest[i].substr(0, rest[i].find('='));
    // All assignments run inside one apply, so they form a single change. The loop stops at the
    // first problem, and a problem fails the command before anything is saved.
    session.apply(ChangeKind::SetByPath, label, [&](SettingsBlock& b) {
        for (std::size_t i = 1; i < rest.size() && problem.empty(); ++i) {
            const std::string& assignment = rest[i];
            // Only the first "=" splits the argument, so a value may itself contain "=". For
            // example, "extra=@a=b.ini" reads the file "a=b.ini".
            const auto eq = assignment.find('=');
            const std::string path = assignment.substr(0, eq);
            // "extra" and "target" are not field paths: they are handled here, before the path is
            // resolved.
            if (path == "extra") {
                if (const auto error = setExtraRulesFrom(b, assignment.substr(eq + 1)))
                    problem = "extra: " + *error;
                continue;
            }
            if (path == "target") {
                if (const auto target = targetFromText(assignment.substr(eq + 1)))
                    b.setTarget(*target);
                else
                    problem = "target: expected " + std::string(kTargetSpellings);
                continue;
            }
            // resolveFieldPath returns either a FieldPath or a string that explains why the path
            // names no field.
            const auto resolved = resolveFieldPath(path);
            if (const auto* unknown = std::get_if<std::string>(&resolved))
                problem = path + ": " + *unknown;
            else if (const auto error = setFieldFromText(b, std::get<FieldPath>(resolved), assignment.substr(eq + 1)))
                problem = path + ": " + *error;
            else if (const auto note = outsideEditorRange(b, std::get<FieldPath>(resolved)))
                notes.push_back(path + ": " + *note);
        }
    });
    if (!problem.empty())
        return failure(self, err, problem);
    // A field's value that an extra rules line overrides never reaches the game: say so.
    for (const core::ExtraOverride& o : core::extraOverrides(session.block()))
        warning(self, err, "[" + o.section + "] " + o.key + "=" + o.fieldValue + ": " + core::overriddenText(o));
    // The range notes are printed only once the file has been saved.
    if (!saveOrReport(self, rest[0], session.block(), err))
        return kExitError;
    for (const std::string& note : notes)
        warning(self, err, note);
    return kExitOk;
}

}  // namespace qrvn::cli
