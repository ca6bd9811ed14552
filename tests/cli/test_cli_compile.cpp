// qrvn-cli compile through run(): named targets, game folders with backups, reproducible output,
// errors and warnings.
#include "cli/cli.h"
#include "clirun.h"
#include "files/settingsfile.h"
#include "model/defaults.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qrvn;
namespace fs = std::filesystem;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {

// Opens the stream in binary mode so "\r\n" reaches the file byte for byte. The temporary stream
// is destroyed at the end of the statement, which flushes and closes the file before the CLI reads
// it.
void put(const fs::path& p, const std::string& text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// Returns the file names of one folder, without paths. They are sorted because directory_iterator
// gives no fixed order, and the tests compare the result with a literal list.
std::vector<std::string> names(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Sets SOURCE_DATE_EPOCH for one scope.
struct Epoch
{
    // The overwrite flag 1 replaces any value already set. The destructor removes the variable
    // rather than restoring an earlier one, so every test that needs a date sets its own.
    explicit Epoch(const char* value) { ::setenv("SOURCE_DATE_EPOCH", value, 1); }
    ~Epoch() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

}  // namespace

class TestCliCompile : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this before every test slot. m_dir lives as long as the test object, so files from
    // earlier slots stay in the same folder, and s.qvs is made anew each time from the "new"
    // command.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(runCli({"new", "-o", path("s.qvs")}).code, 0);
    }
    void namedTargetWithBackup();
    void gameFolderReplacesFilesUnderTheirOwnNames();
    void sourceDateEpochMakesOutputReproducible();
    void errorsExitOneWithTheMessage_data();
    void errorsExitOneWithTheMessage();
    void warningsOnStderr();
    void gameFolderSwitchesOnTheEnhancementsOfItsPacks_data();
    void gameFolderSwitchesOnTheEnhancementsOfItsPacks();

private:
    // Joins a Latin-1 name onto the shared temporary folder and returns it as a std::string, the
    // form runCli takes.
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QTemporaryDir m_dir;
};

void TestCliCompile::namedTargetWithBackup()
{
    // A fixed epoch keeps the compile date in the output from depending on the clock.
    const Epoch epoch("0");
    // The existing target must end up as out.BAK: the backup replaces the extension, so "out.ini"
    // becomes "out.BAK" in the same folder.
    put(path("out.ini"), "old text\r\n");
    const Result r = runCli({"compile", path("s.qvs"), "-o", path("out.ini"), "--am-enhance"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, std::string());  // a named file gets no success message
    QCOMPARE(contents(path("out.BAK")), std::string("old text\r\n"));
    const std::string text = contents(path("out.ini"));
    QVERIFY(text.starts_with("; Created With "));
    QVERIFY(text.ends_with("\r\n"));
    // The Aftermath text follows the main text in the same file, without its own header.
    const auto end = text.find("; End of Rules.INI\r\n; Aftermath Settings\r\n[Aftermath]\r\n");
    QVERIFY(end != std::string::npos);
    // "[STNK]" must come after the Aftermath marker, so it sits in the appended Aftermath part and
    // not in the main rules.
    QVERIFY(text.find("[STNK]") > end);
    // A named target takes the Aftermath text inline, so no separate Aftrmath.INI appears beside
    // it.
    QVERIFY(!fs::exists(path("Aftrmath.INI")));
}

void TestCliCompile::gameFolderReplacesFilesUnderTheirOwnNames()
{
    const Epoch epoch("0");
    const fs::path game = path("game");
    fs::create_directory(game);
    put(game / "rules.ini", "old rules\r\n");
    put(game / "RULES.BAK", "older rules\r\n");
    put(game / "AFTRMATH.INI", "old aftermath\r\n");
    // An empty file is enough: only the pack's presence is checked.
    put(game / "Expand2.mix", "");

    Result r = runCli({"compile", path("s.qvs"), "--game-dir", game.string(), "--am-enhance"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, std::string("Settings compiled successfully\n"));
    // RULES.BAK is in the list once, so the older backup is replaced rather than kept alongside
    // the new one.
    QCOMPARE(names(game),
             (std::vector<std::string>{"AFTRMATH.BAK", "AFTRMATH.INI", "Expand2.mix", "RULES.BAK", "rules.ini"}));
    QCOMPARE(contents(game / "RULES.BAK"), std::string("old rules\r\n"));
    QCOMPARE(contents(game / "AFTRMATH.BAK"), std::string("old aftermath\r\n"));
    const std::string rules = contents(game / "rules.ini");
    QVERIFY(rules.ends_with("; End of Rules.INI\r\n"));
    QVERIFY(rules.find("; AfterMath Enhancements are Active!") != std::string::npos);  // Expand2.mix found
    QVERIFY(contents(game / "AFTRMATH.INI").starts_with("; Aftermath Settings\r\n; Created With "));

    // Without Aftermath enhancements the old Aftrmath.INI goes to its backup and none is written.
    const std::string firstRules = rules;
    // The second run replaces both backups again, so RULES.BAK now holds the rules written by the
    // first run.
    r = runCli({"compile", path("s.qvs"), "--game-dir", game.string(), "--no-am-enhance"});
    QCOMPARE(r.code, 0);
    QVERIFY(!fs::exists(game / "AFTRMATH.INI"));
    QVERIFY(contents(game / "AFTRMATH.BAK").starts_with("; Aftermath Settings"));
    QCOMPARE(contents(game / "RULES.BAK"), firstRules);  // the backup holds the first compile
}

void TestCliCompile::sourceDateEpochMakesOutputReproducible()
{
    std::string first;
    {
        // Both compiles run under the same epoch, so any byte that differs between a.ini and b.ini
        // would come from something other than the date.
        const Epoch epoch("946782245");  // 2000-01-02 03:04:05 UTC
        QCOMPARE(runCli({"compile", path("s.qvs"), "-o", path("a.ini")}).code, 0);
        QCOMPARE(runCli({"compile", path("s.qvs"), "-o", path("b.ini")}).code, 0);
        first = contents(path("a.ini"));
        QCOMPARE(contents(path("b.ini")), first);
        QVERIFY(first.find("; Compile Date/Time : 2000-01-02,03:04:05\r\n") != std::string::npos);
    }
    // A value that is not a number fails the compile with exit 1, names the variable on stderr,
    // and leaves no output file.
    const Epoch bad("soon");
    const Result r = runCli({"compile", path("s.qvs"), "-o", path("c.ini")});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.find("SOURCE_DATE_EPOCH") != std::string::npos);
    QVERIFY(!fs::exists(path("c.ini")));
}

void TestCliCompile::errorsExitOneWithTheMessage_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing settings file") << "missing.qvs"
                                           << "missing.qvs";
    // armor.qvs is written by the test slot itself, with 9 in record 2 of the 1TNK armour field.
    QTest::newRow("armour outside its list") << "armor.qvs"
                                             << "[1TNK] Armor (record 2) holds 9";
    // This row keeps a valid settings file but points the target into a folder that does not
    // exist, so the failure comes from creating the output.
    QTest::newRow("missing target folder") << "s.qvs"
                                           << "Cannot create file";
}

void TestCliCompile::errorsExitOneWithTheMessage()
{
    QFETCH(QString, input);
    QFETCH(QString, message);
    const Epoch epoch("0");
    // Armour value 9 goes into record 2 of the default block. The expected message reports this as
    // a value outside the field's list.
    core::SettingsBlock b = core::defaultBlock(0);
    b.setInt(core::fields::vehicles::Armor, 9, 2);
    // The test requires a false result from writeSettingsFile here and from readSettingsFile
    // later, which these calls give when they succeed.
    QVERIFY(!core::writeSettingsFile(path("armor.qvs"), b));
    put(path("e.ini"), "kept\r\n");

    // Only the "s.qvs" row fails because of its target, so it writes to nowhere/e.ini. The other
    // rows aim at e.ini, whose old content must survive a failed compile.
    const std::string target = input == "s.qvs" ? path("nowhere/e.ini") : path("e.ini");
    const Result r = runCli({"compile", path(qPrintable(input)), "-o", target});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.find(message.toStdString()) != std::string::npos, r.err.c_str());
    QCOMPARE(contents(path("e.ini")), std::string("kept\r\n"));  // nothing renamed or written
    QVERIFY(!fs::exists(path("e.BAK")));
}

void TestCliCompile::warningsOnStderr()
{
    const Epoch epoch("0");
    // An LZScanRadius of 20 is a value the compile warns about. Exit 0 with w.ini present shows
    // that warnings only go to stderr.
    QCOMPARE(runCli({"set", path("s.qvs"), "general.LZScanRadius=20"}).code, 0);
    Result r = runCli({"compile", path("s.qvs"), "-o", path("w.ini")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.err.find("warning: [General] LZScanRadius=20: ") != std::string::npos, r.err.c_str());
    QVERIFY(fs::exists(path("w.ini")));  // a warning never stops the compile

    r = runCli({"compile", path("s.qvs"), "-o", path("w2.ini"), "--warnings-as-errors"});
    QCOMPARE(r.code, 3);
    QVERIFY(r.err.find("LZScanRadius") != std::string::npos);
    QCOMPARE(contents(path("w2.ini")), contents(path("w.ini")));

    // New settings hold the stock game's Easy delays of 0.001, which the game reads as 0 just as
    // it does from its own file: a default is not reported, a value the user sets is.
    QCOMPARE(runCli({"new", "-o", path("clean.qvs")}).code, 0);
    r = runCli({"compile", path("clean.qvs"), "-o", path("c.ini")});
    // The default Easy delays produce no warning, so stderr stays empty.
    QCOMPARE(r.err, std::string());
    QCOMPARE(runCli({"set", path("clean.qvs"), "difficulty.Easy.RepairDelay=0.002"}).code, 0);
    r = runCli({"compile", path("clean.qvs"), "-o", path("c.ini")});
    QCOMPARE(r.err,
             std::string(
                 "qrvn-cli compile: warning: [Easy] RepairDelay=0.002: the game holds nothing smaller than 1/256 here; "
                 "it reads 0\n"));
    // 0.5 lies above 1/256 and 0 is exactly 0, so neither is reported. Even --warnings-as-errors
    // then exits 0.
    QCOMPARE(runCli({"set", path("clean.qvs"), "difficulty.Easy.RepairDelay=0.5", "difficulty.Easy.BuildDelay=0"}).code,
             0);
    r = runCli({"compile", path("clean.qvs"), "-o", path("c.ini"), "--warnings-as-errors"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, std::string());
}

void TestCliCompile::gameFolderSwitchesOnTheEnhancementsOfItsPacks_data()
{
    QTest::addColumn<QStringList>("packs");     // files put in the game folder
    QTest::addColumn<QStringList>("options");   // beyond the settings file and --game-dir
    QTest::addColumn<bool>("counterstrike");    // "Counterstrike Enhancements are Active!" written
    QTest::addColumn<bool>("aftermath");        // Aftrmath.INI written
    QTest::addColumn<QStringList>("warnings");  // add-on packs left out
    const QString cs = "Counterstrike is installed but its enhancements are off";
    const QString am = "Aftermath is installed but its enhancements are off";
    QTest::newRow("no pack") << QStringList{} << QStringList{} << false << false << QStringList{};
    QTest::newRow("Counterstrike") << QStringList{"EXPAND.MIX"} << QStringList{} << true << false << QStringList{};
    // The pack names differ in case from row to row, so finding a pack does not depend on the case
    // of its file name. Aftermath alone also switches on the Counterstrike marker.
    QTest::newRow("Aftermath") << QStringList{"expand2.mix"} << QStringList{} << true << true << QStringList{};
    QTest::newRow("Counterstrike switched off")
        << QStringList{"Expand.mix"} << QStringList{"--no-cs-enhance"} << false << false << QStringList{cs};
    QTest::newRow("Aftermath switched off")
        << QStringList{"Expand2.mix"} << QStringList{"--no-am-enhance"} << true << false << QStringList{am};
    // Aftermath's enhancements write the Counterstrike objects too: nothing of Counterstrike is left out.
    QTest::newRow("Aftermath on, Counterstrike off")
        << QStringList{"Expand2.mix"} << QStringList{"--no-cs-enhance"} << false << true << QStringList{};
    QTest::newRow("both switched off") << QStringList{"Expand.mix", "Expand2.mix"}
                                       << QStringList{"--no-cs-enhance", "--no-am-enhance"} << false << false
                                       << QStringList{cs, am};
}

void TestCliCompile::gameFolderSwitchesOnTheEnhancementsOfItsPacks()
{
    QFETCH(QStringList, packs);
    QFETCH(QStringList, options);
    QFETCH(bool, counterstrike);
    QFETCH(bool, aftermath);
    QFETCH(QStringList, warnings);
    const Epoch epoch("0");
    // Each data row gets its own folder, named after its tag. m_dir is shared by all rows, so
    // packs from one row would otherwise be seen by the next.
    const fs::path game = fs::path(path("games")) / QTest::currentDataTag();
    fs::create_directories(game);
    for (const QString& p : packs)
        put(game / p.toStdString(), "");
    std::vector<std::string> args{"compile", path("s.qvs"), "--game-dir", game.string()};
    for (const QString& o : options)
        args.push_back(o.toStdString());
    Result r = runCli(args);
    QCOMPARE(r.code, 0);
    // With no rules file in the folder, the compile writes Rules.INI and Aftrmath.INI under
    // exactly these names, which the exact-case paths here depend on.
    const std::string rules = contents(game / "Rules.INI");
    QCOMPARE(rules.find("; Counterstrike Enhancements are Active!") != std::string::npos, counterstrike);
    QCOMPARE(rules.find("; AfterMath Enhancements are Active!") != std::string::npos, aftermath);
    QCOMPARE(fs::exists(game / "Aftrmath.INI"), aftermath);
    if (aftermath)
        QVERIFY(contents(game / "Aftrmath.INI").find("[STNK]") != std::string::npos);
    QStringList got;
    std::istringstream lines(r.err);
    for (std::string l; std::getline(lines, l);)
        got << QString::fromStdString(l).remove(QStringLiteral("qrvn-cli compile: ")).section(':', 0, 1);
    QStringList want;
    for (const QString& w : warnings)
        want << "warning: " + w;
    QCOMPARE(got, want);

    // Left-out packs count as warnings; an option that contradicts itself is refused.
    args.push_back("--warnings-as-errors");
    r = runCli(args);
    // The same command with warnings as errors exits 3 only in the rows that expect a left-out
    // pack warning.
    QCOMPARE(r.code, warnings.isEmpty() ? 0 : 3);
    r = runCli({"compile", path("s.qvs"), "--game-dir", game.string(), "--am-enhance", "--no-am-enhance"});
    // Exit 2 marks the option error, apart from 1 for failures and 3 for warnings as errors.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.find("--am-enhance and --no-am-enhance exclude each other") != std::string::npos, r.err.c_str());
}

QTEST_GUILESS_MAIN(TestCliCompile)
#include "test_cli_compile.moc"
