// qrvn-cli new, dump and set: settings files without the windows.
#include "cli/cli.h"
#include "cli/clock.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "cli/settingsio.h"
#include "files/session.h"
#include "model/fieldpath.h"
#include "text/oledate.h"

#include <cstdlib>
#include <ctime>
#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;

bool saveOrReport(const std::string& file, const SettingsBlock& block, std::ostream& err)
{
    if (const auto error = writeSettingsFile(file, block)) {
        err << saveErrorMessage(file, error->systemText) << "\n";
        return false;
    }
    return true;
}

}  // namespace

int runNew(const Args& args, std::ostream&, std::ostream& err)
{
    if (args.size() != 2 || args[0] != "-o")
        return usageError(command("new"), err, "expected -o FILE.qvs");
    if (isCompileTargetName(args[1]))
        return usageError(
            command("new"), err, "a settings file name is expected (use qrvn-cli compile for rules files)");
    SettingsSession session(commandNow());
    const SaveReport report = session.save(args[1], true);
    if (report.status != SaveReport::Status::Saved) {
        err << (report.error ? report.error->text : std::string("the file was not written")) << "\n";
        return kExitError;
    }
    return kExitOk;
}

int runDump(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.size() != 1)
        return usageError(command("dump"), err, "expected one settings file");
    SettingsBlock block;
    if (!loadSettingsOrReport(args[0], block, err))
        return kExitError;
    writeSettingsJson(out, block);
    return kExitOk;
}

int runSet(const Args& args, std::ostream&, std::ostream& err)
{
    if (args.size() < 2)
        return usageError(command("set"), err, "expected a settings file and at least one PATH=VALUE");
    for (std::size_t i = 1; i < args.size(); ++i)
        if (args[i].find('=') == std::string::npos)
            return usageError(command("set"), err, "\"" + args[i] + "\" is not PATH=VALUE");
    SettingsBlock block;
    if (!loadSettingsOrReport(args[0], block, err))
        return kExitError;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& assignment = args[i];
        const auto eq = assignment.find('=');
        const std::string path = assignment.substr(0, eq);
        const auto resolved = resolveFieldPath(path);
        if (const auto* problem = std::get_if<std::string>(&resolved)) {
            err << "qrvn-cli set: " << path << ": " << *problem << "\n";
            return kExitError;
        }
        if (const auto error = setFieldFromText(block, std::get<FieldPath>(resolved), assignment.substr(eq + 1))) {
            err << "qrvn-cli set: " << path << ": " << *error << "\n";
            return kExitError;
        }
    }
    return saveOrReport(args[0], block, err) ? kExitOk : kExitError;
}

}  // namespace qrvn::cli
