// The syntax check reads a rules text as the game reads it: each kind of finding from a small
// text, the checking options, and the stock files' known oddities.

#include "files/mapdigest.h"
#include "game/gamekeys.h"
#include "rules/rulescheck.h"
#include "testpaths.h"

#include <QTest>

#include <fstream>
#include <sstream>

using namespace qrvn::core;
using rules::CheckKind;

Q_DECLARE_METATYPE(std::string)

namespace {

// Replaces the first occurrence only; the text must contain from, since find's result is passed
// straight to replace.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    return text.replace(text.find(from), from.size(), to);
}

std::string readText(const std::filesystem::path& p)
{
    // Binary mode keeps CR LF line ends, so the checker sees the bytes exactly as they are on
    // disk.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "kind-id@line:column" for each finding, in order.
QStringList describe(const rules::CheckResult& r)
{
    QStringList out;
    for (const auto& f : r.findings)
        out << QString::fromStdString(std::string(rules::checkRow(f.kind).id) + "@" + std::to_string(f.line) + ":"
                                      + std::to_string(f.column));
    return out;
}

// Turns off missing-section and success reports, so a short text is checked only for the problems
// it contains.
rules::CheckOptions problemsOnly()
{
    rules::CheckOptions o;
    o.missingSections = false;
    o.successes = false;
    return o;
}

}  // namespace

class TestRulesCheck : public QObject
{
    Q_OBJECT

private slots:
    void keyTableMatchesTheGameKeyTable()
    {
        QRVN_REQUIRE_GAME_FACTS("keys.tsv");
        std::istringstream in(readText(qrvn::test::gameFactsDir() / "keys.tsv"));
        std::string line;
        // The header row is skipped, and blank lines are skipped inside the loop.
        std::getline(in, line);  // header
        std::size_t n = 0;
        const auto keys = game::gameKeys();
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            std::istringstream cols(line);
            std::string kind, key, parser;
            std::getline(cols, kind, '\t');
            std::getline(cols, key, '\t');
            std::getline(cols, parser, '\t');
            // Rows are compared by position, so the file and the compiled table must list kind,
            // key and parser in the same order. The final count check catches a table with extra
            // rows.
            QVERIFY2(n < keys.size(), "the key table has more rows than the compiled table");
            QCOMPARE(std::string(keys[n].kind), kind);
            QCOMPARE(std::string(keys[n].key), key);
            QCOMPARE(std::string(keys[n].parser), parser);
            ++n;
        }
        QCOMPARE(n, keys.size());
    }

    void sectionKinds()
    {
        // Section names match case-sensitively: "general" has no kind, and findSectionIgnoringCase
        // is the lookup that returns the canonical spelling.
        QCOMPARE(game::sectionKind("General"), std::string_view("General"));
        QCOMPARE(game::sectionKind("general"), std::string_view());
        QCOMPARE(game::sectionKind("SS"), std::string_view("Vessel"));
        QCOMPARE(game::sectionKind("HIND"), std::string_view("Aircraft"));
        QCOMPARE(game::sectionKind("2TNK"), std::string_view("Unit"));
        QCOMPARE(game::sectionKind("V19"), std::string_view("Building"));
        QCOMPARE(game::sectionKind("Area Guard"), std::string_view("Mission"));
        QCOMPARE(game::sectionKind("ThemeControl"), std::string_view("Theme"));
        QCOMPARE(game::findSectionIgnoringCase("GENERAL"), std::string("General"));
    }

    void findings_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QStringList>("expected");
        const auto l = [](std::initializer_list<const char*> items) {
            QStringList out;
            for (auto i : items)
                out << QString::fromLatin1(i);
            return out;
        };
        QTest::newRow("clean, CR LF") << std::string("[General]\r\nGrowthRate=.3\r\n") << QStringList{};
        QTest::newRow("section case") << std::string("[general]\nGrowthRate=.3\n") << l({"section-case@1:2"});
        QTest::newRow("key case") << std::string("[DOG]\nSelfhealing=yes\n") << l({"key-case@2:1"});
        // A key must be read for the section's kind: Tracked is unknown under the vessel [SS] but
        // accepted under the unit [1TNK]. The indented Reload is reported at its own column 3.
        QTest::newRow("unknown key for the kind")
            << std::string("[SS]\nTracked=yes\n[1TNK]\nTracked=yes\n[E1]\n  Reload=3\n")
            << l({"unknown-key@2:1", "unknown-key@6:3"});
        QTest::newRow("unknown section keeps quiet") << std::string("[MYTANK]\nAnything=1\n") << QStringList{};
        // The line is about 145 characters long, and the finding points at column 128 even though
        // the excess is only comment.
        QTest::newRow("long line") << ("[General]\nGrowthRate=.3 ;" + std::string(130, 'x') + "\n")
                                   << l({"long-line@2:128"});
        // Only "1;5" is flagged, at the semicolon in column 15. A semicolon after a space starts a
        // comment, and one ending the value ("yes;") is not flagged.
        QTest::newRow("semicolon inside a value")
            << std::string("[General]\nCrateMinimum=1;5\nCrateMaximum=5 ; fine comment\nOreGrows=yes;\n")
            << l({"semicolon-in-value@2:15"});
        QTest::newRow("empty value") << std::string("[BIO]\nOwner=\nCost= ; comment\n")
                                     << l({"empty-value@2:1", "empty-value@3:1"});
        QTest::newRow("a line without \"=\" or without a key")
            << std::string("[General]\nGrowthRate .3\n  =5 ; no key\n; comment only\n\nOreGrows=yes\n")
            << l({"no-equals@2:1", "no-equals@3:3"});
        QTest::newRow("no final line break") << std::string("[DELPHI]\nAmmo=10") << l({"no-final-line-break@2:0"});
        QTest::newRow("duplicates") << std::string("[General]\nGrowthRate=.3\nGrowthRate=.4\n[AI]\n[General]\n")
                                    << l({"duplicate-key@3:1", "duplicate-section@5:2"});
        {
            // Enough keys that the table of names seen grows several times before the repeats.
            std::string large = "[MYTANK]\n";
            for (int i = 0; i < 100; ++i)
                large += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
            QTest::newRow("duplicates in a large section")
                << large + "Key1=5\nKey98=7\n[AI]\n[MYTANK]\n"
                << l({"duplicate-key@102:1", "duplicate-key@103:1", "duplicate-section@105:2"});
        }
        // Inaccurate counts as a misspelling only under [Ack]; under [MSUB] it is an unknown key.
        QTest::newRow("known misspelling, only where the right key is read")
            << std::string("[General]\nGameSpeeBias=1\n[MSUB]\nInaccurate=yes\n[Ack]\nInaccurate=yes\n")
            << l({"misspelt-key@2:1", "unknown-key@4:1", "misspelt-key@6:1"});
        // The column points at the "E": column 13 in "BuildSpeed=1E3" and column 16 in
        // "AtomDamage=1.25E3".
        QTest::newRow("exponents") << std::string("[General]\nBuildSpeed=1E3\nAtomDamage=1.25E3\nBuildSpeed=1.5\n")
                                   << l({"number-exponent@2:13", "number-exponent@3:16", "duplicate-key@4:1"});
        // A minus sign is flagged like a fraction, at the value's first column, while plain "50%"
        // passes.
        QTest::newRow("per cents with a fraction or a sign")
            << std::string("[General]\nConditionRed=12.5%\nConditionYellow=-50%\nExpSpread=50%\n")
            << l({"percent-fraction@2:14", "percent-fraction@3:17"});
        // 255.9 for TurboBoost passes; the other three are reported at the first column of their
        // values.
        QTest::newRow("fixed point out of range")
            << std::string("[General]\nBuildSpeed=300\nExpSpread=-1\nTurboBoost=255.9\nSurvivorRate=25600%\n")
            << l({"fixed-range@2:12", "fixed-range@3:11", "fixed-range@5:14"});
        // Only a fraction with non-zero digits is flagged, at the decimal point. "2.0" and the hex
        // "$1F" pass.
        QTest::newRow("fractions in whole numbers")
            << std::string("[General]\nOreTruckRate=1.5\nAtomDamage=2.0\nBailCount=$1F\n[1TNK]\nSpeed=8.5\n")
            << l({"whole-number-fraction@2:15", "whole-number-fraction@6:8"});
        // The repeated [General] is flagged, but "1" under it is a number and passes.
        QTest::newRow("a yes the game reads as a number")
            << std::string("[General]\nOreExplosive=yes\n[Aftermath]\n[General]\nOreExplosive=1\n")
            << l({"word-in-number@2:14", "duplicate-section@4:2"});
        // Each unknown name is reported at its own column, so a bad second item in the owner list
        // is placed past the first.
        QTest::newRow("names the game does not know")
            << std::string("[Camera]\nProjectile=Inivisble\nWarhead=none\nReport=BOOM\n[1TNK]\nPrimary=none\n"
                           "Secondary=Laser\nArmor=steel\nOwner=allies, soviet\n[MCV]\nPrimary=75MM\nArmor=Heavy\n")
            << l({"unknown-name@2:12",
                  "unknown-name@3:9",
                  "unknown-name@4:8",
                  "unknown-name@7:11",
                  "unknown-name@8:7",
                  "unknown-name@9:14"});
        // Sounds are the game's own table: MGUNINF is the program's list name, MGUNINF1 and ACKNO
        // the game's (the list lacks ACKNO); an empty place of the table is no sound.
        QTest::newRow("sounds by the game's table")
            << std::string("[M60mg]\nReport=MGUNINF\n[Vulcan]\nReport=mguninf1\n[Camera]\nReport=ACKNO\n"
                           "[Sniper]\nReport=x\n")
            << l({"unknown-name@2:8", "unknown-name@8:8"});
        // SBAG is reported at column 19 and Bogus at column 29, while None passes. QUEE alone is
        // enough to give the wrap finding.
        QTest::newRow("prerequisites past the first 32 and unknown structures")
            << std::string("[1TNK]\nPrerequisite=weap,SBAG,None,Bogus\n[2TNK]\nPrerequisite=QUEE\n")
            << l({"prerequisite-wrap@2:19", "unknown-name@2:29", "prerequisite-wrap@4:14"});
        // Unknown houses are each reported, and no-owner is added at the start of the value
        // because no known house remains. Neutral, and none followed by a comment, pass.
        QTest::newRow("an owner list with no house")
            << std::string("[1TNK]\nOwner=badguys,goodguys\n[2TNK]\nOwner=Neutral\n[3TNK]\nOwner=none; nobody\n")
            << l({"unknown-name@2:7", "unknown-name@2:15", "no-owner@2:7"});
        QTest::newRow("a byte-order mark hides the first section")
            << std::string("\xEF\xBB\xBF[General]\nBogus=1\n[AI]\nBogus=1\n")
            << l({"byte-order-mark@1:1", "unknown-key@4:1"});
        // The [Basic] section makes the text a map. Maximums and MultiplayerDefaults are then
        // refused, while IQ is still allowed.
        QTest::newRow("sections a map cannot set") << std::string(
            "[Basic]\nName=x\n[Maximums]\nUnit=600\n[MultiplayerDefaults]\nMoney=1\n[IQ]\nMaxIQLevels=5\n")
                                                   << l({"rules-only-section@3:2", "rules-only-section@5:2"});
        QTest::newRow("a rules file may set them") << std::string("[Maximums]\nUnit=600\n") << QStringList{};
        // In a map, house sections such as [Greece] accept Credits and Armor; in a rules file
        // Credits is an unknown key.
        QTest::newRow("a mission's house settings")
            << std::string("[Basic]\nName=x\n[Greece]\nCredits=20\nArmor=1.5\nBogus=1\n") << l({"unknown-key@6:1"});
        QTest::newRow("house settings in a rules file")
            << std::string("[Greece]\nCredits=20\n") << l({"unknown-key@2:1"});
        // Neither the empty value nor the long comment line before the first section is reported.
        QTest::newRow("text before the first section is not read")
            << std::string("Selfhealing=\n;" + std::string(200, 'x') + "\n[General]\n") << QStringList{};
    }

    void findings()
    {
        QFETCH(std::string, text);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(rules::checkRulesText(text, problemsOnly())), expected);
    }

    // The game's digest: SHA-1 over the map as its loader stores it, written back with CR LF.
    void mapDigest()
    {
        // The saved form drops comments, empty sections and spaces around "=", and ends every line
        // with CR LF, with a blank line after each section. The hand-written map below must digest
        // to the same value.
        const std::string saved = "[Basic]\r\nName=Ridge\r\n\r\n[Map]\r\nX=1\r\nY=2\r\n\r\n";
        const auto digest = qrvn::core::sha1(saved);
        const QByteArray encoded =
            QByteArray(reinterpret_cast<const char*>(digest.data()), int(digest.size())).toBase64();
        // The Base64 digest is split across keys 1 and 2 of [Digest] after 20 characters, and
        // mapDigest must join them back together.
        const std::string map = "; made by hand\n[Basic]\nName=Ridge ; the name\n[Empty]\n[Map]\n  X = 1\nY=2\n"
                                "[Digest]\n1="
                                + encoded.left(20).toStdString() + "\n2=" + encoded.mid(20).toStdString() + "\n";
        QCOMPARE(QString::fromStdString(qrvn::core::mapDigest(map)), QString::fromLatin1(encoded));
        QCOMPARE(describe(rules::checkRulesText(map, problemsOnly())), QStringList{});
        const std::string changed = replaced(map, "Y=2", "Y=3");
        QCOMPARE(describe(rules::checkRulesText(changed, problemsOnly())),
                 QStringList{QStringLiteral("digest-mismatch@8:2")});
        // A map without a digest is not checked.
        QCOMPARE(describe(rules::checkRulesText("[Basic]\nName=x\n", problemsOnly())), QStringList{});
    }

    void mplayerOverwritesMapKeys()
    {
        rules::CheckOptions o = problemsOnly();
        o.mplayerText = "[STNK]\nTechLevel=10\nOwner=allies\n";
        const std::string map = "[Basic]\nName=x\n[STNK]\nTechLevel=-1\nCost=900\n";
        QCOMPARE(describe(rules::checkRulesText(map, o)), QStringList{QStringLiteral("mplayer-overwrites@4:1")});
        // A rules file is not a map: MPLAYER.INI is applied on top of the map only.
        QCOMPARE(describe(rules::checkRulesText("[STNK]\nTechLevel=-1\n", o)), QStringList{});
    }

    void optionsChooseTheGroups()
    {
        // "Growthrate" differs from the game's key only in case, and CrateMinimum has an empty
        // value.
        const std::string text = "[General]\nGrowthrate=.3\nCrateMinimum=\n";
        rules::CheckOptions o;
        o.missingSections = false;
        o.incorrectKeys = false;
        // With incorrect keys turned off, the case finding disappears and only the empty value is
        // left.
        QCOMPARE(describe(rules::checkRulesText(text, o)), QStringList{QStringLiteral("empty-value@3:1")});
        o = problemsOnly();
        o.missingKeys = true;
        // Missing-key findings list keys the section does not set, so MaxIQLevels, which is
        // present, must never appear.
        const auto r = rules::checkRulesText("[IQ]\nMaxIQLevels=5\n", o);
        QVERIFY(!r.findings.empty());
        for (const auto& f : r.findings) {
            QCOMPARE(f.kind, CheckKind::MissingKey);
            QVERIFY(f.key != "MaxIQLevels");
        }
        o = problemsOnly();
        o.successes = true;
        QCOMPARE(describe(rules::checkRulesText("[IQ]\nMaxIQLevels=5\n[AI]\nBogus=1\n", o)),
                 QStringList({QStringLiteral("section-read@1:0"), QStringLiteral("unknown-key@4:1")}));
        o.missingSections = true;
        const auto missing = rules::checkRulesText("[IQ]\nMaxIQLevels=5\n", o);
        // General is reported missing because the text lacks it; IQ is present and must not be.
        QVERIFY(std::ranges::any_of(missing.findings, [](const auto& f) {
            return f.kind == CheckKind::MissingSection && f.section == "General";
        }));
        QVERIFY(std::ranges::none_of(
            missing.findings, [](const auto& f) { return f.kind == CheckKind::MissingSection && f.section == "IQ"; }));
    }

    void progressCancels()
    {
        struct CancelAt final : Progress
        {
            bool step(std::string_view) override { return true; }
            // Returns false, which cancels the check, once done reaches 512.
            bool advance(int done, int) override { return done < 512; }
        } cancel;
        std::string text = "[General]\n";
        for (int i = 0; i < 2000; ++i)
            text += "Bogus" + std::to_string(i) + "=1\n";
        // The 2000 unknown keys give plenty of findings before the cut-off.
        const auto r = rules::checkRulesText(text, problemsOnly(), &cancel);
        QVERIFY(r.cancelled);
        QVERIFY(!r.findings.empty());
        QVERIFY(r.findings.back().line <= 512);
    }

    void stockFilesShowTheirKnownOddities()
    {
        const auto dir = qrvn::test::stockRulesDir();
        if (!std::filesystem::exists(dir / "RULES.INI"))
            QSKIP("The game's stock rules files are not there (set QRVN_STOCK_RULES)");
        // The oddities the stock files are known for (each key once, whatever its sections):
        // misspelt and case-changed keys, keys read for no kind, empty values and the last
        // line of AFTRMATH.INI.
        QStringList seen;
        // Each finding becomes "file key id". The no-final-line-break finding has an empty key,
        // hence the double space in its expected entry.
        for (const char* file : {"RULES.INI", "AFTRMATH.INI"}) {
            for (const auto& f : rules::checkRulesText(readText(dir / file), problemsOnly()).findings)
                seen << QString::fromStdString(std::string(file) + " " + f.key + " "
                                               + std::string(rules::checkRow(f.kind).id));
        }
        // Duplicates are removed and the list sorted, so a key counts once whatever its section or
        // order.
        seen.removeDuplicates();
        seen.sort();
        QStringList expected{QStringLiteral("AFTRMATH.INI  no-final-line-break"),
                             QStringLiteral("AFTRMATH.INI Burst unknown-key"),
                             QStringLiteral("AFTRMATH.INI Cost empty-value"),
                             QStringLiteral("AFTRMATH.INI Inaccurate misspelt-key"),
                             QStringLiteral("AFTRMATH.INI Inaccurate unknown-key"),
                             QStringLiteral("AFTRMATH.INI NoMovingFire unknown-key"),
                             QStringLiteral("AFTRMATH.INI Owner empty-value"),
                             QStringLiteral("AFTRMATH.INI Selfhealing key-case"),
                             QStringLiteral("RULES.INI AIPlayers unknown-key"),
                             QStringLiteral("RULES.INI Cost empty-value"),
                             QStringLiteral("RULES.INI Firepower key-case"),
                             QStringLiteral("RULES.INI GameSpeeBias misspelt-key"),
                             QStringLiteral("RULES.INI Inaccurate misspelt-key"),
                             QStringLiteral("RULES.INI LZScanRadius unknown-key"),
                             QStringLiteral("RULES.INI Owner empty-value"),
                             QStringLiteral("RULES.INI Projectile unknown-name"),
                             QStringLiteral("RULES.INI RangeLimit unknown-key"),
                             QStringLiteral("RULES.INI Repariable misspelt-key"),
                             QStringLiteral("RULES.INI Saboteur unknown-key")};
        expected.sort();
        // Any new or vanished oddity in either stock file fails this comparison.
        QCOMPARE(seen, expected);
    }
};

QTEST_GUILESS_MAIN(TestRulesCheck)
#include "test_rulescheck.moc"
