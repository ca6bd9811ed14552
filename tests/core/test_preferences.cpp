// Preferences record, window placement, recent files and the toolbar layout.

#include "prefs/preferences.h"
#include "prefs/toolbar.h"

#include <QTest>

#include <map>

using namespace qrvn::core;

// Tests how preferences are read from and written to a key/value store, how defaults fill any
// missing or unreadable value, and how a saved window position is pulled back onto the screen.
// They also cover the four-slot recent-files list and how the toolbar text turns into buttons.
// MapStore is the in-memory store passed to every load and save call, and tests check its map
// directly after a save. Most checks come in pairs: a `_data` slot builds rows and the slot of the
// same name runs once per row. Declaring RecentFiles as a metatype lets it be a QTest data column.
Q_DECLARE_METATYPE(qrvn::core::RecentFiles)

namespace {

// In-memory store backed by an ordered map. A key that was never written reads as std::nullopt,
// which is how the tests stand for an empty or partly filled store; a write to an existing key
// replaces its value.
class MapStore final : public PreferencesStore
{
public:
    std::optional<std::string> read(std::string_view key) const override
    {
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void write(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }
    std::map<std::string, std::string> values;
};

// Builds a four-entry RecentFiles, the size every recent-files row compares against.
RecentFiles list(const char* a, const char* b, const char* c, const char* d)
{
    return {a, b, c, d};
}

}  // namespace

class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    // An empty store must load exactly as a default-constructed Preferences. The explicit checks
    // after that pin the default values themselves, so changing a default in the struct fails here
    // too.
    void emptyStoreGivesDefaults()
    {
        const MapStore store;
        const Preferences p = loadPreferences(store);
        QCOMPARE(p, Preferences{});
        QVERIFY(p.showTT && p.dosExitWarn && p.runInWin && p.autoSaveChanges && p.totd);
        QVERIFY(!p.useTex && !p.autoSave && !p.amEnhanced);
        QCOMPARE(p.ttTime, 2500);
        // A single space is the stored default; the toolbar rows below show toolbarLayout turning
        // it into the default button set.
        QCOMPARE(p.toolbarConfig, std::string(" "));
        QCOMPARE(p.coolbarTextAlign, TextAlign::Centre);
        QVERIFY(!p.gameFolderKnown());
        // The default placement in field order is top 10, left 10, height 449 and width 527, as
        // the placement rows confirm by checking height and width.
        QCOMPARE(loadPlacement(store), (WindowPlacement{10, 10, 449, 527}));
    }

    void switchText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        // Only the exact word "True", after trimming, reads as true. Because ShowTT and
        // DosExitWarn default to true, the false rows show that any other text, empty text
        // included, sets false rather than keeping the default.
        QTest::newRow("True") << "True" << true;
        QTest::newRow("spaces around") << "  True " << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("Yes") << "Yes" << false;
        QTest::newRow("1") << "1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void switchText()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        MapStore store;
        store.values["ShowTT"] = text.toStdString();
        store.values["DosExitWarn"] = text.toStdString();
        const Preferences p = loadPreferences(store);
        QCOMPARE(p.showTT, value);
        QCOMPARE(p.dosExitWarn, value);
    }

    void numbersFallBackToDefaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("ttTime");
        QTest::addColumn<int>("autoSaveTime");
        QTest::addColumn<int>("top");
        // Trimmed whole numbers are taken as written. A decimal, a word or a number too big for
        // int falls back to the defaults: 2500 for TTTime, 1 for AutoSaveTime and 10 for Top.
        QTest::newRow("whole numbers") << "30" << 30 << 30 << 30;
        QTest::newRow("spaces") << " 7 " << 7 << 7 << 7;
        QTest::newRow("decimal") << "2.5" << 2500 << 1 << 10;
        QTest::newRow("word") << "abc" << 2500 << 1 << 10;
        QTest::newRow("too big for int") << "99999999999" << 2500 << 1 << 10;
        // A period of 0 or over an hour would make the auto-save timer useless or runaway.
        QTest::newRow("negative") << "-5" << -5 << 1 << -5;
        // TTTime and Top accept -5 and 61, but AutoSaveTime falls back to 1 for both, so its
        // accepted range is narrower than any parse check alone.
        QTest::newRow("out of range") << "61" << 61 << 1 << 61;
    }
    void numbersFallBackToDefaults()
    {
        QFETCH(QString, text);
        MapStore store;
        // The same text goes into all three keys so one row checks three parsers. ShowTT is left
        // unset, so it defaults to true and TTTime is read (see the next test).
        for (const char* key : {"TTTime", "AutoSaveTime", "Top"})
            store.values[key] = text.toStdString();
        QTEST(loadPreferences(store).ttTime, "ttTime");
        QTEST(loadPreferences(store).autoSaveTime, "autoSaveTime");
        QTEST(loadPlacement(store).top, "top");
    }

    // TTTime is read only while tool tips are on: with ShowTT "False" the stored 900 is ignored
    // and the default 2500 remains.
    void ttTimeReadOnlyWithToolTips()
    {
        MapStore store;
        store.values["TTTime"] = "900";
        store.values["ShowTT"] = "False";
        QCOMPARE(loadPreferences(store).ttTime, 2500);
    }

    // Booleans are saved as "True"/"False", the alignment by its name and numbers in decimal.
    // Loading what was saved must give a record equal to the one saved, including texPath, because
    // useTex is on.
    void roundTrip()
    {
        Preferences p;
        p.useTex = true;
        p.texPath = "/tmp/tex.bmp";
        p.showTT = true;
        p.ttTime = 4000;
        p.autoSave = true;
        p.autoSaveTime = 12;
        p.amEnhanced = true;
        p.coolbarTextAlign = TextAlign::Right;
        p.toolbarConfig = "5,0,25";
        p.gameFolder = "/games/ra";
        p.windowsEdition = false;
        p.totd = false;
        MapStore store;
        savePreferences(p, store);
        QCOMPARE(store.values["AMEnhanced"], std::string("True"));
        QCOMPARE(store.values["TOTD"], std::string("False"));
        QCOMPARE(store.values["CoolbarTextAlign"], std::string("Right"));
        QCOMPARE(store.values["AutoSaveTime"], std::string("12"));
        QCOMPARE(loadPreferences(store), p);
    }

    // useTex stays at its default false, so the texture path is not written at all, even though it
    // is set.
    void texPathWrittenOnlyWithTexture()
    {
        Preferences p;
        p.texPath = "/tmp/tex.bmp";
        MapStore store;
        savePreferences(p, store);
        QVERIFY(store.values.count("TexPath") == 0);
    }

    void alignment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        // Only the three exact-case names parse; anything else, including the other spelling
        // "Center" and lower case, gives Left.
        QTest::newRow("Left") << "Left" << int(TextAlign::Left);
        QTest::newRow("Centre") << "Centre" << int(TextAlign::Centre);
        QTest::newRow("Right") << "Right" << int(TextAlign::Right);
        QTest::newRow("Center (other spelling)") << "Center" << int(TextAlign::Left);
        QTest::newRow("lower case") << "right" << int(TextAlign::Left);
    }
    void alignment()
    {
        QFETCH(QString, text);
        QTEST(int(parseAlign(text.toStdString())), "align");
    }

    void placement_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("placedTop");
        QTest::addColumn<int>("placedLeft");
        // The screen here is 1024 by 768. A coordinate past the screen's extent or below zero
        // becomes 0, and one exactly at the extent is kept: top 5000 gives 0, left 1100 gives 0,
        // and 768/1024 stay as they are.
        QTest::newRow("on screen") << 100 << 200 << 100 << 200;
        QTest::newRow("below the screen") << 5000 << 10 << 0 << 10;
        QTest::newRow("negative") << -20 << -1 << 0 << 0;
        QTest::newRow("right of the screen") << 10 << 1100 << 10 << 0;
        QTest::newRow("exactly at the edge") << 768 << 1024 << 768 << 1024;
    }
    void placement()
    {
        QFETCH(int, top);
        QFETCH(int, left);
        // Only the position moves; the height 449 and width 527 must come back unchanged.
        const WindowPlacement placed = placeOnScreen({top, left, 449, 527}, 1024, 768);
        QTEST(placed.top, "placedTop");
        QTEST(placed.left, "placedLeft");
        QCOMPARE(placed.width, 527);
        QCOMPARE(placed.height, 449);
    }

    void recentFiles_data()
    {
        QTest::addColumn<RecentFiles>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<RecentFiles>("after");
        const RecentFiles abcd = list("A", "B", "C", "D");
        // Opening a listed path moves it to the front and shifts the entries before it down one
        // place, keeping their order. A new path pushes out the fourth entry. Matching is
        // case-sensitive, an empty slot holds the text "Null", and stored entries are trimmed
        // before they are compared, so " A " matches "A".
        QTest::newRow("already first") << abcd << "A" << abcd;
        QTest::newRow("second swaps") << abcd << "B" << list("B", "A", "C", "D");
        QTest::newRow("third moves up") << abcd << "C" << list("C", "A", "B", "D");
        QTest::newRow("fourth moves up") << abcd << "D" << list("D", "A", "B", "C");
        QTest::newRow("new drops the oldest") << abcd << "E" << list("E", "A", "B", "C");
        QTest::newRow("case differs: new entry") << abcd << "a" << list("a", "A", "B", "C");
        QTest::newRow("into an empty list") << clearedRecentFiles() << "A" << list("A", "Null", "Null", "Null");
        QTest::newRow("entries are trimmed")
            << list(" A ", "B", "Null", "Null") << "A" << list("A", "B", "Null", "Null");
    }
    void recentFiles()
    {
        QFETCH(RecentFiles, before);
        QFETCH(QString, path);
        QTEST(addRecentFile(before, path.toStdString()), "after");
    }

    void recentFilesSequence()
    {
        // Opening A, B, then A again gives A, B; a fifth distinct file drops the oldest.
        RecentFiles files = clearedRecentFiles();
        // Trace: A gives A,Null,Null,Null; B gives B,A,Null,Null; A again gives A,B,Null,Null.
        for (const char* f : {"C:\\A.QVS", "C:\\B.QVS", "C:\\A.QVS"})
            files = addRecentFile(files, f);
        QCOMPARE(files, list("C:\\A.QVS", "C:\\B.QVS", "Null", "Null"));
        // Continuing from that: C gives C,A,B,Null; D gives D,C,A,B; E gives E,D,C,A.
        for (const char* f : {"C", "D", "E"})
            files = addRecentFile(files, f);
        QCOMPARE(files, list("E", "D", "C", "C:\\A.QVS"));
        // The slot index is zero-based and the caption number one-based with a leading "&", so
        // slot 3 reads "&4, " plus its path. A "Null" slot has no caption.
        QCOMPARE(recentCaption(files, 3), std::optional<std::string>("&4, C:\\A.QVS"));
        QCOMPARE(recentCaption(clearedRecentFiles(), 0), std::nullopt);
    }

    // The list is kept under the keys "Recent File List/File 1" to "File 4"; an empty store loads
    // as the cleared list.
    void recentFilesStore()
    {
        MapStore store;
        QCOMPARE(loadRecentFiles(store), clearedRecentFiles());
        saveRecentFiles(list("x", "Null", "Null", "Null"), store);
        QCOMPARE(store.values["Recent File List/File 1"], std::string("x"));
        QCOMPARE(store.values["Recent File List/File 4"], std::string("Null"));
        QCOMPARE(loadRecentFiles(store)[0], std::string("x"));
    }

    void toolbarLayouts_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QString>("stored");
        const QList<int> defaults{18, 26, 0, 5, 25, 3, 0, 29, 30, 11, 32};
        const QString def = QString::fromLatin1(kDefaultToolbarConfig.data());
        // Only the single space means "use the default buttons", and it is the only row whose
        // stored config is rewritten, to kDefaultToolbarConfig. Empty text and two spaces give no
        // buttons and are kept as given.
        QTest::newRow("one space (registry default)") << " " << defaults << def;
        QTest::newRow("empty: no buttons") << "" << QList<int>{} << "";
        QTest::newRow("single number, no comma") << "5" << QList<int>{5} << "5";
        QTest::newRow("single separator") << "0" << QList<int>{0} << "0";
        QTest::newRow("two spaces: no buttons") << "  " << QList<int>{} << "  ";
        QTest::newRow("compile, separator, run") << "5,0,25" << QList<int>{5, 0, 25} << "5,0,25";
        QTest::newRow("separators in a row") << "0,0,17" << QList<int>{0, 0, 17} << "0,0,17";
        // Numbers with no known button (99, -1) and non-numbers are left out of the buttons, while
        // the config text keeps them.
        QTest::newRow("unknown numbers skipped") << "5,99,x,-1,33" << QList<int>{5, 33} << "5,99,x,-1,33";
    }
    void toolbarLayouts()
    {
        QFETCH(QString, config);
        const ToolbarLayout layout = toolbarLayout(config.toStdString());
        QTEST(QList<int>(layout.buttons.begin(), layout.buttons.end()), "buttons");
        QTEST(QString::fromStdString(layout.config), "stored");
        // What the editor stores for these buttons reads back as the same toolbar.
        const ToolbarLayout again = toolbarLayout(toolbarConfig(layout.buttons));
        QCOMPARE(again.buttons, layout.buttons);
    }

    void buttonTexts()
    {
        // Known IDs return their text; an unknown ID returns "String ID " plus the number plus "
        // Not Found" rather than failing.
        QCOMPARE(stringResourceText(1005), std::string("Compile"));
        QCOMPARE(stringResourceText(2025), std::string("Run Red Alert"));
        QCOMPARE(stringResourceText(1033), std::string("Hints"));
        QCOMPARE(stringResourceText(1034), std::string("String ID 1034 Not Found"));
        QCOMPARE(stringResourceText(2050), std::string("String ID 2050 Not Found"));
    }
};

// Runs the test object without creating a GUI application.
QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
