// Warnings for values the game cannot hold as set: one case per kind.
#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"

#include <QTest>

#include <functional>

using namespace qrvn::core;

namespace {

using Change = std::function<void(SettingsBlock&)>;

int sound(std::string_view id)
{
    // Looks up id in the program's sound list and returns its number; id must be in the list,
    // because the result is dereferenced.
    return int(*findNumber(soundList(), id, false, 0));
}

// The warnings of `b` beyond those new settings already have.
std::vector<CompileWarning> added(const SettingsBlock& b, const CompileOptions& o)
{
    // Warnings that a default block already raises under the same options are removed, so each
    // case sees only what its change adds.
    const auto base = compileWarnings(defaultBlock(0), o);
    std::vector<CompileWarning> out;
    for (const CompileWarning& w : compileWarnings(b, o))
        if (std::ranges::find(base, w) == base.end())
            out.push_back(w);
    return out;
}

}  // namespace

// Registers the std::function type so that it can serve as a QTest data column.
Q_DECLARE_METATYPE(Change)

class TestCompileWarnings : public QObject
{
    Q_OBJECT
private slots:
    void oneWarningPerKind_data();
    void oneWarningPerKind();
    void warningsLeaveTheOutputAlone();
    void aiRatiosAddUpAbove100();
    void scopeKeepsOneSectionOfTheList();
};

void TestCompileWarnings::oneWarningPerKind_data()
{
    using namespace fields;
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("text");
    // Each row gives the case name, the change made to a default block, and the single expected
    // warning text, or an empty text for none.
    const auto row = [](const char* name, Change c, const char* text) { QTest::newRow(name) << c << QString(text); };
    row(
        "crate minimum above maximum",
        [](SettingsBlock& b) {
            b.setInt(general::CrateMinimum, 9);
            b.setInt(general::CrateMaximum, 4);
        },
        "[General] CrateMinimum=9: more than CrateMaximum (4)");
    row(
        "money above its maximum",
        [](SettingsBlock& b) {
            b.setInt(multiplayer::Money, 20000);
            b.setInt(multiplayer::MaxMoney, 10000);
        },
        "[MultiplayerDefaults] Money=20000: more than MaxMoney (10000)");
    row(
        "condition red not below yellow",
        [](SettingsBlock& b) { b.setInt(general::ConditionRed, 50); },
        "[General] ConditionRed=50%: not below ConditionYellow (50%)");
    row(
        "decimal above 255.996",
        [](SettingsBlock& b) { b.setFloat(recharge::Nuke, 300); },
        "[Recharge] Nuke=300: the game holds decimals from 0 to 255.996 only");
    row(
        "negative decimal",
        [](SettingsBlock& b) { b.setFloat(countries::Cost, -1, 2); },
        "[Germany] Cost=-1: the game holds decimals from 0 to 255.996 only");
    row(
        "decimal below 1/256",
        [](SettingsBlock& b) { b.setFloat(general::IronCurtain, 0.003f); },
        "[General] IronCurtain=0.003: the game holds nothing smaller than 1/256 here; it reads 0");
    row(
        "prerequisite beyond the first 32 structures",
        [](SettingsBlock& b) { b.setInt(vehicles::Prerequisite2, 32, 2); },  // SBAG
        "[1TNK] Prerequisite=SBAG: the game can only use its first 32 structure types as prerequisites");
    // 26 renamed vehicles, the three ants and the three ant buildings.
    row(
        "more than 25 names",
        [](SettingsBlock& b) {
            // 26 new names plus the six listed above make 32 Name lines, over the limit of 25, and
            // the warning goes under section *.
            for (int n = 1; n <= 26; ++n)
                b.setString(vehicles::Name, "Renamed " + std::to_string(n), n);
        },
        "[*] Name=32 lines: the game keeps only the first 25 name overrides");
    // Reports follow the game's own sound table, not the program's list.
    row(
        "report the game has no sound for",
        [](SettingsBlock& b) { b.setInt(weapons::Report, sound("DOGDIE"), 3); },
        "[Vulcan] Report=DOGDIE: the game's sound table has no such name: this weapon fires silently");
    row(
        "custom report outside the game's table",
        [](SettingsBlock& b) { b.setString(customWeapons::Report, "MYSOUND", 4); },
        "[Maverick] Report=MYSOUND: the game's sound table has no such name: this weapon fires silently");
    row(
        "custom report spelt as the list spells the machine gun",
        [](SettingsBlock& b) { b.setString(customWeapons::Report, "MGUNINF", 4); },
        "[Maverick] Report=MGUNINF: the game's sound table has no such name: this weapon fires silently");
    row(
        "the list's machine gun is written as the game's MGUNINF1",
        [](SettingsBlock& b) { b.setInt(weapons::Report, sound("MGUNINF"), 3); },
        "");
    row(
        "custom report of the game's table in other letter case",
        [](SettingsBlock& b) { b.setString(customWeapons::Report, "mguninf1", 4); },
        "");
    row(
        "custom report of the game's table the list lacks",
        [](SettingsBlock& b) { b.setString(customWeapons::Report, "ACKNO", 4); },
        "");
    row(
        "Reload",
        [](SettingsBlock& b) { b.setFloat(vehicles::Reload, 2.5f, 2); },
        "[1TNK] Reload=2.5: the game never reads this key");
    row(
        "RangeLimit",
        [](SettingsBlock& b) { b.setInt(projectiles::RangeLimit, 10, 6); },
        "[FROG] RangeLimit=10: the game never reads this key");
    row(
        "LZScanRadius",
        [](SettingsBlock& b) { b.setInt(general::LZScanRadius, 20); },
        "[General] LZScanRadius=20: the game never reads this key");
    row(
        "AIPlayers",
        [](SettingsBlock& b) { b.setInt(multiplayer::AIPlayers, 1); },
        "[MultiplayerDefaults] AIPlayers=1: the game never reads this key");
    row(
        "Saboteur",
        [](SettingsBlock& b) { b.setFloat(recharge::Saboteur, 3); },
        "[Recharge] Saboteur=3: the game never reads this key");
    row(
        "infantry NoMovingFire",
        [](SettingsBlock& b) { b.setInt(infantry::NoMovingFire, 1, 2); },
        "[E1] NoMovingFire=1: the game never reads this key");
    row(
        "ship Tracked",
        [](SettingsBlock& b) { b.setInt(vehicles::Tracked, 1, 16); },
        "[DD] Tracked=1: the game never reads this key");
    row(
        "aircraft NoMovingFire",
        [](SettingsBlock& b) { b.setInt(vehicles::NoMovingFire, 1, 22); },
        "[MIG] NoMovingFire=1: the game never reads this key");
    row(
        "power-up multiplier above 255.996",
        [](SettingsBlock& b) { b.setFloat(powerups::Data, 300, 5); },
        "[Powerups] Firepower=300: the game holds decimals from 0 to 255.996 only");
    row(
        "negative power-up duration",
        [](SettingsBlock& b) { b.setFloat(powerups::Data, -1, 16); },
        "[Powerups] Invulnerability=-1: the game holds decimals from 0 to 255.996 only");
    row(
        "fractional money",
        [](SettingsBlock& b) { b.setFloat(powerups::Data, 2000.5f, 8); },
        "[Powerups] Money=2000.5: the game reads a whole number here");
    row(
        "fractional explosion",
        [](SettingsBlock& b) { b.setFloat(powerups::Data, 0.5f, 4); },
        "[Powerups] Explosion=0.5: the game reads a whole number here");
    row(
        "money beyond a whole number the game holds",
        [](SettingsBlock& b) { b.setFloat(powerups::Data, 5e9f, 8); },
        "[Powerups] Money=5000000000: the game holds whole numbers up to 2147483647 only");
    row(
        "fractional multiplier under an amount label",
        [](SettingsBlock& b) {
            // Record 1, relabelled "!x", takes a fraction without a warning, unlike Money and
            // Explosion above.
            b.setString(powerups::DataLabel, "!x", 1);
            b.setFloat(powerups::Data, 2.5f, 1);
        },
        "");
    row(
        "unused power-up data", [](SettingsBlock& b) { b.setFloat(powerups::Data, 0.5f, 2); }, "");
    row(
        "ground unit NoMovingFire is read", [](SettingsBlock& b) { b.setInt(vehicles::NoMovingFire, 1, 2); }, "");
    row(
        "value the game holds", [](SettingsBlock& b) { b.setFloat(recharge::Nuke, 255.5f); }, "");
}

void TestCompileWarnings::oneWarningPerKind()
{
    QFETCH(Change, change);
    QFETCH(QString, text);
    SettingsBlock b = defaultBlock(0);
    change(b);
    CompileOptions o;
    o.useCSEnhance = true;  // Name lines are written
    // These options apply to every row, so the name-count case can arise.
    o.installed.counterstrike = true;
    QStringList got;
    for (const CompileWarning& w : added(b, o))
        got << QString::fromStdString(w.text());
    // Each case adds at most one warning; an empty text means none at all.
    QCOMPARE(got, text.isEmpty() ? QStringList() : QStringList{text});
}

// Each ratio carries the warning, so the editor shows it beside every slider.
void TestCompileWarnings::aiRatiosAddUpAbove100()
{
    using namespace fields;
    SettingsBlock b = defaultBlock(0);
    // A default block adds nothing under default options, so every warning below comes from the
    // ratios.
    QVERIFY(added(b, CompileOptions{}).empty());
    for (const Field* f : {&ai::RefineryRatio,
                           &ai::BarracksRatio,
                           &ai::AARatio,
                           &ai::WarRatio,
                           &ai::HelipadRatio,
                           &ai::AirstripRatio,
                           &ai::TeslaRatio,
                           &ai::DefenseRatio})
        b.setFloat(*f, 0.125f);
    QStringList got;
    for (const CompileWarning& w : added(b, CompileOptions{}))
        got << QString::fromStdString(w.text());
    QCOMPARE(got.size(), 8);  // exactly 100% does not grow the base
    QCOMPARE(got.last(),
             QStringLiteral("[AI] DefenseRatio=0.125: the ratios add up to 100%; the base grows only above 100%"));
    // 0.875 + 0.2 = 1.075, which is above 100%, so the warning goes.
    b.setFloat(ai::DefenseRatio, 0.2f);
    QVERIFY(added(b, CompileOptions{}).empty());
}

void TestCompileWarnings::warningsLeaveTheOutputAlone()
{
    SettingsBlock b = defaultBlock(0);
    b.setFloat(fields::recharge::Nuke, 300);
    b.setInt(fields::general::LZScanRadius, 20);
    CompileOptions o;
    o.smartCompile = false;  // with SmartCompile on, a key the game never reads is left out
    NoProgress p;
    const HeaderTexts h;
    QVERIFY(!added(b, o).empty());
    // Building the text succeeds despite the warnings.
    const auto text = buildRulesText(b, o, h, true, p);
    QVERIFY(text);
    // The out-of-range Nuke and the unread LZScanRadius are both written exactly as set.
    QVERIFY(std::ranges::find(text->main, std::string("Nuke=300")) != text->main.end());
    QVERIFY(std::ranges::find(text->main, std::string("LZScanRadius=20")) != text->main.end());
}

// What an editor shows beside its controls is the full list's part for one section (and the name
// count), in the same order, for a block with warnings in many sections at once.
void TestCompileWarnings::scopeKeepsOneSectionOfTheList()
{
    using namespace fields;
    SettingsBlock b = defaultBlock(0);
    b.setInt(general::CrateMinimum, 9);
    b.setInt(general::CrateMaximum, 4);
    b.setFloat(general::IronCurtain, 0.003f);
    b.setInt(general::LZScanRadius, 20);
    b.setFloat(recharge::Nuke, 300);
    b.setFloat(countries::Cost, -1, 2);
    b.setInt(vehicles::Prerequisite2, 32, 2);
    b.setFloat(vehicles::Reload, 2.5f, 2);
    b.setInt(infantry::NoMovingFire, 1, 2);
    b.setInt(weapons::Report, sound("DOGDIE"), 3);
    b.setFloat(powerups::Data, 300, 5);
    b.setInt(projectiles::RangeLimit, 10, 6);
    for (int n = 1; n <= 26; ++n)
        b.setString(vehicles::Name, "Renamed " + std::to_string(n), n);
    CompileOptions o;
    o.useCSEnhance = true;
    o.installed.counterstrike = true;
    const std::vector<CompileWarning> all = compileWarnings(b, o);
    // NOSUCH has no warnings, so its expected list is empty; E1 is put first ahead of the sections
    // found.
    QStringList sections{QStringLiteral("NOSUCH"), QStringLiteral("E1")};
    for (const CompileWarning& w : all)
        if (!sections.contains(QString::fromStdString(w.section)))
            sections << QString::fromStdString(w.section);
    // At least ten distinct scopes, counting NOSUCH and *.
    QVERIFY(sections.size() >= 10);
    for (const QString& s : sections)
        for (const bool names : {false, true}) {
            const std::string section = s.toStdString();
            std::vector<CompileWarning> expected;
            for (const CompileWarning& w : all)
                if (w.section == section || (names && w.section == "*"))
                    expected.push_back(w);
            // The scoped call must equal the full list filtered, in the same order.
            QVERIFY2(compileWarnings(b, o, {section, names}) == expected, qPrintable(s));
        }
}

QTEST_GUILESS_MAIN(TestCompileWarnings)
#include "test_compilewarnings.moc"
