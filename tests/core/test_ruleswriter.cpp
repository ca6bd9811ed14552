/*
 * Checks that the rules writer turns a settings block into the game's key lines. With smart
 * compile on, keys are left out only where they match what the game already holds. Owners and
 * general keys use the game's spelling, each power-up kind gets its own number form, and
 * fixed-point values are written so the game reads back what was set. Each test starts from
 * defaultBlock(0), changes a few fields, runs one or more write functions into a Lines buffer, and
 * searches that buffer with the local helpers. section cuts out one "[ID]" block, so keys are
 * checked within their own section and not across the whole output.
 */
#include "model/defaults.h"
#include "rules/gamereader.h"
#include "rules/ruleswriter.h"

#include <QTest>

#include <algorithm>

using namespace qrvn::core;

namespace {

// The key lines of section `id` in `lines` (up to the separator).
Lines section(const Lines& lines, const std::string& id)
{
    // The header must stand alone on its line to match exactly. If an id appears twice, the first
    // block wins.
    auto it = std::find(lines.begin(), lines.end(), "[" + id + "]");
    Lines out;
    // A missing section gives empty Lines, which enhancementsDecideAntSections reads as "this
    // section was not written".
    if (it == lines.end())
        return out;
    // Skips the header itself and stops at a line holding a single space, which separates
    // sections, or at the end of the buffer.
    for (++it; it != lines.end() && *it != " "; ++it)
        out.push_back(*it);
    return out;
}

bool hasLine(const Lines& lines, const std::string& l)
{
    // The whole line must match, so "Sight=1" does not match "Sight=10".
    return std::ranges::find(lines, l) != lines.end();
}

// Runs the object, weapon and projectile writers, in that order, into one buffer with Pass::Main
// and NoProgress. Only smartCompile differs from the default CompileOptions.
Lines objects(const SettingsBlock& b, bool smart)
{
    CompileOptions o;
    o.smartCompile = smart;
    NoProgress p;
    Lines out;
    writeObjectSections(out, b, Pass::Main, o, p);
    writeWeaponSections(out, b, Pass::Main, o, p);
    writeProjectileSections(out, b, o, p);
    return out;
}

}  // namespace

class TestRulesWriter : public QObject
{
    Q_OBJECT
private slots:
    void smartCompileLeavesOutOnlyWhatTheGameHolds();
    void smartCompileOffWritesEveryKey();
    void ownersUseTheGameNames();
    void generalKeysInTheGameSpelling();
    void powerupDataKeepsItsPointWhereTheGameNeedsOne_data();
    void powerupDataKeepsItsPointWhereTheGameNeedsOne();
    void enhancementsDecideAntSections();
    void fixedPointKeysReachTheGameAsSet_data();
    void fixedPointKeysReachTheGameAsSet();
};

void TestRulesWriter::smartCompileLeavesOutOnlyWhatTheGameHolds()
{
    SettingsBlock b = defaultBlock(0);
    using namespace fields;
    b.setInt(vehicles::Sight, 1, 2);  // the game's own Sight is 0, so 1 must be written
    // Speed, Points and Primary are set to values the test expects smart compile to treat as the
    // game's own, so their keys must be absent from 1TNK below.
    b.setInt(vehicles::Speed, 0, 2);
    b.setInt(vehicles::Points, 0, 2);
    b.setInt(vehicles::Primary, 0, 2);
    b.setInt(infantry::Crushable, 0, 2);  // the game makes every infantry type crushable
    b.setInt(structures::BaseNormal, 1, 5);
    b.setInt(structures::Adjacent, 3, 5);
    b.setInt(projectiles::High, 0, 3);
    b.setInt(projectiles::Shadow, 0, 3);
    // Smart compile on, so any key left in a section is one the writer judged to differ from the
    // game.
    const Lines out = objects(b, true);
    const Lines tnk = section(out, "1TNK");
    QVERIFY(hasLine(tnk, "Sight=1"));
    // None of the three key prefixes may appear anywhere in the 1TNK block.
    QVERIFY(!std::ranges::any_of(tnk, [](const std::string& l) {
        return l.starts_with("Speed=") || l.starts_with("Points=") || l.starts_with("Primary=");
    }));
    QVERIFY(hasLine(section(out, "E1"), "Crushable=No"));
    // The game's own infantry Sensors is on, the neutral value No: the line always stands.
    QVERIFY(hasLine(section(out, "E1"), "Sensors=Yes"));
    // The structure and projectile checks depend on the writer comparing each value with the
    // game's own value for that object.
    QVERIFY(hasLine(section(out, "WEAP"), "Adjacent=3"));
    QVERIFY(hasLine(section(out, "Cannon"), "Shadow=No"));
    QVERIFY(hasLine(section(out, "FROG"), "High=Yes"));
    QVERIFY(hasLine(section(out, "FROG"), "Shadow=No"));  // the game's own Shadow is Yes
}

void TestRulesWriter::smartCompileOffWritesEveryKey()
{
    // With smart compile off, keys equal to the game's own value must still be written.
    const Lines out = objects(defaultBlock(0), false);
    const Lines truk = section(out, "TRUK");
    // Each expected line is also the failure message, so a failing check names the missing key.
    // "Prerequisite=" must appear even with an empty value.
    for (const char* l : {"Prerequisite=", "Armor=Light", "TechLevel=-1", "Ammo=-1", "Reload=0", "Sensors=No"})
        QVERIFY2(hasLine(truk, l), l);
    QVERIFY(hasLine(section(out, "E1"), "Image=E1"));
    QVERIFY(hasLine(section(out, "FROG"), "Inaccuate=No"));
    // These two keys use lowercase true/false, not Yes/No. The V02 check only requires that exact
    // line to be absent.
    QVERIFY(hasLine(section(out, "V01"), "Capturable=true"));
    QVERIFY(!hasLine(section(out, "V02"), "Repairable=false"));
}

void TestRulesWriter::ownersUseTheGameNames()
{
    SettingsBlock b = defaultBlock(0);
    const Field& owner = fields::vehicles::Owner;
    // The fourth argument picks an owner flag. Clearing flags 0 to 12 of entry 1 leaves it with no
    // owner at all.
    for (int i = 0; i < 13; ++i)
        b.setInt(owner, 0, 1, i);
    // With every flag off, ownerList gives an empty string and not a placeholder word.
    QCOMPARE(ownerList(b, GroupId::Vehicles, 1), std::string());
    b.setInt(owner, 1, 1, 9);  // england
    b.setInt(owner, 1, 1, 0);  // allies
    b.setInt(owner, 1, 1, 6);  // goodguys
    // Order and spelling come from ownerList, not from the order the flags were set (9, 0, 6).
    // GoodGuy is mixed case while the others are lowercase.
    QCOMPARE(ownerList(b, GroupId::Vehicles, 1), std::string("allies,england,GoodGuy"));
    // Clears the three flags again, so entry 1 is back to no owner before the section is written.
    b.setInt(owner, 0, 1, 9);
    b.setInt(owner, 0, 1, 0);
    b.setInt(owner, 0, 1, 6);
    const Lines out = objects(b, true);
    // No owner flag: a word that names no house, which the game reads as no owner at all (the
    // house Neutral would be an owner).
    QVERIFY(hasLine(section(out, "V2RL"), "Owner=none"));
    // Ties the writer to the reader: the word written for "no owner" parses back to an empty owner
    // set.
    QVERIFY(game::parseOwners("none").empty());
    b.setInt(fields::structures::Owner, 0, 1, 0);
    b.setInt(fields::structures::Owner, 0, 1, 1);
    // The whole line, trailing game-file remark included, must match exactly.
    QVERIFY(hasLine(section(objects(b, true), "IRON"), "Owner=none; Means no-one can build it!"));
}

void TestRulesWriter::generalKeysInTheGameSpelling()
{
    SettingsBlock b = defaultBlock(0);
    b.setInt(fields::general::OreExplosive, 1);
    b.setInt(fields::ai::CreditReserve, 2000);
    Lines out;
    // The general, AI and difficulty writers share one buffer. Most keys are searched across it
    // all, and FirePower is searched only within the Easy block.
    writeGeneralSection(out, b, CompileOptions{}, HeaderTexts{});
    writeAISection(out, b);
    writeDifficultySections(out, b);
    QVERIFY(hasLine(out, "OreExplosive=1"));
    // Fractional values keep their point, and PowerEmergency keeps its percent sign.
    QVERIFY(hasLine(out, "BaseDefenseDelay=0.25"));
    QVERIFY(hasLine(out, "CreditReserve=2000"));
    QVERIFY(hasLine(out, "InfantryReserve=3000"));
    QVERIFY(hasLine(out, "InfantryBaseMult=1"));
    QVERIFY(hasLine(out, "PowerEmergency=75%"));
    QVERIFY(hasLine(section(out, "Easy"), "FirePower=1"));
    QVERIFY(hasLine(out, "DropZoneRadius=4"));
}

void TestRulesWriter::powerupDataKeepsItsPointWhereTheGameNeedsOne_data()
{
    // The power-up's kind decides the form, never the editable label in front of the data.
    QTest::addColumn<int>("powerup");
    QTest::addColumn<QString>("label");
    QTest::addColumn<float>("data");
    QTest::addColumn<QString>("line");
    // Armour data keeps one digit after the point even for a whole value (2 is written 2.0).
    QTest::newRow("armour default") << 1 << "$Multipler" << 2.0f << "Armor=10,ARMOR,2.0";
    QTest::newRow("armour, amount label") << 1 << "!x" << 3.0f << "Armor=10,ARMOR,3.0";
    QTest::newRow("armour, Null label") << 1 << "Null" << 2.5f << "Armor=10,ARMOR,2.5";
    QTest::newRow("firepower, amount label") << 5 << "!Strength" << 4.0f << "Firepower=10,FPOWER,4.0";
    QTest::newRow("speed") << 13 << "$Multiplier" << 1.7f << "Speed=10,SPEED,1.7";
    // Seven digits after the point overflow the game's 32-bit arithmetic: 0.877 reads as 224/256.
    QTest::newRow("armour, seven digits") << 1 << "$x" << 0.8765432f << "Armor=10,ARMOR,0.877";
    // Invulnerability also keeps its point.
    QTest::newRow("invulnerability, Null label") << 16 << "Null" << 1.0f << "Invulnerability=3,INVULBOX,1.0";
    // Money rows are whole numbers whatever the label, and 2000.75 drops its fraction to 2000.
    QTest::newRow("money default") << 8 << "!Amount contained in crate" << 2000.0f << "Money=50,DOLLAR,2000";
    QTest::newRow("money, multiplier label") << 8 << "$Multiplier" << 2000.0f << "Money=50,DOLLAR,2000";
    QTest::newRow("money, fraction dropped") << 8 << "!x" << 2000.75f << "Money=50,DOLLAR,2000";
    QTest::newRow("explosion, multiplier label") << 4 << "$x" << 500.0f << "Explosion=5,NONE,500";
    QTest::newRow("napalm") << 9 << "!Strength of Explosion" << 600.0f << "Napalm=5,NONE,600";
    // Cloak writes 0 whatever the data holds, so 0.5 becomes 0.
    QTest::newRow("cloak, multiplier label") << 2 << "$x" << 0.5f << "Cloak=0,STEALTH2,0";
    QTest::newRow("parabomb") << 10 << "Null" << 0.0f << "ParaBomb=3,PARABOX,0";
}

void TestRulesWriter::powerupDataKeepsItsPointWhereTheGameNeedsOne()
{
    QFETCH(int, powerup);
    QFETCH(QString, label);
    QFETCH(float, data);
    QFETCH(QString, line);
    SettingsBlock b = defaultBlock(0);
    // The power-up kind number is the entry index for both the label and the data.
    b.setString(fields::powerups::DataLabel, label.toStdString(), powerup);
    b.setFloat(fields::powerups::Data, data, powerup);
    Lines out;
    writePowerupSection(out, b);
    // The expected line doubles as the failure message.
    QVERIFY2(hasLine(out, line.toStdString()), qPrintable(line));
}

void TestRulesWriter::enhancementsDecideAntSections()
{
    const SettingsBlock b = defaultBlock(0);
    NoProgress p;
    CompileOptions o;
    o.useCSEnhance = true;  // wanted but Counterstrike not installed
    Lines out;
    writeObjectSections(out, b, Pass::Main, o, p);
    // With Counterstrike not installed, no ant or queen section is written even though
    // useCSEnhance is on, while LAR2 still is.
    QVERIFY(section(out, "ANT1").empty() && section(out, "QUEE").empty());
    QVERIFY(!section(out, "LAR2").empty());
    o.installed.counterstrike = true;
    // Clears the buffer, since section takes the first match and would otherwise find the blocks
    // from the first run.
    out.clear();
    writeObjectSections(out, b, Pass::Main, o, p);
    const Lines ant = section(out, "ANT1");
    QVERIFY(hasLine(ant, "GuardRange=5") && hasLine(ant, "Name=Warrior Ant") && hasLine(ant, "Image=ANT1"));
    // The ant block must hold exactly one Name= line, so its name is not written twice.
    QCOMPARE(std::ranges::count_if(ant, [](const std::string& l) { return l.starts_with("Name="); }), 1);
}

void TestRulesWriter::fixedPointKeysReachTheGameAsSet_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("written");  // the usual form (3 significant digits)
    QTest::addColumn<QString>("text");
    // Read as 256ths, 11.336×256 ≈ 2902 while 11.3×256 ≈ 2892.8, about ten steps apart. So the
    // three-digit form is replaced by the full text.
    QTest::newRow("3 digits lose 10/256") << 11.336f << "11.3"
                                          << "11.336";
    QTest::newRow("3 digits lose 10/256 below 11") << 10.64f << "10.6"
                                                   << "10.64";
    // 1.089×256 ≈ 278.8 but 1.09×256 ≈ 279.0, so rounding to three digits crosses a step and the
    // full text is kept.
    QTest::newRow("rounded up past the step") << 1.089f << "1.09"
                                              << "1.089";
    QTest::newRow("country multiplier") << 2.853f << "2.85"
                                        << "2.853";
    // Rows whose usual form already reads the same expect that form unchanged.
    QTest::newRow("usual form kept") << 0.06f << "0.06"
                                     << "0.06";
    QTest::newRow("usual form kept, whole") << 12.0f << "12"
                                            << "12";
    QTest::newRow("below 1/256 reads 0 either way") << 0.001f << "0.001"
                                                    << "0.001";
    // The usual form would read as 256, which the row name says wraps, so the unrounded text is
    // kept.
    QTest::newRow("rounded up to 256, which wraps") << 255.999f << "256"
                                                    << "255.999";
    QTest::newRow("more than the game holds") << 300.0f << "300"
                                              << "300";
    QTest::newRow("negative") << -1.0f << "-1"
                              << "-1";
}

void TestRulesWriter::fixedPointKeysReachTheGameAsSet()
{
    QFETCH(float, value);
    QFETCH(QString, written);
    QFETCH(QString, text);
    // Calls fixedPointText directly with the value and its usual three-digit form.
    QCOMPARE(QString::fromStdString(fixedPointText(value, written.toStdString())), text);
    // And through the writer: a weapon's Range and a country's multiplier.
    SettingsBlock b = defaultBlock(0);
    b.setFloat(fields::weapons::Range, value, 1);
    b.setFloat(fields::countries::ROF, value, 1);
    // Smart compile is off so Range is written even if it equals the game's value. The country
    // writer takes no options.
    const Lines weapons = objects(b, false);
    Lines countries;
    writeCountrySections(countries, b);
    // Searches the whole buffers, since entry 1's section name is not needed to prove the text.
    QVERIFY(hasLine(weapons, "Range=" + text.toStdString()));
    QVERIFY(hasLine(countries, "ROF=" + text.toStdString()));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestRulesWriter)
#include "test_ruleswriter.moc"
