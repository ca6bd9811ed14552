// Find anything over the defaults: by identifier, display name and key, a record's key, what uses
// a weapon, warhead, structure or owner, letter case, no result; each result names the editor and
// the control that writes its key.
#include "balance/finder.h"
#include "model/catalogue.h"
#include "model/defaults.h"

#include <QTest>

using namespace qrvn::core;
using namespace qrvn::core::balance;

namespace {

// One result in a line: how it matched, its kind, identifier and key.
QString summary(const FindResult& r)
{
    // The four fields are joined with bars and no escaping, so an empty field shows as two bars in
    // a row: a key found in no particular record reads "key|key||Cost".
    return QString::fromStdString(std::string(findMatchKey(r.match)) + "|" + r.kind + "|" + r.id + "|" + r.key);
}

// Keeps the finder's order, so the lists can be compared by position and printed whole in failure
// messages.
QStringList summaries(const std::vector<FindResult>& found)
{
    QStringList out;
    for (const FindResult& r : found)
        out << summary(r);
    return out;
}

}  // namespace

class TestFinder : public QObject
{
    Q_OBJECT

private slots:
    void finds_data();
    void finds();
    void usesFollowTheirSubject();
    void namesFollowTheSettings();
};

void TestFinder::finds_data()
{
    QTest::addColumn<QString>("text");
    // The summary expected of the top result; an empty string means the search must find nothing
    // at all.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("editor");   // the class of the first result's editor
    QTest::addColumn<QString>("control");  // the control it focuses, empty for none
    // Summaries that must appear somewhere after the first result, in any order.
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("display name") << "Medium Tank"
                                  << "name|vehicle|2TNK|"
                                  << "Tvehiclesettings"
                                  << "" << QStringList{};
    QTest::newRow("identifier, any case") << "2tnk"
                                          << "identifier|vehicle|2TNK|"
                                          << "Tvehiclesettings"
                                          << "" << QStringList{};
    QTest::newRow("weapon identifier and its carriers") << "75mm"
                                                        << "identifier|weapon|75mm|"
                                                        << "TWeapStatsFrm"
                                                        << "" << QStringList{"use|vehicle|1TNK|Primary"};
    QTest::newRow("warhead: the weapons using it")
        << "ap"
        << "identifier|warhead|AP|"
        << "TWHeadsFrm"
        << "" << QStringList{"use|weapon|90mm|Warhead", "use|weapon|Nike|Warhead", "use|weapon|DepthCharge|Warhead"};
    QTest::newRow("structure: what it unlocks")
        << "WEAP"
        << "identifier|structure|WEAP|"
        << "TStructureSettings"
        << "" << QStringList{"use|vehicle|2TNK|Prerequisite", "use|structure|FIX|Prerequisite"};
    // "Allies" names no record, so the top result is a use: the ATEK structure's Owner, opened at
    // the control named KB_Allies.
    QTest::newRow("owner: what it builds") << "Allies"
                                           << "use|structure|ATEK|Owner"
                                           << "TStructureSettings"
                                           << "KB_Allies" << QStringList{"use|vehicle|2TNK|Owner"};
    QTest::newRow("key of one editor") << "Passengers"
                                       << "key|key||Passengers"
                                       << "Tvehiclesettings"
                                       << "Pass" << QStringList{};
    QTest::newRow("key of a multi-element field") << "verses"
                                                  << "key|key||Verses"
                                                  << "TWHeadsFrm"
                                                  << "SE_Armour1" << QStringList{};
    // The same key text lives in three editors; the infantry editor comes first, and the listed
    // row repeats the first summary to show that a second, equal result follows it.
    QTest::newRow("key in three editors") << "Cost"
                                          << "key|key||Cost"
                                          << "Tinfantryform"
                                          << "SE_cost" << QStringList{"key|key||Cost"};
    // A record identifier and a key in one text, split by a space, narrow the result to that
    // record's key and its price control.
    QTest::newRow("a record's key") << "2TNK Cost"
                                    << "key|vehicle|2TNK|Cost"
                                    << "Tvehiclesettings"
                                    << "SE_Price" << QStringList{};
    // A dot splits record and key as well, and both halves match in any letter case.
    QTest::newRow("a record's key after a dot") << "e1.primary"
                                                << "key|infantry|E1|Primary"
                                                << "Tinfantryform"
                                                << "pri" << QStringList{};
    // Text matching nothing and text of blanks only both give an empty list.
    QTest::newRow("nothing") << "zzqx"
                             << ""
                             << ""
                             << "" << QStringList{};
    QTest::newRow("blank") << "   "
                           << ""
                           << ""
                           << "" << QStringList{};
}

void TestFinder::finds()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, editor);
    QFETCH(QString, control);
    QFETCH(QStringList, listed);
    const SettingsBlock block = defaultBlock();
    // kFindAll is passed as the limit so that every result comes back for the listed checks.
    const auto found = Finder(block).find(text.toStdString(), kFindAll);
    if (first.isEmpty()) {
        // On failure the message shows what was found instead of nothing.
        QVERIFY2(found.empty(), qPrintable(summaries(found).join(u' ')));
        return;
    }
    QVERIFY(!found.empty());
    QCOMPARE(summary(found[0]), first);
    QVERIFY(found[0].form);
    QCOMPARE(QString::fromLatin1(found[0].form->className), editor);
    // A negative control index means the result focuses no control, which the table writes as an
    // empty string.
    QCOMPARE(found[0].control >= 0
                 ? QString::fromLatin1(found[0].form->controls[std::size_t(found[0].control)].objectName)
                 : QString(),
             control);
    const QStringList all = summaries(found);
    for (const QString& l : listed)
        QVERIFY2(all.indexOf(l, 1) > 0, qPrintable(l + " missing from: " + all.join(u' ')));
    // Every result opens its record in the editor of its group, at a control writing its key.
    for (const FindResult& r : found) {
        QVERIFY(r.form);
        // Each result's editor must belong to the group the result names.
        QCOMPARE(r.form->group == r.group, true);
        // Only record numbers above 0 are looked up in the catalogue; for those, the entry's
        // identifier must match the result's.
        if (r.record > 0)
            QCOMPARE(std::string(recordEntry(r.group, r.record).id), r.id);
        if (r.control >= 0) {
            const auto& c = r.form->controls[std::size_t(r.control)];
            // A control writes its rulesKey when it has one, else its field's name, and that text
            // must equal the result's key.
            QCOMPARE(std::string(!c.rulesKey.empty() ? c.rulesKey : c.field->name), r.key);
        }
    }
}

// "AP": the warhead, then every weapon using it (fifteen of RULES.INI and the add-on's APTusk),
// before the identifiers that merely start with the text (APC); APTusk is listed once.
void TestFinder::usesFollowTheirSubject()
{
    const SettingsBlock block = defaultBlock();
    const auto found = Finder(block).find("AP", kFindAll);
    // The warhead plus its sixteen users make seventeen results, so anything more is needed for
    // the prefix match that follows them.
    QVERIFY(found.size() > 16);
    QCOMPARE(summary(found[0]), QStringLiteral("identifier|warhead|AP|"));
    // Index 0 is the warhead itself, so counting starts at 1 and walks on while results are uses,
    // each carrying the same detail text.
    std::size_t uses = 1;
    while (uses < found.size() && found[uses].match == FindMatch::Use)
        QCOMPARE(found[uses++].detail, std::string("uses warhead AP"));
    // Fifteen users from RULES.INI plus APTusk give 16.
    QCOMPARE(uses - 1, std::size_t(16));
    QCOMPARE(summary(found[uses]), QStringLiteral("identifier|vehicle|APC|"));
    // APTusk both starts with "AP" and uses the warhead, so a count of 1 shows the prefix match
    // does not list it a second time.
    QCOMPARE(std::ranges::count_if(found, [](const FindResult& r) { return r.id == "APTusk"; }), 1);
    // The limit cuts the list, best first.
    QCOMPARE(summaries(Finder(block).find("AP", 3)), summaries({found.begin(), found.begin() + 3}));
}

// Display names are read from the settings; a weapon's carrier list follows its Primary.
void TestFinder::namesFollowTheSettings()
{
    SettingsBlock block = defaultBlock();
    // The vehicle's record index in the block, used as the element for the two edits below.
    const int medium = *findObject(vehicleList(), "2TNK");
    block.setString(fields::vehicles::Name, "Bulldog", medium);
    // Primary holds the weapon's number in the weapon list, not its identifier.
    block.setInt(fields::vehicles::Primary, *findNumber(weaponList(), "75mm"), medium);
    const Finder finder(block);
    // The new name is found in lower case, and it is the only result.
    QCOMPARE(summaries(finder.find("bulldog")), QStringList{"name|vehicle|2TNK|"});
    // The catalogue's display name no longer matches once the block holds another.
    QVERIFY(finder.find("Medium Tank").empty());
    const auto carriers = summaries(finder.find("75mm"));
    QVERIFY(carriers.contains(QStringLiteral("use|vehicle|2TNK|Primary")));
    // 90mm no longer lists 2TNK, so carrier lists are rebuilt from the block's current Primary
    // values.
    QVERIFY(!summaries(finder.find("90mm")).contains(QStringLiteral("use|vehicle|2TNK|Primary")));
}

// Runs the slots under a core application with no windowing.
QTEST_GUILESS_MAIN(TestFinder)
#include "test_finder.moc"
