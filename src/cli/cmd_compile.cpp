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
#include <ostream>

namespace qrvn::cli {
namespace {

inline constexpr int kExitWarnings = 3;

// The current moment as an OLE date; SOURCE_DATE_EPOCH (seconds, UTC) makes output reproducible.
std::optional<double> compileMoment(std::string& problem)
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) {
        long long seconds = 0;
        const std::string_view text(epoch);
        const auto res = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (res.ec != std::errc{} || res.ptr != text.data() + text.size() || seconds < 0) {
            problem = "SOURCE_DATE_EPOCH is not a number of seconds: " + std::string(text);
            return std::nullopt;
        }
        return double(seconds) / 86400.0 + 25569.0;
    }
    return core::oleDateFromTime(std::time(nullptr));
}

}  // namespace

int runCompile(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("compile");
    std::string input;
    core::CompileRequest request;
    bool csInstalled = false;
    bool amInstalled = false;
    bool warningsAsErrors = false;
    bool noCSEnhance = false;
    bool noAMEnhance = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
    const bool toStandardOutput = request.targetFile == kStandardStream;
    if (request.targetFile.empty() == request.gameFolder.empty())
        return usageError(self, err, "give either -o FILE or --game-dir DIR");
    if (noCSEnhance && request.options.useCSEnhance)
        return usageError(self, err, "--cs-enhance and --no-cs-enhance exclude each other");
    if (noAMEnhance && request.options.amEnhanced)
        return usageError(self, err, "--am-enhance and --no-am-enhance exclude each other");
    if (request.toGameFolder()) {
        if (csInstalled || amInstalled)
            return usageError(
                self, err, "--cs-installed and --am-installed are for -o targets; a game folder is examined");
        std::error_code ec;
        if (!std::filesystem::is_directory(request.gameFolder, ec))
            return failure(self, err, "game folder not found: " + core::utf8Text(request.gameFolder));
        // The enhancements of the packs found are on unless switched off.
        request.options.installed = core::detectAddOns(request.gameFolder);
        request.options.useCSEnhance =
            request.options.useCSEnhance || (request.options.installed.counterstrike && !noCSEnhance);
        request.options.amEnhanced =
            request.options.amEnhanced || (request.options.installed.aftermath && !noAMEnhance);
    } else {
        request.options.installed = {csInstalled || amInstalled, amInstalled};
    }

    std::string problem;
    const auto now = compileMoment(problem);
    if (!now)
        return failure(self, err, problem);
    request.now = *now;

    // The compile driver checks every target against the settings file before writing.
    request.inputs = {core::pathFromUtf8(input)};
    if (!toStandardOutput && !request.toGameFolder()
        && !checkOutputs(self, {request.targetFile}, {core::pathFromUtf8(input)}, err))
        return kExitError;
    core::SettingsBlock block;
    if (!loadSettingsOrReport(self, input, block, err))
        return kExitError;
    core::correctPrerequisites(block);

    // Standard output gets the very text a file would, built in memory.
    core::NoProgress progress;
    std::string writeError;
    std::string text;
    core::CompileResult result;
    if (toStandardOutput) {
        core::CompileOutput compiled = core::compileText(block, request, progress);
        result = std::move(compiled.result);
        if (compiled.text)
            text = core::joinLines(compiled.text->main);
    } else {
        result = core::compileSettings(block, request, progress, [&](const std::string& m) {
            writeError = m;
            return false;  // no one to answer Retry
        });
    }
    const std::vector<std::string> addOnWarnings = core::leftOutAddOnWarnings(request.options);
    if (result.status == core::CompileStatus::Success)
        for (const std::string& w : addOnWarnings)
            warning(self, err, w);
    for (const core::CompileWarning& w : result.warnings)
        warning(self, err, w.text());
    if (result.status != core::CompileStatus::Success) {
        if (!writeError.empty())
            report(self, err, writeError);
        return failure(self, err, result.message);
    }
    if (toStandardOutput) {
        out.write(text.data(), std::streamsize(text.size()));
        if (!out.flush())
            return failure(self, err, "the compiled text could not be written to standard output");
    } else if (!result.message.empty()) {
        out << result.message << "\n";
    }
    if (warningsAsErrors && (!result.warnings.empty() || !addOnWarnings.empty()))
        return kExitWarnings;
    return kExitOk;
}

}  // namespace qrvn::cli
