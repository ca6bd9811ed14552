// qrvn-cli new, dump and set: settings files without the windows.
#include "cli/cli.h"
#include "cli/clock.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/settingsio.h"
#include "files/session.h"
#include "model/fieldpath.h"
#include "rules/extrarules.h"
#include "rules/importrun.h"
#include "text/codepage.h"

#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;

bool saveOrReport(const Command& self, const std::string& file, const SettingsBlock& block, std::ostream& err)
{
    if (const auto error = writeSettingsFile(file, block)) {
        failure(self, err, saveErrorMessage(file, error->systemText));
        return false;
    }
    return true;
}

/// extra=@FILE replaces the extra rules with a rules fragment (UTF-8 or Windows-1252 text, any
/// line ends); extra= clears them.
std::optional<std::string> setExtraRulesFrom(SettingsBlock& block, const std::string& value)
{
    if (value.empty()) {
        block.setExtraRules({});
        return std::nullopt;
    }
    if (!value.starts_with('@'))
        return "expected @FILE (a rules fragment) or nothing";
    std::string bytes;
    if (const auto error = readFileBytes(value.substr(1), bytes))
        return "cannot read " + value.substr(1);
    if (!looksLikeRulesText(bytes))
        return value.substr(1) + " is not a rules text (UTF-16 text or binary data)";
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    // UTF-8 text is stored in the game's code page; anything else is taken as that code page.
    if (auto codePage = utf8ToCodePage(bytes))
        bytes = std::move(*codePage);
    block.setExtraRules(storedExtraRules(bytes));
    return std::nullopt;
}

}  // namespace

int runNew(const Args& args, std::ostream&, std::ostream& err)
{
    const Command& self = command("new");
    if (args.size() != 2 || args[0] != "-o")
        return usageError(self, err, "expected -o FILE.qvs");
    if (isCompileTargetName(args[1]))
        return usageError(self, err, "a settings file name is expected (use qrvn-cli compile for rules files)");
    if (!checkOutputs(self, {args[1]}, {}, err))
        return kExitError;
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
    if (args.size() < 2)
        return usageError(self, err, "expected a settings file and at least one PATH=VALUE");
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].find('=') == std::string::npos)
            return usageError(self, err, "\"" + args[i] + "\" is not PATH=VALUE");
    // The file is read and written again: it must be a file that may be replaced.
    if (!checkOutputs(self, {args[0]}, {}, err))
        return kExitError;
    SettingsBlock block;
    if (!loadSettingsOrReport(self, args[0], block, err))
        return kExitError;
    // Every assignment is one change of the settings, made as the windows make theirs.
    SettingsSession session(std::move(block), args[0]);
    std::string problem;
    std::string label = "Set";
    for (std::size_t i = 1; i < args.size(); ++i)
        label += (i == 1 ? " " : ", ") + args[i].substr(0, args[i].find('='));
    session.apply(ChangeKind::SetByPath, label, [&](SettingsBlock& b) {
        for (std::size_t i = 1; i < args.size() && problem.empty(); ++i) {
            const std::string& assignment = args[i];
            const auto eq = assignment.find('=');
            const std::string path = assignment.substr(0, eq);
            if (path == "extra") {
                if (const auto error = setExtraRulesFrom(b, assignment.substr(eq + 1)))
                    problem = "extra: " + *error;
                continue;
            }
            const auto resolved = resolveFieldPath(path);
            if (const auto* unknown = std::get_if<std::string>(&resolved))
                problem = path + ": " + *unknown;
            else if (const auto error = setFieldFromText(b, std::get<FieldPath>(resolved), assignment.substr(eq + 1)))
                problem = path + ": " + *error;
        }
    });
    if (!problem.empty())
        return failure(self, err, problem);
    return saveOrReport(self, args[0], session.block(), err) ? kExitOk : kExitError;
}

}  // namespace qrvn::cli
