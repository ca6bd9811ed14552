// qrvn-cli import: a rules file (or .rap/.mpr) into a settings file, with the conversion log.

#include "cli/cli.h"
#include "cli/commands.h"
#include "files/session.h"
#include "files/settingsfile.h"
#include "io/inputread.h"
#include "model/defaults.h"
#include "platform/pathtext.h"
#include "rules/importrun.h"
#include "text/oledate.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

namespace qrvn::cli {

namespace {

using namespace qrvn::core;

/// --strict: the log holds invalid values, sections not found or values not held.
inline constexpr int kExitStrict = 4;

// The aftermath, merge and logFile members stay empty unless their option was given, which is how
// later code tells a given option from an absent one.
struct ImportArgs
{
    std::string input;
    std::string output;
    std::optional<std::string> aftermath;
    bool noAftermath = false;
    std::optional<std::string> merge;
    std::optional<std::string> logFile;
    bool strict = false;
    // Starts from ImportOptions' own defaults; each flag below changes one of them.
    ImportOptions options;
};

/// --only general,vehicles: every other group left out.
bool selectOnly(ImportOptions& options, const std::string& list, std::string& problem)
{
    // All groups are cleared first, so only the listed groups stay selected. An empty piece, such
    // as one from "a,,b" or a trailing comma, is looked up like any other key.
    options.selection.setAllGroups(false);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        // For "general,vehicles", the first pass takes [0,7) "general" and sets start to 8. The
        // second pass takes "vehicles" up to the end, and start becomes 17, past size 16, which
        // ends the loop.
        const std::string key = list.substr(start, end - start);
        const auto g = findImportGroup(key);
        if (!g) {
            problem = "unknown group \"" + key + "\" in --only (groups:";
            // The message lists every group key in enum order.
            for (std::size_t i = 0; i < kImportGroupCount; ++i)
                problem += std::string(i ? ", " : " ") + std::string(importGroupKey(static_cast<ImportGroup>(i)));
            problem += ")";
            return false;
        }
        options.selection.setGroup(*g, true);
        start = end + 1;
    }
    return true;
}

bool parseArgs(const Args& args, ImportArgs& a, std::string& problem)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument into target and advances i. When there is no next argument, the
        // problem names the option that lacked it.
        auto value = [&](std::string& target) {
            if (i + 1 >= args.size()) {
                problem = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        std::string v;
        if (arg == "-o") {
            if (!value(a.output))
                return false;
        } else if (arg == "--aftermath") {
            if (!value(v))
                return false;
            a.aftermath = v;
        } else if (arg == "--no-aftermath") {
            a.noAftermath = true;
        } else if (arg == "--merge") {
            if (!value(v))
                return false;
            a.merge = v;
        } else if (arg == "--log") {
            if (!value(v))
                return false;
            a.logFile = v;
        } else if (arg == "--only") {
            if (!value(v) || !selectOnly(a.options, v, problem))
                return false;
        } else if (arg == "--log-missing-keys") {
            a.options.logMissingKeys = true;
        } else if (arg == "--no-log-incorrect") {
            a.options.logIncorrectKeys = false;
        } else if (arg == "--no-log-missing-sections") {
            a.options.logMissingSections = false;
        } else if (arg == "--no-log-successes") {
            a.options.logSuccesses = false;
        } else if (arg == "--weapon-none-if-not-found") {
            a.options.weaponNoneIfNotFound = true;
        } else if (arg == "--strict") {
            a.strict = true;
        } else if (arg.size() > 1 && arg.front() == '-') {
            problem = "unknown option " + arg;
            return false;
        } else if (a.input.empty()) {
            a.input = arg;
        } else {
            problem = "more than one file to import";
            return false;
        }
    }
    // Only the first missing requirement is recorded. The result is true exactly when no problem
    // was set, including problems set inside the loop.
    if (a.input.empty())
        problem = "no file to import";
    else if (a.output.empty())
        problem = "no output file (-o OUT.qvs)";
    else if (a.aftermath && a.noAftermath)
        problem = "--aftermath and --no-aftermath exclude each other";
    return problem.empty();
}

/// The moment Reset all stamps: SOURCE_DATE_EPOCH when set, so that output is reproducible.
double nowAsOleDate()
{
    // When the variable is set, its number of seconds replaces the current time before conversion.
    std::time_t t = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
        t = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    return oleDateFromTime(t);
}

// Without a log file, or when it names the standard stream, the log goes to out with \n line
// endings. Otherwise it is written atomically with \r\n endings, and a save failure is reported
// and returns false.
bool writeLog(const std::vector<std::string>& log,
              const std::optional<std::string>& logFile,
              std::ostream& out,
              std::ostream& err)
{
    if (!logFile || *logFile == kStandardStream) {
        for (const std::string& line : log)
            out << line << "\n";
        return true;
    }
    // The size counts 2 bytes per line for "\r\n", so the text is allocated only once.
    std::size_t size = 0;
    for (const std::string& line : log)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : log)
        text.append(line).append("\r\n");
    if (const auto error = writeFileAtomically(pathFromUtf8(*logFile), text)) {
        failure(command("import"), err, saveErrorMessage(*logFile, error->systemText));
        return false;
    }
    return true;
}

// The import of standard input: its text, with any --aftermath file appended, as a file's would be.
ImportResult importStandardInput(const ImportRequest& request, SettingsBlock& block)
{
    std::string bytes;
    // A read failure becomes an Unreadable result carrying the error, so the caller handles it
    // like any other unreadable input.
    if (auto error = readInputStream(standardInput(), bytes, "standard input")) {
        ImportResult result;
        result.status = ImportStatus::Unreadable;
        result.error = std::move(error);
        return result;
    }
    // The text is imported under the name "stdin".
    return importRulesText(std::move(bytes), "stdin", request, block);
}

}  // namespace

int runImport(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("import");
    ImportArgs a;
    std::string problem;
    if (!parseArgs(args, a, problem))
        return usageError(self, err, problem);
    const bool fromStandardInput = a.input == kStandardStream;

    // Every output is checked against every input (and the other output) before anything is read.
    std::vector<std::filesystem::path> inputs;
    if (!fromStandardInput)
        inputs.push_back(pathFromUtf8(a.input));
    // The aftermath and merge files count as inputs only when they are given.
    for (const auto& file : {a.aftermath, a.merge})
        if (file)
            inputs.push_back(pathFromUtf8(*file));
    std::vector<std::filesystem::path> outputs{pathFromUtf8(a.output)};
    // A log sent to the standard stream is not a file, so it is not checked against the inputs.
    if (a.logFile && *a.logFile != kStandardStream)
        outputs.push_back(pathFromUtf8(*a.logFile));
    if (!checkOutputs(self, outputs, inputs, err))
        return kExitError;

    // The defaults are stamped with the current moment. A --merge file is read over them and
    // switches the import to merge mode.
    SettingsBlock block = defaultBlock(nowAsOleDate());
    if (a.merge) {
        std::string damaged;
        if (const auto error = readSettingsFile(pathFromUtf8(*a.merge), block, &damaged))
            return failure(self, err, readErrorMessage(*error, *a.merge));
        // Damaged extra rules in the merge file are warned about but do not stop the import.
        if (!damaged.empty())
            warning(self, err, damagedExtraRulesMessage(fileNameOnly(*a.merge), damaged));
        a.options.mode = ImportMode::Merge;
    }

    ImportRequest request;
    request.file = pathFromUtf8(a.input);
    request.options = a.options;
    // The moment is read a second time here; when SOURCE_DATE_EPOCH is set, both readings agree.
    request.now = nowAsOleDate();
    request.versionText = QRVN_VERSION_TEXT;
    if (a.aftermath) {
        request.aftermathFile = pathFromUtf8(*a.aftermath);
    } else if (!a.noAftermath && !fromStandardInput) {
        if (const auto beside = findAftermathBeside(pathFromUtf8(a.input)))
            report(self,
                   err,
                   utf8Text(*beside)
                       + " stands beside the file and is not read (--aftermath FILE appends it, --no-aftermath "
                         "silences this)");
    }

    const ImportResult result =
        fromStandardInput ? importStandardInput(request, block) : importRulesFile(request, block);
    // Every status except Converted ends the command before anything is written.
    switch (result.status) {
    case ImportStatus::Unreadable:
        return failure(self, err, readErrorMessage(*result.error, utf8Text(result.error->path)));
    case ImportStatus::NotText:
        return failure(self, err, result.message + "; nothing imported");
    case ImportStatus::Empty:
    case ImportStatus::Cancelled:
        return failure(self, err, a.input + " holds no lines; nothing imported");
    case ImportStatus::Converted:
        break;
    }
    // The log is written before the conversion failure is checked, so a stopped conversion still
    // leaves its log.
    if (!writeLog(result.log, a.logFile, out, err))
        return kExitError;
    if (!result.failure.empty())
        return failure(self, err, "the conversion stopped: " + result.failure + "; " + a.output + " not written");
    // The settings file is written only after the log has been written and the conversion has
    // finished without failure.
    if (const auto error = writeSettingsFile(pathFromUtf8(a.output), block))
        return failure(self, err, saveErrorMessage(a.output, error->systemText));
    const ImportCounts& c = result.counts;
    // The summary goes to err, so out holds only the log when the log is sent to standard output.
    report(self,
           err,
           std::to_string(c.invalid) + " invalid values, " + std::to_string(c.missingSections.size())
               + " sections not found, " + std::to_string(c.notHeld) + " values not held, "
               + std::to_string(c.ignoredByGame) + " lines ignored by the game, " + std::to_string(c.keptAsExtra)
               + " kept as extra rules");
    // --strict counts invalid values, sections not found and values not held. Lines ignored by the
    // game and extra rules do not count, and the settings file has already been written by this
    // point.
    if (a.strict && (c.invalid > 0 || !c.missingSections.empty() || c.notHeld > 0))
        return kExitStrict;
    return kExitOk;
}

}  // namespace qrvn::cli
