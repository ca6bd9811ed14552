// qrvn-cli against hostile files and mistakes: nothing is overwritten without a backup or a
// refusal, damaged and oversized settings files say so, and no input makes a command crash.
#include "cli/cli.h"
#include "clirun.h"
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "testpaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

using namespace qrvn;
namespace fs = std::filesystem;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {

constexpr std::string_view kMap = "[Basic]\r\nName=Ridge\r\n[Map]\r\nX=10\r\n";

// Creates the parent folders first, so paths such as in/ridge.mpr need no setup. Binary mode keeps
// "\r\n" unchanged.
void write(const fs::path& p, std::string_view text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Calls cli::run directly with a string stream as its input, so the "-" arguments read the given
// text. The braces fill Result in the order code, stdout, stderr.
Result runWithInput(const std::vector<std::string>& args, const std::string& input)
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// A settings file whose extra rules chunk is there but damaged: its check sum is wrong.
void writeDamaged(const fs::path& p)
{
    core::SettingsBlock block = core::defaultBlock();
    block.setExtraRules("[General]\r\nMine=1\r\n");
    // settingsImage gives the bytes that would be saved. Flipping every bit of the last byte is
    // enough for the loader to report the extra rules as damaged, as
    // damagedExtraRulesAreNoticedAndKept expects.
    std::vector<std::uint8_t> image = core::settingsImage(block);
    image.back() ^= 0xFF;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

void writeWithExtra(const fs::path& p, const std::string& extra)
{
    core::SettingsBlock block = core::defaultBlock();
    block.setExtraRules(extra);
    // If the write fails, QVERIFY records the failure and returns from this helper only. The
    // calling test then goes on.
    QVERIFY(!core::writeSettingsFile(p, block));
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

class TestCliHostile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning a new folder destroys the previous QTemporaryDir, which removes its folder by
        // default. No test sees another's files.
        m_dir = std::make_unique<QTemporaryDir>();  // a fresh folder for every test
        QVERIFY(m_dir->isValid());
        QCOMPARE(runCli({"new", "-o", path("s.qvs")}).code, 0);
    }
    void batchAttachKeepsWhatItReplaces();
    void batchAttachNamesAMapOnce();
    void compileRefusesANameThatIsItsOwnBackup();
    void readOnlyTargetsAreWriteFailures();
    void standardOutputErrorsFail();
    void damagedExtraRulesAreNoticedAndKept();
    void extraRulesSizeLimit();
    void extraRulesControlBytesAreWrittenAsSpaces();
    void mapSectionsInExtraRulesAreNotAttached();
    void utf8FragmentsConvertPerCharacter();
    void foldersAreUnreadableInputs_data();
    void foldersAreUnreadableInputs();
    void lintAndFingerprintRefuseWhatIsNoRulesText();
    void lintAndFingerprintReadStandardInput();
    void smallRefusals_data();
    void smallRefusals();

private:
    std::string path(const std::string& name) const { return (fs::path(m_dir->path().toStdString()) / name).string(); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A file of the output folder that a copy replaces is kept as .BAK and named; a backup never
// replaces another one made by the same run; only files of a map's base name go along.
void TestCliHostile::batchAttachKeepsWhatItReplaces()
{
    const fs::path in = path("in"), out = path("out");
    write(in / "ridge.mpr", kMap);
    write(in / "ridge.txt", "new notes");
    write(in / "other.txt", "not the map's");
    write(out / "ridge.txt", "old notes");
    // A map named RULES: its side file RULES.INI would replace the output folder's rules file,
    // whose backup the map copy already took.
    write(in / "RULES.mpr", kMap);
    write(in / "RULES.INI", "[General]\r\nSide=1\r\n");
    const std::string gameRules(60998, 'r');
    write(out / "RULES.INI", gameRules);
    // The map copy of RULES.mpr must first move this file to RULES.BAK. That leaves no backup name
    // free for RULES.INI.
    write(out / "RULES.mpr", "[Basic]\r\nName=Older\r\n");

    const Result r = runCli({"map", "attach", path("s.qvs"), "--to-folder", out.string(), in.string()});
    // Exit 1 comes from the one side file that could not be copied; the other copies are still
    // made and reported on stdout.
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.out, "Copied along: ridge.txt Kept the earlier ridge.txt as ridge.BAK."), r.out.c_str());
    QCOMPARE(contents(out / "ridge.BAK"), std::string("old notes"));
    QCOMPARE(contents(out / "ridge.txt"), std::string("new notes"));
    // other.txt does not share the map's base name "ridge", so it is left behind.
    QVERIFY(!fs::exists(out / "other.txt"));
    QVERIFY2(contains(r.out, "Kept the earlier RULES.mpr as RULES.BAK."), r.out.c_str());
    QCOMPARE(contents(out / "RULES.BAK"), std::string("[Basic]\r\nName=Older\r\n"));
    QVERIFY2(contains(r.out, "RULES.INI\" exists and its backup \"RULES.BAK\" was made for an earlier file"),
             r.out.c_str());
    QCOMPARE(contents(out / "RULES.INI"), gameRules);
}

void TestCliHostile::batchAttachNamesAMapOnce()
{
    const fs::path in = path("in"), out = path("out");
    write(in / "ridge.mpr", kMap);
    const Result r = runCli({"map",
                             "attach",
                             path("s.qvs"),
                             "--to-folder",
                             out.string(),
                             (in / "ridge.mpr").string(),
                             in.string(),
                             (in / "ridge.mpr").string()});
    // The same map is named three times: as a file, inside its folder, and as a file again.
    QVERIFY2(r.code == 0, (r.out + r.err).c_str());
    // Exactly one output line means the map was attached once. No ridge.BAK shows that no later
    // copy replaced an earlier one. 1L matches std::count's difference type where that type is
    // long.
    QCOMPARE(std::count(r.out.begin(), r.out.end(), '\n'), 1L);
    QVERIFY(!fs::exists(out / "ridge.BAK"));
}

void TestCliHostile::compileRefusesANameThatIsItsOwnBackup()
{
    write(path("notes.bak"), "my notes");
    // The output name itself ends in .bak in any case, so its backup would have the same name.
    // fresh.Bak does not exist and is refused all the same, so the refusal depends on the name
    // alone.
    for (const char* name : {"notes.bak", "NOTES.BAK", "fresh.Bak"}) {
        const Result r = runCli({"compile", path("s.qvs"), "-o", path(name)});
        QCOMPARE(r.code, 1);
        QVERIFY2(contains(r.err, "would be its own backup (.BAK)"), r.err.c_str());
    }
    QCOMPARE(contents(path("notes.bak")), std::string("my notes"));
    QVERIFY(!fs::exists(path("fresh.Bak")));
}

void TestCliHostile::readOnlyTargetsAreWriteFailures()
{
    const std::string before = contents(path("s.qvs"));
    // Takes away every write bit. The set command must then report a read-only file with exit 1
    // and leave the bytes as they were.
    fs::permissions(path("s.qvs"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Result r = runCli({"set", path("s.qvs"), "general.CrateMinimum=4"});
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "the file is read-only"), r.err.c_str());
    QCOMPARE(contents(path("s.qvs")), before);

    const fs::path game = path("game");
    write(game / "RULES.INI", "[General]\r\nMine=1\r\n");
    // The compile must refuse before making any backup, so RULES.BAK never appears and RULES.INI
    // keeps its text.
    fs::permissions(game / "RULES.INI", fs::perms::owner_read);
    r = runCli({"compile", path("s.qvs"), "--game-dir", game.string()});
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "RULES.INI\" is read-only; nothing was written."), r.err.c_str());
    QCOMPARE(contents(game / "RULES.INI"), std::string("[General]\r\nMine=1\r\n"));
    QVERIFY(!fs::exists(game / "RULES.BAK"));
}

// Output that does not arrive is an error for every command that prints: the built program
// with its standard output on a full device.
void TestCliHostile::standardOutputErrorsFail()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    write(path("r.ini"), "[General]\r\nBuildSpeed=1E3\r\n");
    // Each entry prints to standard output. "-o -" sends the compiled rules there, and "--help"
    // prints help text.
    const std::vector<std::vector<std::string>> commands{
        {"dump", path("s.qvs")},
        {"diff", path("s.qvs"), "--format", "json"},
        {"compile", path("s.qvs"), "-o", "-"},
        {"lint", path("r.ini")},
        {"fingerprint", path("r.ini")},
        {"import", path("r.ini"), "-o", path("i.qvs")},
        {"--help"},
    };
    for (const auto& args : commands) {
        // A separate process is needed because only a real descriptor on /dev/full makes writes
        // fail. Each write there fails as if the device were full.
        QProcess p;
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        QStringList list;
        for (const auto& a : args)
            list << QString::fromStdString(a);
        p.start(QString::fromUtf8(qrvn::test::built::cliBinary), list);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // A normal exit with code 1 shows that the command noticed the failed output rather than
        // crashing or reporting success.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(list.join(' ')));
        QVERIFY2(p.exitCode() == 1, qPrintable(list.join(' ') + ": " + QString::number(p.exitCode()) + " " + err));
        QVERIFY2(err.contains(QStringLiteral("standard output could not be written")), qPrintable(err));
    }
}

// Every command says that the extra rules could not be read; a command that would write the
// file back refuses unless told to drop them.
void TestCliHostile::damagedExtraRulesAreNoticedAndKept()
{
    writeDamaged(path("d.qvs"));
    const std::string before = contents(path("d.qvs"));
    const std::string notice = "The extra rules stored in \"d.qvs\" are damaged (its check sum does not match its "
                               "text) and were not loaded; the settings themselves were loaded.";
    // compile comes before import because import reads the out.ini that compile writes. Only the
    // notice is checked here; the exit codes vary by command.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"dump", path("d.qvs")},
             {"diff", path("d.qvs")},
             {"compile", path("d.qvs"), "-o", path("out.ini")},
             {"import", path("out.ini"), "-o", path("m.qvs"), "--merge", path("d.qvs")},
             {"set", path("d.qvs"), "general.CrateMinimum=4"},
         }) {
        const Result r = runCli(args);
        QVERIFY2(contains(r.err, notice), (args[0] + ": " + r.err).c_str());
    }
    // Without the option, set would save the file without its extra rules, so it refuses with exit
    // 1 and names the option that allows it.
    Result r = runCli({"set", path("d.qvs"), "general.CrateMinimum=4"});
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "\"" + path("d.qvs") + "\" was not changed"), r.err.c_str());
    QVERIFY(contains(r.err, "--drop-damaged-extra"));
    QCOMPARE(contents(path("d.qvs")), before);

    r = runCli({"set", path("d.qvs"), "general.CrateMinimum=4", "--drop-damaged-extra"});
    QCOMPARE(r.code, 0);
    // The rewritten file is exactly kSettingsFileSize bytes, the size the test expects once the
    // damaged extra rules are dropped.
    QCOMPARE(contents(path("d.qvs")).size(), core::kSettingsFileSize);
}

// One limit on both sides: what the loader would drop is never saved.
void TestCliHostile::extraRulesSizeLimit()
{
    {
        // The inner scope closes the stream, so the file is complete on disk before the CLI reads
        // it.
        std::ofstream big(path("big.ini"), std::ios::binary);
        // Each line is 11 + 1000 + 2 = 1013 bytes, and the loop writes while the total so far is
        // at most the limit. With the 67108864 the message names, that is 66248 lines or 67109224
        // bytes, just past the limit.
        const std::string line = "[General]\r\n" + std::string(1000, ';') + "\r\n";
        for (std::size_t written = 0; written <= core::kExtraRulesLimit; written += line.size())
            big << line;
    }
    const std::string before = contents(path("s.qvs"));
    const Result r = runCli({"set", path("s.qvs"), "extra=@" + path("big.ini")});
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "at most 67108864 bytes (64 MiB)"), r.err.c_str());
    QCOMPARE(contents(path("s.qvs")), before);
    // Removes the large file right away rather than leaving it until the folder is removed.
    fs::remove(path("big.ini"));
}

// Control bytes from a crafted file are written as spaces with a warning: our own import takes
// the compiled file back.
void TestCliHostile::extraRulesControlBytesAreWrittenAsSpaces()
{
    // The explicit length 23 keeps the bytes after the embedded zero byte. The literal is split
    // after "\x01" so that "c" is not read as a further hex digit of that escape.
    writeWithExtra(path("c.qvs"),
                   std::string("[General]\r\nMine=a\0b\x01"
                               "c\r\n",
                               23));
    Result r = runCli({"compile", path("c.qvs"), "-o", path("c.ini")});
    QCOMPARE(r.code, 0);
    std::string shown = r.err;
    // Zero bytes are replaced only in the copy shown on failure, because c_str would cut the
    // message at the first zero.
    std::replace(shown.begin(), shown.end(), '\0', '@');
    QVERIFY2(contains(r.err,
                      "warning: [General] Mine=a b c: control characters in the extra rules are written as "
                      "spaces"),
             shown.c_str());
    const std::string text = contents(path("c.ini"));
    QVERIFY(contains(text, "Mine=a b c\r\n"));
    QVERIFY(text.find('\0') == std::string::npos);
    // The compiled file with spaces in place of the control bytes imports again without error.
    r = runCli({"import", path("c.ini"), "-o", path("back.qvs"), "--no-aftermath"});
    QCOMPARE(r.code, 0);
}

void TestCliHostile::mapSectionsInExtraRulesAreNotAttached()
{
    // "[basic]" is written in lower case and is still listed as a map's own section, so the check
    // ignores case.
    writeWithExtra(path("m.qvs"), "[General]\r\nMine=1\r\n[basic]\r\nName=Mine\r\n[MapPack]\r\n1=x\r\n");
    write(path("ridge.mpr"), kMap);
    Result r = runCli({"map", "attach", path("m.qvs"), path("ridge.mpr")});
    // Attaching in place is refused: the map keeps its bytes and no backup is made.
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "The extra rules set [basic], [MapPack], which a map holds itself"), r.err.c_str());
    QCOMPARE(contents(path("ridge.mpr")), std::string(kMap));
    QVERIFY(!fs::exists(path("ridge.BAK")));
    r = runCli({"map", "attach", path("m.qvs"), "--to-folder", path("out"), path("ridge.mpr")});
    QCOMPARE(r.code, 1);
    QVERIFY(contains(r.err, "which a map holds itself"));
    // With --to-folder the refusal comes before the output folder is created.
    QVERIFY(!fs::exists(path("out")));
}

void TestCliHostile::utf8FragmentsConvertPerCharacter()
{
    // The fragment has LF line ends and non-ASCII characters.
    write(path("ok.ini"), "[General]\n; Übersetzt für 5 €\nMine=1\n");
    Result r = runCli({"set", path("s.qvs"), "extra=@" + path("ok.ini")});
    QCOMPARE(r.code, 0);
    core::SettingsBlock block;
    QVERIFY(!core::readSettingsFile(path("s.qvs"), block));
    QCOMPARE(block.extraRules(),
             std::string("[General]\r\n; \xDC"
                         "bersetzt f\xFCr 5 \x80\r\nMine=1\r\n"));

    const std::string before = contents(path("s.qvs"));
    // "→" occurs twice and is listed once. The missing characters appear in the order they first
    // occur in the text.
    write(path("bad.ini"), "[General]\n; Ü → ł →\nMine=1\n");
    r = runCli({"set", path("s.qvs"), "extra=@" + path("bad.ini")});
    QCOMPARE(r.code, 1);
    QVERIFY2(contains(r.err, "has no form for: U+2192 (→), U+0142 (ł)"), r.err.c_str());
    QCOMPARE(contents(path("s.qvs")), before);
}

void TestCliHostile::foldersAreUnreadableInputs_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString folderMessage = QStringLiteral("is a folder, not a file; it could not be read.");
    QTest::newRow("lint") << QStringList{"lint", "DIR"} << 2 << folderMessage;
    QTest::newRow("lint --mplayer") << QStringList{"lint", "r.ini", "--mplayer", "DIR"} << 2 << folderMessage;
    QTest::newRow("fingerprint") << QStringList{"fingerprint", "r.ini", "DIR"} << 2 << folderMessage;
    QTest::newRow("dump") << QStringList{"dump", "DIR"} << 1 << folderMessage;
    // set fails with exit 1, while lint and fingerprint use 2 for an input they cannot read.
    QTest::newRow("set") << QStringList{"set", "s.qvs", "extra=@DIR"} << 1 << QStringLiteral("is a folder, not a file");
}

void TestCliHostile::foldersAreUnreadableInputs()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    fs::create_directory(path("DIR"));
    write(path("r.ini"), "[General]\r\nBuildSpeed=1\r\n");
    std::vector<std::string> list;
    for (const QString& a : args)
        list.push_back(a.contains(QLatin1Char('.')) || a == QStringLiteral("DIR") ? path(a.toStdString())
                       : a.startsWith(QStringLiteral("extra=@"))                  ? "extra=@" + path("DIR")
                                                                                  : a.toStdString());
    const Result r = runCli(list);
    QCOMPARE(r.code, code);
    QVERIFY2(contains(r.err, message.toStdString()), r.err.c_str());
    // A folder must not be reported as a missing file.
    QVERIFY(!contains(r.err, "not found"));
    // lint is run again with JSON output. It must still exit 2 and carry the same message in the
    // "error" field on stdout.
    if (args[0] == QStringLiteral("lint")) {
        list.insert(list.end(), {"--format", "json"});
        const Result json = runCli(list);
        QCOMPARE(json.code, 2);
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
        QVERIFY2(o.value(QStringLiteral("error")).toString().contains(message), json.out.c_str());
    }
}

// UTF-16 text, binary data and settings files are no rules text, as the import already says.
void TestCliHostile::lintAndFingerprintRefuseWhatIsNoRulesText()
{
    // The explicit length 8 keeps the zero bytes that a plain literal would end at.
    write(path("u16.ini"), std::string("\xFF\xFE[\0G\0]\0", 8));
    // The split keeps the letters after "\x7F" out of the hex escape. The length 13 takes every
    // byte of the literal.
    write(path("bin.ini"),
          std::string("\x7F"
                      "ELF\x02\x01\x01\x03\x04\x05\x06\x07\x08",
                      13));
    // Each of the three files, including the settings file s.qvs, is refused by both commands with
    // exit 2, and the message names the file.
    for (const char* name : {"u16.ini", "bin.ini", "s.qvs"}) {
        for (const char* command : {"lint", "fingerprint"}) {
            const Result r = runCli({command, path(name)});
            QCOMPARE(r.code, 2);
            QVERIFY2(contains(r.err, std::string(name) + ": not a rules text file (UTF-16 text or binary data)"),
                     r.err.c_str());
        }
    }
}

void TestCliHostile::lintAndFingerprintReadStandardInput()
{
    const std::string text = "[General]\r\nBuildSpeed=1E3\r\n";
    write(path("r.ini"), text);
    const Result lint = runWithInput({"lint", "-"}, text);
    QCOMPARE(lint.code, 1);
    QVERIFY2(contains(lint.out, "-:2:"), lint.out.c_str());
    const Result fromFile = runCli({"fingerprint", path("r.ini")});
    const Result fromInput = runWithInput({"fingerprint", "-"}, text);
    QCOMPARE(fromInput.code, 0);
    // Only the first line, the hash, is compared; the lines after it name the input and so differ.
    QCOMPARE(fromInput.out.substr(0, fromInput.out.find('\n')), fromFile.out.substr(0, fromFile.out.find('\n')));
    // Input that starts like UTF-16 is refused from standard input too.
    QCOMPARE(runWithInput({"lint", "-"}, std::string("\xFF\xFE[\0", 4)).code, 2);
}

void TestCliHostile::smallRefusals_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("extra=@ without a name")
        << "extra=@" << 1 << "extra: no file named after \"@\" (extra=@FRAGMENT.ini)";
    QTest::newRow("extra=@ a missing file") << "extra=@gone.ini" << 1 << "gone.ini\" (not found)";
    QTest::newRow("a date far out") << "header.DateCreated=1e300" << 1
                                    << "1e300 is out of range (a date from 1980 to 2100";
    QTest::newRow("a date before 1980") << "header.DateCreated=100" << 1 << "a date from 1980 to 2100";
    // A zero DateLastCompiled is accepted without a message.
    QTest::newRow("never compiled") << "header.DateLastCompiled=0" << 0 << "";
    QTest::newRow("a date in range") << "header.DateCreated=45000.5" << 0 << "";
    // A value outside the editor's range is kept with a warning and exit 0.
    QTest::newRow("negative shares") << "powerups.Armor.Shares=-1" << 0
                                     << "warning: powerups.Armor.Shares: -1 is outside the editor's range 0..100";
    QTest::newRow("shares in range") << "powerups.Armor.Shares=7" << 0 << "";
}

void TestCliHostile::smallRefusals()
{
    QFETCH(QString, assignment);
    QFETCH(int, code);
    QFETCH(QString, message);
    const std::string before = contents(path("s.qvs"));
    const Result r = runCli({"set", path("s.qvs"), assignment.toStdString()});
    QCOMPARE(r.code, code);
    // Rows without a message require stderr to be completely empty.
    if (message.isEmpty())
        QCOMPARE(r.err, std::string());
    else
        QVERIFY2(contains(r.err, message.toStdString()), r.err.c_str());
    // The file is compared only after a refusal: a successful set is allowed to change it.
    if (code != 0)
        QCOMPARE(contents(path("s.qvs")), before);
}

QTEST_GUILESS_MAIN(TestCliHostile)
#include "test_cli_hostile.moc"
