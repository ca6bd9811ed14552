// Extra rules: reading and merging the text, putting it into a compile's text, and the chunk
// that carries it in settings files.
#include "files/session.h"
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "rules/compiledriver.h"
#include "rules/extrarules.h"
#include "rules/gamereader.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace qrvn::core;

namespace {

// Reads the whole file in binary mode, so no line ends are translated and the bytes compare
// exactly with what was written.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes unchanged in binary mode; the tests use it to plant files holding a damaged
// chunk or a foreign tail.
void writeBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Converts lines to Qt strings so that core results can be compared with data rows held as
// QStringList.
QStringList qLines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

// Converts Qt strings to std::string through toStdString (UTF-8) so that data rows can be fed to
// core functions that take std lines.
std::vector<std::string> stdLines(const QStringList& lines)
{
    std::vector<std::string> out;
    for (const QString& l : lines)
        out.push_back(l.toStdString());
    return out;
}

}  // namespace

// Each slot is one test; a slot ending in _data supplies the rows for the slot of the same name
// without the suffix, which QtTest then runs once per row.
class TestExtraRules : public QObject
{
    Q_OBJECT

private slots:
    void readAsTheGameReads();
    void mergeReplacesInPlace();
    void viewReadsAsTheParse_data();
    void viewReadsAsTheParse();
    void compileTakesTheExtraRules_data();
    void compileTakesTheExtraRules();
    void compileWarnsAboutWhatTheGameReadsOtherwise();
    void compiledLinesReadAsTheirText();
    void linesHoldingManyLineEnds();
    void settingsFileCarriesTheText();
    void damagedChunks_data();
    void damagedChunks();
};

void TestExtraRules::readAsTheGameReads()
{
    // Lines before the first header, lines without "=" or key are dropped; comments are cut;
    // the first line of a key counts; a header seen again continues its section; spelling kept.
    const ExtraRules rules = parseExtraRules("Stray=1\r\n[Maximums]\r\nUnit=900 ; more\r\nnothing here\r\n=5\r\n"
                                             "[ XTNK ] trailing\nStrength=700\nStrength=800\nstrength=1\n"
                                             "[Maximums]\rAnim=300\rUnit=1000\rEmpty=\r");
    // Traced from the input: "Stray=1" comes before any header, "nothing here" has no "=", and
    // "=5" has no key, so all three are dropped. "Unit=900 ; more" keeps only "900". "[ XTNK ]
    // trailing" names XTNK. Strength=800 repeats Strength and is dropped, while "strength" differs
    // in case and stays. The second [Maximums] adds Anim and Empty and drops Unit=1000. CR LF, LF
    // and a lone CR all end lines.
    const ExtraRules expected{{"Maximums", {{"Unit", "900"}, {"Anim", "300"}, {"Empty", ""}}},
                              {"XTNK", {{"Strength", "700"}, {"strength", "1"}}}};
    QVERIFY(rules == expected);
    // Five is the three keys of Maximums (Unit, Anim, Empty) plus the two of XTNK.
    QCOMPARE(extraKeyCount(rules), std::size_t(5));
    // The written form always uses CR LF and puts an empty line between sections, but none after
    // the last one.
    QCOMPARE(extraRulesText(rules),
             "[Maximums]\r\nUnit=900\r\nAnim=300\r\nEmpty=\r\n\r\n[XTNK]\r\nStrength=700\r\nstrength=1\r\n");
    // Reading the written text again gives the same rules, so the writer and the parser agree.
    QVERIFY(parseExtraRules(extraRulesText(rules)) == rules);
    QCOMPARE(extraRulesText({}), std::string());
    // Unlike the parse, the stored text keeps comments and lines outside sections as they are. It
    // turns every line end into CR LF and drops the empty and blank lines at the end.
    QCOMPARE(storedExtraRules("; mine\n[A]\rX=1 ; c\r\n\n \n"), "; mine\r\n[A]\r\nX=1 ; c\r\n");
}

void TestExtraRules::mergeReplacesInPlace()
{
    ExtraRules rules = parseExtraRules("[A]\nX=1\nY=2\n[B]\nZ=3\n");
    // Y is already in A, so Y=5 replaces it where it stands and y=6 joins the end of A. W joins
    // the end of B. C is new and follows after all the others. The sections keep the order of the
    // rules merged into, even though B comes first in the merged text.
    mergeExtraRules(rules, parseExtraRules("[B]\nW=4\n[A]\nY=5\ny=6\n[C]\nV=7\n"));
    QCOMPARE(extraRulesText(rules), "[A]\r\nX=1\r\nY=5\r\ny=6\r\n\r\n[B]\r\nZ=3\r\nW=4\r\n\r\n[C]\r\nV=7\r\n");
}

void TestExtraRules::viewReadsAsTheParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("game reading") << "Stray=1\r\n[Maximums]\r\nUnit=900 ; more\r\n=5\r\n[ XTNK ] x\nStrength=700\n"
                                     "Strength=800\n[Maximums]\rAnim=300\rUnit=1000\rEmpty=\r";
    QTest::newRow("empty sections between") << "[A]\n[B]\nX=1\n[C]\n[B]\nY=2\n[A]\nX=3\n";
    // Sections large enough for a table of their keys, each written in several runs, with a key
    // repeated across the runs; and a section whose header comes again before any key.
    QString large;
    // Three runs of four headers with 25 keys each. Since 7 and 40 share no factor, n from 0 to 24
    // gives 25 distinct keys in each run, and runs overlap. For example, K7 comes from run 0 at
    // n=1 and again from run 1 at n=18. Each value carries its run and header, so the copy that
    // wins is visible. [BIG] appears twice in each run with the same keys, so its second block in
    // a run adds only repeats.
    for (int run = 0; run < 3; ++run)
        for (const char* section : {"[BIG]", "[OTHER]", "[BIG]", "[LATE]"}) {
            large += QString(section) + "\r\n";
            for (int n = 0; n < 25; ++n)
                large += QString("K%1=%2_%3\r\n").arg((n * 7 + run) % 40).arg(run).arg(section);
        }
    QTest::newRow("large scattered sections") << large;
}

void TestExtraRules::viewReadsAsTheParse()
{
    QFETCH(QString, text);
    const std::string bytes = text.toStdString();
    // The view is read from the same bytes that the parse reads below, and bytes stays alive for
    // the whole comparison.
    const ExtraRulesView view = viewExtraRules(bytes);
    ExtraRules fromView;
    for (const ExtraRulesView::Section& s : view.sections) {
        // Copying names and values into std::string rebuilds ordinary ExtraRules from the view, so
        // both readings can be compared with the same operators.
        ExtraSection& out = fromView.emplace_back(ExtraSection{std::string(s.name), {}});
        for (const ExtraRulesView::Key& k : view.keysOf(s))
            out.keys.push_back({std::string(k.name), std::string(k.value)});
    }
    // Comparing the written texts first gives a readable difference on failure. The equality check
    // after it also covers what the text form might hide.
    QCOMPARE(extraRulesText(fromView), extraRulesText(parseExtraRules(bytes)));
    QVERIFY(fromView == parseExtraRules(bytes));
}

void TestExtraRules::compileTakesTheExtraRules_data()
{
    QTest::addColumn<QStringList>("main");
    QTest::addColumn<QStringList>("aftermath");  // empty: no separate Aftrmath.INI
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("mainAfter");
    QTest::addColumn<QStringList>("aftermathAfter");

    // The line holding one space is the spacer between sections. The cases below check that extra
    // keys land before it and that new sections are preceded by one.
    const QStringList rules{"; header", "[General]", "CrateMinimum=1", " ", "[Maximums]", "Unit=500", "Anim=100"};
    QTest::newRow("a written key takes the extra value in its place")
        << rules << QStringList() << "[Maximums]\r\nUnit=1000\r\n"
        << QStringList{"; header", "[General]", "CrateMinimum=1", " ", "[Maximums]", "Unit=1000", "Anim=100"}
        << QStringList();
    QTest::newRow("other keys join the end of their section, before its spacer")
        << rules << QStringList() << "[General]\r\nParabombsInMultiplayer=yes\r\nFixAIParanoid=yes\r\n"
        << QStringList{"; header",
                       "[General]",
                       "CrateMinimum=1",
                       "ParabombsInMultiplayer=yes",
                       "FixAIParanoid=yes",
                       " ",
                       "[Maximums]",
                       "Unit=500",
                       "Anim=100"}
        << QStringList();
    // The two [XTNK] headers become one new section, written once after the last line of the main
    // text and preceded by a spacer.
    QTest::newRow("new sections follow after everything, once")
        << rules << QStringList() << "[XTNK]\r\nStrength=900\r\n[XTNK]\r\nCost=5\r\n"
        << (rules + QStringList{" ", "[XTNK]", "Strength=900", "Cost=5"}) << QStringList();
    QTest::newRow("an empty extra value never replaces a written one")
        << rules << QStringList() << "[Maximums]\r\nUnit=\r\n"
        << rules << QStringList();
    QTest::newRow("keys are matched by their exact spelling")
        << rules << QStringList() << "[Maximums]\r\nunit=7\r\n"
        << QStringList{"; header", "[General]", "CrateMinimum=1", " ", "[Maximums]", "Unit=500", "Anim=100", "unit=7"}
        << QStringList();
    // XTNK takes Strength=900 from its first header; its second header adds Armor=x and drops
    // Strength=1 as a repeat. YTNK comes after XTNK because its header came later.
    QTest::newRow("a header seen again continues its section, the first line of a key counts")
        << rules << QStringList() << "[XTNK]\r\nStrength=900\r\n[YTNK]\r\nCost=1\r\n[XTNK]\r\nStrength=1\r\nArmor=x\r\n"
        << (rules + QStringList{" ", "[XTNK]", "Strength=900", "Armor=x", " ", "[YTNK]", "Cost=1"}) << QStringList();
    // The first [XTNK] has no keys yet but still fixes XTNK's place before YTNK. Strength=1 from
    // the later header is its only key.
    QTest::newRow("keys of a section in order of their sections' first header")
        << rules << QStringList() << "[XTNK]\r\n[YTNK]\r\nCost=1\r\n[XTNK]\r\nStrength=1\r\n"
        << (rules + QStringList{" ", "[XTNK]", "Strength=1", " ", "[YTNK]", "Cost=1"}) << QStringList();
    {
        // Forty lines over keys K0 to K29: n=30 to 39 repeat K0 to K9. For example, n=35 gives
        // K5=35, which is dropped because K5=5 came first. Only the first 30 lines are expected.
        QString many = "[ZTNK]\r\n";
        QStringList written{" ", "[ZTNK]"};
        for (int n = 0; n < 40; ++n) {
            many += QString("K%1=%2\r\n").arg(n % 30).arg(n);
            if (n < 30)
                written << QString("K%1=%2").arg(n).arg(n);
        }
        QTest::newRow("a large section drops its later lines of a key")
            << rules << QStringList() << many << (rules + written) << QStringList();
    }
    // Anim=5 replaces a written value, so, as the row's name states, the key-less [XTNK] is not
    // written.
    QTest::newRow("a header without keys is written only while no written key took an extra value")
        << rules << QStringList() << "[XTNK]\r\n[Maximums]\r\nAnim=5\r\n"
        << QStringList{"; header", "[General]", "CrateMinimum=1", " ", "[Maximums]", "Unit=500", "Anim=5"}
        << QStringList();
    // Here no written key takes an extra value, so the key-less [XTNK] is written as a spacer and
    // its header, followed by YTNK.
    QTest::newRow("an empty header among new sections")
        << rules << QStringList() << "[XTNK]\r\n[YTNK]\r\nCost=1\r\n"
        << (rules + QStringList{" ", "[XTNK]", " ", "[YTNK]", "Cost=1"}) << QStringList();
    // Traced from the expectations: CrateMinimum=4 replaces the value in the Aftrmath lines'
    // [General], while the main file keeps 1. Other=1 goes to the main [General].
    // AftermathFastBuildSpeed joins the end of the Aftrmath lines' [Aftermath]. No section is
    // added to either file.
    const QStringList am{"[Aftermath]", "QuakeDelay=90", "[General]", "CrateMinimum=3"};
    QTest::newRow("a separate Aftrmath.INI keeps its own keys and sections")
        << rules << am << "[General]\r\nCrateMinimum=4\r\nOther=1\r\n[Aftermath]\r\nAftermathFastBuildSpeed=yes\r\n"
        << QStringList{"; header", "[General]", "CrateMinimum=1", "Other=1", " ", "[Maximums]", "Unit=500", "Anim=100"}
        << QStringList{"[Aftermath]", "QuakeDelay=90", "AftermathFastBuildSpeed=yes", "[General]", "CrateMinimum=4"};
}

void TestExtraRules::compileTakesTheExtraRules()
{
    QFETCH(QStringList, main);
    QFETCH(QStringList, aftermath);
    QFETCH(QString, extra);
    QFETCH(QStringList, mainAfter);
    QFETCH(QStringList, aftermathAfter);
    // The parsed rules and the text itself (as a compile passes it) are placed alike.
    for (const bool fromText : {false, true}) {
        std::vector<std::string> mainLines = stdLines(main);
        std::vector<std::string> amLines = stdLines(aftermath);
        const std::string text = extra.toStdString();
        // An empty aftermath column stands for no separate Aftrmath.INI, so a null pointer is
        // passed. amLines then stays empty and is compared with an empty list.
        if (fromText)
            addExtraRules(mainLines, aftermath.isEmpty() ? nullptr : &amLines, std::string_view(text));
        else
            addExtraRules(mainLines, aftermath.isEmpty() ? nullptr : &amLines, parseExtraRules(text));
        QCOMPARE(qLines(mainLines), mainAfter);
        QCOMPARE(qLines(amLines), aftermathAfter);
    }
    // Packed lines join to the same bytes.
    for (const bool fromText : {false, true}) {
        std::vector<std::string> mainLines = stdLines(main);
        std::vector<std::string> amLines = stdLines(aftermath);
        const std::string text = extra.toStdString();
        std::vector<std::string>* am = aftermath.isEmpty() ? nullptr : &amLines;
        // In Packed mode one element may hold several lines, so only the joined bytes are compared
        // and not the lines one by one.
        if (fromText)
            addExtraRules(mainLines, am, std::string_view(text), ExtraLines::Packed);
        else
            addExtraRules(mainLines, am, parseExtraRules(text), ExtraLines::Packed);
        QCOMPARE(joinLines(mainLines), joinLines(stdLines(mainAfter)));
        QCOMPARE(joinLines(amLines), joinLines(stdLines(aftermathAfter)));
    }
}

void TestExtraRules::linesHoldingManyLineEnds()
{
    // Lines that hold many keys each, more keys than lines by far: every key is still found, the
    // first of duplicates wins, as in the joined text.
    std::vector<std::string> lines{"[General]"};
    for (int block = 0; block < 3; ++block) {
        std::string many;
        for (int i = 0; i < 200; ++i)
            many += "K" + std::to_string(i) + "=" + std::to_string(block * 1000 + i) + (i % 7 == 0 ? "\r\n" : "\n");
        lines.push_back(many);
    }
    // The lookup reads the elements as they stand. The RulesDatabase read from the joined text is
    // the reference it must match.
    const game::LinesDatabase lookUp(lines);
    const game::RulesDatabase joined = game::RulesDatabase::load(joinLines(lines));
    // The loop runs to 200 to include K200, which no block writes, so the absent case is compared
    // as well.
    for (int i = 0; i < 201; ++i) {
        const std::string key = "K" + std::to_string(i);
        const std::string_view* v = lookUp.find("General", key);
        const std::string* w = joined.find("General", key);
        QVERIFY2((v == nullptr) == (w == nullptr), key.c_str());
        if (v)
            QCOMPARE(std::string(*v), *w);
    }
    // K5 appears in all three blocks with values 5, 1005 and 2005. The first block's value wins.
    QCOMPARE(std::string(*lookUp.find("General", "K5")), std::string("5"));
    QVERIFY(lookUp.find("General", "K200") == nullptr);
}

void TestExtraRules::compiledLinesReadAsTheirText()
{
    // The import and the overrides look values up in a compile's lines without joining them:
    // every line must read as the joined text reads it.
    const std::vector<std::string> lines{"Stray=1",
                                         "[General]",
                                         "A=1 ; note",
                                         "A=2",
                                         "Empty=",
                                         "B\r=x\ry",
                                         " [ XTNK ] tail",
                                         "Long=" + std::string(130, '7'),
                                         "Two=1\nThree=3",
                                         "[General]",
                                         "C=3",
                                         "A=9",
                                         "[Bare]",
                                         "=5",
                                         "NoValue"};
    const game::LinesDatabase lookUp(lines);
    const game::RulesDatabase joined = game::RulesDatabase::load(joinLines(lines));
    // Each pair must either be missing in both readings or have the same value in both. The pairs
    // cover a key before the first header, a line with CRs inside, a header with spaces and a
    // tail, an element holding two lines, an empty key, a line without "=", and a section that
    // does not exist.
    for (const auto& [section, key] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"General", "A"},
                                                                              {"General", "Empty"},
                                                                              {"General", "B"},
                                                                              {"General", "C"},
                                                                              {"General", "Stray"},
                                                                              {"XTNK", "Long"},
                                                                              {"XTNK", "Two"},
                                                                              {"XTNK", "Three"},
                                                                              {"Bare", ""},
                                                                              {"Bare", "NoValue"},
                                                                              {"Nowhere", "A"}}) {
        const std::string_view* v = lookUp.find(section, key);
        const std::string* w = joined.find(section, key);
        QVERIFY2((v == nullptr) == (w == nullptr), std::string(key).c_str());
        if (v)
            QCOMPARE(std::string(*v), *w);
    }
    // A=1 carries a comment, which is cut. The later A=2 and, under the repeated [General] header,
    // A=9 are ignored because the first line of a key counts.
    QCOMPARE(std::string(*lookUp.find("General", "A")), std::string("1"));
    // The 130-character value reads as 122 characters. Since the loop above found both readings
    // equal, the joined text gives this length too.
    QCOMPARE(lookUp.find("XTNK", "Long")->size(), std::size_t(122));
}

void TestExtraRules::compileWarnsAboutWhatTheGameReadsOtherwise()
{
    // The rules check over the extra rules is the compile's third source of warnings: they are
    // the one part of the text no field makes.
    SettingsBlock b = defaultBlock();
    // A section given twice is one section to the compile; of a key given twice it writes the first.
    b.setExtraRules("[CYCL]\r\nRepariable=false\r\n\r\n[APC]\r\nPassengers=5\r\nStrength=1E3\r\nPassengers=6\r\n"
                    "[APC]\r\nCost=\r\n");
    QStringList texts;
    for (const CompileWarning& w : extraRulesWarnings(b))
        texts << QString::fromStdString(w.text());
    QCOMPARE(
        texts,
        QStringList({"[CYCL] Repariable=false: extra rules line 2: the game reads \"Repairable\", not \"Repariable\"; "
                     "this line is ignored",
                     "[APC] Strength=1E3: extra rules line 6: \"1E3\" has an exponent, which the game does not read: "
                     "\"Strength\" is 1, not \"1E3\"",
                     "[APC] Passengers=5: extra rules line 7: Passengers is given twice in [APC]; the compile writes "
                     "the first",
                     "[APC] Cost=: extra rules line 9: \"Cost\" has no value; the game drops the line and keeps the "
                     "earlier value"}));
    b.setExtraRules("[XTNK]\r\nStrength=400\r\n");
    // A known key with a plain number gives no finding, so the list is empty.
    QVERIFY(extraRulesWarnings(b).empty());
    // Many findings: the first ones are listed, the rest counted in one more warning.
    std::string many = "[General]\r\n";
    // Five more unknown keys than the limit: each line is one finding.
    for (std::size_t n = 0; n < kExtraRulesWarningLimit + 5; ++n)
        many += "NoSuchKey" + std::to_string(n) + "=1\r\n";
    b.setExtraRules(many);
    const std::vector<CompileWarning> warnings = extraRulesWarnings(b);
    // The limit's worth of findings are listed, plus one summary warning.
    QCOMPARE(warnings.size(), kExtraRulesWarningLimit + 1);
    // The last listed warning is for key limit-1, so the listed findings are the first ones, in
    // line order.
    QCOMPARE(warnings[kExtraRulesWarningLimit - 1].key, "NoSuchKey" + std::to_string(kExtraRulesWarningLimit - 1));
    QCOMPARE(warnings.back().text(),
             "[*]: 5 more findings in the extra rules are not listed (qrvn-cli lint of the extra rules text lists "
             "them all)");
}

void TestExtraRules::settingsFileCarriesTheText()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Without extra rules: exactly the two blocks, as every earlier file.
    SettingsBlock plain = defaultBlock(1234.5);
    // A false result from writeSettingsFile means the write succeeded; readSettingsFile below is
    // tested the same way.
    QVERIFY(!writeSettingsFile(folder / "plain.qvs", plain));
    QCOMPARE(bytesOf(folder / "plain.qvs").size(), kSettingsFileSize);

    // With them: the chunk after the blocks, read back byte for byte, comments and all.
    SettingsBlock extra = plain;
    extra.setExtraRules("[Maximums]\r\nUnit=1000 ; raised\r\n\r\n[XTNK]\r\nName=Tank \xE9\r\n");
    QVERIFY(!writeSettingsFile(folder / "extra.qvt", extra));
    const auto bytes = bytesOf(folder / "extra.qvt");
    // The file is the blocks, followed by 14 chunk bytes and then the stored text. For example, 23
    // bytes of text would give 37 bytes after the blocks.
    QCOMPARE(bytes.size(), kSettingsFileSize + 14 + extra.extraRules().size());
    // The first kSettingsFileSize bytes equal the image of the same settings without extra rules,
    // so the chunk leaves the blocks untouched.
    QVERIFY(std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(kSettingsFileSize), settingsImage(plain).begin()));
    // The chunk starts with the tag "QVXR" right after the blocks.
    QCOMPARE(std::string(bytes.begin() + std::ptrdiff_t(kSettingsFileSize),
                         bytes.begin() + std::ptrdiff_t(kSettingsFileSize) + 4),
             std::string("QVXR"));
    SettingsBlock read = defaultBlock();
    std::string notice;
    // An empty notice means no damage was reported.
    QVERIFY(!readSettingsFile(folder / "extra.qvt", read, &notice));
    QVERIFY(notice.empty());
    QVERIFY(read == extra);
    QVERIFY(!writeSettingsFile(folder / "again.qvt", read));
    // Writing what was read gives the same bytes, so nothing is lost or reordered on the way.
    QCOMPARE(bytesOf(folder / "again.qvt"), bytes);

    // A plain file read over settings that had extra rules leaves none behind; a tail that is
    // not a chunk of ours is ignored.
    auto tailed = settingsImage(plain);
    // These bytes do not start with the chunk tag, so the reader must ignore them without a
    // notice.
    for (const char c : std::string("SOMEONE ELSE'S TAIL"))
        tailed.push_back(std::uint8_t(c));
    writeBytes(folder / "tail.qvs", tailed);
    notice.clear();
    QVERIFY(!readSettingsFile(folder / "tail.qvs", read, &notice));
    QVERIFY(notice.empty());
    QVERIFY(read == plain);
}

void TestExtraRules::damagedChunks_data()
{
    QTest::addColumn<int>("at");     // offset within the chunk to change (-1: cut the file)
    QTest::addColumn<int>("value");  // new byte, or the bytes to cut
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown version") << 4 << 2 << "its format version 2 is unknown";
    QTest::newRow("length past the end") << 9 << 0x40 << "its length runs past the end of the file";
    QTest::newRow("text changed") << 12 << int('X') << "its check sum does not match its text";
    // The chunk of "[Maximums]\r\nUnit=1000\r\n" is 14+23=37 bytes. Cutting 30 leaves 7, which is
    // inside the header.
    QTest::newRow("cut in the header") << -1 << 30 << "the chunk ends inside its header";
    // Cutting 3 leaves 34 bytes: the header is whole but the text is 3 bytes short of its length.
    QTest::newRow("cut in the text") << -1 << 3 << "its length runs past the end of the file";
}

void TestExtraRules::damagedChunks()
{
    // A damaged chunk is refused with its reason; the blocks load all the same, and the session
    // says so after the load.
    QFETCH(int, at);
    QFETCH(int, value);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "mod.qvs";
    SettingsBlock b = defaultBlock(99);
    b.setInt(fields::general::CrateMinimum, 7);
    b.setExtraRules("[Maximums]\r\nUnit=1000\r\n");
    // b has extra rules, so its image ends with the chunk, and offsets past kSettingsFileSize fall
    // inside it.
    auto bytes = settingsImage(b);
    if (at < 0)
        bytes.resize(bytes.size() - std::size_t(value));
    else
        bytes[kSettingsFileSize + std::size_t(at)] = std::uint8_t(value);
    writeBytes(file, bytes);

    SettingsBlock read = defaultBlock();
    // read starts with other extra rules, so the test shows that a damaged chunk clears them
    // instead of leaving the old ones.
    read.setExtraRules("[Old]\r\nX=1\r\n");
    std::string notice;
    QVERIFY(!readSettingsFile(file, read, &notice));
    QCOMPARE(QString::fromStdString(notice), reason);
    // CrateMinimum was set to 7 before writing, so it shows the blocks were loaded despite the
    // damage.
    QCOMPARE(read.getInt(fields::general::CrateMinimum), 7);
    QCOMPARE(read.extraRules(), std::string());

    SettingsSession session;
    // The session must still report Loaded, with exactly one message naming the file and the
    // reason.
    const LoadReport report = session.load(file.string(), true, 0);
    QCOMPARE(report.status, LoadReport::Status::Loaded);
    QCOMPARE(report.messages.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(report.messages[0].text),
             "The extra rules stored in \"mod.qvs\" are damaged (" + reason
                 + ") and were not loaded; the settings themselves were loaded.");
}

QTEST_GUILESS_MAIN(TestExtraRules)
#include "test_extrarules.moc"
