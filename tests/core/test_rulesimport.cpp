// The rules reader: comment filter, section and key look-up, value readers, section readers
// with their range checks, the object readers, the log frame, Normal/Merge and the selection.

#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/importlog.h"
#include "rules/importrun.h"
#include "rules/rulestext.h"
#include "testpaths.h"
#include "text/numberparse.h"

#include <QDir>
#include <QTest>

#include <clocale>
#include <filesystem>
#include <fstream>

using namespace qrvn::core;
namespace f = qrvn::core::fields;

namespace {

// The outcome of one import run: the settings block as the run left it, the log lines and the
// status.
struct Imported
{
    // Starts as a copy of the block passed to importText and is changed in place by
    // importRulesLines, so fields the text never sets keep that starting value.
    SettingsBlock block;
    std::vector<std::string> log;
    // Set to Converted when built and overwritten with the run's own status.
    ImportStatus status;
};

// Default options with missing-section and success logging turned off, so that in most tests
// findings() holds only the warnings the reader raises about the text itself.
ImportOptions quietOptions()
{
    // Only the two flags below differ from a default-built ImportOptions; every other option keeps
    // its default.
    ImportOptions o;
    o.logMissingSections = false;
    o.logSuccesses = false;
    return o;
}

// Runs importRulesLines over the text split into lines, under the file name "test.ini". The clock
// always returns 0.0 and the version text is fixed, so the log frame reads the same on every run.
// The start block is copied and then changed in place.
Imported importText(std::string_view text,
                    const ImportOptions& options = quietOptions(),
                    const SettingsBlock& start = defaultBlock())
{
    ImportRequest request;
    request.options = options;
    // With the clock always at 0.0, the elapsed-time line always reads 0 seconds, which
    // malformedInput checks word for word.
    request.clock = [] { return 0.0; };
    request.versionText = "test";
    Imported out{start, {}, ImportStatus::Converted};
    // out.block is passed by reference and changed in place; only the log and status are taken
    // from the result.
    ImportResult r = importRulesLines(splitLines(text), "test.ini", request, out.block);
    out.log = std::move(r.log);
    out.status = r.status;
    return out;
}

/// The reader's own lines: the log without its first line, block headers, the closing block of
/// lines kept as extra rules (keptLines) and the closing lines.
QStringList findings(const std::vector<std::string>& log)
{
    // Index 0 is the log's heading line, so the loop starts at 1.
    QStringList out;
    for (std::size_t i = 1; i < log.size(); ++i) {
        // A blank line followed by the kept-block title starts the closing block that keptLines
        // reads, so the reader's own lines end there.
        if (log[i] == " " && i + 1 < log.size() && log[i + 1] == "Kept as extra rules.")
            break;
        // Any other blank line opens a block header: the blank, a title and a dash line. Adding 2
        // here and the loop's ++i skips all three. For example, in [heading, " ", "Crates
        // Section.", "-----", "    *   x"], i moves from 1 to 4 and only "    *   x" is taken.
        if (log[i] == " ") {
            i += 2;
            continue;
        }
        // The elapsed-time line starts the closing lines, so nothing after it is taken.
        if (log[i].starts_with("Time elasped : "))
            break;
        out << QString::fromStdString(log[i]);
    }
    return out;
}

/// The lines of the closing block about what was kept as extra rules (or ignored by the game).
QStringList keptLines(const std::vector<std::string>& log)
{
    // Collects only the lines between the kept-block title and the elapsed-time line; the count
    // line and the ignored-key lines are part of that block.
    QStringList out;
    bool in = false;
    for (std::size_t i = 1; i < log.size(); ++i) {
        if (log[i] == "Kept as extra rules.") {
            in = true;
            // The title is followed by a dash line, which this increment and the loop's ++i skip
            // together.
            ++i;  // the dashes
            continue;
        }
        // The elapsed-time line ends the kept block even when no title was seen, so the list is
        // empty when the log has no such block.
        if (log[i].starts_with("Time elasped : "))
            break;
        if (in)
            out << QString::fromStdString(log[i]);
    }
    return out;
}

// Converts owned log strings for comparison with QStringList values.
QStringList toList(const std::vector<std::string>& v)
{
    QStringList out;
    for (const auto& s : v)
        out << QString::fromStdString(s);
    return out;
}

QStringList toList(const RulesLines& v)
{
    QStringList out;
    for (const std::string_view s : v)
        out << QString::fromUtf8(s.data(), qsizetype(s.size()));
    return out;
}

// Returns an object's number from a catalogue list by dereferencing findObject's result; every
// call in these tests passes an id the list holds.
int number(const char* id, std::span<const ObjectEntry> list)
{
    return *findObject(list, id);
}

// Progress that lets every step go on but reports cancellation from advance as soon as the count
// of lines done reaches m_line. With a value of 2, advance returns true for 0 and 1 and false from
// 2 on.
class CancelAt final : public Progress
{
public:
    explicit CancelAt(int line)
        : m_line(line)
    {}
    bool step(std::string_view) override { return true; }
    // A false return is what cancels: filterComments then returns false and the import reports
    // Cancelled.
    bool advance(int done, int) override { return done < m_line; }

private:
    int m_line;
};

}  // namespace

// Qt test class: each slot named with _data fills the rows that the slot of the same name without
// the suffix runs once per row.
class TestRulesImport : public QObject
{
    Q_OBJECT

private slots:
    void decimalText_data();
    void decimalText();
    void commentFilter();
    void sectionKeys_data();
    void sectionKeys();
    void commentFilterCancel();
    void keyLookup();
    void duplicatesAndEmptySections();
    void intKey_data();
    void intKey();
    void floatKeyAndLocale();
    void yesNo_data();
    void yesNo();
    void rangeCheckStopsSection();
    void money_data();
    void money();
    void powerups();
    void prerequisite_data();
    void prerequisite();
    void owner_data();
    void owner();
    void imageAndReport();
    void weaponRule();
    void verses_data();
    void verses();
    void otherSpellings();
    void logFrame();
    void successLines();
    void mergeAndSelection();
    void aftermathQuestion();
    void aftermathSection();
    void malformedInput_data();
    void malformedInput();
    void notRulesText_data();
    void notRulesText();
    void byteOrderMark();
    void loadedAsTheGameLoads();
    void valuesNotHeld_data();
    void valuesNotHeld();
    void keptAsExtra();
    void notCarriedAcrossTwoFiles();
    void extraRulesByImportMode();
    void stockFiles();
};

// Rows for text::parseDecimal: the text, whether it parses, and the value expected when it does.
void TestRulesImport::decimalText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("plain")          << "2.5"   << true  << 2.5;
    QTest::newRow("blanks")         << " 2.5 " << true  << 2.5;
    QTest::newRow("plus sign")      << "+5"    << true  << 5.0;
    QTest::newRow("leading point")  << "-.5"   << true  << -0.5;
    QTest::newRow("trailing point") << "5."    << true  << 5.0;
    QTest::newRow("exponent")       << "2E3"   << true  << 2000.0;
    QTest::newRow("neg exponent")   << "5e-5"  << true  << 0.00005;
    // A value too small to hold parses as 0.0, while one too large is refused.
    QTest::newRow("underflow")      << "1e-999" << true << 0.0;
    QTest::newRow("overflow")       << "1e999" << false << 0.0;
    // A comma is never a decimal separator, whatever the locale.
    QTest::newRow("comma")          << "2,5"   << false << 0.0;
    QTest::newRow("empty")          << ""      << false << 0.0;
    QTest::newRow("point only")     << "."     << false << 0.0;
    QTest::newRow("inf")            << "inf"   << false << 0.0;
    QTest::newRow("nan")            << "nan"   << false << 0.0;
    QTest::newRow("hex")            << "0x10"  << false << 0.0;
    // An exponent mark with no digits after it makes the whole text fail, not just the exponent
    // part.
    QTest::newRow("bare exponent")  << "1E"    << false << 0.0;
    // clang-format on
}

void TestRulesImport::decimalText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // parseDecimal returns an optional that is empty when the text is refused.
    const auto d = text::parseDecimal(text.toStdString());
    QCOMPARE(d.has_value(), ok);
    // Rows that fail carry 0.0 only as filler; it is never compared.
    if (ok)
        QCOMPARE(*d, value);
}

// filterComments cuts each line from its first ';' and trims spaces and tabs at both ends. A line
// holding only a comment becomes an empty line, so the line count stays the same. For example, "
// Cost=900 ; x ; y  " becomes "Cost=900".
void TestRulesImport::commentFilter()
{
    RulesLines lines{
        "[General] ; the general rules", "; only a comment", "  Cost=900 ; x ; y  ", "Name=A;B", "\tTrailing\t"};
    NoProgress p;
    // Returns true because NoProgress never cancels.
    QVERIFY(filterComments(lines, p));
    QCOMPARE(toList(lines), QStringList({"[General]", "", "Cost=900", "Name=A", "Trailing"}));
    // CRLF, LF and lone CR each end a line.
    QCOMPARE(toList(splitLines("a\r\nb\nc\rd")), QStringList({"a", "b", "c", "d"}));
    // The final line end adds no empty line after it: the second CRLF ends an empty second line,
    // and that is the last one.
    QCOMPARE(toList(splitLines("a\r\n\r\n")), QStringList({"a", ""}));
    // Lone CRs end lines wherever they stand, before an LF too.
    QCOMPARE(toList(splitLines("a\r\r\nb\rc\r")), QStringList({"a", "", "b", "c"}));
    // LF followed by CR is two line ends, not one: "\n\r" gives two empty lines. A last line with
    // no line end still counts.
    QCOMPARE(toList(splitLines("\n\rx\r\ry")), QStringList({"", "", "x", "", "y"}));

    // The lines are views into text the list holds: a copy keeps them after the original and its
    // bytes are gone, and cutting the copy's comments leaves the original as it was.
    RulesLines copy;
    {
        // The original's lines view bytes of a temporary string; the copy must still read
        // correctly after the scope ends and both the original and that string are gone.
        RulesLines original = splitLines(std::string("[General] ; x\r\nCost=900 ; y\r\n"));
        // A line pushed as text is held alongside the split lines, and the copy must keep it too.
        original.push_back("Name=A ; z");
        copy = original;
        QVERIFY(filterComments(copy, p));
        // Filtering the copy must not reach the original's text, so its comments are still there.
        QCOMPARE(toList(original), QStringList({"[General] ; x", "Cost=900 ; y", "Name=A ; z"}));
    }
    // Appending lines built from owned strings adds them after the filtered lines already in the
    // copy.
    copy.append(RulesLines(std::vector<std::string>{"[AI]", "PowerSurplus=10"}));
    QCOMPARE(toList(copy), QStringList({"[General]", "Cost=900", "Name=A", "[AI]", "PowerSurplus=10"}));
}

// Rows for Section look-ups: the key lines, the name asked for, whether the exact-spelling look-up
// is used, and the "name=value" expected back.
void TestRulesImport::sectionKeys_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("found");  // "name=value", or empty when none
    // clang-format off
    QTest::newRow("first spelling ignoring case") << QStringList{"Cost=1", "COST=2"} << "cost" << false << "Cost=1";
    QTest::newRow("spelling as spelt")     << QStringList{"Cost=1", "COST=2"} << "COST" << true  << "COST=2";
    QTest::newRow("no such spelling")      << QStringList{"Cost=1", "COST=2"} << "cOST" << true  << "";
    // Blanks around the name and value are trimmed, so " A = 2 " also names A; the first line of
    // that key is the one returned.
    QTest::newRow("first line of a key")   << QStringList{"A=1", " A = 2 "} << "A" << true << "A=1";
    // A line with a value is preferred over an earlier line with an empty value for the same key.
    QTest::newRow("valued line wins")      << QStringList{"Speed=", "Speed=5"} << "Speed" << true << "Speed=5";
    QTest::newRow("valueless alone stays") << QStringList{"Speed="} << "speed" << false << "Speed=";
    // Only letters fold: '[' and '{' differ by the same bit that separates upper- and lower-case
    // letters, but they do not match.
    QTest::newRow("not letters: [ and {") << QStringList{"[x]=1"} << "{x}" << false << "";
    // '`' and '@' do not match each other, while "`A" still finds "`a" because the letter folds.
    QTest::newRow("not letters: @ and `") << QStringList{"@a=1", "`a=2"} << "`A" << false << "`a=2";
    QTest::newRow("line without =")        << QStringList{"Cost"} << "Cost" << false << "";
    QTest::newRow("long names")            << QStringList{"PrerequisiteOfTheThing=1", "prerequisiteofthething=2"}
                                           << "PREREQUISITEOFTHETHING" << false << "PrerequisiteOfTheThing=1";
    // clang-format on
}

// Runs each row twice: once as given and once with 40 filler keys appended, and requires the same
// answers both times.
void TestRulesImport::sectionKeys()
{
    // The same lines in a small section (searched key by key) and in one of many keys (indexed)
    // give the same answers.
    QFETCH(QStringList, lines);
    QFETCH(QString, asked);
    QFETCH(bool, exact);
    QFETCH(QString, found);
    // Rebuilds a key as "name=value" from its trimmed name and value.
    const auto text = [](const Section::Key& k) {
        return QString::fromStdString(std::string(k.name) + "=" + std::string(k.value));
    };
    QStringList smallKeys;
    for (const int filler : {0, 40}) {
        // The owned strings live for the whole iteration, so the views given to Section stay
        // valid.
        std::vector<std::string> owned;
        for (const QString& l : lines)
            owned.push_back(l.toStdString());
        // Filler keys go after the row's lines, so the first keys() entries are still the row's
        // own.
        for (int i = 0; i < filler; ++i)
            owned.push_back("Filler" + std::to_string(i) + "=" + std::to_string(i));
        const std::vector<std::string_view> views(owned.begin(), owned.end());
        const Section s(views);
        const std::string key = asked.toStdString();
        // No key has been marked as read before any look-up.
        QVERIFY(!s.wasRead(key));
        const auto k = exact ? s.exactKey(key) : s.key(key);
        QCOMPARE(k ? text(*k) : QString(), found);
        // A successful look-up marks the key as read under the spelling found, which may differ
        // from the spelling asked for.
        if (k)
            QVERIFY(s.wasRead(k->name));
        QStringList keys;
        // Only the row's own keys are compared, with the filler dropped from the end; the second
        // pass must list them exactly as the first pass did.
        for (const Section::Key& each : std::span(s.keys()).first(s.keys().size() - std::size_t(filler)))
            keys << text(each);
        if (filler == 0)
            smallKeys = keys;
        else
            QCOMPARE(keys, smallKeys);
    }
}

void TestRulesImport::commentFilterCancel()
{
    RulesLines lines{"[General]", "CrateMinimum=5", "x"};
    CancelAt cancel(2);
    QVERIFY(!filterComments(lines, cancel));
    QVERIFY(lines.empty());

    // Through the import: nothing changes and no log is made.
    ImportRequest request;
    request.progress = &cancel;
    SettingsBlock block = defaultBlock();
    const ImportResult r = importRulesLines({"[General]", "CrateMinimum=5", "x"}, "x.ini", request, block);
    // A cancelled import leaves no partial log and no partly changed block.
    QCOMPARE(r.status, ImportStatus::Cancelled);
    QVERIFY(r.log.empty());
    QVERIFY(block == defaultBlock());
    // An empty line list returns Empty as its status.
    QCOMPARE(importRulesLines({}, "x.ini", request, block).status, ImportStatus::Empty);
}

void TestRulesImport::keyLookup()
{
    // Blanks around "=" are trimmed, as the game trims them. The game finds headers and keys by
    // their exact spelling: another letter case is ignored by it, so it is logged and not read.
    const SettingsBlock d = defaultBlock();
    // Covers a wrong-case key, blanks around "=", tabs around "=" and a wrong-case section header
    // in one text.
    const Imported r = importText("[General]\ncrateminimum=7\nCrateMaximum = 90 \n CrateRadius\t=\t2.5\n"
                                  "[recharge]\nGPS=5\n");
    // crateminimum is not read because the game reads only the exact spelling CrateMinimum, so the
    // default stays.
    QCOMPARE(r.block.getInt(f::general::CrateMinimum), d.getInt(f::general::CrateMinimum));
    QCOMPARE(r.block.getInt(f::general::CrateMaximum), 90);
    QCOMPARE(r.block.getFloat(f::general::CrateRadius), 2.5f);
    // [recharge] is not read because the game reads only [Recharge], so GPS keeps its default.
    QCOMPARE(r.block.getFloat(f::recharge::GPS), d.getFloat(f::recharge::GPS));
    // The wrong-case key line names the group the key belongs to (Crates), not the section it
    // stood in.
    QCOMPARE(findings(r.log),
             QStringList({"    *   crateminimum key in Crates is ignored by the game: it reads CrateMinimum. "
                          "(crateminimum=7).",
                          "    *   Section [recharge] is ignored by the game: it reads [Recharge]."}));
}

void TestRulesImport::duplicatesAndEmptySections()
{
    // The text repeats a key, has an empty [Recharge] directly followed by [AI], and repeats
    // [General].
    const Imported r = importText("[General]\nCrateMinimum=7\nCrateMinimum=8\n"
                                  "[Recharge]\n[AI]\nAttackInterval=9\n"
                                  "[General]\nCrateMaximum=99\n");
    QCOMPARE(r.block.getInt(f::general::CrateMinimum), 7);  // first line of the key
    QCOMPARE(r.block.getInt(f::general::CrateMaximum),
             defaultBlock().getInt(f::general::CrateMaximum));  // second [General] not read
    // The empty [Recharge] does not take the [AI] lines that follow it.
    QCOMPARE(r.block.getFloat(f::ai::AttackInterval), 9.0f);

    // A header followed directly by a header: no reader runs, so no missing-key and no success line.
    ImportOptions o;
    o.logMissingKeys = true;
    o.logMissingSections = false;
    // Turns every group off, then back on only the group whose section is empty, so any
    // missing-key line would have to come from it.
    o.selection.setAllGroups(false);
    o.selection.setGroup(ImportGroup::Recharge, true);
    const Imported empty = importText("[Recharge]\n[AI]\n", o);
    // The log for this run consists of the frame lines alone.
    QCOMPARE(toList(empty.log).size(), 5);  // first line, time, created, two "no events" lines
    // Index 3 is the first of the two no-events lines, after the heading, time and created lines.
    QCOMPARE(empty.log[3], "No logging events were triggered");
}

// Rows for an integer key: the value text, the number expected (-1 for unchanged) and the one log
// line expected, or none.
void TestRulesImport::intKey_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");  // -1: unchanged
    QTest::addColumn<QString>("line");
    // clang-format off
    QTest::newRow("plain")        << "50"    << 50   << "";
    QTest::newRow("percent")      << "50%"   << 50   << "";
    // The fraction is dropped, not rounded: 2.9 gives 2, and the log gives the reason.
    QTest::newRow("truncated")    << "2.9"   << 2    << "    *   CrateMinimum key in Crates cannot be held exactly; value set to 2 (whole numbers only). (2.9).";
    // Reading stops at the exponent mark, so "2E3" gives 2 and not 2000.
    QTest::newRow("exponent")     << "2E3"   << 2    << "    *   CrateMinimum key in Crates cannot be held exactly; value set to 2 (the game reads no exponent). (2E3).";
    // Reading stops at the first character that is not a digit, so "1.25e3" gives 1; the reason
    // logged is the exponent.
    QTest::newRow("fraction, exponent") << "1.25e3" << 1 << "    *   CrateMinimum key in Crates cannot be held exactly; value set to 1 (the game reads no exponent). (1.25e3).";
    QTest::newRow("blanks")       << "  7 "  << 7    << "";
    QTest::newRow("empty")        << ""      << -1   << "    *   CrateMinimum key in Crates was not a valid integer value. ().";
    // The trailing percent sign is stripped before the value is quoted, so the log shows (abc).
    QTest::newRow("text")         << "abc%"  << -1   << "    *   CrateMinimum key in Crates was not a valid integer value. (abc).";
    // 3000000000 is above 2147483647, the largest 32-bit int, so the key is refused and the
    // default stays.
    QTest::newRow("beyond int32") << "3000000000" << -1 << "    *   CrateMinimum key in Crates was not a valid integer value. (3000000000).";
    // clang-format on
}

// Starts from the defaults in Normal mode, so an unchanged key compares equal to the default
// value.
void TestRulesImport::intKey()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    QFETCH(QString, line);
    const Imported r = importText("[General]\nCrateMinimum=" + value.toStdString() + "\n");
    const auto before = defaultBlock().getInt(f::general::CrateMinimum);
    QCOMPARE(r.block.getInt(f::general::CrateMinimum), expected < 0 ? before : expected);
    QCOMPARE(findings(r.log), line.isEmpty() ? QStringList() : QStringList{line});
}

// Every key of [Aftermath] the settings hold is read; none is kept as extra rules.
void TestRulesImport::aftermathSection()
{
    // All three keys are read into fields of the settings.
    const Imported r = importText("[Aftermath]\nChronoTankDuration=4\nCarrierLaunchDelay=90\nQuakeDelay=30\n");
    QCOMPARE(r.block.getInt(f::aftermath::ChronoTankDuration), 4);
    QCOMPARE(r.block.getInt(f::aftermath::CarrierLaunchDelay), 90);
    QCOMPARE(r.block.getInt(f::aftermath::QuakeDelay), 30);
    // No log line names ChronoTankDuration, so it was neither logged as a problem nor listed among
    // the kept lines.
    const bool keptAsExtra = std::any_of(r.log.begin(), r.log.end(), [](const std::string& l) {
        return l.find("ChronoTankDuration") != std::string::npos;
    });
    QVERIFY(!keptAsExtra);
}

void TestRulesImport::floatKeyAndLocale()
{
    // A comma-decimal locale changes nothing; the reader never consults the locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // comma is true only if a German locale was set and its decimal point really is a comma.
    const bool comma = (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE"))
                       && *std::localeconv()->decimal_point == ',';
    // The import runs while that locale is in force, and the locale is restored before any check,
    // so a failing check never leaves it changed.
    const Imported r = importText("[General]\nCrateRadius=2.5\nCrateMinimum=2.5\nCrateRegen=\n"
                                  "ChronoDuration=3%\nGapRadius=x\n");
    std::setlocale(LC_NUMERIC, saved.c_str());
    QCOMPARE(r.block.getFloat(f::general::CrateRadius), 2.5f);
    // 2.5 for an integer key gives 2, with the not-held line.
    QCOMPARE(r.block.getInt(f::general::CrateMinimum), 2);
    // An empty value is refused, and the default stays.
    QCOMPARE(r.block.getFloat(f::general::CrateRegen), defaultBlock().getFloat(f::general::CrateRegen));
    // A percent sign is accepted after a decimal value: "3%" reads as 3.0.
    QCOMPARE(r.block.getFloat(f::general::ChronoDuration), 3.0f);
    QCOMPARE(findings(r.log),
             QStringList({"    *   CrateMinimum key in Crates cannot be held exactly; value set to 2 (whole numbers "
                          "only). (2.5).",
                          "    *   CrateRegen key was not a valid floating point value. ().",
                          "    *   GapRadius key was not a valid floating point value. (x)."}));
    // Without a comma-decimal locale this test proves nothing: ./test generates de_DE.UTF-8.
    QVERIFY2(comma, "no comma-decimal locale (de_DE.UTF-8) is installed");
}

// Rows for yes/no keys: the key, the text, the value expected (-1 for unchanged and logged as not
// valid) and any other line expected.
void TestRulesImport::yesNo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");  // -1: unchanged and logged as not valid
    QTest::addColumn<QString>("line");  // another line than the not-valid one
    // clang-format off
    QTest::newRow("yes")           << "AllyReveal"   << "yes"   << 1 << QString();
    QTest::newRow("TRUE")          << "AllyReveal"   << "TRUE"  << 1 << QString();
    QTest::newRow("True")          << "AllyReveal"   << "True"  << 1 << QString();
    QTest::newRow("no")            << "AllyReveal"   << "no"    << 0 << QString();
    QTest::newRow("false")         << "AllyReveal"   << "false" << 0 << QString();
    // Digits and single letters are not yes/no words, so they are refused.
    QTest::newRow("1 not a word")  << "AllyReveal"   << "1"     << -1 << QString();
    QTest::newRow("Y not a word")  << "AllyReveal"   << "Y"     << -1 << QString();
    // OreExplosive is read as a number, so digits work for it.
    QTest::newRow("OreExplosive 1") << "OreExplosive" << "1"    << 1 << QString();
    QTest::newRow("OreExplosive 0") << "OreExplosive" << "0"    << 0 << QString();
    // The game reads OreExplosive as a number: the word yes is 0 to it; 2 is 0 too (bit 0).
    QTest::newRow("OreExplosive yes") << "OreExplosive" << "yes" << 0 << "    *   OreExplosive key in Combat and Damage Settings is ignored by the game: it reads a number here, so this is 0; value set to 0. (OreExplosive=yes).";
    QTest::newRow("OreExplosive no")  << "OreExplosive" << "no"  << 0 << QString();
    // Only bit 0 counts, so 2 gives 0.
    QTest::newRow("OreExplosive 2")   << "OreExplosive" << "2"   << 0 << QString();
    // "1.0" gives 1.
    QTest::newRow("OreExplosive 1.0") << "OreExplosive" << "1.0" << 1 << QString();
    // clang-format on
}

// Runs in Merge mode so that a refused value leaves the start value in place.
void TestRulesImport::yesNo()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, expected);
    QFETCH(QString, line);
    SettingsBlock start = defaultBlock();
    const Field& field = key == "AllyReveal" ? f::general::AllyReveal : f::general::OreExplosive;
    // For rows expecting 0 the start is 1, and for all others it is 0; a change to the expected
    // value is then always visible, and rows expecting 1 are not already at 1.
    start.setInt(field, expected == 0 ? 1 : 0);  // so that every row changes or visibly keeps it
    const Imported r = importText(
        "[General]\n" + key.toStdString() + "=" + value.toStdString() + "\n",
        [] {
            ImportOptions o = quietOptions();
            o.mode = ImportMode::Merge;
            return o;
        }(),
        start);
    // A refused value keeps the start value.
    QCOMPARE(r.block.getInt(field), expected < 0 ? start.getInt(field) : expected);
    const QString label = key == "AllyReveal" ? "Audio / Visual Settings" : "Combat and Damage Settings";
    // The not-valid line quotes the value upper-cased and names the group label for the key.
    QCOMPARE(findings(r.log),
             expected < 0
                 ? QStringList{"    *   " + key + " key in " + label + " was not valid. (" + value.toUpper() + ")."}
             : line.isEmpty() ? QStringList()
                              : QStringList{line});
}

// A value beyond its field's range stops the reader of its group: later keys of that group are not
// read, but other groups and sections are still read.
void TestRulesImport::rangeCheckStopsSection()
{
    const SettingsBlock d = defaultBlock();
    // QuakeChance=300 is above 255 and Strength=40000 is above 32767; the keys after each of them
    // in the same group keep their defaults.
    const Imported r = importText("[General]\nVortexChance=12\nQuakeChance=300\nQuakeDamage=9\nVortexRange=9\n"
                                  "RefundPercent=40%\n[V2RL]\nPrerequisite=tent\nStrength=40000\nArmor=heavy\n"
                                  "[1TNK]\nStrength=77\n");
    // Read before the value that stopped the group.
    QCOMPARE(r.block.getInt(f::general::VortexChance), 12);
    // The value beyond range is not stored, and the default stays.
    QCOMPARE(r.block.getInt(f::general::QuakeChance), d.getInt(f::general::QuakeChance));
    // Comes after the stop in the same group, so it is not read.
    QCOMPARE(r.block.getInt(f::general::QuakeDamage), d.getInt(f::general::QuakeDamage));
    QCOMPARE(r.block.getInt(f::general::RefundPercent), 40);  // the next section goes on
    const int v2 = number("V2RL", vehicleList());
    // Read before the stop in [V2RL]: tent names the TENT structure.
    QCOMPARE(r.block.getInt(f::vehicles::Prerequisite1, v2), number("TENT", structureList()));
    QCOMPARE(r.block.getInt(f::vehicles::Strength, v2), d.getInt(f::vehicles::Strength, v2));
    // Armor follows Strength, so the stop leaves it at its default.
    QCOMPARE(r.block.getInt(f::vehicles::Armor, v2), d.getInt(f::vehicles::Armor, v2));
    // The next section's reader runs afresh.
    QCOMPARE(r.block.getInt(f::vehicles::Strength, number("1TNK", vehicleList())), 77);
    const QString mail =
        QString("Mail it to ") + QString::fromUtf8(kBugReportAddress.data(), qsizetype(kBugReportAddress.size()));
    // The three lines of the internal-error block, written once for each stopped group.
    const QStringList block{"Oops! There was an internal error. Please send this log file and",
                            "the file that you were converting to Pellmoor Software with a bug report.",
                            mail};
    // The line before each block names the key, the section, the value read and the value kept.
    const QString quake = "    *   QuakeChance key in Chrono Shift Side Effects cannot be held exactly; value set to "
                          + QString::number(d.getInt(f::general::QuakeChance)) + " (the field holds 0 to 255). (300).";
    // The logged value is the default kept, since the value beyond range is not stored.
    const QString strength = "    *   Strength key in [V2RL] cannot be held exactly; value set to "
                             + QString::number(d.getInt(f::vehicles::Strength, v2))
                             + " (the field holds -32768 to 32767). (40000).";
    // For each stopped group, the log shows the not-held line, then the error block, then the
    // range-check line.
    QCOMPARE(findings(r.log),
             QStringList{quake} << block << "Error : Range check error in Chrono Side Effects Settings" << strength
                                << block << "Error : Range check error in Vehicle Settings");
}

// Rows for money keys: the lines under [MultiplayerDefaults], the expected MaxMoney and Money, and
// the log lines expected.
void TestRulesImport::money_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxMoney");
    QTest::addColumn<int>("money");
    QTest::addColumn<QStringList>("lines");
    // The log calls the Money key MinMoney.
    const QString max =
        "    *   MaxMoney key in MultiPlayer Settings was too high for Quorvane value set to 65535. (%1).";
    const QString min =
        "    *   MinMoney key in MultiPlayer Settings was too high for Quorvane; value set to 65535. (%1).";
    const QString greater =
        "    *   MinMoney key in MultiPlayer Settings is greater than MaxMoney; value set to 0. (%1).";
    // clang-format off
    QTest::newRow("max too high")    << "MaxMoney=100000\nMoney=5000" << 65535 << 5000  << QStringList{max.arg(100000)};
    QTest::newRow("money too high")  << "MaxMoney=65535\nMoney=70000" << 65535 << 65535 << QStringList{min.arg(70000)};
    // Money above MaxMoney is set to 0.
    QTest::newRow("money above max") << "MaxMoney=4000\nMoney=5000"   << 4000  << 0     << QStringList{greater.arg(5000)};
    // The clip is done first and the comparison with MaxMoney second: 70000 becomes 65535, which
    // is still above 4000, so it becomes 0; both lines quote 70000.
    QTest::newRow("too high, above") << "MaxMoney=4000\nMoney=70000"  << 4000  << 0     << QStringList{min.arg(70000), greater.arg(70000)};
    // The file gives no Money, so the start value of 10000 is compared against MaxMoney=10 and is
    // set to 0.
    QTest::newRow("only max, low")   << "MaxMoney=10"                 << 10    << 0     << QStringList{greater.arg(10000)};
    // clang-format on
}

// Runs in Merge mode from a start block where Money is 10000, so that value stays unless the file
// or the MaxMoney check changes it.
void TestRulesImport::money()
{
    QFETCH(QString, text);
    QFETCH(int, maxMoney);
    QFETCH(int, money);
    QFETCH(QStringList, lines);
    SettingsBlock start = defaultBlock();
    start.setInt(f::multiplayer::Money, 10000);
    ImportOptions o = quietOptions();
    o.mode = ImportMode::Merge;
    const Imported r = importText("[MultiplayerDefaults]\n" + text.toStdString() + "\n", o, start);
    QCOMPARE(r.block.getInt(f::multiplayer::MaxMoney), maxMoney);
    QCOMPARE(r.block.getInt(f::multiplayer::Money), money);
    QCOMPARE(findings(r.log), lines);
}

void TestRulesImport::powerups()
{
    // The powerup numbers used as indices for the Money, Cloak, Armor and Speed rows of the
    // settings.
    const int money = 8, cloak = 2, armor = 1, speed = 13;
    const SettingsBlock d = defaultBlock();
    ImportOptions o = quietOptions();
    o.logSuccesses = true;
    // The lines cover two parts, one part, blanks between parts, all three parts bad, and the
    // image None.
    const Imported r = importText("[Powerups]\nMoney=12,DOLLAR\nCloak=7\nArmor=10, armor ,2.5\n"
                                  "Speed=x,BOGUS,y\nDarkness=1,NONE,2\n",
                                  o);
    // The two parts that are present are read even though the third is absent.
    QCOMPARE(r.block.getInt(f::powerups::Shares, money), 12);
    QCOMPARE(r.block.getInt(f::powerups::Image, money), *findNumber(crateAnimList(), "DOLLAR", false, 0));
    // Data is optional: it keeps its default when left out.
    QCOMPARE(r.block.getFloat(f::powerups::Data, money), d.getFloat(f::powerups::Data, money));
    QCOMPARE(r.block.getInt(f::powerups::Shares, cloak), 7);
    // A single part sets only Shares.
    QCOMPARE(r.block.getInt(f::powerups::Image, cloak), d.getInt(f::powerups::Image, cloak));
    QCOMPARE(r.block.getFloat(f::powerups::Data, armor), 2.5f);
    // Parts are trimmed here: " armor " finds the ARMOR animation and "2.5" is read.
    QCOMPARE(r.block.getInt(f::powerups::Image, armor), *findNumber(crateAnimList(), "ARMOR", false, 0));
    // Nothing is set from a line whose parts are all bad.
    QCOMPARE(r.block.getInt(f::powerups::Shares, speed), d.getInt(f::powerups::Shares, speed));
    const QStringList log = findings(r.log);
    QVERIFY(log.contains("    Armor line was converted sucessfully"));
    QVERIFY(log.contains("    Cloak line was converted sucessfully"));
    QVERIFY(log.contains("    Darkness line was converted sucessfully"));
    // A powerup absent from the file still gets a success line when missing keys are not logged.
    QVERIFY(log.contains("    Explosion line was converted sucessfully"));  // missing, missing keys not logged
    // The one line about Money quotes an empty value.
    QVERIFY(log.contains(
        "    *   Powerup key (Money) was not in the valid format (Shares,Image,Data) -Last is optional. ()."));
    // Each bad part is logged on its own line, upper-cased, with its position or the Image slot.
    QVERIFY(log.contains("    *   Powerup key (Speed) contains an error at the position 1. (X)."));
    QVERIFY(log.contains("    *   Powerup key (Speed) contains an error at the Image position . (BOGUS)."));
    QVERIFY(log.contains("    *   Powerup key (Speed) contains an error at the position 3. (Y)."));
    // Money is reported once only, by the format line.
    QCOMPARE(log.filter("Money").size(), 1);

    ImportOptions missing = quietOptions();
    missing.logMissingKeys = true;
    // With missing keys logged, a powerup absent from the file gets two lines in two wordings.
    const QStringList m = findings(importText("[Powerups]\nArmor=1,NONE,1\n", missing).log);
    QVERIFY(m.contains("        Cloak key in Crate Powerups (Cloak) not found."));
    QVERIFY(m.contains("        Cloak key not found in Powerup Settings."));
}

void TestRulesImport::prerequisite_data()
{
    // Rows for Prerequisite on [JEEP]: the value, the first and second structure expected (""
    // unchanged, "0" none) and the log lines.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("first");   // "" unchanged
    QTest::addColumn<QString>("second");  // "" unchanged
    QTest::addColumn<QStringList>("lines");
    const QString bad = "    *   Prerequisite key in [JEEP] was not valid. (%1).";
    const QString more = "    *   Prerequisite key in [JEEP] cannot be held exactly; value set to %1. (%2).";
    // As the game reads the list: the names it knows in order (parts not trimmed, unknown names
    // and None dropped), then the first two; fewer names leave none ("0") in the rest.
    // clang-format off
    QTest::newRow("two")           << "tent,weap"      << "TENT" << "WEAP" << QStringList();
    QTest::newRow("one")           << "TENT"           << "TENT" << "0"    << QStringList();
    // Parts are not trimmed: " WEAP" is unknown, so only TENT is kept and the blank-prefixed name
    // is logged.
    QTest::newRow("blank")         << "tent, weap"     << "TENT" << "0"    << QStringList{bad.arg(" WEAP")};
    QTest::newRow("unknown first") << "xyz,weap"       << "WEAP" << "0"    << QStringList{bad.arg("XYZ")};
    QTest::newRow("unknown only")  << "xyz"            << "0"    << "0"    << QStringList{bad.arg("XYZ")};
    // An empty value clears both slots and logs nothing.
    QTest::newRow("empty")         << ""               << "0"    << "0"    << QStringList();
    QTest::newRow("leading comma") << ",weap"          << "WEAP" << "0"    << QStringList();
    QTest::newRow("none,none")     << "None,None"      << "0"    << "0"    << QStringList();
    QTest::newRow("none first")    << "none,dome"      << "DOME" << "0"    << QStringList();
    // A repeated name counts once, so weap still fills the second slot.
    QTest::newRow("twice")         << "tent,TENT,weap" << "TENT" << "WEAP" << QStringList();
    // A third name cannot be held: the first two are kept and the cut is logged.
    QTest::newRow("three")         << "tent,weap,dome" << "TENT" << "WEAP" << QStringList{more.arg("TENT,WEAP", "tent,weap,dome")};
    // clang-format on
}

// The start sets sentinel values 1 and 2 in the two slots, so "unchanged" and "none" can be told
// apart.
void TestRulesImport::prerequisite()
{
    QFETCH(QString, value);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, lines);
    const int jeep = number("JEEP", vehicleList());
    SettingsBlock start = defaultBlock();
    start.setInt(f::vehicles::Prerequisite1, 1, jeep);
    start.setInt(f::vehicles::Prerequisite2, 2, jeep);
    ImportOptions o = quietOptions();
    o.mode = ImportMode::Merge;
    const Imported r = importText("[JEEP]\nPrerequisite=" + value.toStdString() + "\n", o, start);
    auto expect = [&](const QString& id, int unchanged) {
        // An empty id means the sentinel, "0" means no structure, and any other id is looked up in
        // the structure list.
        return id.isEmpty() ? unchanged : id == "0" ? 0 : number(id.toLatin1().constData(), structureList());
    };
    QCOMPARE(r.block.getInt(f::vehicles::Prerequisite1, jeep), expect(first, 1));
    QCOMPARE(r.block.getInt(f::vehicles::Prerequisite2, jeep), expect(second, 2));
    QCOMPARE(findings(r.log), lines);
}

void TestRulesImport::owner_data()
{
    // Rows for Owner on [E1]: the value, the house flags expected to be set, and the log lines.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QStringList>("lines");
    const QString bad = "    *   Owner key in [E1] was not valid. (%1).";
    const QString plural =
        "    *   Owner key in [E1] is ignored by the game: it knows no house %1 (it reads %2). (Owner=%3).";
    // The starting flags are greece and turkey. As the game reads the list: the houses it knows
    // (parts not trimmed), and no owner at all when it names none.
    // clang-format off
    QTest::newRow("two")         << "allies,england"     << QStringList{"allies", "england"}           << QStringList();
    // An unknown house is dropped and logged, while the known houses around it are still set.
    QTest::newRow("unknown")     << "allies,xyz,soviet"  << QStringList{"allies", "soviet"}            << QStringList{bad.arg("XYZ")};
    // none and no clear every flag.
    QTest::newRow("none")        << "none"               << QStringList()                              << QStringList();
    QTest::newRow("no")          << "no"                 << QStringList()                              << QStringList();
    QTest::newRow("no house")    << "xyz"                << QStringList()                              << QStringList{bad.arg("XYZ")};
    // Each house named with a plural spelling is logged with the game's spelling, and no flag is
    // set for it.
    QTest::newRow("plural")      << "goodguys,BadGuys"   << QStringList()                              << QStringList{plural.arg("GOODGUYS", "GoodGuy", "goodguys,BadGuys"), plural.arg("BADGUYS", "BadGuy", "goodguys,BadGuys")};
    // Parts are not trimmed: " SOVIET" is unknown.
    QTest::newRow("blank")       << "allies, soviet"     << QStringList{"allies"}                      << QStringList{bad.arg(" SOVIET")};
    QTest::newRow("allied")      << "Allied"             << QStringList{"allies"}                      << QStringList();
    // Special is not held; only USSR is set, and the log says so.
    QTest::newRow("special")     << "Special,ussr"       << QStringList{"USSR"}                        << QStringList{"    *   Owner key in [E1] cannot be held exactly; value set to USSR. (Special,ussr)."};
    QTest::newRow("neutral")     << "Neutral"            << QStringList{"neutral"}                     << QStringList();
    QTest::newRow("game names")  << "GoodGuy,BadGuy"     << QStringList{"goodguys", "badguys"}         << QStringList();
    QTest::newRow("trailing comma") << "ukraine,"        << QStringList{"ukraine"}                     << QStringList();
    // An empty value is logged as not valid and leaves the start flags of greece and turkey.
    QTest::newRow("empty")       << ""                   << QStringList{"greece", "turkey"}            << QStringList{bad.arg("")};
    // clang-format on
}

// Every one of the 13 flags is cleared and greece and turkey set, so each row starts from a known
// pair of flags.
void TestRulesImport::owner()
{
    QFETCH(QString, value);
    QFETCH(QStringList, owners);
    QFETCH(QStringList, lines);
    const int e1 = number("E1", infantryList());
    // Returns a house's index in kOwnerFlags, or -1 when the name is not there.
    auto flagOf = [](const QString& name) {
        for (std::size_t i = 0; i < kOwnerFlags.size(); ++i)
            if (QString::fromUtf8(kOwnerFlags[i].id.data(), qsizetype(kOwnerFlags[i].id.size())) == name)
                return int(i);
        return -1;
    };
    SettingsBlock start = defaultBlock();
    for (int i = 0; i < 13; ++i)
        start.setInt(f::infantry::Owner, 0, e1, i);
    start.setInt(f::infantry::Owner, 1, e1, flagOf("greece"));
    start.setInt(f::infantry::Owner, 1, e1, flagOf("turkey"));
    ImportOptions o = quietOptions();
    o.mode = ImportMode::Merge;
    // Runs in Merge mode so that a refused value leaves the start flags.
    const Imported r = importText("[E1]\nOwner=" + value.toStdString() + "\n", o, start);
    QStringList set;
    for (int i = 0; i < 13; ++i)
        if (r.block.getInt(f::infantry::Owner, e1, i))
            set << QString::fromUtf8(kOwnerFlags[std::size_t(i)].id.data());
    QStringList expected;
    for (const QString& name : owners)
        expected << name;
    // Both lists are sorted because the set flags are collected in flag order, not in the row's
    // order.
    std::sort(set.begin(), set.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(set, expected);
    QCOMPARE(findings(r.log), lines);
}

void TestRulesImport::imageAndReport()
{
    // Imports custom names that are too long, known image and sound names, a section without
    // Image, and a sound name the game does not know.
    const int jeep = number("JEEP", vehicleList()), apc = number("APC", vehicleList());
    const int pistol = *findNumber(weaponList(), "Pistol"), colt = *findNumber(weaponList(), "Colt45");
    const int m1 = *findNumber(weaponList(), "M1Carbine");
    SettingsBlock start = defaultBlock();
    // A custom image set on APC before the run.
    start.setString(f::customVehicles::Image, "OLD", apc);
    ImportOptions o = quietOptions();
    o.mode = ImportMode::Merge;
    const int vulcan = *findNumber(weaponList(), "Vulcan");
    // A sound number set on Vulcan before the run.
    start.setInt(f::weapons::Report, 5, vulcan);
    const Imported r = importText("[JEEP]\nImage=abcdef\n[1TNK]\nImage=1tnk\n[APC]\nCost=1\n"
                                  "[Pistol]\nReport=mysoundfile\n[Colt45]\nReport=tank5\n[M1Carbine]\nReport=MGUNINF1\n"
                                  "[Vulcan]\nReport=mguninf\n",
                                  o,
                                  start);
    // An unknown image name is kept as a custom name cut to 4 characters, and the numeric Image
    // keeps its start value.
    QCOMPARE(r.block.getString(f::customVehicles::Image, jeep), "ABCD");
    QCOMPARE(r.block.getInt(f::vehicles::Image, jeep), start.getInt(f::vehicles::Image, jeep));
    // A known image name sets the numeric Image and leaves no custom name.
    QCOMPARE(r.block.getInt(f::vehicles::Image, number("1TNK", vehicleList())), number("1TNK", vehicleList()));
    QCOMPARE(r.block.getString(f::customVehicles::Image, number("1TNK", vehicleList())), "");
    // Custom names start cleared, even for a section without an Image key.
    QCOMPARE(r.block.getString(f::customVehicles::Image, apc), "");  // cleared although Image is absent
    // An unknown sound is kept as a custom name cut to 8 characters, and the numeric Report is
    // unchanged.
    QCOMPARE(r.block.getString(f::customWeapons::Report, pistol), "MYSOUNDF");
    QCOMPARE(r.block.getInt(f::weapons::Report, pistol), start.getInt(f::weapons::Report, pistol));
    // Sound names are upper-cased to find them in the sound list.
    QCOMPARE(r.block.getInt(f::weapons::Report, colt), *findNumber(soundList(), "TANK5", true, 0));
    QCOMPARE(r.block.getInt(f::weapons::Report, m1), *findNumber(soundList(), "MGUNINF", true, 0));
    // The game knows the machine gun as MGUNINF1 only: MGUNINF is no sound to it.
    QCOMPARE(r.block.getInt(f::weapons::Report, vulcan), 0);
    QCOMPARE(r.block.getString(f::customWeapons::Report, vulcan), "");
    // Identifiers longer than the settings hold are cut, and the log says so.
    QCOMPARE(findings(r.log),
             QStringList({"    *   Image key in [JEEP] cannot be held exactly; value set to ABCD. (abcdef).",
                          "    *   Report key in [Vulcan] is ignored by the game: it knows this sound as MGUNINF1; "
                          "value set to none. (Report=mguninf).",
                          "    *   Report key in [Pistol] cannot be held exactly; value set to MYSOUNDF. "
                          "(mysoundfile)."}));
}

void TestRulesImport::weaponRule()
{
    // An unknown weapon keeps its field by default; the option weaponNoneIfNotFound clears it to 0
    // instead.
    const int jeep = number("JEEP", vehicleList());
    // none clears Secondary whichever way the option is set.
    const std::string text = "[JEEP]\nPrimary=NoSuchGun\nSecondary=none\n";
    const SettingsBlock d = defaultBlock();
    // A nonzero default, so that keeping it and clearing it can be told apart.
    QVERIFY(d.getInt(f::vehicles::Primary, jeep) != 0);
    const Imported keep = importText(text);
    QCOMPARE(keep.block.getInt(f::vehicles::Primary, jeep), d.getInt(f::vehicles::Primary, jeep));
    QCOMPARE(keep.block.getInt(f::vehicles::Secondary, jeep), 0);
    // The unknown name is quoted upper-cased.
    QCOMPARE(findings(keep.log), QStringList{"    *   Primary key in [JEEP] was not valid. (NOSUCHGUN)."});
    ImportOptions none = quietOptions();
    none.weaponNoneIfNotFound = true;
    const Imported cleared = importText(text, none);
    QCOMPARE(cleared.block.getInt(f::vehicles::Primary, jeep), 0);
    // The log is the same whether the field is kept or cleared.
    QCOMPARE(findings(cleared.log), findings(keep.log));
}

// Rows for Verses on [HE]: the value (or "<missing>" for no key), the five values expected (-1
// unchanged) and the log lines.
void TestRulesImport::verses_data()
{
    QTest::addColumn<QString>("value");        // "<missing>" for no key
    QTest::addColumn<QList<int>>("expected");  // -1: unchanged
    QTest::addColumn<QStringList>("lines");
    const QString entry = "    *   Verses key in [HE] contains an error at the entry for %1 ( Position %2). (%3).";
    const QString format = "    *   Verses key in [HE] was not in the valid format (N%,N%,N%,N%,N%). ().";
    // clang-format off
    QTest::newRow("five")      << "100%,50%,60%,25%,25%" << QList<int>{100, 50, 60, 25, 25} << QStringList();
    // Only two entries are given: the first two are read and one format line is logged for each of
    // the three missing entries.
    QTest::newRow("two")       << "100,50"               << QList<int>{100, 50, -1, -1, -1} << QStringList{format, format, format};
    // 500% is refused for Wood at position 2, and the other four are still read.
    QTest::newRow("wood 500")  << "1%,500%,3%,4%,5%"     << QList<int>{1, -1, 3, 4, 5}      << QStringList{entry.arg("Wood").arg(2).arg("500%")};
    // A decimal entry is refused; the sixth value is dropped without a line.
    QTest::newRow("decimal")   << "1,2.5,3,4,5,6"        << QList<int>{1, -1, 3, 4, 5}      << QStringList{entry.arg("Wood").arg(2).arg("2.5")};
    // With no Verses key, the first entry is reported under the name None with an empty value,
    // followed by four format lines.
    QTest::newRow("missing")   << "<missing>"            << QList<int>{-1, -1, -1, -1, -1}  << QStringList{entry.arg("None").arg(1).arg(""), format, format, format, format};
    // clang-format on
}

void TestRulesImport::verses()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, expected);
    QFETCH(QStringList, lines);
    const int he = *findNumber(warheadList(), "HE");
    // A key that is not there adds no line, while Spread=1 keeps the section present.
    const std::string key = value == "<missing>" ? "" : "Verses=" + value.toStdString() + "\n";
    // Runs in Normal mode, so unchanged entries are compared against the defaults.
    const Imported r = importText("[HE]\nSpread=1\n" + key);
    const SettingsBlock d = defaultBlock();
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r.block.getInt(f::warheads::Verses, he, i),
                 expected[i] < 0 ? d.getInt(f::warheads::Verses, he, i) : expected[i]);
    QCOMPARE(findings(r.log), lines);
}

void TestRulesImport::otherSpellings()
{
    // Only the spelling the game reads is taken. Other spellings, and keys the game never reads
    // for that kind of object, are logged as ignored by the game and leave their fields alone.
    const int spy = number("SPY", infantryList()), e1 = number("E1", infantryList());
    const int shok = number("SHOK", infantryList()), ss = number("SS", vehicleList());
    const int jeep = number("JEEP", vehicleList());
    const int cannon = *findNumber(projectileList(), "Cannon"), ack = *findNumber(projectileList(), "Ack");
    SettingsBlock start = defaultBlock();
    start.setInt(f::infantry::Infiltrate, 0, spy);
    start.setInt(f::infantry::Infiltrate, 0, e1);
    start.setInt(f::infantry::NoMovingFire, 0, shok);
    start.setInt(f::vehicles::Tracked, 0, ss);
    start.setInt(f::vehicles::Tracked, 0, jeep);
    start.setInt(f::projectiles::Inaccurate, 0, cannon);
    start.setInt(f::projectiles::Inaccurate, 0, ack);
    // Index 1 is the [Easy] slot, the one the [Easy] lines below would set.
    start.setFloat(f::difficulty::Firepower, 1.0f, 1);
    start.setFloat(f::difficulty::Groundspeed, 1.0f, 1);
    ImportOptions o = quietOptions();
    o.mode = ImportMode::Merge;
    const Imported r = importText("[General]\nBaseDefenceDelay=0.5\n[AI]\nInfantryBaseMulti=3.5\n"
                                  "[Easy]\nFirepower=1.2\nGroundspeed=1.5\n"
                                  "[SPY]\nInfiltrate=yes\n[E1]\nInfiltrates=true\n[SHOK]\nNoMovingFire=yes\n"
                                  "[SS]\nTracked=yes\n[JEEP]\nTracked=yes\n"
                                  "[Cannon]\nInaccurate=yes\n[Ack]\nInaccuate=yes\n",
                                  o,
                                  start);
    QCOMPARE(r.block.getFloat(f::general::BaseDefenceDelay), start.getFloat(f::general::BaseDefenceDelay));
    QCOMPARE(r.block.getFloat(f::ai::InfantryBaseMulti), start.getFloat(f::ai::InfantryBaseMulti));
    // Firepower is not the spelling the game reads (FirePower), so it is skipped, while
    // Groundspeed in the same section is read.
    QCOMPARE(r.block.getFloat(f::difficulty::Firepower, 1), 1.0f);
    QCOMPARE(r.block.getFloat(f::difficulty::Groundspeed, 1), 1.5f);
    QCOMPARE(r.block.getInt(f::infantry::Infiltrate, spy), 1);
    QCOMPARE(r.block.getInt(f::infantry::Infiltrate, e1), 0);
    // NoMovingFire is never read for SHOK, so it stays 0.
    QCOMPARE(r.block.getInt(f::infantry::NoMovingFire, shok), 0);
    // Tracked is never read for SS but is read for JEEP.
    QCOMPARE(r.block.getInt(f::vehicles::Tracked, ss), 0);
    QCOMPARE(r.block.getInt(f::vehicles::Tracked, jeep), 1);
    // The game reads Inaccuate, so only Ack's line sets the flag and Cannon's Inaccurate is
    // skipped.
    QCOMPARE(r.block.getInt(f::projectiles::Inaccurate, cannon), 0);
    QCOMPARE(r.block.getInt(f::projectiles::Inaccurate, ack), 1);
    // Arguments: the key as spelt, the group or section, the reason, and the value.
    const QString ignored = "    *   %1 key in %2 is ignored by the game: %3. (%1=%4).";
    QCOMPARE(
        findings(r.log),
        QStringList({ignored.arg("BaseDefenceDelay", "Computer Movement Settings", "it reads BaseDefenseDelay", "0.5"),
                     ignored.arg("InfantryBaseMulti", "AI Settings", "it reads InfantryBaseMult", "3.5"),
                     ignored.arg("Firepower", "[Easy]", "it reads FirePower", "1.2"),
                     ignored.arg("Tracked", "[SS]", "it never reads this key here", "yes"),
                     ignored.arg("Infiltrates", "[E1]", "it reads Infiltrate", "true"),
                     ignored.arg("NoMovingFire", "[SHOK]", "it never reads this key here", "yes"),
                     ignored.arg("Inaccurate", "[Cannon]", "it reads Inaccuate", "yes")}));
}

void TestRulesImport::logFrame()
{
    // Every kind of logging is turned off.
    ImportOptions silent;
    silent.logIncorrectKeys = silent.logMissingKeys = silent.logMissingSections = silent.logSuccesses = false;
    const Imported none = importText("; nothing but a comment\n", silent);
    // With nothing to log, the log is the five-line frame alone, headed by the file name given to
    // the import.
    QCOMPARE(toList(none.log),
             QStringList({"Conversion log for :test.ini.",
                          "Time elasped : 0 seconds",
                          " Log Created with Quorvane 98 Shareware, version test.",
                          "No logging events were triggered",
                          "N.B. This is not an error, it depends on what events you wanted logged."}));

    // A file of comments only logs every section as missing, [General] once per general group.
    const Imported missing = importText("; nothing\n", ImportOptions{});
    const QStringList lines = toList(missing.log);
    QCOMPARE(lines.filter("    Section [General] Not Found.").size(), 9);
    QVERIFY(lines.contains("Crates Section."));
    QVERIFY(lines.contains("    Section [MSUB] Not Found."));
    QVERIFY(lines.contains("    Section [Powerups] Not Found."));
    // A group title has a blank line before it and a dash line as long as the title after it;
    // findings() and keptLines() skip lines in that order.
    const auto title = std::find(missing.log.begin(), missing.log.end(), "Land Section.");
    QCOMPARE(*(title - 1), " ");
    QCOMPARE(*(title + 1), std::string(13, '-'));

    // The four examples give four significant digits each: 2.5321 gives 2.532, 12.349 with a comma
    // gives 12,35, 0.0012345 gives 0.001234, and 1234.6 gives 1235.
    QCOMPARE(elapsedSecondsText(2.5321), "2.532");
    QCOMPARE(elapsedSecondsText(12.349, ','), "12,35");
    QCOMPARE(elapsedSecondsText(0.0012345), "0.001234");
    QCOMPARE(elapsedSecondsText(1234.6), "1235");
}

void TestRulesImport::successLines()
{
    // Only success lines are turned on beyond the quiet defaults.
    ImportOptions o = quietOptions();
    o.logSuccesses = true;
    // One line for each kind of reader: general groups, a house, a vehicle, a warhead, a land type
    // and Aftermath.
    const Imported r = importText("[General]\nCrateMinimum=1\n[England]\nCost=1\n[V2RL]\nCost=1\n[HE]\nSpread=1\n"
                                  "Verses=1,2,3,4,5\n[Clear]\nFoot=50%\n[Aftermath]\nQuakeDelay=3\n",
                                  o);
    const QStringList lines = toList(r.log);
    // The readers word their success lines in different ways, so each wording is checked.
    for (const char* line : {"    Crates section was converted sucessfully",
                             "    Miscellaneous section was converted sucessfully",
                             "    Section [England] was converted sucessfully",
                             "    [V2RL] section was converted sucessfully",
                             "    Section [HE] was converted sucessfully",
                             "    [Clear] section was converted sucessfully",
                             "    Aftermath section was converted sucessfully"})
        QVERIFY2(lines.contains(line), line);
}

void TestRulesImport::mergeAndSelection()
{
    // The current block differs from the defaults in a general key, in vehicle costs, in custom
    // names and in an AI delay.
    const int jeep = number("JEEP", vehicleList()), apc = number("APC", vehicleList());
    SettingsBlock current = defaultBlock();
    current.setInt(f::general::CrateMaximum, 11);
    current.setInt(f::vehicles::Cost, 123, jeep);
    current.setInt(f::vehicles::Cost, 321, apc);
    current.setString(f::customVehicles::Image, "JJJ", jeep);
    current.setString(f::customVehicles::Image, "AAA", apc);
    current.setFloat(f::ai::AttackDelay, 9.5f);
    // The text sets keys in [General], [JEEP], [APC] and [AI], but touches none of the values
    // changed above.
    const std::string text = "[General]\nCrateMinimum=3\n[JEEP]\nStrength=5\n[APC]\nStrength=6\n[AI]\nAttackDelay=1\n";
    const SettingsBlock d = defaultBlock();

    ImportOptions merge = quietOptions();
    merge.mode = ImportMode::Merge;
    const Imported all = importText(text, merge, current);
    // A key in the file is read as usual.
    QCOMPARE(all.block.getInt(f::general::CrateMinimum), 3);
    QCOMPARE(all.block.getInt(f::general::CrateMaximum), 11);  // not in the file: current value
    // Cost is not in the file, so Merge keeps the current value.
    QCOMPARE(all.block.getInt(f::vehicles::Cost, jeep), 123);
    QCOMPARE(all.block.getString(f::customVehicles::Image, jeep), "");  // custom names start cleared
    QCOMPARE(all.block.getString(f::customVehicles::Image, apc), "");

    // Leave out the AI group and the APC: Merge keeps their current values, Normal their defaults.
    ImportOptions some = merge;
    some.selection.setGroup(ImportGroup::AI, false);
    some.selection.setRecord(ImportGroup::Vehicles, apc, false);
    const Imported m = importText(text, some, current);
    // A group that is left out is not read: Merge keeps 9.5 although the file gives 1.
    QCOMPARE(m.block.getFloat(f::ai::AttackDelay), 9.5f);
    // A single record left out is not read either.
    QCOMPARE(m.block.getInt(f::vehicles::Strength, apc), current.getInt(f::vehicles::Strength, apc));
    QCOMPARE(m.block.getInt(f::vehicles::Cost, apc), 321);
    // A record left out also keeps its custom names, unlike read records, which start with them
    // cleared.
    QCOMPARE(m.block.getString(f::customVehicles::Image, apc), "AAA");
    // A record that is still selected is read as usual.
    QCOMPARE(m.block.getInt(f::vehicles::Strength, jeep), 5);
    QCOMPARE(m.block.getString(f::customVehicles::Image, jeep), "");

    some.mode = ImportMode::Normal;
    const Imported n = importText(text, some, current);
    // In Normal mode, what is left out or not in the file gets the default values.
    QCOMPARE(n.block.getFloat(f::ai::AttackDelay), d.getFloat(f::ai::AttackDelay));
    QCOMPARE(n.block.getInt(f::vehicles::Cost, apc), d.getInt(f::vehicles::Cost, apc));
    // The start for APC is empty, as its default custom name is.
    QCOMPARE(n.block.getString(f::customVehicles::Image, apc), "");
    QCOMPARE(n.block.getInt(f::general::CrateMaximum), d.getInt(f::general::CrateMaximum));

    // A General part left out is not read, and with it gone nothing is logged for it.
    ImportOptions parts = ImportOptions{};
    parts.selection.setAllGroups(false);
    parts.selection.setGroup(ImportGroup::General, true);
    // General part 0 stays selected; it holds CrateMinimum, and parts 1 and up are turned off.
    for (std::size_t p = 1; p < kGeneralPartCount; ++p)
        parts.selection.setGeneralPart(p, false);
    const Imported g = importText("[General]\nCrateMinimum=3\nAllyReveal=no\n", parts);
    QCOMPARE(g.block.getInt(f::general::CrateMinimum), 3);
    // AllyReveal lies in a General part that is left out, so it keeps its default.
    QCOMPARE(g.block.getInt(f::general::AllyReveal), d.getInt(f::general::AllyReveal));
    // Only the selected part reports success; the parts left out log nothing.
    QCOMPARE(findings(g.log), QStringList{"    Crates section was converted sucessfully"});
}

void TestRulesImport::aftermathQuestion()
{
    // A directory named after the process id, so that runs in parallel do not share files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("qrvn_import_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "RULES.INI") << "[General]\r\nCrateMinimum=4\r\n";
    // The second file sits beside RULES.INI; its [General] sets CrateMinimum again, to a different
    // value.
    std::ofstream(dir / "aftrmath.INI") << "[Aftermath]\r\nQuakeDelay=77\r\n[General]\r\nCrateMinimum=9\r\n";
    // Runs a file import whose Aftermath question records the path it was asked about and returns
    // the given answer.
    auto run = [&](AftermathAnswer answer, std::filesystem::path* asked) {
        ImportRequest request;
        request.file = dir / "RULES.INI";
        request.askAftermath = [=](const std::filesystem::path& p) {
            *asked = p;
            return answer;
        };
        Imported out{defaultBlock(), {}, ImportStatus::Converted};
        ImportResult r = importRulesFile(request, out.block);
        out.status = r.status;
        out.log = r.log;
        return out;
    };
    std::filesystem::path asked;
    const Imported yes = run(AftermathAnswer::Yes, &asked);
    QCOMPARE(asked.filename().string(), "aftrmath.INI");
    QCOMPARE(yes.block.getInt(f::aftermath::QuakeDelay), 77);
    QCOMPARE(yes.block.getInt(f::general::CrateMinimum), 9);  // read on top of Rules.ini, as the game does
    // The log names the rules file even when the Aftermath file was read too.
    QCOMPARE(yes.log.front(), "Conversion log for :RULES.INI.");

    const Imported no = run(AftermathAnswer::No, &asked);
    QCOMPARE(no.block.getInt(f::aftermath::QuakeDelay), defaultBlock().getInt(f::aftermath::QuakeDelay));
    // Answering No reads the rules file alone, so [Aftermath] is reported as not found.
    QVERIFY(toList(no.log).contains("    Section [Aftermath] Not Found."));

    const Imported cancel = run(AftermathAnswer::Cancel, &asked);
    QCOMPARE(cancel.status, ImportStatus::Cancelled);
    // Answering Cancel stops the import with no log and the block unchanged.
    QVERIFY(cancel.log.empty());
    QVERIFY(cancel.block == defaultBlock());

    // Importing the Aftermath file itself asks nothing about it.
    ImportRequest self;
    self.file = dir / "aftrmath.INI";
    // Fails the test if the question is asked.
    self.askAftermath = [](const std::filesystem::path&) {
        QTest::qFail("asked about the imported file itself", __FILE__, __LINE__);
        return AftermathAnswer::Cancel;
    };
    SettingsBlock b = defaultBlock();
    QCOMPARE(importRulesFile(self, b).status, ImportStatus::Converted);

    ImportRequest gone;
    gone.file = dir / "NOPE.INI";
    const ImportResult missing = importRulesFile(gone, b);
    // A file that is not there is reported as unreadable, with the error kind NotFound.
    QCOMPARE(missing.status, ImportStatus::Unreadable);
    QCOMPARE(missing.error->kind, FileError::Kind::NotFound);
    std::filesystem::remove_all(dir);
}

// Input meant to stress the reader; each row must still import to the end and give the log frame.
void TestRulesImport::malformedInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // 4096 bytes from a fixed formula, the same on every run.
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131 + 7) & 0xff));
    QByteArray many = "[General]\n";
    // 200000 sections, each with one key, after a single [General].
    for (int i = 0; i < 200000; ++i)
        many += "[S" + QByteArray::number(i) + "]\nx=1\n";
    // Long runs of commas in each list reader: Owner, Prerequisite, Verses and Powerups.
    QByteArray commas = "[E1]\nOwner=" + QByteArray(100000, ',') + "allies\nPrerequisite=" + QByteArray(50000, ',')
                        + "\n[HE]\nVerses=" + QByteArray(100000, ',') + "\n[Powerups]\nMoney=" + QByteArray(100000, ',')
                        + "\n";
    // clang-format off
    QTest::newRow("binary")         << binary;
    // 44 is the literal's length without its closing NUL, so the NUL bytes within it are kept and
    // not taken as its end.
    QTest::newRow("NUL bytes")      << QByteArray("[General]\0\nCrateMinimum=\0\x05\n[Gen\0eral]\nCost=9", 44);
    // 3 << 20 is 3 MiB and 1 << 20 is 1 MiB of digits, in an integer key and a float key.
    QTest::newRow("megabyte line")  << "[General]\nCrateMinimum=" + QByteArray(3 << 20, '9') + "\nCrateRadius=" + QByteArray(1 << 20, '1');
    QTest::newRow("many sections")  << many;
    QTest::newRow("many commas")    << commas;
    // Broken headers and lines that are nothing but "=".
    QTest::newRow("only brackets")  << QByteArray("[\n[[\n]\n=\n==\n[General\n=5\n");
    // clang-format on
}

void TestRulesImport::malformedInput()
{
    QFETCH(QByteArray, bytes);
    ImportOptions all;
    all.logMissingKeys = true;
    // Missing keys are logged too, so that path also runs over the malformed lines.
    const Imported r = importText(std::string_view(bytes.constData(), std::size_t(bytes.size())), all);
    QCOMPARE(r.status, ImportStatus::Converted);
    QVERIFY(r.log.size() >= 3);
    // The second-last line is the elapsed-time line, so the log reached its end.
    QCOMPARE(r.log[r.log.size() - 2], "Time elasped : 0 seconds");
}

void TestRulesImport::notRulesText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 131 + 7) & 0xff));
    // UTF-16LE text begins with the bytes FF FE, followed here by each character and a NUL byte.
    QByteArray utf16 = "\xff\xfe";
    for (char c : QByteArray("[General]\r\nCrateMinimum=5\r\n"))
        utf16.append(c).append('\0');
    // The same text without the mark must still be refused, from its NUL bytes alone.
    QByteArray utf16NoMark;
    for (char c : QByteArray("[General]\r\nCrateMinimum=5\r\n"))
        utf16NoMark.append(c).append('\0');
    // clang-format off
    QTest::newRow("UTF-16 with mark")    << utf16                                 << false;
    QTest::newRow("UTF-16 without mark") << utf16NoMark                           << false;
    QTest::newRow("binary")              << binary                                << false;
    // A line end followed by one 0x1A byte is still accepted as rules text.
    QTest::newRow("rules text")          << QByteArray("[General]\r\nCrateMinimum=5\r\n\x1a") << true;
    // A single byte above 127 does not make the text binary.
    QTest::newRow("latin-1 text")        << QByteArray("[General]\nName=Caf\xe9\n") << true;
    // clang-format on
}

// looksLikeRulesText is checked directly, and then the whole file import is run on the same bytes.
void TestRulesImport::notRulesText()
{
    // UTF-16 or binary input is refused before anything changes.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
    QCOMPARE(looksLikeRulesText(view), text);
    const auto file = std::filesystem::path(QDir::tempPath().toStdString()) / "qrvn_notrules.ini";
    {
        // Written in binary mode so the bytes on disk are exactly those of the row.
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.constData(), bytes.size());
    }
    ImportRequest request;
    request.file = file;
    SettingsBlock block = defaultBlock();
    const ImportResult r = importRulesFile(request, block);
    // The file is removed before the checks, so a failing check leaves no file behind.
    std::filesystem::remove(file);
    // For text rows, only the status is checked.
    if (text) {
        QCOMPARE(r.status, ImportStatus::Converted);
        return;
    }
    QCOMPARE(r.status, ImportStatus::NotText);
    QVERIFY(r.log.empty());
    QVERIFY(block == defaultBlock());
    // The message names the file path and the reason.
    QCOMPARE(QString::fromStdString(r.message),
             QString::fromStdString(file.string()) + ": not a rules text file (UTF-16 text or binary data)");
}

void TestRulesImport::byteOrderMark()
{
    // The game sees no header on a line that starts with the mark: the first section is lost to
    // it, and so to the import, which says why.
    const Imported r = importText("\xEF\xBB\xBF[General]\nCrateMinimum=7\n[Recharge]\nGPS=5\n");
    QCOMPARE(r.block.getInt(f::general::CrateMinimum), defaultBlock().getInt(f::general::CrateMinimum));
    QCOMPARE(r.block.getFloat(f::recharge::GPS), 5.0f);
    QCOMPARE(findings(r.log),
             QStringList{"    *   The file starts with a UTF-8 byte-order mark: the game does not see its first "
                         "section [General] and reads nothing up to the next section header; neither does this "
                         "import."});
    // A mark before a comment line hides nothing.
    const Imported comment = importText("\xEF\xBB\xBF; made by hand\n[General]\nCrateMinimum=7\n");
    QCOMPARE(comment.block.getInt(f::general::CrateMinimum), 7);
    QVERIFY(findings(comment.log).isEmpty());
    // An Aftermath file with the mark loses its first section the same way, not the rules file's.
    RulesLines lines = splitLines("[General]\nCrateMinimum=7\n");
    const std::size_t aftermathStart = lines.size();
    lines.push_back("\xEF\xBB\xBF[General]");
    lines.push_back("CrateMinimum=9");
    ImportRequest request;
    request.options = quietOptions();
    request.clock = [] { return 0.0; };
    SettingsBlock block = defaultBlock();
    const ImportResult both = importRulesLines(lines, "rules.ini", request, block, aftermathStart);
    // The rules file's 7 stays because the Aftermath's [General], behind its mark, is not read.
    QCOMPARE(block.getInt(f::general::CrateMinimum), 7);
    QCOMPARE(findings(both.log),
             QStringList{"    *   The Aftermath file starts with a UTF-8 byte-order mark: the game does not see its "
                         "first section [General] and reads nothing up to the next section header; neither does "
                         "this import."});
}

void TestRulesImport::loadedAsTheGameLoads()
{
    // Headers, line lengths and the last line as the game's loader has them: "[ General ]x" is
    // [General], "[Recharge" no header at all, a line keeps 127 characters, and a last line
    // without a line end is never read.
    std::string owners = "Owner=";
    for (int i = 0; i < 17; ++i)
        owners += "allies,";
    owners += "soviet";
    QVERIFY(owners.size() > 127);
    const auto file = std::filesystem::path(QDir::tempPath().toStdString()) / "qrvn_gameload.ini";
    // Binary mode keeps the CRLF line ends as written, and the last line has no line end.
    std::ofstream(file, std::ios::binary) << "[ General ]x\r\nCrateMinimum=7\r\n[Recharge\r\nGPS=5\r\n[1TNK]\r\n"
                                          << owners << "\r\n[IQ]\r\nMaxIQLevels=3";
    ImportRequest request;
    request.file = file;
    request.options = quietOptions();
    SettingsBlock block = defaultBlock();
    const ImportResult r = importRulesFile(request, block);
    std::filesystem::remove(file);
    QCOMPARE(block.getInt(f::general::CrateMinimum), 7);
    // GPS is not read because "[Recharge" is no header.
    QCOMPARE(block.getFloat(f::recharge::GPS), defaultBlock().getFloat(f::recharge::GPS));
    // The last line has no line end, so it is not read.
    QCOMPARE(block.getInt(f::iq::MaxIQLevels), defaultBlock().getInt(f::iq::MaxIQLevels));
    const int tank = number("1TNK", vehicleList());
    for (std::size_t i = 0; i < kOwnerFlags.size(); ++i)
        QCOMPARE(block.getInt(f::vehicles::Owner, tank, int(i)), kOwnerFlags[i].id == "allies" ? 1 : 0);
    QCOMPARE(findings(r.log),
             QStringList({
                 "    *   The last line of qrvn_gameload.ini has no line end, so the game never reads it; "
                 "neither does this import. (MaxIQLevels=3).",
                 "    *   A line of qrvn_gameload.ini is longer than the 127 characters the game reads; the "
                 "rest is cut as the game cuts it. ("
                     + QString::fromStdString(owners) + ").",
                 "    *   Owner key in [1TNK] was not valid. (SO).",
             }));
    // "[Recharge" is no header: its GPS line stands in [General], where the game never reads it.
    QCOMPARE(keptLines(r.log),
             QStringList({"    *   GPS key in [General] is ignored by the game; not kept. (GPS=5)."}));
    QCOMPARE(r.counts.ignoredByGame, 3);
}

void TestRulesImport::valuesNotHeld_data()
{
    // Rows for values a field cannot hold: the text and the first line the reader logs about it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    const QString held = "    *   %1 key in %2 cannot be held exactly; value set to %3. (%4).";
    // clang-format off
    QTest::newRow("growth rate")   << "[General]\nGrowthRate=1.2\n"  << held.arg("GrowthRate", "Income and Production Settings", "1 (whole numbers only)", "1.2");
    // Reading stops at the exponent mark, so 1.5E3 gives 1.5.
    QTest::newRow("exponent")      << "[General]\nCrateRadius=1.5E3\n" << held.arg("CrateRadius", "Crates", "1.5 (the game reads no exponent)", "1.5E3");
    // MovieTime is always written as .06, so any other value is logged as not held.
    QTest::newRow("movie time")    << "[General]\nMovieTime=0.1\n"     << held.arg("MovieTime", "Audio / Visual Settings", ".06 (a compile always writes MovieTime=.06)", "0.1");
    // Image is cut to 4 characters.
    QTest::newRow("image")         << "[1TNK]\nImage=ngradr\n"       << held.arg("Image", "[1TNK]", "NGRA", "ngradr");
    // Name is cut to 30 characters: 31 x's become 30.
    QTest::newRow("name")          << "[1TNK]\nName=" + QString(31, 'x') + "\n" << held.arg("Name", "[1TNK]", QString(30, 'x'), QString(31, 'x'));
    // 256 is beyond a byte, so the default is kept.
    QTest::newRow("beyond a byte") << "[IQ]\nMaxIQLevels=256\n"      << held.arg("MaxIQLevels", "IQ Settings", QString::number(defaultBlock().getInt(f::iq::MaxIQLevels)) + " (the field holds 0 to 255)", "256");
    QTest::newRow("money")         << "[MultiplayerDefaults]\nMaxMoney=65535\nMoney=10000000\n" << "    *   MinMoney key in MultiPlayer Settings was too high for Quorvane; value set to 65535. (10000000).";
    // clang-format on
}

void TestRulesImport::valuesNotHeld()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    const Imported r = importText(text.toStdString());
    // Checked for emptiness first, so front() is only called on a list with at least one line.
    QVERIFY(!findings(r.log).isEmpty());
    QCOMPARE(findings(r.log).front(), line);
    // Counted whether or not logged, for qrvn-cli import --strict.
    ImportRequest request;
    request.options = quietOptions();
    // Both incorrect keys and warnings are left out of the log.
    request.options.logIncorrectKeys = false;
    request.options.logWarnings = false;
    SettingsBlock block = defaultBlock();
    const ImportResult quiet = importRulesLines(splitLines(text.toStdString()), "t.ini", request, block);
    // Exactly one value not held is counted, and none counted as invalid, with nothing logged.
    QCOMPARE(quiet.counts.notHeld, 1);
    QCOMPARE(quiet.counts.invalid, 0);
}

void TestRulesImport::keptAsExtra()
{
    // What changes what the game reads and no field holds closes the log in one block with its
    // count and is kept as extra rules, spelt as read and without its comment; a value beyond its
    // field is kept too, as an override; keys no game edition reads are ignored and not kept. A
    // line the compile writes anyway (the fixed [Maximums] Unit=500) needs no keeping, nor do the
    // keys of a section whose reader stopped early that the compile writes with the same value.
    const Imported r = importText("[General]\nCrateMinimum=2\nNoSuchKey=1 ; why not\n[Maximums]\nAnim=200 ; more\n"
                                  "Unit=500\nUnits=500\n[APC]\nPassengers=5\nStrength=40000\nArmor=heavy\n[Empty]\n");
    // Kept lines are written with CRLF ends, with a blank line between sections, in the spelling
    // read and without comments; [Empty] adds nothing.
    QCOMPARE(r.block.extraRules(), "[Maximums]\r\nAnim=200\r\n\r\n[APC]\r\nStrength=40000\r\n");
    // Kept keys come first, then the count, and then the lines about keys that are ignored and not
    // kept.
    QCOMPARE(keptLines(r.log),
             QStringList({"    Anim key in [Maximums]: kept as extra rules. (Anim=200).",
                          "    Strength key in [APC]: its field cannot hold the value exactly; kept as extra rules, "
                          "which override the field. (Strength=40000).",
                          "    2 kept as extra rules: a compile of these settings writes them as they stand.",
                          "    *   NoSuchKey key in [General] is ignored by the game; not kept. (NoSuchKey=1).",
                          "    *   Units key in [Maximums] is ignored by the game; not kept. (Units=500)."}));
    // With part of the file selected, the block still lists only what no setting carries.
    ImportOptions some = quietOptions();
    some.selection.setAllGroups(false);
    // Only Infantry is selected, so [General] is not read; CrateMinimum is still not listed
    // because a setting carries it.
    some.selection.setGroup(ImportGroup::Infantry, true);
    const Imported part = importText("[General]\nCrateMinimum=2\n[Maximums]\nAnim=200\n", some);
    QCOMPARE(keptLines(part.log),
             QStringList({"    Anim key in [Maximums]: kept as extra rules. (Anim=200).",
                          "    1 kept as extra rules: a compile of these settings writes them as they stand."}));
}

void TestRulesImport::extraRulesByImportMode()
{
    // Merge adds to the extra rules (a key read again takes its new value in its place, and a key
    // the file gives a field leaves them); Normal starts from none. A map keeps only keys the game
    // reads from rules: its own sections and its house keys stay with the map.
    SettingsBlock start = defaultBlock();
    // Extra rules before the run: a key the file does not name, one it gives again, and one the
    // file gives a field.
    start.setExtraRules("[Maximums]\r\nUnit=900\r\nAnim=300\r\n\r\n[APC]\r\nPassengers=4\r\n");
    ImportOptions merge = quietOptions();
    merge.mode = ImportMode::Merge;
    // APC's Passengers now goes to a field, Anim is given again, and [XTNK] is new.
    const std::string mod = "[APC]\nPassengers=6\n[Maximums]\nAnim=400\n[XTNK]\nStrength=900\n";
    const Imported merged = importText(mod, merge, start);
    // Merge keeps Unit=900, replaces Anim in its place with 400, drops [APC] because its key went
    // to a field, and adds [XTNK].
    QCOMPARE(merged.block.extraRules(), "[Maximums]\r\nUnit=900\r\nAnim=400\r\n\r\n[XTNK]\r\nStrength=900\r\n");
    QCOMPARE(merged.block.getInt(f::vehicles::Passengers, number("APC", vehicleList())), 6);
    // Normal mode begins with no extra rules, so only the file's lines are kept.
    QCOMPARE(importText(mod, quietOptions(), start).block.extraRules(),
             "[Maximums]\r\nAnim=400\r\n\r\n[XTNK]\r\nStrength=900\r\n");

    // Text with the sections of a map: [Basic], [Map], [USSR] house keys and [Trigs], with one
    // [APC] key beside them.
    const Imported map = importText("[Basic]\nName=Island\nPlayer=USSR\n[Map]\nTheater=TEMPERATE\n"
                                    "[USSR]\nCredits=50\nAllies=USSR\nFirepower=1.2\n[APC]\nPassengers=7\n"
                                    "[Trigs]\nt1=1,2\n");
    // None of these keys is kept as extra rules.
    QCOMPARE(map.block.extraRules(), "");
    // The [APC] key is still read into its field.
    QCOMPARE(map.block.getInt(f::vehicles::Passengers, number("APC", vehicleList())), 7);
    QCOMPARE(keptLines(map.log),
             QStringList({"    6 keys of the map itself left with the map: the game reads them from the map, not "
                          "from rules."}));
}

void TestRulesImport::notCarriedAcrossTwoFiles()
{
    // An Aftermath file read on top of the rules file: a section both files hold is one section,
    // listed once with the keys of both; a line without a value does not hide the rules file's
    // value (the game drops it); a header the game spells otherwise is not read on top.
    RulesLines lines = splitLines("[General]\nCrateMinimum=2\nNoSuchKey=1\n[Maximums]\nAnim=200\n"
                                  "[APC]\nPassengers=5\n[HOSP]\nCost=300\n[DOG]\nStrength=10\n");
    const std::size_t aftermathStart = lines.size();
    // The Aftermath lines give [General] keys again, an empty Cost in [HOSP] and a [dog] header in
    // lower case.
    lines.append(splitLines("[General]\nNoSuchKey=2\nOther=3\n[Maximums]\nAnim=300\nUnits=500\n"
                            "[APC]\nPassengers=6\n[HOSP]\nCost=\n[dog]\nStrength=99\n"));
    ImportRequest request;
    request.options = quietOptions();
    request.clock = [] { return 0.0; };
    SettingsBlock block = defaultBlock();
    const ImportResult r = importRulesLines(lines, "two.ini", request, block, aftermathStart);
    // The Aftermath's [General] has no CrateMinimum, so the rules file's value stays.
    QCOMPARE(block.getInt(f::general::CrateMinimum), 2);
    // The empty Cost= in the Aftermath leaves the rules file's 300.
    QCOMPARE(block.getInt(f::structures::Cost, number("HOSP", structureList())), 300);
    // [dog] is not read on top, so DOG keeps its Strength of 10 from the rules file.
    QCOMPARE(block.getInt(f::infantry::Strength, number("DOG", infantryList())), 10);
    // The empty Cost line is not counted as invalid.
    QCOMPARE(r.counts.invalid, 0);

    // The game finds keys by their exact spelling: an Aftermath [Easy] that spells FirePower
    // otherwise still lacks it, so the game resets it to 1 and not to the rules file's value.
    RulesLines easy = splitLines("[Easy]\nFirePower=1.5\nArmor=1.2\n");
    const std::size_t easyStart = easy.size();
    easy.push_back("[Easy]");
    easy.push_back("Firepower=2");
    SettingsBlock reset = defaultBlock();
    importRulesLines(easy, "easy.ini", request, reset, easyStart);
    QCOMPARE(reset.getFloat(f::difficulty::Firepower, 1), 1.0f);
    // Armor is also missing from the Aftermath [Easy], so it too goes back to 1.0 and not to the
    // rules file's 1.2.
    QCOMPARE(reset.getFloat(f::difficulty::Armor, 1), 1.0f);

    QCOMPARE(findings(r.log), QStringList({"    *   Section [dog] is ignored by the game: it reads [DOG]."}));
    // The Aftermath's Passengers=6 is read on top of the rules file's 5.
    QCOMPARE(block.getInt(f::vehicles::Passengers, number("APC", vehicleList())), 6);
    // Each key is listed once, with the value read last: the Aftermath's Anim=300 and NoSuchKey=2.
    QCOMPARE(keptLines(r.log),
             QStringList({"    Anim key in [Maximums]: kept as extra rules. (Anim=300).",
                          "    1 kept as extra rules: a compile of these settings writes them as they stand.",
                          "    *   NoSuchKey key in [General] is ignored by the game; not kept. (NoSuchKey=2).",
                          "    *   Other key in [General] is ignored by the game; not kept. (Other=3).",
                          "    *   Units key in [Maximums] is ignored by the game; not kept. (Units=500)."}));
}

void TestRulesImport::stockFiles()
{
    // The stock files' quirks, as the game has them, are in the log: misspelt keys and keys the
    // game never reads are ignored by the game; sections and keys without a setting are listed.
    QRVN_REQUIRE_STOCK_RULES();
    ImportRequest request;
    // Both stock files are named in the request.
    request.file = qrvn::test::stockRulesDir() / "RULES.INI";
    request.aftermathFile = qrvn::test::stockRulesDir() / "AFTRMATH.INI";
    request.options.logSuccesses = false;
    SettingsBlock block = defaultBlock();
    const ImportResult both = importRulesFile(request, block);
    QCOMPARE(both.status, ImportStatus::Converted);
    const QStringList log = toList(both.log);
    const QString ignored = "    *   %1 key in %2 is ignored by the game: %3. (%1=%4).";
    // Each expected line must be in the log; other lines may be there too.
    QStringList expected{
        ignored.arg("Firepower", "[Easy]", "it reads FirePower", "1.2"),
        ignored.arg("Firepower", "[Difficult]", "it reads FirePower", ".8"),
        ignored.arg("NoMovingFire", "[SHOK]", "it never reads this key here", "yes"),
        ignored.arg("LZScanRadius", "Computer Movement Settings", "it never reads this key here", "16"),
        "    *   Projectile key in [Camera] was not valid. (INIVISBLE).",
        "    *   GameSpeeBias key in [General] is ignored by the game; not kept. (GameSpeeBias=1).",
        "    *   Repariable key in [CYCL] is ignored by the game; not kept. (Repariable=false).",
        "    *   Burst key in [GNRL] is ignored by the game; not kept. (Burst=1).",
        "    *   The last line of AFTRMATH.INI has no line end, so the game never reads it; neither does this import. "
        "(Ammo=10)."};
    // The same line is expected for each of these projectiles, since the game reads only the
    // spelling Inaccuate.
    for (const char* p : {"FROG", "HeatSeeker", "Lobbed", "Catapult", "Ballistic"})
        expected << ignored.arg("Inaccurate", QString("[%1]").arg(p), "it reads Inaccuate", "yes");
    for (const QString& line : expected)
        QVERIFY2(log.contains(line), qPrintable(line));
    // Camera's projectile, and the empty Owner and Cost lines of HOSP and BIO.
    QCOMPARE(both.counts.invalid, 5);
    // With both files read, no section is counted as missing.
    QCOMPARE(both.counts.missingSections.size(), std::size_t(0));
    QCOMPARE(both.counts.notHeld, 0);

    // RULES.INI alone lacks the Aftermath objects.
    request.aftermathFile.reset();
    block = defaultBlock();
    const ImportResult rules = importRulesFile(request, block);
    const std::set<std::string> missing = {"[STNK]",
                                           "[CARR]",
                                           "[CTNK]",
                                           "[TTNK]",
                                           "[DTRK]",
                                           "[QTNK]",
                                           "[MSUB]",
                                           "[SHOK]",
                                           "[MECH]",
                                           "[AirAssault]",
                                           "[PortaTesla]",
                                           "[TTankZap]",
                                           "[GoodWrench]",
                                           "[SubSCUD]",
                                           "[APTusk]",
                                           "[Democharge]",
                                           "[Mechanical]",
                                           "[Aftermath]"};
    // The missing sections must be exactly this set, with no other section and none of these left
    // out.
    QVERIFY(rules.counts.missingSections == missing);
}

QTEST_GUILESS_MAIN(TestRulesImport)
#include "test_rulesimport.moc"
