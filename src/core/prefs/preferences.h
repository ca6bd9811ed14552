#pragma once
// The program's own preferences (not the game settings): one record with a default for every
// value, read from a key/value store at start and written back at a completed shutdown.
//
// Every value is text. Switches are "True"/"False" and count as true only when, trimmed, they
// equal "True" exactly; numbers are decimal text and fall back to their default when the text
// is not a whole number. Sub keys are written "Sub Key/Value".

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;
    virtual std::optional<std::string> read(std::string_view key) const = 0;
    virtual void write(std::string_view key, std::string_view value) = 0;
};

enum class TextAlign
{
    Left,
    Centre,
    Right
};

std::string trimmed(std::string_view text);

/// The game folder text while no folder has been chosen.
inline constexpr std::string_view kGameFolderNotFound = "Not Found";

/// Where the feedback mailer sends (keys "Feedback/..."). Nothing is built in: the mailer
/// sends only once a server and a recipient are set. The password is never a preference.
struct MailPreferences
{
    std::string server;  ///< host name or address
    int port = 587;
    bool implicitTls = false;  ///< Security "TLS": smtps (port 465 by default); else STARTTLS, required
    std::string recipient;
    std::string sender;    ///< the From address; empty = the recipient
    std::string user;      ///< the login; empty = none
    std::string caBundle;  ///< a file of trusted certificate authorities; empty = the system's
    int timeoutSeconds = 60;

    bool configured() const { return !trimmed(server).empty() && !trimmed(recipient).empty(); }
    friend bool operator==(const MailPreferences&, const MailPreferences&) = default;
};

struct Preferences
{
    bool useTex = false;
    std::string texPath;
    bool showTT = true;
    int ttTime = 2500;  ///< milliseconds
    bool smartTTTimer = false;
    bool csWarn = false;
    bool amEnhanced = false;
    bool useCSEnhance = false;
    bool dosExitWarn = true;
    bool runInWin = true;
    bool autoSave = false;
    int autoSaveTime = 1;  ///< minutes, 1..60
    bool saveB4Run = false;
    bool autoSaveChanges = true;
    bool useFlatButtons = true;
    bool smartCompile = true;
    bool showTBCaptions = true;
    bool showCoolbarText = true;
    TextAlign coolbarTextAlign = TextAlign::Centre;
    std::string toolbarConfig = " ";
    bool showQI = true;
    bool showHints = true;
    bool sortMenus = true;
    bool totd = true;

    MailPreferences feedbackMail;

    /// The game: its folder ("Not Found" until chosen) and which executable runs it.
    std::string gameFolder{kGameFolderNotFound};
    bool windowsEdition = true;
    /// Commands that run the game where it cannot run natively; empty = find one on the path.
    std::string windowsLauncher;
    std::string dosLauncher;

    bool gameFolderKnown() const { return gameFolder != kGameFolderNotFound; }
    friend bool operator==(const Preferences&, const Preferences&) = default;
};

/// Reads every value, missing or unreadable ones as their defaults. TTTime is read only while
/// ShowTT is on (else it keeps 2500), as the display time only matters then.
Preferences loadPreferences(const PreferencesStore& store);
/// Writes every value; TexPath only while UseTex is on.
void savePreferences(const Preferences& prefs, PreferencesStore& store);

/// The feedback mailer's values; a port outside 1..65535 or a timeout outside 1..600 seconds
/// reads as its default.
MailPreferences loadMailPreferences(const PreferencesStore& store);
void saveMailPreferences(const MailPreferences& mail, PreferencesStore& store);

/// The switch rule: true only for "True" with surrounding spaces removed.
bool parseSwitch(std::string_view text);
/// A whole decimal number (optional sign, surrounding spaces allowed), or nothing.
std::optional<int> parseWholeNumber(std::string_view text);
/// "Left", "Centre", "Right"; anything else reads as Left.
TextAlign parseAlign(std::string_view text);
std::string_view alignText(TextAlign align);

/// The main window's saved place and size.
struct WindowPlacement
{
    int top = 10;
    int left = 10;
    int height = 449;
    int width = 527;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};
WindowPlacement loadPlacement(const PreferencesStore& store);
void savePlacement(const WindowPlacement& placement, PreferencesStore& store);
/// Where the window opens on a screen of the given size: a top that is negative or beyond the
/// screen height becomes 0, likewise the left against the width; the size stays as saved.
WindowPlacement placeOnScreen(WindowPlacement saved, int screenWidth, int screenHeight);

/// The recently used settings files, most recent first; "Null" marks an empty place.
inline constexpr std::string_view kNullEntry = "Null";
inline constexpr std::size_t kRecentCount = 4;
using RecentFiles = std::array<std::string, kRecentCount>;

RecentFiles loadRecentFiles(const PreferencesStore& store);
void saveRecentFiles(const RecentFiles& files, PreferencesStore& store);
/// Moves `path` to the top: equal to entry 1 changes nothing; entry 2 swaps with entry 1;
/// entry 3 moves up with 1 and 2 moving down; otherwise all move down and entry 4 drops out.
/// Comparison is exact (case-sensitive) on trimmed entries.
RecentFiles addRecentFile(RecentFiles files, std::string_view path);
/// All four places "Null".
RecentFiles clearedRecentFiles();
/// The reopen entry's caption ("&1, " + path), or nothing for a "Null" place.
std::optional<std::string> recentCaption(const RecentFiles& files, std::size_t index);

std::string trimmed(std::string_view text);

}  // namespace qrvn::core
