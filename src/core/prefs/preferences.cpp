/*
 * Maps the Preferences record to and from text values in a PreferencesStore. kSwitches pairs each
 * store key with a bool member, so loading and saving walk the same table for every switch.
 * Numbers and text go through readNumber and readText, which fall back to a given default when the
 * store has no value or a number does not parse. Loading puts values outside their ranges back to
 * defaults, and the recent-file list and window placement have their own load, save and adjust
 * functions.
 */
#include "prefs/preferences.h"

#include <charconv>

namespace qrvn::core {

namespace {

// One table of switches: the key, its default and the member it fills.
struct SwitchEntry
{
    std::string_view key;
    // A pointer to the bool member of Preferences; loading passes the record's current member as
    // the fallback, so defaults come from the Preferences initializers.
    bool Preferences::*member;
};

constexpr SwitchEntry kSwitches[] = {
    {"UseTex", &Preferences::useTex},
    {"ShowTT", &Preferences::showTT},
    {"SmartTTTimer", &Preferences::smartTTTimer},
    {"CSWarn", &Preferences::csWarn},
    {"AMEnhanced", &Preferences::amEnhanced},
    {"UseCSEnhance", &Preferences::useCSEnhance},
    {"DosExitWarn", &Preferences::dosExitWarn},
    {"RunInWin", &Preferences::runInWin},
    {"AutoSave", &Preferences::autoSave},
    {"SaveB4Run", &Preferences::saveB4Run},
    {"AutoSaveChanges", &Preferences::autoSaveChanges},
    {"UseFlatButtons", &Preferences::useFlatButtons},
    {"SmartCompile", &Preferences::smartCompile},
    {"ShowTBCaptions", &Preferences::showTBCaptions},
    {"ShowCoolbarText", &Preferences::showCoolbarText},
    {"ShowQI", &Preferences::showQI},
    {"ShowHints", &Preferences::showHints},
    {"SortMenus", &Preferences::sortMenus},
    {"TOTD", &Preferences::totd},
    {"UseWin95", &Preferences::windowsEdition},
};

// Index 0 is the most recent file.
constexpr std::string_view kRecentKeys[kRecentCount] = {
    "Recent File List/File 1", "Recent File List/File 2", "Recent File List/File 3", "Recent File List/File 4"};

// Any stored text decides the switch through parseSwitch; the fallback is used only when the key
// is missing, so "yes" reads as false.
bool readSwitch(const PreferencesStore& store, std::string_view key, bool fallback)
{
    const auto text = store.read(key);
    return text ? parseSwitch(*text) : fallback;
}

// A missing key and an unparseable number both give the fallback; no range check happens here.
int readNumber(const PreferencesStore& store, std::string_view key, int fallback)
{
    const auto text = store.read(key);
    if (!text)
        return fallback;
    return parseWholeNumber(*text).value_or(fallback);
}

std::string readText(const PreferencesStore& store, std::string_view key, std::string_view fallback)
{
    return store.read(key).value_or(std::string(fallback));
}

}  // namespace

std::string trimmed(std::string_view text)
{
    // Removes spaces, tabs, CR and LF at both ends: "  42\r\n" gives "42", and all-blank text
    // gives "".
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

bool parseSwitch(std::string_view text)
{
    return trimmed(text) == "True";
}

std::optional<int> parseWholeNumber(std::string_view text)
{
    std::string t = trimmed(text);
    std::string_view digits = t;
    // from_chars rejects a plus sign, so one is removed first: "+7" gives 7. "7x" fails because
    // parsing stops before the end, and a value too large for int fails with an error code.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

TextAlign parseAlign(std::string_view text)
{
    // The match is exact and case-sensitive with no trimming, so " Right" reads as Left.
    if (text == "Centre")
        return TextAlign::Centre;
    if (text == "Right")
        return TextAlign::Right;
    return TextAlign::Left;
}

// The inverse of parseAlign, so saved text reads back as the same alignment.
std::string_view alignText(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre:
        return "Centre";
    case TextAlign::Right:
        return "Right";
    case TextAlign::Left:
        break;
    }
    return "Left";
}

Preferences loadPreferences(const PreferencesStore& store)
{
    Preferences p;
    for (const auto& s : kSwitches)
        p.*s.member = readSwitch(store, s.key, p.*s.member);
    p.texPath = readText(store, "TexPath", "");
    // showTT was already filled from the switch table above; this depends on that order.
    if (p.showTT)
        p.ttTime = readNumber(store, "TTTime", 2500);
    p.autoSaveTime = readNumber(store, "AutoSaveTime", 1);
    // The timer period must stay within what the preferences window offers.
    if (p.autoSaveTime < 1 || p.autoSaveTime > 60)
        p.autoSaveTime = 1;
    p.coolbarTextAlign = parseAlign(readText(store, "CoolbarTextAlign", "Centre"));
    p.toolbarConfig = readText(store, "ToolbarConfig", " ");
    p.feedbackMail = loadMailPreferences(store);
    p.gameFolder = readText(store, "RADir", kGameFolderNotFound);
    // A blank RADir becomes "Not Found", so gameFolderKnown reports false.
    if (trimmed(p.gameFolder).empty())
        p.gameFolder = std::string(kGameFolderNotFound);
    p.windowsLauncher = readText(store, "WindowsLauncher", "");
    p.dosLauncher = readText(store, "DosLauncher", "");
    return p;
}

void savePreferences(const Preferences& prefs, PreferencesStore& store)
{
    for (const auto& s : kSwitches)
        store.write(s.key, prefs.*s.member ? "True" : "False");
    // With UseTex off, the stored TexPath is not overwritten and keeps its previous value.
    if (prefs.useTex)
        store.write("TexPath", prefs.texPath);
    // Written whatever showTT is, although it is read back only while showTT is on.
    store.write("TTTime", std::to_string(prefs.ttTime));
    store.write("AutoSaveTime", std::to_string(prefs.autoSaveTime));
    store.write("CoolbarTextAlign", alignText(prefs.coolbarTextAlign));
    store.write("ToolbarConfig", prefs.toolbarConfig);
    saveMailPreferences(prefs.feedbackMail, store);
    store.write("RADir", prefs.gameFolder);
    store.write("WindowsLauncher", prefs.windowsLauncher);
    store.write("DosLauncher", prefs.dosLauncher);
}

MailPreferences loadMailPreferences(const PreferencesStore& store)
{
    MailPreferences m;
    m.server = trimmed(readText(store, "Feedback/Server", ""));
    // Any security text other than "TLS", after trimming, means STARTTLS.
    m.implicitTls = trimmed(readText(store, "Feedback/Security", "STARTTLS")) == "TLS";
    // Security is read first because the port's default depends on it: TLS gives 465, otherwise
    // 587. A port of 0 or 70000 falls back to that same default.
    m.port = readNumber(store, "Feedback/Port", m.implicitTls ? 465 : 587);
    if (m.port < 1 || m.port > 65535)
        m.port = m.implicitTls ? 465 : 587;
    m.recipient = trimmed(readText(store, "Feedback/Recipient", ""));
    m.sender = trimmed(readText(store, "Feedback/Sender", ""));
    m.user = trimmed(readText(store, "Feedback/User", ""));
    m.caBundle = trimmed(readText(store, "Feedback/CABundle", ""));
    m.timeoutSeconds = readNumber(store, "Feedback/Timeout", 60);
    if (m.timeoutSeconds < 1 || m.timeoutSeconds > 600)
        m.timeoutSeconds = 60;
    return m;
}

void saveMailPreferences(const MailPreferences& mail, PreferencesStore& store)
{
    store.write("Feedback/Server", mail.server);
    store.write("Feedback/Port", std::to_string(mail.port));
    store.write("Feedback/Security", mail.implicitTls ? "TLS" : "STARTTLS");
    store.write("Feedback/Recipient", mail.recipient);
    store.write("Feedback/Sender", mail.sender);
    store.write("Feedback/User", mail.user);
    store.write("Feedback/CABundle", mail.caBundle);
    store.write("Feedback/Timeout", std::to_string(mail.timeoutSeconds));
}

// No range check here; placeOnScreen handles off-screen positions.
WindowPlacement loadPlacement(const PreferencesStore& store)
{
    WindowPlacement w;
    w.top = readNumber(store, "Top", w.top);
    w.left = readNumber(store, "Left", w.left);
    w.height = readNumber(store, "Height", w.height);
    w.width = readNumber(store, "Width", w.width);
    return w;
}

void savePlacement(const WindowPlacement& placement, PreferencesStore& store)
{
    store.write("Top", std::to_string(placement.top));
    store.write("Left", std::to_string(placement.left));
    store.write("Height", std::to_string(placement.height));
    store.write("Width", std::to_string(placement.width));
}

WindowPlacement placeOnScreen(WindowPlacement saved, int screenWidth, int screenHeight)
{
    // For example, a top of 900 on a screen 768 high becomes 0; a left equal to the width stays,
    // since it is not beyond.
    if (saved.top < 0 || saved.top > screenHeight)
        saved.top = 0;
    if (saved.left < 0 || saved.left > screenWidth)
        saved.left = 0;
    return saved;
}

RecentFiles loadRecentFiles(const PreferencesStore& store)
{
    RecentFiles files;
    for (std::size_t i = 0; i < kRecentCount; ++i) {
        // A missing or blank entry becomes "Null".
        files[i] = trimmed(readText(store, kRecentKeys[i], kNullEntry));
        if (files[i].empty())
            files[i] = std::string(kNullEntry);
    }
    return files;
}

void saveRecentFiles(const RecentFiles& files, PreferencesStore& store)
{
    for (std::size_t i = 0; i < kRecentCount; ++i)
        store.write(kRecentKeys[i], files[i]);
}

RecentFiles addRecentFile(RecentFiles files, std::string_view path)
{
    // Entries are trimmed before comparing, but `path` is not. With [A,B,C,D], adding C gives
    // [C,A,B,D], adding D gives [D,A,B,C], and adding E gives [E,A,B,C].
    for (auto& f : files)
        f = trimmed(f);
    if (files[0] == path)
        return files;
    if (files[1] == path) {
        std::swap(files[0], files[1]);
        return files;
    }
    if (files[2] == path) {
        files[2] = files[1];
        files[1] = files[0];
        files[0] = std::string(path);
        return files;
    }
    files[3] = files[2];
    files[2] = files[1];
    files[1] = files[0];
    files[0] = std::string(path);
    return files;
}

RecentFiles clearedRecentFiles()
{
    RecentFiles files;
    files.fill(std::string(kNullEntry));
    return files;
}

std::optional<std::string> recentCaption(const RecentFiles& files, std::size_t index)
{
    // An index beyond the list, or a "Null" place, gives nothing; index 0 gives "&1, " followed by
    // the path.
    if (index >= kRecentCount || files[index] == kNullEntry)
        return std::nullopt;
    return "&" + std::to_string(index + 1) + ", " + files[index];
}

}  // namespace qrvn::core
