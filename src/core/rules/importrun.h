#pragma once
// A whole import: load the rules text (and on request the Aftrmath.ini beside it), filter the
// comments, start from the defaults (Normal) or keep the current settings (Merge), run the 24
// conversion steps and close the log. The import window and `qrvn-cli import` both call this.
//
// Progress: `Progress::step("Filtering out comments")`, then `advance(lines done, lines)` before
// every line (false cancels: nothing changes, no log); then `step("Resetting Settings")`; then
// for each conversion step `advance(position, 24)` and `step(its step text)`, whose answers are
// not consulted (a conversion, once started, runs to its end).

#include "io/fileerror.h"
#include "model/settingsblock.h"
#include "rules/importlog.h"
#include "rules/importoptions.h"
#include "rules/progress.h"
#include "rules/rulestext.h"
#include "shell/appinfo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

enum class AftermathAnswer
{
    Yes,
    No,
    Cancel
};

/// The question asked when an Aftrmath.ini stands beside the imported file ("The aftermath
/// Settings file was found, do you wish to import this file with the standard Rules.ini ?").
/// Its argument is the file found.
using AftermathQuestion = std::function<AftermathAnswer(const std::filesystem::path& aftermathFile)>;

inline constexpr std::string_view kAftermathQuestion =
    "The aftermath Settings file was found, do you wish to import this file with the standard Rules.ini ?";

struct ImportRequest
{
    std::filesystem::path file;
    ImportOptions options;
    /// Asked when an Aftrmath.ini (any letter case) stands beside `file`; without a question the
    /// file is not read.
    AftermathQuestion askAftermath;
    /// Lines appended without asking (the command line's --aftermath); replaces the question.
    std::optional<std::filesystem::path> aftermathFile;
    Progress* progress = nullptr;  ///< nullptr: no progress, never cancelled

    std::string appTitle = std::string(kApplicationTitle);  ///< for the closing line
    std::string versionText;
    char decimalSeparator = '.';    ///< the user's, for the elapsed seconds
    double now = 0;                 ///< OLE date that Reset all stamps as DateCreated
    std::function<double()> clock;  ///< seconds from any fixed point; default: a steady clock
};

enum class ImportStatus
{
    Converted,   ///< the steps ran and the log is complete (see `failure` for an escaped failure)
    Unreadable,  ///< the file (or the Aftermath file) could not be read; nothing changed
    Cancelled,   ///< Cancel at the Aftermath question or while filtering comments; nothing changed
    Empty,       ///< the file holds no lines; nothing changed
    NotText,     ///< UTF-16 text or binary data, not a rules text; nothing changed (see `message`)
};

struct ImportResult
{
    ImportStatus status = ImportStatus::Converted;
    std::vector<std::string> log;
    std::optional<FileError> error;  ///< for Unreadable
    std::string message;             ///< for NotText: "PATH: not a rules text file (...)"
    ImportCounts counts;             ///< what the log reports, counted whatever the options log
    /// The message of a failure that escaped a conversion step: the remaining steps were skipped
    /// and the window shows it in an error box before the log.
    std::string failure;
    bool aftermathAppended = false;
};

/// Imports `request.file` into `block`.
ImportResult importRulesFile(const ImportRequest& request, SettingsBlock& block);
/// The same for a rules text already read (standard input): `name` stands for the file in messages
/// and the log; the request's file is used only to look for an Aftermath file beside it.
ImportResult
importRulesText(std::string bytes, std::string_view name, const ImportRequest& request, SettingsBlock& block);

/// The import from lines already loaded (the file's and any appended ones): comment filter
/// onwards. `fileName` is what the log's first line names. The lines from `aftermathStart` on
/// are an Aftermath file, read on top of the rules file as the game reads it. `notices` are
/// lines about what the loading cut as the game cuts it, logged first.
ImportResult importRulesLines(RulesLines lines,
                              std::string_view fileName,
                              const ImportRequest& request,
                              SettingsBlock& block,
                              std::size_t aftermathStart = SectionIndex::kNoSecondFile,
                              std::span<const std::string> notices = {});

/// Reads the value of the extra rules line at `line` (1-based) of `b`'s extra rules, key `key` of
/// `section`, into the field that holds it, as an import reads it; then takes the line out of
/// the extra rules when a compile of the field now gives the game what the line gave it. Returns
/// whether the line was taken out (false: the field holds the nearest value it can, and the line
/// stays).
bool moveExtraLineIntoField(SettingsBlock& b, std::string_view section, std::string_view key, int line);

/// The Aftrmath.ini beside `file`, found regardless of letter case, or nullopt. The file itself
/// never counts as its own Aftermath file.
std::optional<std::filesystem::path> findAftermathBeside(const std::filesystem::path& file);

/// Whether `bytes` can be a rules text: not UTF-16 (no byte-order mark of it, no NUL byte) and
/// not binary data (mostly printable characters).
bool looksLikeRulesText(std::string_view bytes);

/// Reads a whole file's bytes; a FileError when it is missing, unreadable or larger than the
/// input limit (kInputLimit).
std::optional<FileError> readFileBytes(const std::filesystem::path& path, std::string& bytes);

}  // namespace qrvn::core
