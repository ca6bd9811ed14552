/*
 * Parses the compile command's arguments into a CompileRequest, checks that exactly one output is
 * named (a file, game folder, spawn folder or mod folder) and that the other options fit it, then
 * loads the settings file and runs the compile driver. For folder outputs the installed packs are
 * detected from the folder, and a mod folder counts as holding both. For -o targets the packs come
 * from --cs-installed and --am-installed. The compile moment is taken from SOURCE_DATE_EPOCH when
 * it is set, so repeated runs give identical output. Standard output is built in memory by
 * compileText, while other outputs are written by compileSettings, whose write error is kept and
 * reported after the warnings.
 */
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/settingsio.h"
#include "files/settingsfile.h"
#include "game/gamefolder.h"
#include "platform/pathtext.h"
#include "rules/compiledriver.h"
#include "text/oledate.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>

namespace qrvn::cli {
namespace {

// Returned in place of kExitOk when --warnings-as-errors is given and a successful compile
// produced driver warnings or warnings about packs left out.
inline constexpr int kExitWarnings = 3;

// The current moment as an OLE date; SOURCE_DATE_EPOCH (seconds, UTC) makes output reproducible.
std::optional<double> compileMoment(std::string& problem)
{
    // An unset or empty variable falls back to the clock. A set value must be a whole non-negative
    // number of seconds; otherwise the caller fails with problem filled in.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        long long seconds = 0;
        const std::string_view text(epoch);
        // from_chars must consume the whole text, so "12x" is refused because res.ptr stops early.
        // "-5" parses but is refused by the sign test.
        const auto res = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || seconds < 0) {
            problem = "SOURCE_DATE_EPOCH is not a number of seconds: " + std::string(text);
            return std::nullopt;
        }
        // 25569 is the OLE day number of 1970-01-01 and a day holds 86400 seconds, so 86400 gives
        // 25570.0 and 43200 gives 25569.5, which is noon.
        return double(seconds) / 86400.0 + 25569.0;
    }
    return core::oleDateFromTime(std::time(nullptr));
}

}  // namespace

// Argument checks that do not need the settings file all come before it is loaded. The
// target-edition checks for mod and spawn folders come after, because --target is applied to the
// loaded block.
int runCompile(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("compile");
    std::string input;
    core::CompileRequest request;
    // These are used only for -o targets; folder outputs detect their packs and refuse these
    // flags.
    bool csInstalled = false;
    bool amInstalled = false;
    bool warningsAsErrors = false;
    // These are kept apart from the request's enhance flags so that a clash with --cs-enhance can
    // be reported, and so that pack detection cannot switch a refused enhancement back on.
    bool noCSEnhance = false;
    bool noAMEnhance = false;
    std::optional<core::GameTarget> chosenTarget;
    core::ModFolderRequest mod;
    std::string modName;
    bool modOptions = false;  // --author, --version, --description or --workshop given
    // Takes the next argument as a plain string and advances i past it; returns false when the
    // option is the last argument.
    const auto word = [&](std::size_t& i, std::string& into) {
        if (i + 1 >= args.size())
            return false;
        into = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Like word, but converts the UTF-8 argument into a path. It is defined per iteration
        // because it captures both i and a.
        const auto value = [&](std::filesystem::path& target) {
            if (i + 1 >= args.size())
                return false;
            target = core::pathFromUtf8(args[++i]);
            return true;
        };
        if (a == "-o") {
            if (!value(request.targetFile))
                return usageError(self, err, "-o needs a file name");
        } else if (a == "--game-dir") {
            if (!value(request.gameFolder))
                return usageError(self, err, "--game-dir needs a folder");
        } else if (a == "--target") {
            std::string spelling;
            // The assignment inside the condition also stores the parsed target. An unknown
            // spelling yields an empty optional and therefore the usage error.
            if (!word(i, spelling) || !(chosenTarget = core::targetFromText(spelling)))
                return usageError(self, err, "--target needs " + std::string(core::kTargetSpellings));
        } else if (a == "--spawn-folder") {
            if (!value(request.spawnFolder))
                return usageError(self, err, "--spawn-folder needs a folder");
        } else if (a == "--mod-folder") {
            if (!value(mod.folder))
                return usageError(self, err, "--mod-folder needs a folder");
        } else if (a == "--mod-name") {
            if (!word(i, modName))
                return usageError(self, err, "--mod-name needs a name");
        } else if (a == "--author") {
            modOptions = true;
            if (!word(i, mod.manifest.author))
                return usageError(self, err, "--author needs a name");
        } else if (a == "--description") {
            modOptions = true;
            if (!word(i, mod.manifest.description))
                return usageError(self, err, "--description needs a text");
        } else if (a == "--version") {
            modOptions = true;
            std::string version;
            if (!word(i, version))
                return usageError(self, err, "--version needs X.Y");
            // An empty result means the text is not X.Y with whole numbers and X at least 1, which
            // is reported with that rule.
            const auto v = core::parseModVersion(version);
            if (!v)
                return usageError(
                    self, err, "--version needs X.Y, whole numbers with X at least 1 (the game refuses 0)");
            mod.manifest.versionHigh = v->first;
            mod.manifest.versionLow = v->second;
        } else if (a == "--workshop") {
            modOptions = true;
            mod.workshop = true;
        } else if (a == "--no-smart") {
            request.options.smartCompile = false;
        } else if (a == "--cs-enhance") {
            request.options.useCSEnhance = true;
        } else if (a == "--am-enhance") {
            request.options.amEnhanced = true;
        } else if (a == "--no-cs-enhance") {
            noCSEnhance = true;
        } else if (a == "--no-am-enhance") {
            noAMEnhance = true;
        } else if (a == "--cs-installed") {
            csInstalled = true;
        } else if (a == "--am-installed") {
            amInstalled = true;
        } else if (a == "--warnings-as-errors") {
            warningsAsErrors = true;
        } else if (!a.empty() && a[0] == '-') {
            return usageError(self, err, "unknown option " + a);
        } else if (input.empty()) {
            input = a;
        } else {
            return usageError(self, err, "more than one settings file");
        }
    }
    if (input.empty())
        return usageError(self, err, "no settings file");
    // -o with the standard-stream name sends the text to out instead of a file, but it still
    // counts as the one -o output below.
    const bool toStandardOutput = request.targetFile == kStandardStream;
    // Each non-empty destination counts once, so giving none and giving two or more are both
    // refused. For example, -o a.ini together with --game-dir g gives 2.
    const int outputs = int(!request.targetFile.empty()) + int(!request.gameFolder.empty())
                        + int(!request.spawnFolder.empty()) + int(!mod.folder.empty());
    if (outputs != 1)
        return usageError(self, err, "give one of -o FILE, --game-dir DIR, --spawn-folder DIR or --mod-folder DIR");
    // The mod name is required and is copied into the manifest before modFolderProblem inspects
    // the whole request. Mod-only options given without --mod-folder are refused.
    if (!mod.folder.empty()) {
        if (modName.empty())
            return usageError(self, err, "--mod-folder needs --mod-name NAME");
        mod.manifest.name = modName;
        if (const auto problem = core::modFolderProblem(mod))
            return usageError(self, err, *problem);
        request.mod = mod;
    } else if (!modName.empty() || modOptions) {
        return usageError(
            self, err, "--mod-name, --author, --version, --description and --workshop are for --mod-folder");
    }
    if (noCSEnhance && request.options.useCSEnhance)
        return usageError(self, err, "--cs-enhance and --no-cs-enhance exclude each other");
    if (noAMEnhance && request.options.amEnhanced)
        return usageError(self, err, "--am-enhance and --no-am-enhance exclude each other");
    // For folder outputs the folder must exist, and the packs found in it decide which
    // enhancements are on by default.
    if (request.toGameFolder() || request.toSpawnFolder() || request.toModFolder()) {
        if (csInstalled || amInstalled)
            return usageError(
                self, err, "--cs-installed and --am-installed are for -o targets; a game folder is examined");
        std::error_code ec;
        // Picks the folder named by the single output accepted above.
        const std::filesystem::path& folder = request.toModFolder()     ? request.mod->folder
                                              : request.toSpawnFolder() ? request.spawnFolder
                                                                        : request.gameFolder;
        if (!std::filesystem::is_directory(folder, ec))
            return failure(self,
                           err,
                           std::string(request.toModFolder() ? "mods" : "game")
                               + " folder not found: " + core::utf8Text(folder));
        // The enhancements of the packs found are on unless switched off; the Remastered
        // Collection holds both packs.
        request.options.installed =
            request.toModFolder() ? core::InstalledPacks{true, true} : core::detectAddOns(folder);
        // An explicit --cs-enhance stays on; otherwise the enhancement follows detection unless
        // --no-cs-enhance was given. For example, Counterstrike found with no flags turns it on,
        // and found with --no-cs-enhance turns it off.
        request.options.useCSEnhance =
            request.options.useCSEnhance || (request.options.installed.counterstrike && !noCSEnhance);
        request.options.amEnhanced =
            request.options.amEnhanced || (request.options.installed.aftermath && !noAMEnhance);
    } else {
        // The first member is set when either flag is given, so --am-installed alone sets both
        // members.
        request.options.installed = {csInstalled || amInstalled, amInstalled};
    }

    std::string problem;
    // A malformed SOURCE_DATE_EPOCH fails the command here, before the settings file is read.
    const auto now = compileMoment(problem);
    if (!now)
        return failure(self, err, problem);
    request.now = *now;

    // The compile driver checks every target against the settings file before writing.
    request.inputs = {core::pathFromUtf8(input)};
    // This is skipped for standard output, which has no file to clash with, and when
    // separateAftermath() is true. Otherwise a target that clashes with the input is refused
    // before the settings are loaded.
    if (!toStandardOutput && !request.separateAftermath()
        && !checkOutputs(self, {request.targetFile}, {core::pathFromUtf8(input)}, err))
        return kExitError;
    core::SettingsBlock block;
    if (!loadSettingsOrReport(self, input, block, err))
        return kExitError;
    // Prerequisites are corrected only in the in-memory block, which this command never saves.
    core::correctPrerequisites(block);
    // --target compiles for another edition than the file names; the file is not changed.
    if (chosenTarget)
        block.setTarget(*chosenTarget);
    // These checks run after --target is applied, so an edition given on the command line wins
    // over the file's own.
    if (request.toModFolder() && block.target() != core::GameTarget::Remastered)
        return usageError(self, err, "--mod-folder is for --target remastered");
    if (request.toSpawnFolder() && block.target() != core::GameTarget::CnCNet)
        return usageError(self, err, "--spawn-folder is for --target cncnet");

    // Standard output gets the very text a file would, built in memory.
    core::NoProgress progress;
    std::string writeError;
    std::string text;
    core::CompileResult result;
    // The text is optional, and only its main part is joined for output when it is present.
    if (toStandardOutput) {
        core::CompileOutput compiled = core::compileText(block, request, progress);
        result = std::move(compiled.result);
        if (compiled.text)
            text = core::joinLines(compiled.text->main);
    } else {
        // The callback runs on a write error. Returning false declines a retry, and the message is
        // kept so it can be printed after the warnings.
        result = core::compileSettings(block, request, progress, [&](const std::string& m) {
            writeError = m;
            return false;  // no one to answer Retry
        });
    }
    // Add-on warnings come from the final options but are shown only on success, while driver
    // warnings are shown in every case.
    const std::vector<std::string> addOnWarnings = core::leftOutAddOnWarnings(request.options);
    if (result.status == core::CompileStatus::Success)
        for (const std::string& w : addOnWarnings)
            warning(self, err, w);
    for (const core::CompileWarning& w : result.warnings)
        warning(self, err, w.text());
    // On failure the kept write error, if any, is reported before the driver's own message.
    if (result.status != core::CompileStatus::Success) {
        if (!writeError.empty())
            report(self, err, writeError);
        return failure(self, err, result.message);
    }
    // Standard output receives the text only after a successful compile. A failed flush still
    // fails the command.
    if (toStandardOutput) {
        out.write(text.data(), std::streamsize(text.size()));
        if (!out.flush())
            return failure(self, err, "the compiled text could not be written to standard output");
    } else if (!result.message.empty()) {
        out << result.message << "\n";
    }
    // Warnings raise the exit code only after all output is written, so --warnings-as-errors still
    // leaves the compiled result in place.
    if (warningsAsErrors && (!result.warnings.empty() || !addOnWarnings.empty()))
        return kExitWarnings;
    return kExitOk;
}

}  // namespace qrvn::cli
