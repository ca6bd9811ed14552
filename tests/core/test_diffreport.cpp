// The differences report and its boxed text form.
#include "model/defaults.h"
#include "model/fieldpath.h"
#include "review/diffreport.h"

#include <QtTest>

using namespace qrvn::core;
using namespace qrvn::core::fields;

namespace {

// Joins each row's four columns as "setting|new|relation|old", so a whole report compares as one
// string list; a heading row leaves the three value columns empty and so ends in "|||". fromLatin1
// maps each byte to one character, so a non-ASCII relation byte stays a single character.
QStringList rowTexts(const std::vector<ReportRow>& rows)
{
    QStringList out;
    for (const ReportRow& r : rows)
        out << QString::fromLatin1((r.setting + "|" + r.newValue + "|" + r.relation + "|" + r.oldValue).c_str());
    return out;
}

}  // namespace

// Each slot builds one or two blocks from defaultBlock, changes a few fields and checks the rows
// buildDiffReport gives; every _data slot feeds a table of cases to the slot of the same name.
class TestDiffReport : public QObject
{
    Q_OBJECT

private slots:
    void identicalBlocksGiveNoRows();
    void extraRulesAreTheirOwnGroup();
    void oneChange_data();
    void oneChange();
    void headingsStayOnlyOverRows();
    void customImageAlwaysReported_data();
    void customImageAlwaysReported();
    void arrowsAndDataErrors();
    void infantryDataErrorStopsThatType();
    void realText_data();
    void realText();
    void textReportByteForByte();
};

void TestDiffReport::identicalBlocksGiveNoRows()
{
    // The two sides come from different defaultBlock arguments, so an empty report shows that
    // whatever that argument varies lies outside the comparison.
    const SettingsBlock a = defaultBlock(1);
    QVERIFY(buildDiffReport(a, defaultBlock(2)).empty());  // the header is not compared
}

void TestDiffReport::extraRulesAreTheirOwnGroup()
{
    // Keys added, changed and taken away, compared as the game reads them (comments and layout
    // aside), after the settings' own groups; the same keys in another layout are no change.
    SettingsBlock ref = defaultBlock();
    // The reference rules hold three keys in one section; the current side keeps Unit with a new
    // value and a trailing comment, respaces Anim without changing it, drops Aircraft and adds an
    // [XTNK] section.
    ref.setExtraRules("[Maximums]\r\nUnit=900\r\nAnim=300\r\nAircraft=50\r\n");
    SettingsBlock cur = ref;
    // The CrateMinimum change adds general-settings rows to the report, so the check below also
    // shows that the extra-rules group comes after them.
    cur.setInt(general::CrateMinimum, 5);
    cur.setExtraRules("[Maximums]\r\nUnit=1000 ; raised\r\n  Anim = 300\r\n[XTNK]\r\nStrength=900\r\n");
    const QStringList rows = rowTexts(buildDiffReport(ref, cur));
    // Only the last four rows are checked: one heading and three rows, in this case ordered
    // changed, added, then removed, with "(not set)" standing for the side that lacks the key;
    // Anim gives no row.
    QCOMPARE(rows.mid(rows.size() - 4),
             QStringList({"!Extra Rules|||",
                          "    [Maximums] Unit|1000| changed from |900",
                          "    [XTNK] Strength|900| changed from |(not set)",
                          "    [Maximums] Aircraft|(not set)| changed from |50"}));
    SettingsBlock relaid = ref;
    // A leading comment line, spaces around "=" and a trailing comment, but the same three
    // sections, keys and values, so the game reads no difference and no rows result.
    relaid.setExtraRules("; the same keys\r\n[Maximums]\r\nUnit = 900\r\nAnim=300\r\nAircraft=50 ; as before\r\n");
    QVERIFY(buildDiffReport(ref, relaid).empty());
}

// One changed field per value kind and per group: the rows it gives, after its headings.
void TestDiffReport::oneChange_data()
{
    // assignment is a field path and its text value joined by "="; expected is the rowTexts lines
    // joined with ";", headings first.
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("integer up")      << "vehicles.3TNK.Cost=1000"
        << "!Vehicle Settings|||;!- Heavy Tank|||;    Cost|1000| up from |950";
    // A real prints without trailing zeros, so 3.0 shows as "3" and 0.025 stays "0.025".
    QTest::newRow("real down")       << "general.CrateRegen=0.025"
        << "!General Crate Settings|||;    Crate Regen Period|0.025| down from |3";
    QTest::newRow("special weapons") << "general.IronCurtain=1.25"
        << "!Special Weapons Settings|||;    Iron Curtain Duration|1.25| up from |0.75";
    QTest::newRow("chronoshift")     << "general.VortexDamage=150"
        << "!ChronoShift Side Effects|||;    Vortex Damage|150| down from |200";
    QTest::newRow("repair")          << "general.RefundPercent=60"
        << "!Repair and Refit Settings|||;    Refund Percenatage|60| up from |50";
    QTest::newRow("percent")         << "general.ProneDamage=60"
        << "!Combat and Damage Settings|||;    Prone Damage|60%| changed from |50%";
    QTest::newRow("income")          << "general.OreGrows=0"
        << "!Income and Production Settings|||;    Ore Grows|No| changed from |Yes";
    QTest::newRow("audio visual")    << "general.SpeakDelay=3"
        << "!Audio Visual Settings|||;    SpeakDelay|3| up from |2";
    QTest::newRow("computer")        << "general.BaseDefenceDelay=0.5"
        << "!Computer Movement and Control Settings|||;    Base Defence Delay|0.5| up from |0.25";
    QTest::newRow("miscellaneous")   << "general.MCVUndeploy=1"
        << "!Miscellaneous Settings|||;    MCV Undeploy|Yes| changed from |No";
    QTest::newRow("recharge")        << "recharge.Nuke=12"
        << "!Recharge Times Settings|||;    Atom Bomb|12| down from |13";
    QTest::newRow("ai integer")      << "ai.CreditReserve=200"
        << "!Artifical Intelligence Settings|||;    Credit Reserve|200| up from |100";
    QTest::newRow("iq")              << "iq.Harvester=3"
        << "!IQ Settings|||;    Harvester|3| up from |2";
    QTest::newRow("difficulty")      << "difficulty.Normal.BuildDelay=0.05"
        << "!Difficulty Settings|||;!- Normal|||;    Build Delay|0.05| up from |0.03";
    QTest::newRow("yes/no")          << "multiplayer.OreGrows=0"
        << "!Multiplayer Settings|||;    Ore Grows|No| changed from |Yes";
    QTest::newRow("country")         << "countries.Spain.Cost=1.5"
        << "!Country Settings|||;!- Spain|||;    Cost|1.5| up from |1";
    // An object record gets a "!- name" heading under its group heading, naming the record by its
    // stock name even though its Name field is the one changed.
    QTest::newRow("stored name")     << "infantry.DOG.Name=Wolf"
        << "!Infantry Settings|||;!- Attack Dog|||;    Name|Wolf| changed from |Attack Dog";
    // Numbered references show as catalogue names on both sides: image 16 shows as a name, as do
    // the sound, weapon and projectile image rows below.
    QTest::newRow("infantry image")  << "infantry.E1.Image=16"
        << "!Infantry Settings|||;!- Rifle Soldier|||;    Image|Civilian Woman| changed from |Rifle Soldier";
    QTest::newRow("owner")           << "structures.IRON.Owner.england=1"
        << "!Structure Settings|||;!- Iron Curtain|||;    Owner - England|Yes| changed from |No";
    QTest::newRow("weapon name")     << "vehicles.V2RL.Secondary=1"
        << "!Vehicle Settings|||;!- V2 Rocket Launcher|||;    Secondary Weapon|Tanya's Pistol| changed from |None";
    QTest::newRow("report sound")    << "weapons.Colt45.Report=148"
        << "!Weapon Settings|||;!- Tanya's Pistol|||;    Report|Mechanic - Fixing Vehicle| changed from |Gun Firing #5";
    QTest::newRow("projectile")      << "projectiles.Cannon.Image=3"
        << "!Projectile Settings|||;!- Straight high speed ballistic shot|||;    Image|MISSILE| changed from |120MM";
    QTest::newRow("verses")          << "warheads.HE.Verses.4=50"
        << "!Warhead Settings|||;!- High explosive|||;    Versus Concrete|50| down from |100";
    QTest::newRow("land")            << "lands.Road.Wheel=90"
        << "!Land Types Settings|||;!- Road|||;    Wheel %|90| down from |100";
    QTest::newRow("powerup data")    << "powerups.Armor.Data=2.5"
        << "!Crate Powerup Settings|||;!- Armour|||;    Multipler|2.5| up from |2";
    QTest::newRow("aftermath")       << "aftermath.CarrierLaunchDelay=10"
        << "!AfterMath Settings|||;    Carrier Launch Delay|10| down from |30";
    // Fields the rules carry for every kind that has them, listed with their kind.
    QTest::newRow("structure tech level") << "structures.POWR.TechLevel=5"
        << "!Structure Settings|||;!- Power Plant|||;    Tech Level|5| up from |1";
    QTest::newRow("structure name")  << "structures.POWR.Name=Dynamo"
        << "!Structure Settings|||;!- Power Plant|||;    Name|Dynamo| changed from |Power Plant";
    QTest::newRow("structure rot")   << "structures.GUN.ROT=20"
        << "!Structure Settings|||;!- Turret|||;    Rate Of Turn|20| up from |12";
    QTest::newRow("structure cloak") << "structures.POWR.Cloakable=1"
        << "!Structure Settings|||;!- Power Plant|||;    Cloakable|Yes| changed from |No";
    QTest::newRow("vehicle rot")     << "vehicles.3TNK.ROT=2"
        << "!Vehicle Settings|||;!- Heavy Tank|||;    Rate Of Turn|2| down from |5";
    QTest::newRow("infantry cloak")  << "infantry.E1.Cloakable=1"
        << "!Infantry Settings|||;!- Rifle Soldier|||;    Cloakable|Yes| changed from |No";
    // clang-format on
}

// Both checks stop a bad table row here: resolveFieldPath must give the FieldPath alternative, and
// setFieldFromText must return a false value, which this test treats as "text accepted".
void TestDiffReport::oneChange()
{
    QFETCH(QString, assignment);
    QFETCH(QString, expected);
    const SettingsBlock reference = defaultBlock();
    SettingsBlock b = reference;
    // split at "=" gives the path and the value; no row's value contains a second "=".
    const QStringList parts = assignment.split(QLatin1Char('='));
    const auto path = resolveFieldPath(parts[0].toStdString());
    QVERIFY(std::holds_alternative<FieldPath>(path));
    QVERIFY(!setFieldFromText(b, std::get<FieldPath>(path), parts[1].toStdString()));
    QCOMPARE(rowTexts(buildDiffReport(reference, b)).join(QLatin1Char(';')), expected);
}

void TestDiffReport::headingsStayOnlyOverRows()
{
    const SettingsBlock reference = defaultBlock();
    SettingsBlock b = reference;
    // Records 1 and 36 change, nothing between, so only their two record headings appear, in
    // record order, under one group heading.
    b.setInt(vehicles::Cost, 800, 1);
    b.setInt(vehicles::Cost, 800, 36);
    const QStringList rows = rowTexts(buildDiffReport(reference, b));
    // The direction compares new with old: 800 against 700 is up, 800 against 1650 is down.
    QCOMPARE(rows,
             QStringList({QStringLiteral("!Vehicle Settings|||"),
                          QStringLiteral("!- V2 Rocket Launcher|||"),
                          QStringLiteral("    Cost|800| up from |700"),
                          QStringLiteral("!- Missle Sub|||"),
                          QStringLiteral("    Cost|800| down from |1650")}));
}

// Each side's custom identifiers come from its own custom names block; one set in the current
// block is reported whatever the reference holds.
void TestDiffReport::customImageAlwaysReported_data()
{
    // current and reference are the custom IDs set on each side; an empty string sets no custom
    // ID, so the record shows its stock value (1TNK, GUN5).
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("new") << "TNKX"
                         << ""
                         << QStringList{"    Custom Image|TNKX| changed from |1TNK",
                                        "    Custom Report|TNKX| changed from |GUN5"};
    // Even when both sides hold TNKX, a row appears, since a custom ID set in the current block is
    // always reported.
    QTest::newRow("same") << "TNKX"
                          << "TNKX"
                          << QStringList{"    Custom Image|TNKX| changed from |TNKX",
                                         "    Custom Report|TNKX| changed from |TNKX"};
    QTest::newRow("other") << "TNKX"
                           << "TNKY"
                           << QStringList{"    Custom Image|TNKX| changed from |TNKY",
                                          "    Custom Report|TNKX| changed from |TNKY"};
    QTest::newRow("removed") << ""
                             << "TNKY"
                             << QStringList{"    Custom Image|1TNK| changed from |TNKY",
                                            "    Custom Report|GUN5| changed from |TNKY"};
}

void TestDiffReport::customImageAlwaysReported()
{
    QFETCH(QString, current);
    QFETCH(QString, reference);
    QFETCH(QStringList, expected);
    SettingsBlock cur = defaultBlock();
    SettingsBlock ref = defaultBlock();
    // Custom vehicle record 2 and custom weapon record 1 get the same ID, giving one vehicle
    // object and one weapon object in the report.
    cur.setString(customVehicles::Image, current.toStdString(), 2);
    cur.setString(customWeapons::Report, current.toStdString(), 1);
    ref.setString(customVehicles::Image, reference.toStdString(), 2);
    ref.setString(customWeapons::Report, reference.toStdString(), 1);
    const QStringList rows = rowTexts(buildDiffReport(ref, cur));
    // On failure the whole report is printed, one row per line, to show what came out instead.
    for (const QString& e : expected)
        QVERIFY2(rows.contains(e), qPrintable(rows.join(QLatin1Char('\n'))));
    QCOMPARE(rows.size(), 6);  // two headings and a custom row for each object
}

void TestDiffReport::arrowsAndDataErrors()
{
    const SettingsBlock reference = defaultBlock();
    SettingsBlock b = reference;
    b.setInt(vehicles::Cost, 1, 1);
    b.setInt(vehicles::Primary, 60, 2);  // no weapon 60
    // With vehicles 1 and 2 changed, the rows run group heading, record 1 heading, Cost, record 2
    // heading, Primary, so indexes 2 and 4 are the two value rows.
    const auto rows = buildDiffReport(reference, b, RelationStyle::Arrows);
    // In arrow style the relation is one byte between two spaces instead of words.
    QCOMPARE(rows[2].relation, std::string(" \xF2 "));
    // A weapon number missing from the catalogue shows as the data-error text instead of a name.
    QCOMPARE(rows[4].newValue, std::string("**DATA ERROR**"));
}

void TestDiffReport::infantryDataErrorStopsThatType()
{
    const SettingsBlock reference = defaultBlock();
    SettingsBlock b = reference;
    b.setInt(infantry::TechLevel, 9, 2);
    b.setInt(infantry::Prerequisite1, 77, 2);  // no structure 77
    b.setInt(infantry::Cost, 1, 2);            // after the error: not compared
    b.setInt(infantry::Cost, 1, 3);
    // Record 2 lists its Tech Level, then its bad prerequisite, then an "Error in" row naming the
    // record, and none of its later fields; record 3 is still compared and gives its Cost row.
    const QStringList rows = rowTexts(buildDiffReport(reference, b));
    QCOMPARE(rows,
             QStringList({QStringLiteral("!Infantry Settings|||"),
                          QStringLiteral("!- Rifle Soldier|||"),
                          QStringLiteral("    Tech Level|9| up from |1"),
                          QStringLiteral("    Prerequisite A|**DATA ERROR**| changed from |None"),
                          QStringLiteral("    Error in|Rifle Soldier| changed from |**DATA ERROR**"),
                          QStringLiteral("!- Grenadier|||"),
                          QStringLiteral("    Cost|1| down from |160")}));
}

void TestDiffReport::realText_data()
{
    // Each case is a float, as the settings hold it, and the text reportRealText must give for it.
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.5") << 1.5f << "1.5";
    QTest::newRow("2") << 2.0f << "2";
    // 0.016 has no exact float form, yet the text shows the short decimal, not the float's longer
    // expansion.
    QTest::newRow("0.016 as float") << 0.016f << "0.016";
    QTest::newRow("0.025") << 0.025f << "0.025";
    // A value this small rounds to "0", not to a string in exponent form.
    QTest::newRow("small") << 0.000004f << "0";
    QTest::newRow("large") << 123456.75f << "123456.75";
    QTest::newRow("negative") << -0.1f << "-0.1";
    // Infinity gives this error text instead of a number.
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << "Error : No decimal point in string!";
}

void TestDiffReport::realText()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(reportRealText(value)), text);
}

void TestDiffReport::textReportByteForByte()
{
    // Two changes in different groups: Multiplayer Bases set to 0 and vehicle record 3's Cost
    // raised to 1000.
    const SettingsBlock reference = defaultBlock();
    SettingsBlock b = reference;
    b.setInt(vehicles::Cost, 1000, 3);
    b.setInt(multiplayer::Bases, 0);
    const auto rows = buildDiffReport(reference, b, RelationStyle::Arrows);
    // textReport returns the report as lines; joinCrLf ends every line, the last included, with
    // CRLF, as the expected text shows.
    const std::string text =
        joinCrLf(textReport(rows, ReportSource::Defaults, "/games/MINE.QVS", "Tanks", "Quorvane 98"));
    // The text names the file without its directory, then draws a box of four columns, 31, 31, 16
    // and 31 characters wide, with a blank row before each heading. Group and record headings lose
    // their "!" marker. The relations print as "<>" for changed and "^" for up, and the last
    // argument appears in both footer lines.
    const std::string expected =
        "Changes made from defaults for MINE.QVS are :\r\n"
        "File description : Tanks\r\n"
        " \r\n"
        "/-------------------------------,-------------------------------,----------------,----------------------------"
        "---\\\r\n"
        "|            Setting            |            New Value          |    Relation    |            Old Value       "
        "   |\r\n"
        "|-------------------------------|-------------------------------|----------------|----------------------------"
        "---|\r\n"
        "|                               |                               |                |                            "
        "   |\r\n"
        "|Multiplayer Settings           |                               |                |                            "
        "   |\r\n"
        "|    Bases                      |No                             | <>             |Yes                         "
        "   |\r\n"
        "|                               |                               |                |                            "
        "   |\r\n"
        "|Vehicle Settings               |                               |                |                            "
        "   |\r\n"
        "|                               |                               |                |                            "
        "   |\r\n"
        "|- Heavy Tank                   |                               |                |                            "
        "   |\r\n"
        "|    Cost                       |1000                           | ^              |950                         "
        "   |\r\n"
        "\\-------------------------------^-------------------------------^----------------^---------------------------"
        "----/\r\n"
        " \r\n"
        "Report generated by Quorvane 98\r\n"
        "Quorvane 98 is published by Pellmoor Software; see the program's help for where to obtain it.\r\n";
    // Comparing as QString makes a failure print both texts; fromLatin1 keeps every byte as one
    // character.
    QCOMPARE(QString::fromLatin1(text.c_str()), QString::fromLatin1(expected.c_str()));
}

// Runs the slots without creating a GUI application; the .moc include is needed because this
// Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(TestDiffReport)
#include "test_diffreport.moc"
