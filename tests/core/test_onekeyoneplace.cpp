// A rules key lives in one place: the field that holds it, or the extra rules. The import reads
// every key that has a field into that field and keeps as extra rules only what changes what the
// game reads compared with a compile of the imported settings; an extra rules line that overrides
// a field is never silent (compile warning, differences report, `moveExtraLineIntoField`).

#include "game/gamekeys.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "review/diffreport.h"
#include "rules/compiledriver.h"
#include "rules/extrarules.h"
#include "rules/fingerprint.h"
#include "rules/gamereader.h"
#include "rules/importrun.h"
#include "rules/importsteps.h"
#include "rules/rulescheck.h"
#include "testpaths.h"

#include <QTest>

#include <map>
#include <set>

using namespace qrvn::core;
namespace gm = qrvn::core::game;
namespace f = qrvn::core::fields;

namespace {

CompileOptions everything(bool smart)
{
    CompileOptions o;
    o.smartCompile = smart;
    o.useCSEnhance = true;
    o.amEnhanced = true;
    o.installed = {true, true};
    return o;
}

CompiledText compile(const SettingsBlock& b, const CompileOptions& o, bool separate)
{
    NoProgress progress;
    auto text = buildRulesText(b, o, HeaderTexts{}, separate, progress);
    if (!text)
        qFatal("compile cancelled");
    return *text;
}

ImportResult importLines(const RulesLines& lines,
                         SettingsBlock& b,
                         std::size_t aftermathStart = SectionIndex::kNoSecondFile,
                         double now = 0)
{
    ImportRequest request;
    request.clock = [] { return 0.0; };
    request.now = now;
    return importRulesLines(lines, "test.ini", request, b, aftermathStart);
}

ImportResult importText(std::string_view text, SettingsBlock& b)
{
    return importLines(splitLines(text), b);
}

/// The stock RULES.INI with AFTRMATH.INI read on top, as the game reads them.
ImportResult importStock(SettingsBlock& b)
{
    ImportRequest request;
    request.file = qrvn::test::stockRulesDir() / "RULES.INI";
    request.aftermathFile = qrvn::test::stockRulesDir() / "AFTRMATH.INI";
    request.clock = [] { return 0.0; };
    return importRulesFile(request, b);
}

QStringList logLines(const ImportResult& r, std::string_view containing)
{
    QStringList out;
    for (const std::string& l : r.log)
        if (l.find(containing) != std::string::npos)
            out << QString::fromStdString(l);
    return out;
}

/// The game's value of `key` in `section` after reading `files` in order ("" when absent).
std::string gameValue(const std::vector<std::string>& files, const std::string& section, const std::string& key)
{
    const gm::GameKey* k = gm::findGameKey(gm::sectionKind(section), key);
    std::string value;
    for (const std::string& text : files)
        if (const auto v = gm::RulesDatabase::load(text).value(section, key))
            value = gm::canonicalValue(k ? k->parser : "string", *v);
    return value;
}

/// A value of element `i` of `f` in record `n` that differs from the default and that the field
/// and the game can both hold.
FieldValue otherValue(const SettingsBlock& d, const Field& fd, int n, int i)
{
    if (fd.type == FieldType::String)
        return FieldValue{std::string("Qx Name")};
    if (fd.type == FieldType::Float32)
        return FieldValue{double(d.getFloat(fd, n)) == 1.5 ? 2.25 : 1.5};
    const std::int64_t now = d.getInt(fd, n, i);
    if (fd.type == FieldType::Bool8 || fd.ref == Ref::ZeroOne)
        return FieldValue{std::int64_t(now == 0 ? 1 : 0)};
    if (fd.ref != Ref::None) {
        for (std::int64_t v = 1; v < 60; ++v)
            if (v != now && refEntry(fd.ref, v) && !(fd.ref == Ref::Sound && refEntry(fd.ref, v)->id == "DOGDIE")
                && !(fd.ref == Ref::Structure && v > 32))
                return FieldValue{v};
    }
    return FieldValue{std::int64_t(now == 7 ? 9 : 7)};
}

}  // namespace

class TestOneKeyOnePlace : public QObject
{
    Q_OBJECT

private slots:
    void everyFieldWithARulesKeyIsReadByImport();
    void stockFilesKeepNoExtraRules();
    void stockImportThenFourEdits();
    void ownCompileComesBackByteEqual_data();
    void ownCompileComesBackByteEqual();
    void valueAFieldCannotHoldIsKeptAsOverride_data();
    void valueAFieldCannotHoldIsKeptAsOverride();
    void keysNoEditionReadsAreNotKept();
    void overrideIsNeverSilent();
    void overrideMovesIntoTheField();
    void smartCompileWritesOnlyKeysTheGameReads();
};

void TestOneKeyOnePlace::everyFieldWithARulesKeyIsReadByImport()
{
    // Every field of the registry, changed on its own: when a compile writes it under a key the
    // game reads, an import of that compile gives the field back.
    const SettingsBlock d = defaultBlock(0);
    const CompileOptions o = everything(false);
    const Lines base = compile(d, o, false).main;
    // Whether a line that changed between `base` and `text` is a key the game reads.
    const auto changesAGameKey = [&base](const Lines& text) {
        const auto gameKey = [](const Lines& lines, std::size_t at) {
            std::string section;
            for (std::size_t l = 0; l <= at; ++l)
                if (lines[l].starts_with('['))
                    section = lines[l].substr(1, lines[l].find(']') - 1);
            const std::size_t eq = lines[at].find('=');
            return eq != std::string::npos && !lines[at].starts_with(';')
                   && gm::findGameKey(gm::sectionKind(section), lines[at].substr(0, eq)) != nullptr;
        };
        std::size_t first = 0;
        while (first < text.size() && first < base.size() && text[first] == base[first])
            ++first;
        if (text.size() != base.size())  // one line added or taken away
            return text.size() > base.size() ? gameKey(text, first) : gameKey(base, first);
        for (std::size_t l = first; l < text.size(); ++l)
            if (text[l] != base[l] && gameKey(text, l))
                return true;
        return false;
    };
    struct Change
    {
        const Field* field;
        int record;
        int index;
        FieldValue value;
    };
    const auto readBack = [](const std::vector<Change>& changes, const SettingsBlock& from) {
        SettingsBlock b = from;
        for (const Change& c : changes)
            b.set(*c.field, c.value, c.record, c.index);
        SettingsBlock back = defaultBlock(0);
        importLines(compile(b, everything(false), false).main, back);
        std::vector<const Change*> lost;
        for (const Change& c : changes)
            if (back.get(*c.field, c.record, c.index) != b.get(*c.field, c.record, c.index))
                lost.push_back(&c);
        return lost;
    };
    QStringList notRead;
    int checked = 0;
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main || g.id == GroupId::Header || g.id == GroupId::Template)
            continue;
        std::vector<Change> carried;
        for (const Field& fd : g.fields) {
            if (g.id == GroupId::Powerups && fd.name == "DataLabel")
                continue;  // the label is the editor's own text
            // A ground vehicle; every other kind's first record.
            const int n = g.id == GroupId::Vehicles ? *findObject(vehicleList(), "APC") : 1;
            for (const int i : std::set<int>{0, fd.count - 1}) {
                SettingsBlock b = d;
                const FieldValue value = otherValue(d, fd, n, i);
                b.set(fd, value, n, i);
                if (changesAGameKey(compile(b, o, false).main))
                    carried.push_back({&fd, n, i, value});
            }
        }
        checked += int(carried.size());
        // The group's fields all at once; one at a time where two of them meet in one key.
        for (const Change* lost : readBack(carried, d))
            if (!readBack({*lost}, d).empty())
                notRead << QString::fromStdString(std::string(g.key) + "." + std::string(lost->field->name));
    }
    QVERIFY2(notRead.isEmpty(), qPrintable(notRead.join(", ")));
    QVERIFY2(checked > 250, qPrintable(QString::number(checked)));
}

void TestOneKeyOnePlace::stockFilesKeepNoExtraRules()
{
    QRVN_REQUIRE_STOCK_RULES();
    SettingsBlock b = defaultBlock(0);
    const ImportResult r = importStock(b);
    QCOMPARE(r.status, ImportStatus::Converted);
    QCOMPARE(QString::fromStdString(b.extraRules()), QString());
    QCOMPARE(r.counts.keptAsExtra, 0);
    // The stock typos are named in the log as lines the game ignores.
    QCOMPARE(logLines(r, "Repariable key in [V01] is ignored by the game; not kept").size(), 1);
    QCOMPARE(logLines(r, "GameSpeeBias").size(), 1);
    QCOMPARE(logLines(r, "Burst key in [GNRL] is ignored by the game; not kept").size(), 1);
    // Nothing to show against the defaults and nothing for the compile to warn about.
    QCOMPARE(buildDiffReport(defaultBlock(0), b).size(), std::size_t(0));
    QStringList warnings;
    for (const CompileWarning& w : compileWarnings(b, everything(true)))
        warnings << QString::fromStdString(w.text());
    for (const CompileWarning& w : extraRulesWarnings(b))
        warnings << QString::fromStdString(w.text());
    QCOMPARE(warnings, QStringList());
}

void TestOneKeyOnePlace::stockImportThenFourEdits()
{
    // The stock files imported, four edits (the APC's Passengers among them), compiled into a
    // game folder: the report shows exactly the four edits, nothing warns, and the game reads
    // every edit from RULES.INI.
    QRVN_REQUIRE_STOCK_RULES();
    SettingsBlock b = defaultBlock(0);
    importStock(b);
    const int apc = *findObject(vehicleList(), "APC");
    const int tank = *findObject(vehicleList(), "2TNK");
    const int rifle = *findObject(infantryList(), "E1");
    QCOMPARE(b.getInt(f::vehicles::Passengers, apc), std::int64_t(5));
    b.setInt(f::vehicles::Passengers, 8, apc);
    b.setInt(f::vehicles::Cost, 850, tank);
    b.setInt(f::infantry::Strength, 60, rifle);
    b.setFloat(f::general::BuildSpeed, 2.0f);
    int changes = 0;
    for (const ReportRow& r : buildDiffReport(defaultBlock(0), b))
        if (!r.isHeading())
            ++changes;
    QCOMPARE(changes, 4);
    QCOMPARE(compileWarnings(b, everything(true)).size(), std::size_t(0));
    QCOMPARE(extraRulesWarnings(b).size(), std::size_t(0));
    const CompiledText text = compile(b, everything(true), true);
    const std::vector<std::string> files{joinLines(text.main)};
    QCOMPARE(gameValue(files, "APC", "Passengers"), std::string("8"));
    QCOMPARE(gameValue(files, "2TNK", "Cost"), std::string("850"));
    QCOMPARE(gameValue(files, "E1", "Strength"), std::string("60"));
    QCOMPARE(gameValue(files, "General", "BuildSpeed"), std::to_string(2 * 256));
}

void TestOneKeyOnePlace::ownCompileComesBackByteEqual_data()
{
    QTest::addColumn<bool>("smart");
    QTest::newRow("SmartCompile on") << true;
    QTest::newRow("SmartCompile off") << false;
}

void TestOneKeyOnePlace::ownCompileComesBackByteEqual()
{
    // Our own compile imported again gives back the settings byte for byte, the extra rules
    // (a section of a new object, a key no field holds) included.
    QFETCH(bool, smart);
    SettingsBlock b = defaultBlock(45000.5);
    const int apc = *findObject(vehicleList(), "APC");
    b.setInt(f::vehicles::Passengers, 8, apc);
    b.setExtraRules("[Maximums]\r\nUnit=1000\r\n\r\n[XTNK]\r\nName=Super Tank\r\nStrength=900\r\n");
    const CompiledText text = compile(b, everything(smart), true);
    RulesLines lines = text.main;
    const std::size_t aftermathStart = lines.size();
    lines.append(*text.aftermath);
    SettingsBlock back = defaultBlock(0);
    const ImportResult r = importLines(lines, back, aftermathStart, 45000.5);
    QCOMPARE(r.counts.keptAsExtra, 2);
    QCOMPARE(QString::fromStdString(back.extraRules()), QString::fromStdString(b.extraRules()));
    QCOMPARE(back.customBytes(), b.customBytes());
    const Group& header = group(GroupId::Header);
    const auto main = [&header](const SettingsBlock& s) {
        auto bytes = s.mainBytes();
        std::fill(bytes.begin() + header.base, bytes.begin() + header.base + header.recordSize, 0);
        return bytes;
    };
    const auto ours = main(b), theirs = main(back);
    QStringList differing;
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i])
            differing << QString::number(i);
    QCOMPARE(differing, QStringList());
}

void TestOneKeyOnePlace::valueAFieldCannotHoldIsKeptAsOverride_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("field");  // "group.record.field=value" held after the import
    QTest::newRow("fraction in a whole-number key read as a fraction") << "[General]\r\nGrowthRate=.3\r\n"
                                                                       << "General"
                                                                       << "GrowthRate"
                                                                       << "general.1.GrowthRate=0";
    QTest::newRow("money beyond 65535") << "[MultiplayerDefaults]\r\nMaxMoney=10000000\r\n"
                                        << "MultiplayerDefaults"
                                        << "MaxMoney"
                                        << "multiplayer.1.MaxMoney=65535";
    QTest::newRow("six-letter image") << "[APC]\r\nImage=ABCDEF\r\n"
                                      << "APC"
                                      << "Image"
                                      << "custom.APC.Image=ABCD";
    QTest::newRow("third and fourth prerequisite") << "[2TNK]\r\nPrerequisite=weap,fix,dome,powr\r\n"
                                                   << "2TNK"
                                                   << "Prerequisite"
                                                   << "vehicles.2TNK.Prerequisite2=FIX";
}

void TestOneKeyOnePlace::valueAFieldCannotHoldIsKeptAsOverride()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, field);
    SettingsBlock b = defaultBlock(0);
    const ImportResult r = importText(text.toStdString(), b);
    // The field holds the nearest value it can.
    const QStringList parts = field.split(QLatin1Char('='));
    const QStringList where = parts[0].split(QLatin1Char('.'));
    const std::string want = parts[1].toStdString();
    if (where[0] == "custom") {
        QCOMPARE(b.getString(f::customVehicles::Image, *findObject(vehicleList(), "APC")), want);
    } else if (where[2] == "Prerequisite2") {
        const int n = *findObject(vehicleList(), where[1].toStdString());
        QCOMPARE(b.getInt(f::vehicles::Prerequisite2, n), std::int64_t(*findObject(structureList(), want)));
    } else {
        const Group& g = *findGroup(where[0].toStdString());
        QCOMPARE(b.number(*findField(g, where[2].toStdString())), std::stod(want));
    }
    // The line is kept exactly as written, as an override, and the log says so.
    const ExtraRules extra = parseExtraRules(b.extraRules());
    QCOMPARE(extraKeyCount(extra), std::size_t(1));
    QCOMPARE(QString::fromStdString(extra[0].name), section);
    QCOMPARE(QString::fromStdString(extra[0].keys[0].name), key);
    QCOMPARE(logLines(r, "its field cannot hold the value exactly; kept as extra rules").size(), 1);
    // Import and compile change nothing the game reads.
    const CompiledText compiled = compile(b, everything(true), false);
    const std::string s = section.toStdString(), k = key.toStdString();
    QCOMPARE(gameValue({joinLines(compiled.main)}, s, k), gameValue({text.toStdString()}, s, k));
    // The compile says the line overrides the field.
    bool warned = false;
    for (const CompileWarning& w : compileWarnings(b, everything(true)))
        warned = warned || (w.section == s && w.key == k && w.reason.starts_with("overridden by extra rules: "));
    QVERIFY(warned);
}

void TestOneKeyOnePlace::keysNoEditionReadsAreNotKept()
{
    // A typo no edition reads is logged and dropped; a key of a patched edition and a section of
    // a new object are kept; a key a field holds goes to its field only.
    SettingsBlock b = defaultBlock(0);
    const ImportResult r = importText("[General]\r\nGameSpeeBias=2\r\nParabombsInMultiplayer=yes\r\n\r\n"
                                      "[APC]\r\nPassengers=7\r\nRepariable=no\r\n\r\n"
                                      "[XTNK]\r\nStrength=900\r\n",
                                      b);
    QCOMPARE(b.getInt(f::vehicles::Passengers, *findObject(vehicleList(), "APC")), std::int64_t(7));
    QCOMPARE(QString::fromStdString(b.extraRules()),
             QStringLiteral("[General]\r\nParabombsInMultiplayer=yes\r\n\r\n[XTNK]\r\nStrength=900\r\n"));
    QCOMPARE(logLines(r, "is ignored by the game; not kept").size(), 2);
    QCOMPARE(
        logLines(r, "    *   GameSpeeBias key in [General] is ignored by the game; not kept. (GameSpeeBias=2).").size(),
        1);
}

void TestOneKeyOnePlace::overrideIsNeverSilent()
{
    // An expert override typed into the extra rules: one warning with both values, one row in
    // the report, the check's message naming the editor.
    SettingsBlock b = defaultBlock(0);
    const int apc = *findObject(vehicleList(), "APC");
    b.setInt(f::vehicles::Passengers, 8, apc);
    b.setExtraRules("[APC]\r\nPassengers=5\r\n");
    const auto overrides = extraOverrides(b);
    QCOMPARE(overrides.size(), std::size_t(1));
    QCOMPARE(overrides[0].message(),
             std::string("[APC] Passengers is held by the vehicle editor (8); this line overrides it"));
    QCOMPARE(overrides[0].line, 2);
    QStringList warnings;
    for (const CompileWarning& w : compileWarnings(b, everything(true)))
        warnings << QString::fromStdString(w.text());
    QCOMPARE(warnings, QStringList{QStringLiteral("[APC] Passengers=8: overridden by extra rules: 5")});
    // The same from [General], where the command line's `set` put it.
    SettingsBlock g = defaultBlock(0);
    g.setFloat(f::general::BuildSpeed, 2.0f);
    g.setExtraRules("[General]\r\nBuildSpeed=9\r\n");
    QCOMPARE(extraOverrides(g).size(), std::size_t(1));
    QCOMPARE(overriddenText(extraOverrides(g)[0]), std::string("overridden by extra rules: 9"));

    QStringList rows;
    for (const ReportRow& r : buildDiffReport(defaultBlock(0), b))
        if (!r.isHeading())
            rows << QString::fromStdString(r.setting + "|" + r.newValue + "|" + r.relation + "|" + r.oldValue);
    QCOMPARE(rows, QStringList{QStringLiteral("    Passengers|8 (overridden by extra rules: 5)| up from |5")});
}

void TestOneKeyOnePlace::overrideMovesIntoTheField()
{
    SettingsBlock b = defaultBlock(0);
    const int apc = *findObject(vehicleList(), "APC");
    b.setInt(f::vehicles::Passengers, 8, apc);
    b.setExtraRules("[APC]\r\nAIBuildLimit=3\r\nPassengers=5 ; room\r\nImage=ABCDEFG\r\n");
    QVERIFY(moveExtraLineIntoField(b, "APC", "Passengers", 3));
    QCOMPARE(b.getInt(f::vehicles::Passengers, apc), std::int64_t(5));
    QCOMPARE(b.extraRules(), std::string("[APC]\r\nAIBuildLimit=3\r\nImage=ABCDEFG\r\n"));
    // An image longer than the field holds: the field takes what it can, the line stays.
    QVERIFY(!moveExtraLineIntoField(b, "APC", "Image", 3));
    QCOMPARE(b.getString(f::customVehicles::Image, apc), std::string("ABCD"));
    QCOMPARE(b.extraRules(), std::string("[APC]\r\nAIBuildLimit=3\r\nImage=ABCDEFG\r\n"));
}

void TestOneKeyOnePlace::smartCompileWritesOnlyKeysTheGameReads()
{
    // With SmartCompile on, nothing the game never reads; the lint finds no error in either
    // compile, and rates a key the game ignores as a warning.
    SettingsBlock b = defaultBlock(0);
    b.setInt(f::general::LZScanRadius, 9);
    b.setInt(f::multiplayer::AIPlayers, 1);
    b.setFloat(f::recharge::Saboteur, 3.0f);
    b.setInt(f::projectiles::RangeLimit, 4, 1);
    b.setFloat(f::vehicles::Reload, 2.0f, 1);
    for (const bool smart : {true, false}) {
        const CompiledText text = compile(b, everything(smart), true);
        rules::CheckOptions options;
        options.missingSections = false;
        options.successes = false;
        int errors = 0;
        std::set<std::string> unknown;
        for (const rules::CheckFinding& finding : rules::checkRulesText(joinLines(text.main), options).findings) {
            errors += rules::checkRow(finding.kind).severity == rules::Severity::Error ? 1 : 0;
            if (finding.kind == rules::CheckKind::UnknownKey)
                unknown.insert(finding.key);
        }
        QCOMPARE(errors, 0);
        // Without SmartCompile, ships, aircraft and infantry get the vehicles' NoMovingFire and Tracked too.
        const std::set<std::string> unread{
            "LZScanRadius", "AIPlayers", "Saboteur", "RangeLimit", "Reload", "NoMovingFire", "Tracked"};
        std::string found;
        for (const std::string& k : unknown)
            found += k + ' ';
        QVERIFY2(unknown == (smart ? std::set<std::string>() : unread), found.c_str());
    }
    QCOMPARE(rules::checkRow(rules::CheckKind::UnknownKey).severity, rules::Severity::Warning);
}

QTEST_GUILESS_MAIN(TestOneKeyOnePlace)
#include "test_onekeyoneplace.moc"
