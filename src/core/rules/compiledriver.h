#pragma once
// The compile driver: runs the writer steps in their fixed order under a progress interface,
// puts the lines together, and saves them with backups. Everything that varies from run to run
// (clock, preferences, installed packs, date formats, the user's answer to a failed write) is
// passed in, so that a compile is reproducible.
//
// How a caller binds it:
//   Compile command (game folder known):  compileSettings(block, CompileRequest::gameFolder(dir, ...), progress, retry)
//   Save / Save As under a .ini or .rap name: compileSettings(block, CompileRequest::namedFile(path, ...), ...)
// The result carries the message to show (or none), the warnings, and what happened.

#include "rules/modfolder.h"
#include "rules/ruleswriter.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qrvn::core {

/// A value the game cannot hold as set: reported after a compile, never changes the output.
struct CompileWarning
{
    std::string section;
    std::string key;
    std::string value;
    std::string reason;
    /// "[SECTION] KEY=VALUE: REASON", or "[SECTION]: REASON" without a key
    std::string text() const;
    friend bool operator==(const CompileWarning&, const CompileWarning&) = default;
};

/// Warnings for the values of `b` that the game cannot hold as set.
std::vector<CompileWarning> compileWarnings(const SettingsBlock& b, const CompileOptions& o);

/// The part of the warnings an editor shows beside its controls: one section's, and with
/// `nameCount` the count of name overrides (section "*"), which no one section holds.
struct WarningScope
{
    std::string_view section;
    bool nameCount = false;
};
/// compileWarnings() of `b` limited to `scope`, the same list in the same order; only the checks
/// of that section run, so it stays cheap enough for every keystroke in an editor.
std::vector<CompileWarning> compileWarnings(const SettingsBlock& b, const CompileOptions& o, const WarningScope& scope);
/// What the rules check finds in the extra rules of `b` (the one part of a compile's text that no
/// field makes): lines the game ignores or reads otherwise than they look. A finding about a whole
/// section has no key.
std::vector<CompileWarning> extraRulesWarnings(const SettingsBlock& b);
/// The most findings of the extra rules listed one by one; one more warning counts the rest.
inline constexpr std::size_t kExtraRulesWarningLimit = 1000;

/// A key of the extra rules that a settings field holds: the line overrides the field's value.
struct ExtraOverride
{
    std::string section;
    std::string key;
    std::string extraValue;  ///< the extra rules line's value, which the game reads
    std::string fieldValue;  ///< what the compile writes from the field without the line
    const Field* field = nullptr;
    int record = 1;
    int line = 0;  ///< 1-based line of the extra rules text
    /// "[APC] Passengers is held by the vehicle editor (8); this line overrides it"
    std::string message() const;
};
/// Every such line of the extra rules of `b`, in text order (the first line of a key only, as a
/// compile writes it).
std::vector<ExtraOverride> extraOverrides(const SettingsBlock& b);
/// The warning text beside the field: "overridden by extra rules: 5".
std::string overriddenText(const ExtraOverride& o);

/// The section a warning about the three difficulty sections names.
inline constexpr std::string_view kDifficultySections = "Easy, Normal, Difficult";
/// The [Maximums] keys that cap what a player can build, and how far below them CnCNet's
/// executable stops building.
inline constexpr std::array<std::string_view, 5> kBuildCapKeys{"Aircraft", "Building", "Infantry", "Unit", "Vessel"};
inline constexpr int kCnCNetCapMargin = 24;

/// The one line each of the compile warnings that only a compiled text shows: for CnCNet's edition,
/// what a player can build under each [Maximums] cap (written by the compile or by the extra rules).
/// compileWarnings() of a target holds the rest: what the Remastered Collection ignores (the
/// difficulty sections, EnemyHealth) and the values its code replaces.
struct CompiledText;
std::vector<CompileWarning> targetTextWarnings(const SettingsBlock& b, const CompiledText& text);

/// One line for each installed add-on pack whose enhancements `o` leaves off: its objects and
/// settings are then not written.
std::vector<std::string> leftOutAddOnWarnings(const CompileOptions& o);

/// Turns OLE dates into the user's date and time texts (short date, long time).
struct DateFormats
{
    std::function<std::string(double)> date;
    std::function<std::string(double)> time;
};
/// "YYYY-MM-DD" and "HH:MM:SS", the formats the command line uses.
DateFormats isoDateFormats();

struct CompileRequest
{
    CompileOptions options;
    HeaderTexts texts;    ///< title, version, web site; the driver fills in the dates
    DateFormats formats;  ///< empty functions: isoDateFormats()
    double now = 0;       ///< the current moment as an OLE date (local time)
    /// The game folder (Rules.INI and, with AMEnhanced, Aftrmath.INI in separate files, with a
    /// success message), or empty for a named target.
    std::filesystem::path gameFolder;
    /// One named file holding all text; used when gameFolder, spawnFolder and mod are empty.
    std::filesystem::path targetFile;
    /// Online play (CnCNet's executable started by its client): SPAWN.XDP and, with the Aftermath
    /// text, SPAWNAM.XDP in this folder instead of Rules.INI and Aftrmath.INI, with the same
    /// backups (an existing SPAWNAM.XDP is moved to its backup when no Aftermath text is written).
    std::filesystem::path spawnFolder;
    /// A Remastered Collection mod folder: ccmod.json, RULES.INI in <Mod>/ and <Mod>/Data/, and
    /// AFTRMATH.INI beside both when the settings write an Aftermath text.
    std::optional<ModFolderRequest> mod;
    /// The files this compile reads (the settings file): no target may be one of them.
    std::vector<std::filesystem::path> inputs;
    /// Asked for each target marked read-only; true replaces it. Without it such a target is
    /// refused and nothing is written.
    std::function<bool(const std::filesystem::path&)> replaceReadOnly;

    bool toGameFolder() const { return !gameFolder.empty(); }
    bool toSpawnFolder() const { return !gameFolder.empty() ? false : !spawnFolder.empty(); }
    bool toModFolder() const { return gameFolder.empty() && spawnFolder.empty() && mod.has_value(); }
    /// Whether the Aftermath text goes to a file of its own (a game, spawn or mod folder).
    bool separateAftermath() const { return toGameFolder() || toSpawnFolder() || toModFolder(); }
};

/// The two texts of a compile, before saving.
struct CompiledText
{
    Lines main;                      ///< Rules.INI, or the whole named file
    std::optional<Lines> aftermath;  ///< Aftrmath.INI, when written to a file of its own
};

/// Runs every writer step; nullopt when `progress` reported a cancellation. Throws RangeError.
std::optional<CompiledText> buildRulesText(
    const SettingsBlock& b, const CompileOptions& o, const HeaderTexts& h, bool separateAftermath, Progress& progress);

/// Lines joined with CR LF after every line, the last one included.
std::string joinLines(const Lines& lines);

/// A failed save: the operating system's error number and the file.
struct SaveFailure
{
    int code = 0;
    std::filesystem::path path;
    bool cannotCreate = false;  ///< the file could not even be created
    std::string refusal;        ///< a target that may not be written (checkOutput); nothing was touched
};

/// Saves the texts. In a mod folder the manifest and both copies of each rules file are written the
/// same way, and a missing mod folder (and its Data folder) is made first. Each target is first written completely to a
/// temporary file in its folder; only then is the old file (found whatever its letter case) renamed to its .BAK name,
/// an older .BAK deleted first, and the new file moved into place under the old file's own name. Any failure leaves the
/// folder as it was. For a game folder without an Aftermath text an existing Aftrmath.INI is moved to its backup. Every
/// target is checked first (checkOutput): a refused one fails the save before anything is written, and a symbolic link
/// is written through.
std::optional<SaveFailure> saveRulesFiles(const CompiledText& text, const CompileRequest& request);

enum class CompileStatus
{
    Success,
    Cancelled,
    RangeError,
    WriteFailed,
    Aborted
};

/// What a compile writes into the settings it compiles: the moment of the compile as the last
/// compile date, and 0 (none) for a vehicle's second prerequisite of -1. The compile itself only
/// reads the settings; its caller applies the stamp as a change of its own.
struct CompileStamp
{
    double date = 0;
    std::vector<int> clearedPrerequisites;  ///< vehicle records whose Prerequisite2 was -1
};
/// The label of the change that applies a stamp.
inline constexpr std::string_view kCompileStampLabel = "Compile: stamp date";
CompileStamp compileStamp(const SettingsBlock& b, double now);
void applyCompileStamp(SettingsBlock& b, const CompileStamp& stamp);

struct CompileResult
{
    CompileStatus status = CompileStatus::Success;
    std::string message;  ///< what to show the user; empty for a quiet success (named targets)
    std::vector<CompileWarning> warnings;
    std::optional<RangeError> rangeError;
    std::string fingerprint;  ///< the rules fingerprint of what was written, after a success
    CompileStamp stamp;       ///< what the compile stamps into the settings, whatever its outcome
};

/// The rules fingerprint of a compile's texts: Rules.INI, then Aftrmath.INI when it is separate,
/// as the `target` edition reads them.
std::string compiledFingerprint(const CompiledText& text, GameTarget target = GameTarget::Ra1998);
/// The fingerprint of the rules `b` compiles into with `o`, as a game folder gets them (RULES.INI
/// and AFTRMATH.INI) and the settings' target reads them; empty when the settings cannot be
/// compiled.
std::string settingsFingerprint(const SettingsBlock& b, const CompileOptions& o);

/// The extra rules text as a compile writes it: control characters other than line ends and tabs
/// (which only a crafted file holds) become spaces, so that no line breaks and our own import takes
/// the file back.
std::string extraRulesAsWritten(std::string_view text);
/// One warning for each extra rules line holding such characters, naming its section and key.
std::vector<CompileWarning> extraRulesControlWarnings(const SettingsBlock& b);

/// Asked after a failed write with the message to show; true retries, false aborts.
using RetryPrompt = std::function<bool(const std::string& message)>;

inline constexpr std::string_view kCompiledSuccessfully = "Settings compiled successfully";
inline constexpr std::string_view kCompiledUnsuccessfully = "Settings compiled unsuccessfully";
inline constexpr std::string_view kCompilationCancelled = "Compilation Cancelled.";
/// The text of the Abort/Retry question after a failed write.
std::string writeErrorMessage(int code);

/// A compile's text without saving it: the settings as stamped, built under `progress`. The
/// result's status is Success (with the text and the warnings), Cancelled or RangeError.
struct CompileOutput
{
    CompileResult result;
    std::optional<CompiledText> text;
};
/// For a game folder the Aftermath text is separate; otherwise all text is in `main`.
CompileOutput compileText(const SettingsBlock& b, const CompileRequest& request, Progress& progress);

/// The whole compile: the text of `b` as stamped with the compile time (compileText), saved with
/// backups, `retry` asked after each failed write. `b` is only read: the result carries the stamp.
CompileResult
compileSettings(const SettingsBlock& b, const CompileRequest& request, Progress& progress, const RetryPrompt& retry);

}  // namespace qrvn::core
