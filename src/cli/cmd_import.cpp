// qrvn-cli import: a rules file (or .rap/.mpr) into a settings file, with the conversion log.

#include "cli/cli.h"
#include "cli/commands.h"
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "rules/importrun.h"
#include "text/oledate.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace qrvn::cli {

namespace {

using namespace qrvn::core;

/// --strict: the log holds invalid values, sections not found or values not held.
inline constexpr int kExitStrict = 4;

struct ImportArgs
{
    std::string input;
    std::string output;
    std::optional<std::string> aftermath;
    bool noAftermath = false;
    std::optional<std::string> merge;
    std::optional<std::string> logFile;
    bool strict = false;
    ImportOptions options;
};

/// --only general,vehicles: every other group left out.
bool selectOnly(ImportOptions& options, const std::string& list, std::string& problem)
{
    options.selection.setAllGroups(false);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string key = list.substr(start, end - start);
        const auto g = findImportGroup(key);
        if (!g) {
            problem = "unknown group \"" + key + "\" in --only";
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
        } else if (!arg.empty() && arg.front() == '-') {
            problem = "unknown option " + arg;
            return false;
        } else if (a.input.empty()) {
            a.input = arg;
        } else {
            problem = "more than one file to import";
            return false;
        }
    }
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
    std::time_t t = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
        t = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    return oleDateFromTime(t);
}

bool writeLog(const std::vector<std::string>& log,
              const std::optional<std::string>& logFile,
              std::ostream& out,
              std::ostream& err)
{
    if (!logFile) {
        for (const std::string& line : log)
            out << line << "\n";
        return true;
    }
    std::string text;
    for (const std::string& line : log)
        text.append(line).append("\r\n");
    if (const auto error = writeFileAtomically(*logFile, text)) {
        err << "qrvn-cli import: " << saveErrorMessage(*logFile, error->systemText) << "\n";
        return false;
    }
    return true;
}

}  // namespace

int runImport(const Args& args, std::ostream& out, std::ostream& err)
{
    ImportArgs a;
    std::string problem;
    if (!parseArgs(args, a, problem))
        return usageError(command("import"), err, problem);

    SettingsBlock block = defaultBlock(nowAsOleDate());
    if (a.merge) {
        if (const auto error = readSettingsFile(*a.merge, block)) {
            err << "qrvn-cli import: " << readErrorMessage(*error, *a.merge) << "\n";
            return kExitError;
        }
        a.options.mode = ImportMode::Merge;
    }

    ImportRequest request;
    request.file = a.input;
    request.options = a.options;
    request.now = nowAsOleDate();
    request.versionText = QRVN_VERSION_TEXT;
    if (a.aftermath) {
        request.aftermathFile = *a.aftermath;
    } else if (!a.noAftermath) {
        if (const auto beside = findAftermathBeside(a.input))
            err << "qrvn-cli import: " << beside->string()
                << " stands beside the file and is not read (--aftermath FILE appends it, --no-aftermath "
                   "silences this)\n";
    }

    const ImportResult result = importRulesFile(request, block);
    switch (result.status) {
    case ImportStatus::Unreadable:
        err << "qrvn-cli import: " << readErrorMessage(*result.error, result.error->path.string()) << "\n";
        return kExitError;
    case ImportStatus::NotText:
        err << "qrvn-cli import: " << result.message << "; nothing imported\n";
        return kExitError;
    case ImportStatus::Empty:
    case ImportStatus::Cancelled:
        err << "qrvn-cli import: " << a.input << " holds no lines; nothing imported\n";
        return kExitError;
    case ImportStatus::Converted:
        break;
    }
    if (!writeLog(result.log, a.logFile, out, err))
        return kExitError;
    if (!result.failure.empty()) {
        err << "qrvn-cli import: the conversion stopped: " << result.failure << "; " << a.output << " not written\n";
        return kExitError;
    }
    if (const auto error = writeSettingsFile(a.output, block)) {
        err << "qrvn-cli import: " << saveErrorMessage(a.output, error->systemText) << "\n";
        return kExitError;
    }
    const ImportCounts& c = result.counts;
    err << "qrvn-cli import: " << c.invalid << " invalid values, " << c.missingSections.size()
        << " sections not found, " << c.notHeld << " values not held, " << c.ignoredByGame
        << " lines ignored by the game, " << c.notCarried << " not carried\n";
    if (a.strict && (c.invalid > 0 || !c.missingSections.empty() || c.notHeld > 0))
        return kExitStrict;
    return kExitOk;
}

}  // namespace qrvn::cli
