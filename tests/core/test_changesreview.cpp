// What the changes browser and the quick index take from the core: the block compared against,
// the stored options and colours, the filter, the export formats, and the quick index families.
#include "files/session.h"
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "prefs/colorref.h"
#include "review/changesreview.h"
#include "review/quickindexfamilies.h"
#include "review/reportformats.h"

#include <QTemporaryDir>
#include <QtTest>

#include <map>

using namespace qrvn::core;
using namespace qrvn::core::fields;

namespace {

// An in-memory PreferencesStore keyed by the full "Section/Key" text, so a test can seed values
// for the loaders and read back exactly what the save functions wrote.
class MapStore final : public PreferencesStore
{
public:
    // Returns nullopt for a key that was never written, so the loaders see a missing key rather
    // than an empty value; a key seeded with "" is a present, empty value.
    std::optional<std::string> read(std::string_view key) const override
    {
        const auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    // Writing a key again overwrites it, so the map holds one entry per key; quickIndexStore
    // relies on this when it counts the entries a save produced.
    void write(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }
    // Public so tests can seed it directly with an initializer list and inspect it with at().
    std::map<std::string, std::string> values;
};

// formatReport returns UTF-8 bytes; decoding them here lets the arrows and the accented letter in
// the expected texts compare as single characters.
QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.c_str());
}

}  // namespace

// Each private slot is one QtTest test; a slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestChangesReview : public QObject
{
    Q_OBJECT

private slots:
    void comparisonBlockLeavesTheLiveBlockAlone();
    void comparisonAgainstSavedNeedsAFile();
    void colorRef_data();
    void colorRef();
    void storedOptions();
    void filter_data();
    void filter();
    void formats_data();
    void formats();
    void quickIndexFamilies();
    void quickIndexStore();
};

// The reference is built on its own: the live block, its Miscellaneous switches and its custom
// names stay as they are, and the report takes each side's custom names from its own block.
void TestChangesReview::comparisonBlockLeavesTheLiveBlockAlone()
{
    // The directory and the settings file written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("saved.qvs")).toStdString();
    // Record 2 gets a custom image "SAVD" and a cost of 900 in the saved file, so the loaded live
    // block starts with both.
    SettingsBlock saved = defaultBlock();
    saved.setString(customVehicles::Image, "SAVD", 2);
    saved.setInt(vehicles::Cost, 900, 2);
    // The writer is expected to return a value that tests false when the file was written.
    QVERIFY(!writeSettingsFile(file, saved));

    SettingsSession session;
    // After loading, the live block equals the saved one; everything changed below differs only
    // from the file.
    QCOMPARE(session.load(file, true, 0).status, LoadReport::Status::Loaded);
    // Three separate commits: two Miscellaneous switches turned on and record 2's custom image
    // renamed to "LIVE".
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(general::FineDiffControl, 1); });
    session.apply(ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setInt(general::MCVUndeploy, 1); });
    session.apply(
        ChangeKind::EditorCommit, {}, [](SettingsBlock& b) { b.setString(customVehicles::Image, "LIVE", 2); });
    // Snapshot of the live block, used to show that building the comparison and the report leaves
    // it unchanged.
    const SettingsBlock before = session.block();

    // The Defaults source ignores the file name and must give back exactly the default block.
    const ComparisonBlock defaults = comparisonBlock(ReportSource::Defaults, session.currentFile());
    QVERIFY(defaults.block);
    QVERIFY(*defaults.block == defaultBlock());
    // The LastSaved source reads the file again from disk; on failure the error text is printed
    // with the check.
    const ComparisonBlock last = comparisonBlock(ReportSource::LastSaved, session.currentFile());
    QVERIFY2(last.block, last.error.c_str());
    // The saved block is the old side and the live block the new side of every row.
    const auto rows = buildDiffReport(*last.block, session.block());
    // Same snapshot check as above, now after the report was built from the live block.
    QVERIFY(session.block() == before);

    // Each row is flattened to "setting|new|old"; heading rows start with "!" and carry empty
    // values, setting rows are indented four spaces.
    QStringList texts;
    for (const ReportRow& r : rows)
        texts << QString::fromLatin1((r.setting + "|" + r.newValue + "|" + r.oldValue).c_str());
    // Cost is absent: it is 900 on both sides because the comparison is against the file, not
    // against the defaults.
    QCOMPARE(texts,
             QStringList({QStringLiteral("!Miscellaneous Settings||"),
                          QStringLiteral("    Fine Difficulty Control|Yes|No"),
                          QStringLiteral("    MCV Undeploy|Yes|No"),
                          QStringLiteral("!Vehicle Settings||"),
                          QStringLiteral("!- Light Tank||"),
                          QStringLiteral("    Custom Image|LIVE|SAVD")}));
}

// Checks which file names can serve as the LastSaved reference and which error every failure
// gives.
void TestChangesReview::comparisonAgainstSavedNeedsAFile()
{
    QTemporaryDir dir;
    // The untitled name can never be compared; any other path passes, even one that does not exist
    // yet, so the check goes by name only.
    QVERIFY(!canCompareAgainstSaved(kUntitledFileName));
    QVERIFY(canCompareAgainstSaved(dir.filePath(QStringLiteral("any.qvs")).toStdString()));
    // Three names that give no block: the untitled name, a file that was never created and a
    // directory. Each must give the same kNoPreviousFile error.
    for (const std::string& name : {std::string(kUntitledFileName),
                                    dir.filePath(QStringLiteral("gone.qvs")).toStdString(),
                                    dir.path().toStdString()}) {
        const ComparisonBlock c = comparisonBlock(ReportSource::LastSaved, name);
        QVERIFY(!c.block);
        QCOMPARE(c.error, std::string(kNoPreviousFile));
    }
    // A file that is not a settings file is no previous file either.
    const QString junk = dir.filePath(QStringLiteral("junk.qvs"));
    // A file with text that is not a settings file gets the same error as a missing file.
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not settings");
    f.close();
    QCOMPARE(comparisonBlock(ReportSource::LastSaved, junk.toStdString()).error, std::string(kNoPreviousFile));
}

// COLORREF keeps red in the low byte: the stored defaults mean blue, red and green.
void TestChangesReview::colorRef_data()
{
    // Each row gives the stored text, whether it parses, and the expected channels when it does.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // 16711680 is 0xFF0000, so the high byte is blue; 255 is red alone; 32768 is 0x008000, green
    // at 128.
    QTest::newRow("blue") << "16711680" << true << 0 << 0 << 255;
    QTest::newRow("red") << "255" << true << 255 << 0 << 0;
    QTest::newRow("green") << "32768" << true << 0 << 128 << 0;
    // 1193046 is 0x123456: red is the low byte 0x56, green 0x34, blue 0x12. Surrounding spaces are
    // accepted.
    QTest::newRow("mixed") << " 1193046 " << true << 0x56 << 0x34 << 0x12;
    // A negative number, a value above 24 bits (16777216 is 0x1000000), a word and an empty text
    // all fail to parse.
    QTest::newRow("system colour") << "-16777201" << false << 0 << 0 << 0;
    QTest::newRow("too large") << "16777216" << false << 0 << 0 << 0;
    QTest::newRow("text") << "clBlue" << false << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0;
}

void TestChangesReview::colorRef()
{
    QFETCH(QString, stored);
    QFETCH(bool, valid);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const auto c = parseColorRef(stored.toStdString());
    // A parsed value is an engaged optional; invalid rows stop here.
    QCOMPARE(bool(c), valid);
    if (!valid)
        return;
    const Rgb rgb = rgbFromColorRef(*c);
    QCOMPARE(int(rgb.red), red);
    QCOMPARE(int(rgb.green), green);
    QCOMPARE(int(rgb.blue), blue);
    // Splitting into channels and joining them again must give the same number.
    QCOMPARE(colorRefFromRgb(rgb), *c);  // back to the same stored number
    // The written text carries no padding, so it is compared with the trimmed input ("1193046",
    // not " 1193046 ").
    QCOMPARE(colorRefText(colorRefFromRgb(rgb)), stored.trimmed().toStdString());
}

void TestChangesReview::storedOptions()
{
    MapStore store;
    // An empty store yields the defaults: blue for increased, red for decreased, green for
    // changed, verbose on, compare against defaults.
    const ChangesBrowserOptions defaults = loadBrowserOptions(store);
    QCOMPARE(rgbFromColorRef(defaults.increased), (Rgb{0, 0, 255}));
    QCOMPARE(rgbFromColorRef(defaults.decreased), (Rgb{255, 0, 0}));
    QCOMPARE(rgbFromColorRef(defaults.changed), (Rgb{0, 128, 0}));
    QVERIFY(defaults.verbose && defaults.againstDefaults && !defaults.onlyTitles && !defaults.titleSameAsRelation);

    // Inc is a valid number (red), Dec is a word, Fst is 65280 (0x00FF00, green); CompAgainst
    // "Last" switches the comparison away from defaults.
    store.values = {{"Changes Browser Options/Inc", "255"},
                    {"Changes Browser Options/Dec", "red"},
                    {"Changes Browser Options/Fst", "65280"},
                    {"Changes Browser Options/Verbose", "no"},
                    {"Changes Browser Options/CompAgainst", "Last"},
                    {"Changes Browser Options/DispOnlyTitles", ""},
                    {"Changes Browser Options/TitleSameAsRel", "yes"}};
    // Loaded from the seeded store; each field falls back on its own default when its text is not
    // usable.
    const ChangesBrowserOptions o = loadBrowserOptions(store);
    QCOMPARE(o.increased, ColorRef(255));
    QCOMPARE(o.decreased, defaults.decreased);  // not a number: its own default
    QCOMPARE(o.firstRow, ColorRef(65280));
    QCOMPARE(o.newValue, ColorRef(0));  // the first-row colour is its own
    QVERIFY(o.verbose);                 // any text other than "0"
    // Any CompAgainst text other than the defaults choice, here "Last", clears againstDefaults.
    QVERIFY(!o.againstDefaults);
    QVERIFY(!o.onlyTitles);           // empty: the default
    QVERIFY(!o.titleSameAsRelation);  // only "1"

    MapStore written;
    // The save writes every option, not only the changed ones: Dec comes out as 255 because the
    // default decreased colour is red, and verbose is written as "1".
    saveBrowserOptions(o, written);
    QCOMPARE(written.values.at("Changes Browser Options/Inc"), std::string("255"));
    QCOMPARE(written.values.at("Changes Browser Options/Dec"), std::string("255"));
    QCOMPARE(written.values.at("Changes Browser Options/Verbose"), std::string("1"));
    // Loading what was saved gives the same options back.
    QVERIFY(loadBrowserOptions(written) == o);
}

void TestChangesReview::filter_data()
{
    // Each row gives a filter text and the setting column of the rows it must keep.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    // Group headings start with "!", object headings with "!- ", settings with four spaces.
    const QString veh = QStringLiteral("!Vehicle Settings");
    // An empty filter keeps every row. Groups come in report order, and objects by record number,
    // so record 2 precedes record 3 even though it was changed later.
    QTest::newRow("everything") << ""
                                << QStringList{"!Multiplayer Settings",
                                               "    Bases",
                                               veh,
                                               "!- Light Tank",
                                               "    Cost",
                                               "!- Heavy Tank",
                                               "    Cost",
                                               "    Rate Of Turn"};
    // A match on a group name keeps that whole group; the match ignores case.
    QTest::newRow("group") << "vehicle settings"
                           << QStringList{
                                  veh, "!- Light Tank", "    Cost", "!- Heavy Tank", "    Cost", "    Rate Of Turn"};
    // A match on an object name keeps its group heading, its object heading and all its settings.
    QTest::newRow("object") << "HEAVY" << QStringList{veh, "!- Heavy Tank", "    Cost", "    Rate Of Turn"};
    // A match on a setting label keeps just those settings plus the headings above them, so Rate
    // Of Turn is dropped.
    QTest::newRow("label") << "cost" << QStringList{veh, "!- Light Tank", "    Cost", "!- Heavy Tank", "    Cost"};
    // "ROT" is the rules key of Rate Of Turn, so the filter also searches keys, not only labels.
    QTest::newRow("rules key") << "ROT" << QStringList{veh, "!- Heavy Tank", "    Rate Of Turn"};
    // Without a match, not even the headings remain.
    QTest::newRow("nothing") << "zebra" << QStringList{};
}

void TestChangesReview::filter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const SettingsBlock ref = defaultBlock();
    SettingsBlock cur = ref;
    // Record 3 gets two changes and record 2 one, plus a Multiplayer switch, giving two groups and
    // two objects to filter.
    cur.setInt(vehicles::Cost, 1000, 3);
    cur.setInt(vehicles::ROT, 9, 3);
    cur.setInt(vehicles::Cost, 1000, 2);
    cur.setInt(multiplayer::Bases, 0);
    QStringList got;
    for (const ReportRow& r : filterReport(buildDiffReport(ref, cur), text.toStdString()))
        got << QString::fromLatin1(r.setting.c_str());
    QCOMPARE(got, expected);
}

// One small report in each format: a group, an object, a value with characters each format must
// escape, and an arrow.
void TestChangesReview::formats_data()
{
    // The format enum travels as an int because the data column needs a registered type.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    // The title takes the bare file name from the path; a "|" in a value is escaped for the table,
    // Name uses the changed arrow and Cost the up arrow because 1000 is above 950.
    QTest::newRow("markdown") << int(ReportFormat::Markdown)
                              << "**Changes made from defaults for MINE.QVS are :**\n\n"
                                 "File description : Tanks & more\n"
                                 "\n### Vehicle Settings\n\n"
                                 "| Setting | New Value | Relation | Old Value |\n|---|---|---|---|\n"
                                 "| **Heavy Tank** | | | |\n"
                                 "| Name | Big\\|Tank \u00e9 | \u2195 | Heavy Tank |\n"
                                 "| Cost | 1000 | \u2191 | 950 |\n"
                                 "\nReport generated by Quorvane 98\n";
    // CSV rows end in CRLF and carry the group, object and key columns; the "|" needs no escaping
    // here and no field is quoted.
    QTest::newRow("csv") << int(ReportFormat::Csv)
                         << "Group,Object,Setting,Key,New Value,Relation,Old Value\r\n"
                            "Vehicle Settings,Heavy Tank,Name,Name,Big|Tank \u00e9,\u2195,Heavy Tank\r\n"
                            "Vehicle Settings,Heavy Tank,Cost,Cost,1000,\u2191,950\r\n";
    // JSON spells relations as words ("changed", "up"), adds the record number and keeps every
    // value as a string, even 1000.
    QTest::newRow("json") << int(ReportFormat::Json)
                          << "{\n  \"title\": \"Changes made from defaults for MINE.QVS are :\",\n"
                             "  \"against\": \"defaults\",\n  \"description\": \"Tanks & more\",\n"
                             "  \"changes\": [\n"
                             "    {\"group\": \"Vehicle Settings\", \"object\": \"Heavy Tank\", \"record\": 3, "
                             "\"setting\": \"Name\", \"key\": \"Name\", \"new\": \"Big|Tank \u00e9\", "
                             "\"relation\": \"changed\", \"old\": \"Heavy Tank\"},\n"
                             "    {\"group\": \"Vehicle Settings\", \"object\": \"Heavy Tank\", \"record\": 3, "
                             "\"setting\": \"Cost\", \"key\": \"Cost\", \"new\": \"1000\", \"relation\": \"up\", "
                             "\"old\": \"950\"}\n  ]\n}\n";
    // Only the rows of the HTML output are given; the test below looks for them inside the full
    // page.
    QTest::newRow("html")
        << int(ReportFormat::Html)
        << "<tr class=\"heading\"><td colspan=\"4\">- Heavy Tank</td></tr>\n"
           "<tr><td class=\"setting\">Name</td><td class=\"new\">Big|Tank \u00e9</td>"
           "<td class=\"chg\">\u2195</td><td class=\"old\">Heavy Tank</td></tr>\n"
           "<tr><td class=\"setting\">Cost</td><td class=\"new\">1000</td><td class=\"up\">\u2191</td>"
           "<td class=\"old\">950</td></tr>\n";
}

void TestChangesReview::formats()
{
    QFETCH(int, format);
    QFETCH(QString, expected);
    const SettingsBlock ref = defaultBlock();
    SettingsBlock cur = ref;
    // "\xE9" is a single Latin-1 byte in the stored name, and the expected texts show it as é, so
    // the formatter converts it to UTF-8.
    cur.setString(vehicles::Name, "Big|Tank \xE9", 3);
    cur.setInt(vehicles::Cost, 1000, 3);
    // The Arrows style is what puts the arrow characters into the Relation column.
    const auto rows = buildDiffReport(ref, cur, RelationStyle::Arrows);
    // Header fields: the source compared against, the file path, the description and the program
    // name used in the footer.
    const ReportHeader header{ReportSource::Defaults, "/games/MINE.QVS", "Tanks & more", "Quorvane 98"};
    ChangesBrowserOptions colours;
    // COLORREF 255 is pure red, which the HTML style sheet must show as #ff0000 for the up class.
    colours.increased = 255;  // COLORREF red
    const QString out = utf8(formatReport(ReportFormat(format), rows, header, colours));
    // HTML is checked by containment because the page around the rows holds more than the expected
    // text.
    if (ReportFormat(format) == ReportFormat::Html) {
        QVERIFY2(out.contains(expected), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral(".up { color: #ff0000 !important; }")));
        // The description is HTML-escaped: "&" becomes "&amp;".
        QVERIFY(out.contains(QStringLiteral("<p>File description : Tanks &amp; more</p>")));
    } else {
        QCOMPARE(out, expected);
    }
}

void TestChangesReview::quickIndexFamilies()
{
    // Naval units sorted by caption; the ants and the Aftermath units as listed.
    QStringList naval;
    // Captions are read as Latin-1 from their data pointer and length.
    for (const QuickButton& b : quickButtons(QuickFamily::Naval))
        naval << QString::fromLatin1(b.caption.data(), qsizetype(b.caption.size()));
    // Comparing with a sorted copy proves the Naval family is in caption order.
    QStringList sorted = naval;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(naval, sorted);
    QCOMPARE(naval.size(), 7);

    // The Ants family holds six buttons; a button points to a group and a record, so one family
    // can open different editors.
    const auto ants = quickButtons(QuickFamily::Ants);
    QCOMPARE(ants.size(), std::size_t(6));
    QCOMPARE(ants[3].group, GroupId::Structures);  // the Queen Ant opens the structure editor
    QCOMPARE(ants[3].record, 48);
    QCOMPARE(ants[0].group, GroupId::Vehicles);
    QCOMPARE(ants[0].record, 27);
    const auto am = quickButtons(QuickFamily::Aftermath);
    QCOMPARE(am[1].group, GroupId::Infantry);  // the Field Mechanic opens the infantry editor
    QCOMPARE(am[1].record, 26);
    QCOMPARE(am[2].group, GroupId::Vehicles);
    QCOMPARE(am[2].record, 30);
    // Fixed button counts per family; the Weapons family has no buttons at all.
    QCOMPARE(quickButtons(QuickFamily::Infantry).size(), std::size_t(26));
    QCOMPARE(quickButtons(QuickFamily::Structures).size(), std::size_t(50));
    QCOMPARE(quickButtons(QuickFamily::Land).size(), std::size_t(19));
    QVERIFY(quickButtons(QuickFamily::Weapons).empty());

    // An empty filter matches every button, a three-letter piece of the caption matches, an
    // unrelated word does not.
    const QuickButton tank = quickButtons(QuickFamily::Land).front();
    QVERIFY(quickButtonMatches(tank, ""));
    QVERIFY(quickButtonMatches(tank, std::string(tank.caption.substr(1, 3))));
    QVERIFY(!quickButtonMatches(tank, "zebra"));
}

void TestChangesReview::quickIndexStore()
{
    MapStore store;
    // The second argument changes which families are shown by default: with neither flag, Ants and
    // Aftermath are hidden while Infantry and Air are shown, and Weapons never shows.
    QuickIndexState none = loadQuickIndex(store, {});
    QVERIFY(none.isShown(QuickFamily::Infantry) && none.isShown(QuickFamily::Air));
    QVERIFY(!none.isShown(QuickFamily::Ants) && !none.isShown(QuickFamily::Aftermath));
    QVERIFY(!none.isShown(QuickFamily::Weapons));
    // With both flags set, Ants and Aftermath default to shown; the first flag alone already shows
    // Ants.
    const QuickIndexState am = loadQuickIndex(store, {true, true});
    QVERIFY(am.isShown(QuickFamily::Ants) && am.isShown(QuickFamily::Aftermath));
    QVERIFY(loadQuickIndex(store, {true, false}).isShown(QuickFamily::Ants));

    // Only "True" counts; with every family off the infantry comes up.
    for (const QuickFamilyInfo& f : quickFamilies())
        store.values["QuickIndex/" + std::string(f.value)] = "true";
    // Every stored value is lowercase "true", which does not count, so all families read as off
    // and Infantry is turned on so that something is shown.
    const QuickIndexState off = loadQuickIndex(store, {true, true});
    for (const QuickFamilyInfo& f : quickFamilies())
        QCOMPARE(off.isShown(f.family), f.family == QuickFamily::Infantry);

    // Starting from the Infantry-only state, Naval is turned on before saving.
    QuickIndexState s = off;
    s.setShown(QuickFamily::Naval, true);
    MapStore written;
    saveQuickIndex(s, written);
    // Naval is stored under the key "Sea"; values are written capitalised, "True" or "False".
    QCOMPARE(written.values.at("QuickIndex/Sea"), std::string("True"));
    QCOMPARE(written.values.at("QuickIndex/Air"), std::string("False"));
    // The save writes one key for each of the 11 families, whether shown or not.
    QCOMPARE(written.values.size(), std::size_t(11));
    // Reading the saved keys back gives the same state.
    QVERIFY(loadQuickIndex(written, {}) == s);
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(TestChangesReview)
#include "test_changesreview.moc"
