#pragma once
// The live settings and what the main window keeps with them: the current file name, the
// settings-modified flag and the caption, plus the rules of the file commands (New, Open, Save,
// Save As, Reopen, New Based on Template). Every rule is here; the windows only show the
// messages and questions it returns and answer them.

#include "files/change.h"
#include "files/messages.h"
#include "files/settingsfile.h"
#include "model/settingsblock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

inline constexpr std::string_view kUntitledFileName = "Untitled.qvs";

/// Dialog titles and filters of the file commands (filters as "Caption|pattern|..." pairs).
inline constexpr std::string_view kOpenTitle = "Open";
inline constexpr std::string_view kOpenFilter =
    "Quorvane 98 Settings (*.Qvs)|*.qvs|Quorvane 98 Template (*.Qvt)|*.qvt|Red Alert Map Files (*.mpr)|*.mpr|"
    "Red Alert Rules.ini (*.ini)|*.ini";
inline constexpr std::string_view kSaveTitle = "Save";
inline constexpr std::string_view kSaveAsTitle = "Save As..";
inline constexpr std::string_view kSaveFilter =
    "Quorvane 98 Settings (*.Qvs)|*.qvs|Quorvane 98 Template (*.Qvt)|*.qvt|Red Alert Rules.ini (*.ini)|*.ini";
inline constexpr std::string_view kTemplateOpenTitle = "Create New Settings, Based On An Existing File";
inline constexpr std::string_view kTemplateOpenFilter =
    "Quorvane 98 Settings (*.Qvs)|*.qvs|Quorvane 98 Template (*.Qvt)|*.qvt|";
inline constexpr std::string_view kTemplateLoadedMessage = "Template was loaded OK.";

/// The name upper-cased as the program shows it (ASCII letters only; other bytes unchanged).
std::string upperCaseName(std::string_view name);
/// The last path component (after the last '/' or '\\').
std::string_view fileNameOnly(std::string_view path);
/// True for names whose extension, in any case, is .INI, .RAP or .MPR: they open the import window.
bool isImportName(std::string_view name);
/// True when the extension is exactly ".ini" or ".rap" in lower case: saving compiles rules text.
bool isCompileTargetName(std::string_view name);
/// "Title - [NAME]" with the name's folder and extension removed (a name without an extension is
/// shown whole); the title alone for an empty name.
std::string captionFor(std::string_view title, std::string_view fileName);
/// The file a Reopen entry names: its caption ("&1, path") without the first four characters.
std::string reopenFileName(std::string_view entryCaption);

enum class FileCommand
{
    New,
    Open,
    Reopen
};
/// The save question a command asks while the settings are modified (Yes, No, Cancel).
Message saveQuestion(FileCommand command);

struct LoadReport
{
    enum class Status
    {
        Loaded,    ///< the settings were read
        NotFound,  ///< nothing changed
        Import,    ///< a rules, Red Alchemist or map file: open the import window on `fileName`
        Failed,    ///< unreadable, wrong version or truncated: see `messages`
    } status = Status::Failed;
    std::string fileName;           ///< the name as given (used for every file operation)
    std::string upperName;          ///< the upper-case form the program shows
    std::vector<Message> messages;  ///< to show, in order
    bool addToRecent = false;       ///< move the file to the top of the recent files list
    bool runAddOnCheck = false;     ///< run the add-on requirement check now
    /// What the load did to the live settings, in order: the load itself (or the defaults after a
    /// load that failed halfway), then the prerequisite correction; none when they stayed.
    std::vector<Change> changes;
};

struct SaveReport
{
    enum class Status
    {
        Saved,
        CompileRequested,  ///< a lower-case .ini/.rap name: compile rules text into `fileName`
        Failed,
    } status = Status::Failed;
    std::string fileName;
    std::optional<Message> error;
    bool addToRecent = false;
};

/// The live settings and the file they belong to. The session is the only writer of the settings:
/// every change goes through apply() (or a file operation, which applies its own change) and
/// comes back as a Change that undo() and redo() can put back.
class SettingsSession
{
public:
    /// Starts untitled with the defaults, created at `now` (an OLE date).
    explicit SettingsSession(double now = 0);
    /// A session on settings read already, belonging to `fileName`, not modified.
    SettingsSession(SettingsBlock settings, std::string fileName);

    /// The live settings, at one address for the life of the session.
    const SettingsBlock& block() const { return m_block; }
    /// The settings as they stand now; later changes leave this snapshot as it is.
    const Snapshot& snapshot() const { return m_snapshot; }

    /// Runs `write` on a copy of the settings; when the copy differs, it becomes the settings and
    /// the settings count as modified. Returns the change, empty (nothing done) when no byte differs.
    Change apply(ChangeKind kind, std::string label, const std::function<void(SettingsBlock&)>& write);
    /// Makes `target` the game edition the settings are for, as one TargetChoice change labelled
    /// targetChangeLabel(target); empty when it is the target already.
    Change setTarget(GameTarget target);
    /// Puts the settings back to before `change` (undo) or after it (redo), byte for byte.
    void undo(const Change& change) { become(change.before); }
    void redo(const Change& change) { become(change.after); }

    const std::string& currentFile() const { return m_currentFile; }
    bool isUntitled() const { return m_currentFile == kUntitledFileName; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    /// The file name the caption shows; empty for the title alone.
    const std::string& captionName() const { return m_captionName; }
    std::string caption(std::string_view title) const { return captionFor(title, m_captionName); }
    bool compiledWithKnownFolder() const { return m_compiledWithKnownFolder; }
    void setCompiledWithKnownFolder(bool value) { m_compiledWithKnownFolder = value; }

    /// Loads a settings or template file into the live settings (a Load change, and a
    /// LoadCorrection change when prerequisites were invalid).
    LoadReport load(const std::string& fileName, bool remember, double now);
    /// Saves the live settings; a lower-case .ini/.rap name asks for a compile instead. A file
    /// marked read-only fails the save unless `replaceReadOnly` (the user said so).
    SaveReport save(const std::string& fileName, bool remember, bool replaceReadOnly = false);
    /// New: defaults, title alone, not modified, "Untitled.qvs", not compiled with a known folder.
    Change newSettings(double now);
    /// New settings based on a template or settings file: loaded, then made untitled with the
    /// header of a new set (`userName` as author, created `now`, the file's name as template), as
    /// one Template change.
    LoadReport useTemplate(const std::string& fileName, std::string_view userName, double now);
    /// The Save command needs a file name first while the settings are untitled.
    bool saveNeedsFileName() const { return isUntitled(); }

private:
    /// Makes `next` the settings as one change of `kind` (empty when no byte differs).
    Change replaceWith(ChangeKind kind, std::string label, Snapshot next);
    void become(const Snapshot& settings);

    SettingsBlock m_block;
    Snapshot m_snapshot;  ///< m_block as the changes share it
    std::string m_currentFile{kUntitledFileName};
    std::string m_captionName;
    bool m_modified = false;
    bool m_compiledWithKnownFolder = false;
};

/// The label of the change that chooses a target: "Target: Remastered Collection".
std::string targetChangeLabel(GameTarget target);

/// What the add-on requirement check shows after a load, and which preferences Yes switches on.
struct AddOnPrompt
{
    Message message;
    bool switchOnCounterstrike = false;  ///< UseCSEnhance
    bool switchOnAftermath = false;      ///< AMEnhanced
};
/// Nothing when the flags require no pack, or every required pack is installed and enabled.
std::optional<AddOnPrompt> addOnRequirementCheck(std::uint8_t addOnFlags,
                                                 bool counterstrikeInstalled,
                                                 bool aftermathInstalled,
                                                 bool counterstrikeEnabled,
                                                 bool aftermathEnabled);

/// The file properties window's OK: description (cut to 255) and author (cut to 254) stored,
/// AddOnFlags bits 0 and 1 set from the two ticks, every other bit kept.
void applyFileProperties(SettingsBlock& block,
                         std::string_view description,
                         std::string_view author,
                         bool requiresCounterstrike,
                         bool requiresAftermath);
/// The name the properties window shows large: "Unnamed.Qvs" while untitled.
std::string propertiesFileName(std::string_view currentFile);
/// "Path to file : " text: the folder of the current file, or "File Not Saved".
std::string propertiesPathText(std::string_view currentFile);

}  // namespace qrvn::core
