// The rules fingerprint: what the game cannot tell apart hashes alike, anything it reads
// differently does not.
#include "rules/fingerprint.h"
#include "testpaths.h"
#include "text/sha1.h"

#include <QtTest>

#include <fstream>
#include <iterator>

using namespace qrvn::core::game;

namespace {

// Each variant below edits one piece of this text, so it holds one example of each kind of value:
// a comment, integers, a weapon, an owner, a prerequisite list, a yes/no, decimal fixed values and
// a verses list.
const std::string kBase = "; our rules\n"
                          "[1TNK]\n"
                          "Cost=700\n"
                          "Primary=75mm\n"
                          "Owner=allies\n"
                          "Prerequisite=WEAP,DOME\n"
                          "Crushable=no\n"
                          "Speed=9\n"
                          "GuardRange=2.5\n"
                          "\n"
                          "[75mm]\n"
                          "Damage=25\n"
                          "Warhead=AP\n"
                          "Range=4.75\n"
                          "\n"
                          "[HE]\n"
                          "Verses=90%,75%,60%,25%,100%\n";

// Replaces only the first occurrence; when the text is missing the run stops with qFatal, since
// comparing an unchanged base with itself would wrongly pass every row expecting the same
// fingerprint.
std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    const auto at = text.find(from);
    if (at == std::string::npos)
        qFatal("test text lacks \"%s\"", std::string(from).c_str());
    return text.replace(at, from.size(), to);
}

std::string fingerprintOf(const std::string& text)
{
    // looksLikeMap decides whether the text is read as a map, which changes which sections count.
    const RulesFile f{text, looksLikeMap(text)};
    return rulesFingerprint(std::span(&f, 1));
}

std::string readFile(const std::filesystem::path& p)
{
    // Read in binary so CR LF line ends reach the fingerprint unchanged; a file that cannot be
    // opened yields an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class TestFingerprint : public QObject
{
    Q_OBJECT

private slots:
    void variants_data();
    void variants();
    void pairs_data();
    void pairs();
    void layeredFiles();
    void stockFiles();
    void sha1Vectors();
};

void TestFingerprint::variants_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("same");
    const auto row = [](const char* name, const std::string& text, bool same) {
        QTest::newRow(name) << QString::fromStdString(text) << same;
    };
    // What the game does not notice.
    row("comments and blank lines",
        replaced(replaced(kBase, "Cost=700\n", "\n; cheaper\nCost=700 ; was 800\n\n"), "[HE]", "\n\n[HE] ; heavy"),
        true);
    // Cost is removed from its place and put back after Crushable, in the same section.
    row("key order", replaced(replaced(kBase, "Cost=700\n", ""), "Crushable=no\n", "Crushable=no\nCost=700\n"), true);
    std::string crlf;
    for (char c : kBase)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    row("every line CR LF", crlf, true);
    // With its CRs dropped, "7\r0\r0" reads 700 again.
    row("a CR inside a value is dropped", replaced(kBase, "Cost=700", "Cost=7\r0\r0"), true);
    // "Cost=700" is 8 characters, plus 119 blanks makes 127; after the two CRs go, the "1" would
    // be character 128 and is cut, so the value stays 700.
    row("a line is cut at 127 characters once its CRs are dropped",
        replaced(kBase, "Cost=700\n", "Cost=700" + std::string(119, ' ') + "\r\r1\r\n"),
        true);
    row("letter case of a yes/no", replaced(kBase, "Crushable=no", "Crushable=NOPE"), true);
    row("letter case of a weapon name", replaced(kBase, "Primary=75mm", "Primary=75MM"), true);
    row("letter case of a warhead name", replaced(kBase, "Warhead=AP", "Warhead=ap"), true);
    // The named countries plus GoodGuy mean the same owners as "allies".
    row("owners spelt out",
        replaced(kBase, "Owner=allies", "Owner=Turkey,England,spain,Greece,Germany,France,GoodGuy"),
        true);
    row("prerequisites in another order and case", replaced(kBase, "WEAP,DOME", "dome,Weap,None"), true);
    // 250% and 2.5 are one fixed value.
    row("percent and decimal of one fixed value", replaced(kBase, "GuardRange=2.5", "GuardRange=250%"), true);
    // The exponent is ignored, so the range stays 4.75.
    row("an exponent the game does not read", replaced(kBase, "Range=4.75", "Range=4.75E3"), true);
    // 2BC hexadecimal is 2*256 + 11*16 + 12 = 700, the base cost.
    row("a hexadecimal integer", replaced(kBase, "Cost=700", "Cost=2BCh"), true);
    row("a key the game never reads", replaced(kBase, "Cost=700\n", "Cost=700\nRangeLimit=3\n"), true);
    row("a section the game never reads", kBase + "[Notes]\nAuthor=me\n", true);
    // The empty Speed is dropped, so the earlier Speed=9 holds.
    row("an empty value is dropped", replaced(kBase, "Cost=700\n", "Cost=700\nSpeed=\n"), true);
    // The value ends at the semicolon and reads 25.
    row("a value cut at ;", replaced(kBase, "Damage=25", "Damage=25;0"), true);
    // The unterminated "Cost=1" is lost, and so is the [2TNK] section holding nothing else.
    row("a last line without a line break is lost", kBase + "[2TNK]\nCost=1", true);
    // What the game notices.
    row("one changed integer", replaced(kBase, "Cost=700", "Cost=701"), false);
    row("one changed fixed value", replaced(kBase, "GuardRange=2.5", "GuardRange=2.51"), false);
    row("a changed weapon", replaced(kBase, "Primary=75mm", "Primary=90mm"), false);
    row("a yes turned no", replaced(kBase, "Crushable=no", "Crushable=yes"), false);
    row("an owner less", replaced(kBase, "Owner=allies", "Owner=England"), false);
    row("a section name in other letter case", replaced(kBase, "[75mm]", "[75MM]"), false);
    row("a key name in other letter case", replaced(kBase, "Damage=25", "damage=25"), false);
    row("a verses entry", replaced(kBase, "25%,100%", "25%,99%"), false);
    // Unlike the [Notes] row, a [Camera] section counts even when its only key is never read.
    row("a section holding only keys the game never reads still exists", kBase + "[Camera]\nRangeLimit=3\n", false);
}

void TestFingerprint::variants()
{
    QFETCH(QString, variant);
    QFETCH(bool, same);
    const std::string text = variant.toStdString();
    // Each variant is judged against the unchanged base text.
    QCOMPARE(fingerprintOf(text) == fingerprintOf(kBase), same);
}

// Two variants of the base text that the game reads alike, or not.
void TestFingerprint::pairs_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    // Both texts replace the same piece of the base, so the pair differs only there.
    const auto row = [](const char* name, std::string_view from, std::string_view a, std::string_view b, bool same) {
        QTest::newRow(name) << QString::fromStdString(replaced(kBase, from, a))
                            << QString::fromStdString(replaced(kBase, from, b)) << same;
    };
    // SBAG and HBOX, both past the first 32 prerequisites, end up as the same bit.
    row("a prerequisite past the first 32 takes an earlier one's bit", "WEAP,DOME", "WEAP,SBAG", "WEAP,HBOX", true);
    row("the queen takes the hospital's bit", "WEAP,DOME", "QUEE", "HOSP", true);
    // An empty replacement deletes the line, so "off" reads the same as no Crushable line at all.
    row("a yes/no the game cannot read keeps the value", "Crushable=no\n", "Crushable=off\n", "", true);
    row("an unknown warhead keeps the current one", "Warhead=AP\n", "Warhead=APP\n", "", true);
    row("an unknown weapon is no weapon", "Primary=75mm", "Primary=76mm", "Primary=none", true);
    // 150 is clamped to 100.
    row("a speed over 100 is 100", "Speed=9", "Speed=150", "Speed=100", true);
    // 258.5 wraps to 258.5 - 256 = 2.5.
    row("fixed values wrap at 256", "GuardRange=2.5", "GuardRange=258.5", "GuardRange=2.5", true);
    // "90%,75%,60%,25%" and "90%,75%,60%,25%,0" read alike because the missing fifth entry becomes
    // 0.
    row("a missing verses entry reads 0", "25%,100%", "25%", "25%,0", true);
    // An explicit None is not the same as leaving Prerequisite out.
    row("no prerequisite against no line", "Prerequisite=WEAP,DOME\n", "Prerequisite=None\n", "", false);
}

void TestFingerprint::pairs()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(fingerprintOf(a.toStdString()) == fingerprintOf(b.toStdString()), same);
}

void TestFingerprint::layeredFiles()
{
    const std::string aftermath = "[Aftermath]\nMTankDistance=20\n";
    // The files are fingerprinted as one layered set, in array order.
    const RulesFile both[] = {{kBase, false}, {aftermath, false}};
    const RulesFile rulesOnly[] = {{kBase, false}};
    QVERIFY(rulesFingerprint(both) != rulesFingerprint(rulesOnly));
    // The order the game reads the files in counts.
    const RulesFile swapped[] = {{aftermath, false}, {kBase, false}};
    QVERIFY(rulesFingerprint(both) != rulesFingerprint(swapped));

    // From a map the game reads neither [Maximums] nor [MultiplayerDefaults], nor the map's own sections.
    const std::string map = "[Basic]\nName=Ridge\n[Map]\nX=1\n" + kBase;
    QVERIFY(looksLikeMap(map));
    QCOMPARE(fingerprintOf(map + "[Maximums]\nUnit=600\n[MultiplayerDefaults]\nMoney=5000\n"), fingerprintOf(map));
    // The map's own [Basic] name does not count either.
    QVERIFY(fingerprintOf(replaced(map, "Name=Ridge", "Name=Other")) == fingerprintOf(map));
    QVERIFY(fingerprintOf(kBase + "[Maximums]\nUnit=600\n") != fingerprintOf(kBase));
    // The check is chosen from the file name and text: an add-on file, the rules file, or a map.
    QCOMPARE(networkCheckOf("aftrmath.INI", aftermath), NetworkCheck::Aftermath);
    QCOMPARE(networkCheckOf("RULES.INI", kBase), NetworkCheck::Rules);
    QCOMPARE(networkCheckOf("ridge.mpr", map), NetworkCheck::Map);

    // The fingerprint is four groups of four lower-case hexadecimal digits joined by dashes.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{4}(-[0-9a-f]{4}){3}$"))
                .match(QString::fromStdString(fingerprintOf(kBase)))
                .hasMatch());
}

void TestFingerprint::stockFiles()
{
    const auto folder = qrvn::test::stockRulesDir();
    // The stock files are optional, so their absence skips the test rather than failing it.
    if (!std::filesystem::exists(folder / "RULES.INI"))
        QSKIP("the stock rules files are not there (set QRVN_STOCK_RULES)");
    const std::string rules = readFile(folder / "RULES.INI");
    const RulesFile f{rules, false};
    // The canonical text is what the fingerprint is built from, so what it leaves out cannot
    // affect the hash.
    const std::string canonical = canonicalRules(std::span(&f, 1));
    // The misspelt key and the dead Camera projectile leave no trace; the Camera weapon is there.
    QVERIFY(canonical.find("GameSpeeBias") == std::string::npos);
    QVERIFY(canonical.find("[Camera]\n") != std::string::npos);
    QVERIFY(canonical.find("Inivisble") == std::string::npos);
    QVERIFY(canonical.find("[1TNK]\n") != std::string::npos);
    // The comments of the stock file, changed, change nothing.
    std::string edited = rules;
    // Each "; " becomes ";x "; stepping on by 3 passes the inserted x and the blank, so the same
    // spot is not found again.
    for (std::size_t at = 0; (at = edited.find("; ", at)) != std::string::npos; at += 3)
        edited.insert(at + 1, "x");
    const RulesFile e{edited, false};
    QCOMPARE(rulesFingerprint(std::span(&e, 1)), rulesFingerprint(std::span(&f, 1)));
}

// The published test vectors, across block boundaries.
void TestFingerprint::sha1Vectors()
{
    const auto hex = [](const qrvn::core::Sha1Digest& d) {
        return QByteArray(reinterpret_cast<const char*>(d.data()), int(d.size())).toHex();
    };
    QCOMPARE(hex(qrvn::core::sha1("abc")), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    QCOMPARE(hex(qrvn::core::sha1("")), QByteArray("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    QCOMPARE(hex(qrvn::core::sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
             QByteArray("84983e441c3bd26ebaae4aa1f95129e5e54670f1"));
    // Pieces of 999 bytes are not a multiple of the 64-byte block, so they straddle block
    // boundaries; 1002 pieces are added, the last one a single byte.
    qrvn::core::Sha1 pieces;
    const std::string million(1000000, 'a');
    for (std::size_t i = 0; i < million.size(); i += 999)
        pieces.add(std::string_view(million).substr(i, 999));
    QCOMPARE(hex(pieces.result()), QByteArray("34aa973cd4c4daa4f61eeb2bdbad27316534016f"));
}

QTEST_GUILESS_MAIN(TestFingerprint)
#include "test_fingerprint.moc"
