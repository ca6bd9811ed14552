/*
 * Runs compileSettings end to end against real temporary folders and checks the status, the
 * message and the exact set of files left on disk. Each test builds a default SettingsBlock and a
 * CompileRequest aimed either at a game folder or at a named targetFile. A game folder yields
 * Rules.INI, plus Aftrmath.INI when amEnhanced is on. Backups are checked by content, so a test
 * can tell the previous file from the new output. CancelAt drives the cancellation cases by
 * refusing a named step or a numbered poll. The retry callback, the last argument, is empty where
 * no write failure is expected and a lambda where Abort/Retry is exercised.
 */
#include "model/defaults.h"
#include "rules/compiledriver.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace qrvn::core;
namespace fs = std::filesystem;

namespace {

// True when part occurs anywhere in text; used for substring checks on compiled output and on
// messages.
bool has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

std::string readText(const fs::path& p)
{
    // Binary mode keeps the \r\n line endings as written, so comparisons against the expected CRLF
    // text see the exact bytes.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next call reads it.
    std::ofstream(p, std::ios::binary) << text;
}

std::set<std::string> folderNames(const fs::path& dir)
{
    std::set<std::string> names;
    // Only the top-level names are collected, and the set sorts them, so comparisons do not depend
    // on the directory's iteration order.
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// Cancels at the step whose text starts with `at`, or at the n-th poll inside a step.
class CancelAt final : public Progress
{
public:
    std::string at;
    int pollsLeft = -1;
    // An empty at never cancels; otherwise returning false for a step whose text begins with at
    // means cancel, e.g. at = "Computer IQ" stops at that step.
    bool step(std::string_view what) override { return at.empty() || !what.starts_with(at); }
    // A value of -1 never cancels; with pollsLeft = 3, polls one to three return true while it
    // counts 3, 2, 1 down to 0, and the fourth poll is the first to return false.
    bool advance(int, int) override { return pollsLeft < 0 || pollsLeft-- > 0; }
};

CompileRequest gameRequest(const fs::path& dir, bool am)
{
    CompileRequest r;
    r.gameFolder = dir;
    r.options.amEnhanced = am;
    // Add-ons come from the files actually present, so a bare temporary folder reports none
    // installed.
    r.options.installed = detectAddOns(dir);
    // A fixed compile time keeps the stamped output the same from run to run.
    r.now = 45000.5;
    return r;
}

}  // namespace

class TestCompileDriver : public QObject
{
    Q_OBJECT
private slots:
    void gameFolderBackupsWithoutAftermath();
    void gameFolderWithAftermathInItsOwnFile();
    void namedFileHoldsAftermathTextAndQuietSuccess();
    void twoCompilesBackUpTheFirstOutput();
    void existingFileOfAnotherCaseIsReplacedInPlace();
    void cancellationWritesNothing_data();
    void cancellationWritesNothing();
    void rangeErrorNamesFieldAndWritesNothing();
    void failedWriteAsksRetryAndLeavesFolderAsItWas();
    void addOnDetectionIgnoresCase();
    void recordsCompileTime();
};

void TestCompileDriver::gameFolderBackupsWithoutAftermath()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "Rules.INI", "old rules\n");
    writeText(dir / "Rules.BAK", "older backup\n");
    // Aftrmath.INI exists here although amEnhanced is off, to show what happens to it.
    writeText(dir / "Aftrmath.INI", "old am\n");
    SettingsBlock b = defaultBlock(0);
    NoProgress p;
    const CompileResult r = compileSettings(b, gameRequest(dir, false), p, {});
    QCOMPARE(int(r.status), int(CompileStatus::Success));
    QCOMPARE(r.message, std::string(kCompiledSuccessfully));
    // The existing Rules.BAK is overwritten by the previous Rules.INI.
    QCOMPARE(readText(dir / "Rules.BAK"), std::string("old rules\n"));
    QCOMPARE(readText(dir / "Aftrmath.BAK"), std::string("old am\n"));
    // With amEnhanced off, the old Aftrmath.INI is moved to Aftrmath.BAK and no new one is
    // written, which leaves exactly three files.
    QCOMPARE(folderNames(dir), (std::set<std::string>{"Rules.INI", "Rules.BAK", "Aftrmath.BAK"}));
    const std::string rules = readText(dir / "Rules.INI");
    QVERIFY(rules.ends_with("; End of Rules.INI\r\n"));
    // The main file ends with the CRLF end marker and has no [Aftermath] section when that option
    // is off.
    QVERIFY(!has(rules, "[Aftermath]"));
}

void TestCompileDriver::gameFolderWithAftermathInItsOwnFile()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    SettingsBlock b = defaultBlock(0);
    NoProgress p;
    QCOMPARE(int(compileSettings(b, gameRequest(dir, true), p, {}).status), int(CompileStatus::Success));
    QVERIFY(readText(dir / "Rules.INI").ends_with("; End of Rules.INI\r\n"));
    const std::string am = readText(dir / "Aftrmath.INI");
    // With amEnhanced on in a game folder, that text goes to its own file under its own two-line
    // header.
    QVERIFY(am.starts_with("; Aftermath Settings\r\n; Created With Quorvane 98 Shareware, Version "));
    QVERIFY(has(am, "\r\n[Aftermath]\r\nMTankDistance=20\r\n"));
    // The Aftermath objects, in this order, and nothing of the main game.
    const auto at = [&am](const char* s) { return am.find(s); };
    QVERIFY(at("[STNK]") < at("[SHOK]") && at("[SHOK]") < at("[AirAssault]")
            && at("[AirAssault]") < at("[Mechanical]"));
    // Sections of the main file must not appear in Aftrmath.INI.
    QVERIFY(at("[1TNK]") == std::string::npos && at("[E1]") == std::string::npos && at("[SA]") == std::string::npos);
}

void TestCompileDriver::namedFileHoldsAftermathTextAndQuietSuccess()
{
    QTemporaryDir tmp;
    const fs::path file = fs::path(tmp.path().toStdString()) / "mine.ini";
    writeText(file, "previous\n");
    SettingsBlock b = defaultBlock(0);
    CompileRequest r;
    // Only targetFile is set, so the backup is named after the file's stem with .BAK beside it:
    // mine.ini gives mine.BAK.
    r.targetFile = file;
    r.options.amEnhanced = true;
    NoProgress p;
    const CompileResult res = compileSettings(b, r, p, {});
    QCOMPARE(int(res.status), int(CompileStatus::Success));
    // A named-file compile succeeds with an empty message, whereas the game-folder case returns
    // kCompiledSuccessfully.
    QVERIFY(res.message.empty());
    QCOMPARE(readText(file.parent_path() / "mine.BAK"), std::string("previous\n"));
    const std::string text = readText(file);
    // Here the Aftermath text follows straight after the main end marker in the same file, with a
    // short section header only.
    const auto end = text.find("; End of Rules.INI\r\n; Aftermath Settings\r\n[Aftermath]\r\n");
    QVERIFY(end != std::string::npos);
    QCOMPARE(text.find("; Created With", end), std::string::npos);  // no second header
}

void TestCompileDriver::twoCompilesBackUpTheFirstOutput()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "Rules.INI", "before\n");
    SettingsBlock b = defaultBlock(0);
    NoProgress p;
    compileSettings(b, gameRequest(dir, false), p, {});
    const std::string first = readText(dir / "Rules.INI");
    b.setInt(fields::general::CrateMinimum, 7);
    compileSettings(b, gameRequest(dir, false), p, {});
    // The second compile backs up the first compile's output, not the original "before\n" text.
    QCOMPARE(readText(dir / "Rules.BAK"), first);
    QVERIFY(has(readText(dir / "Rules.INI"), "\r\nCrateMinimum=7\r\n"));
}

void TestCompileDriver::existingFileOfAnotherCaseIsReplacedInPlace()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "RULES.INI", "upper\n");
    writeText(dir / "rules.bak", "old backup\n");
    SettingsBlock b = defaultBlock(0);
    NoProgress p;
    QCOMPARE(int(compileSettings(b, gameRequest(dir, false), p, {}).status), int(CompileStatus::Success));
    // File names are matched without regard to case, so RULES.INI and rules.bak keep their
    // spelling and no Rules.INI or Rules.BAK appears beside them.
    QCOMPARE(folderNames(dir), (std::set<std::string>{"RULES.INI", "rules.bak"}));
    QCOMPARE(readText(dir / "rules.bak"), std::string("upper\n"));
    QVERIFY(has(readText(dir / "RULES.INI"), "[General]"));
}

void TestCompileDriver::cancellationWritesNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("polls");
    // The first row cancels by step text with polling left unlimited. The other two leave step
    // empty and refuse the poll after 40 or 170 granted ones.
    QTest::newRow("between steps") << "Computer IQ" << -1;
    QTest::newRow("inside the object sections") << "" << 40;
    QTest::newRow("inside the Aftermath pass") << "" << 170;
}

void TestCompileDriver::cancellationWritesNothing()
{
    QFETCH(QString, step);
    QFETCH(int, polls);
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "Rules.INI", "keep\n");
    writeText(dir / "Aftrmath.INI", "keep am\n");
    SettingsBlock b = defaultBlock(0);
    CancelAt p;
    p.at = step.toStdString();
    p.pollsLeft = polls;
    // amEnhanced is on, so the Aftermath pass runs and the 170-poll row can reach it.
    const CompileResult r = compileSettings(b, gameRequest(dir, true), p, {});
    QCOMPARE(int(r.status), int(CompileStatus::Cancelled));
    QCOMPARE(r.message, std::string("Compilation Cancelled."));
    // Wherever cancellation happens, no backup or new file appears and both originals stay as they
    // were.
    QCOMPARE(folderNames(dir), (std::set<std::string>{"Rules.INI", "Aftrmath.INI"}));
    QCOMPARE(readText(dir / "Rules.INI"), std::string("keep\n"));
}

void TestCompileDriver::rangeErrorNamesFieldAndWritesNothing()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "Rules.INI", "keep\n");
    SettingsBlock b = defaultBlock(0);
    // Record 3 gets an out-of-range Secondary, and the error reports section 3TNK, the key, the
    // record and the value 44.
    b.setInt(fields::vehicles::Secondary, 44, 3);
    NoProgress p;
    const CompileResult r = compileSettings(b, gameRequest(dir, false), p, {});
    QCOMPARE(int(r.status), int(CompileStatus::RangeError));
    QVERIFY(r.rangeError && r.rangeError->section == "3TNK" && r.rangeError->key == "Secondary"
            && r.rangeError->record == 3 && r.rangeError->value == 44);
    QVERIFY(has(r.message, "3TNK") && has(r.message, "Secondary"));
    // The range error is found before anything is written, so not even a backup is made.
    QCOMPARE(folderNames(dir), (std::set<std::string>{"Rules.INI"}));
}

void TestCompileDriver::failedWriteAsksRetryAndLeavesFolderAsItWas()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    writeText(dir / "Rules.INI", "keep\n");
    SettingsBlock b = defaultBlock(0);
    CompileRequest r = gameRequest(dir, false);
    NoProgress p;
    {
        // A game folder that is a file: no new file can be made there, whoever runs the test.
        writeText(dir / "plain", "a file");
        // The game folder is a plain file, so creating Rules.INI inside it fails, and the message
        // names the path it tried.
        const CompileResult res = compileSettings(b, gameRequest(dir / "plain", false), p, {});
        QCOMPARE(int(res.status), int(CompileStatus::WriteFailed));
        QCOMPARE(res.message, "Cannot create file " + (dir / "plain" / "Rules.INI").string());
        QCOMPARE(folderNames(dir), (std::set<std::string>{"Rules.INI", "plain"}));
        QCOMPARE(readText(dir / "plain"), std::string("a file"));
        // Removed so that later folderNames checks see only the files of the next case.
        fs::remove(dir / "plain");
    }

    // A failure after the text was written goes through Abort/Retry; the folder stays as it
    // was until a retry succeeds. Here a folder in the way of the backup name fails the rename.
    const fs::path file = dir / "x.ini";
    writeText(file, "previous\n");
    // A non-empty directory named x.BAK stands where the backup must go, so moving x.ini there
    // fails.
    fs::create_directories(dir / "x.BAK" / "blocker");
    // A fresh request with only targetFile set, so no game folder or add-on detection is involved.
    r = CompileRequest{};
    r.targetFile = file;
    int asked = 0;
    std::string message;
    std::set<std::string> namesAtFailure;
    std::string contentAtFailure;
    // On the first failure the callback records the message and the folder state, then removes the
    // blocker; returning true asks for a retry.
    const CompileResult retried = compileSettings(b, r, p, [&](const std::string& m) {
        if (++asked == 1) {
            message = m;
            namesAtFailure = folderNames(dir);
            contentAtFailure = readText(file);
            fs::remove_all(dir / "x.BAK");
        }
        return true;
    });
    QVERIFY(message.starts_with("An error occured while writing the compiled settings.\nError # "));
    QVERIFY(message.ends_with("\n(Press help for assitance.)"));
    // At the failure x.ini still holds its old text and x.BAK is still the blocking directory, so
    // nothing has been moved yet.
    QCOMPARE(namesAtFailure, (std::set<std::string>{"Rules.INI", "x.ini", "x.BAK"}));
    QCOMPARE(contentAtFailure, std::string("previous\n"));
    // One failure gives one question, and the retry after removing the blocker succeeds.
    QCOMPARE(asked, 1);
    QCOMPARE(int(retried.status), int(CompileStatus::Success));
    QCOMPARE(readText(dir / "x.BAK"), std::string("previous\n"));

    // Abort ends with the program's message.
    fs::remove(dir / "x.BAK");
    fs::create_directories(dir / "x.BAK" / "blocker");
    // Returning false chooses Abort, and the status and message show that.
    const CompileResult aborted = compileSettings(b, r, p, [](const std::string&) { return false; });
    QCOMPARE(int(aborted.status), int(CompileStatus::Aborted));
    QCOMPARE(aborted.message, std::string("Settings compiled unsuccessfully"));
}

void TestCompileDriver::addOnDetectionIgnoresCase()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    // An empty folder has neither pack.
    QCOMPARE(detectAddOns(dir), (InstalledPacks{false, false}));
    writeText(dir / "EXPAND2.MIX", "");
    QCOMPARE(detectAddOns(dir), (InstalledPacks{true, true}));  // Aftermath implies Counterstrike
    fs::remove(dir / "EXPAND2.MIX");
    writeText(dir / "expand.mix", "");
    // expand.mix in lower case is still found, and it sets only the first flag.
    QCOMPARE(detectAddOns(dir), (InstalledPacks{true, false}));
}

// The compile only reads the settings: what it stamps (the compile time, a vehicle's second
// prerequisite of -1 as none) comes back for the caller to apply, and the text is the stamped one.
void TestCompileDriver::recordsCompileTime()
{
    QTemporaryDir tmp;
    SettingsBlock b = defaultBlock(44000);
    // A second prerequisite of -1 on vehicle 4 is what the compile clears: the stamp lists 4, and
    // applying it stores 0.
    b.setInt(fields::vehicles::Prerequisite2, -1, 4);
    const SettingsBlock before = b;
    CompileRequest r;
    r.targetFile = fs::path(tmp.path().toStdString()) / "x.ini";
    r.now = 45123.25;
    NoProgress p;
    // std::as_const passes b as const, so comparing it with before afterwards shows the compile
    // left the settings unchanged.
    const CompileResult result = compileSettings(std::as_const(b), r, p, {});
    QVERIFY(b == before);
    QCOMPARE(result.stamp.date, 45123.25);
    QCOMPARE(result.stamp.clearedPrerequisites, std::vector<int>{4});
    applyCompileStamp(b, result.stamp);
    QCOMPARE(b.getDate(fields::header::DateLastCompiled), 45123.25);
    QCOMPARE(b.getInt(fields::vehicles::Prerequisite2, 4), 0);
    const std::string text = readText(r.targetFile);
    QVERIFY(has(text, "; File Created :2020-06-18\r\n; Compile Date/Time : 2023-07-16,06:00:00\r\n"));
    // The text built in memory is the very text the file got, that of the stamped settings.
    const CompileOutput inMemory = compileText(before, r, p);
    QVERIFY(inMemory.text && !inMemory.text->aftermath);
    QCOMPARE(joinLines(inMemory.text->main), text);
    QVERIFY(!has(text, "=-1\r\n"));
}

QTEST_GUILESS_MAIN(TestCompileDriver)
#include "test_compiledriver.moc"
