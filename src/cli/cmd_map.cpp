// qrvn-cli map attach / detach / remove: settings in map files.
#include "cli/cli.h"
#include "cli/clock.h"
#include "cli/commands.h"
#include "cli/settingsio.h"
#include "files/mapsettings.h"
#include "files/session.h"
#include "platform/pathtext.h"

#include <algorithm>
#include <optional>
#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;

// Attaching to copies of many maps: one line per map on standard output; exit 1 when any map
// was not attached.
int attachToCopies(const std::vector<std::string>& files,
                   const std::string& folder,
                   CompileRequest request,
                   std::ostream& out,
                   std::ostream& err)
{
    // files[0] is the settings file and every later entry names a map or a folder of maps; the
    // option flags have already been taken out by attach.
    const Command& self = command("map");
    // Two entries are the minimum: one settings file and at least one map or folder to look in.
    if (files.size() < 2)
        return usageError(self, err, "attach --to-folder needs SETTINGS.qvs and maps or folders of maps");
    std::vector<std::filesystem::path> named;
    for (auto f = files.begin() + 1; f != files.end(); ++f)
        named.push_back(pathFromUtf8(*f));
    // mapsNamedBy puts each named path that led to no map into missing. Each one is reported, and
    // the run still goes on with the maps that were found.
    std::vector<std::filesystem::path> missing;
    const std::vector<std::filesystem::path> maps = mapsNamedBy(named, missing);
    for (const std::filesystem::path& m : missing)
        report(self, err, notFoundMessage(utf8Text(m)));
    // The settings file is only read after the maps are found, so a run that finds no map fails
    // without loading it.
    if (maps.empty())
        return failure(self, err, "no map files found; nothing was written.");
    SettingsBlock block;
    if (!loadSettingsOrReport(self, files[0], block, err))
        return kExitError;
    // The time stamp and the settings file as input are set here, after option parsing, so the
    // request keeps the options the flags chose.
    request.now = commandNow();
    request.inputs = {pathFromUtf8(files[0])};
    NoProgress progress;
    const BatchAttachResult result = attachSettingsToMaps(block, maps, pathFromUtf8(folder), request, progress);
    for (const CompileWarning& w : result.warnings)
        warning(self, err, w.text());
    // compiled false means the whole batch failed: only the message is printed, with no per-map
    // summary.
    if (!result.compiled)
        return failure(self, err, result.message);
    out << batchSummary(result);
    // The exit is 0 only when no named path was missing and every per-map outcome is ok. For
    // example, three maps attached with one name not found prints the summary and still exits
    // kExitError.
    const bool allAttached = missing.empty() && std::ranges::all_of(result.maps, &BatchMapOutcome::ok);
    return allAttached ? kExitOk : kExitError;
}

int attach(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("map");
    std::vector<std::string> files;
    CompileRequest request;
    std::optional<std::string> folder;
    // Flags may come before, between or after the file names. --to-folder takes the next argument
    // as its folder, and a later --to-folder replaces an earlier one.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--to-folder") {
            // --to-folder as the last argument has no folder after it.
            if (i + 1 == args.size())
                return usageError(self, err, "--to-folder needs a folder");
            folder = args[++i];
        } else if (a == "--no-smart")
            request.options.smartCompile = false;
        else if (a == "--cs-enhance")
            request.options.useCSEnhance = true;
        else if (a == "--am-enhance")
            request.options.amEnhanced = true;
        else if (a == "--cs-installed")
            request.options.installed.counterstrike = true;
        else if (a == "--am-installed")
            request.options.installed.aftermath = true;
        else if (a.starts_with("-"))
            return usageError(self, err, "unknown option " + a);
        else
            files.push_back(a);
    }
    // With a folder, attachToCopies checks the file count itself, because it accepts any number of
    // maps.
    if (folder)
        return attachToCopies(files, *folder, std::move(request), out, err);
    if (files.size() != 2)
        return usageError(self, err, "attach needs SETTINGS.qvs and MAP.mpr");
    // The map is read and written again; the settings file must not be it.
    if (!checkOutputs(self, {pathFromUtf8(files[1])}, {pathFromUtf8(files[0])}, err))
        return kExitError;
    SettingsBlock block;
    if (!loadSettingsOrReport(self, files[0], block, err))
        return kExitError;
    request.now = commandNow();
    request.inputs = {pathFromUtf8(files[0])};
    NoProgress progress;
    // The map named in files[1] is rewritten in place with the settings attached.
    const MapCommandResult result = attachSettingsToMap(block, pathFromUtf8(files[1]), request, progress);
    for (const CompileWarning& w : result.warnings)
        warning(self, err, w.text());
    if (!result.ok)
        return failure(self, err, result.message);
    // The success message goes to standard output; warnings were already written to err.
    out << result.message << "\n";
    return kExitOk;
}

int remove(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("map");
    std::vector<std::string> files;
    // Removing settings changes the map in place, so it needs an explicit --yes. Without it, the
    // question is printed as a usage error and nothing is touched.
    bool yes = false;
    for (const std::string& a : args) {
        if (a == "--yes")
            yes = true;
        else if (a.starts_with("-"))
            return usageError(self, err, "unknown option " + a);
        else
            files.push_back(a);
    }
    if (files.size() != 1)
        return usageError(self, err, "remove needs one map file");
    if (!yes)
        return usageError(self, err, std::string(kRemoveQuestion) + " (answer with --yes)");
    // No inputs are given, so the only checks are that the map is a regular file or a new name.
    if (!checkOutputs(self, {pathFromUtf8(files[0])}, {}, err))
        return kExitError;
    const MapCommandResult result = removeSettingsFromMap(pathFromUtf8(files[0]));
    if (!result.ok)
        return failure(self, err, result.message);
    out << result.message << "\n";
    return kExitOk;
}

// Reading settings back from a map file is an import of it; the map's own sections are ignored.
int detach(const Args& args, std::ostream& out, std::ostream& err)
{
    // args[0] is the map, args[1] must be "-o", and args[2] is the output; any further arguments
    // pass through to the import. For example, "X.mpr -o OUT.qvs" becomes runImport({"X.mpr",
    // "-o", "OUT.qvs", "--no-aftermath"}).
    if (args.size() < 3 || args[1] != "-o")
        return usageError(command("map"), err, "detach needs MAP.mpr -o OUT.qvs");
    Args importArgs = args;
    importArgs.emplace_back("--no-aftermath");
    return runImport(importArgs, out, err);
}

}  // namespace

// The first argument picks the subcommand, and the remaining arguments are passed on without it.
int runMap(const Args& args, std::ostream& out, std::ostream& err)
{
    if (args.empty())
        return usageError(command("map"), err, "expected attach, detach or remove");
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "attach")
        return attach(rest, out, err);
    if (args[0] == "detach")
        return detach(rest, out, err);
    if (args[0] == "remove")
        return remove(rest, out, err);
    return usageError(command("map"), err, "unknown map command \"" + args[0] + "\"");
}

}  // namespace qrvn::cli
