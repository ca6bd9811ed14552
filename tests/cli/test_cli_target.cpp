// qrvn-cli and the game edition the settings are for: set target=, compile --target with a
// Remastered mod folder or the online-play files, lint --target and fingerprint --target.
#include "cli/cli.h"
#include "clirun.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace qrvn;
namespace fs = std::filesystem;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {

// Sets SOURCE_DATE_EPOCH for one scope, so that two compiles give the same bytes.
struct Epoch
{
    // POSIX setenv with overwrite set, so any earlier value is replaced for the scope.
    Epoch() { ::setenv("SOURCE_DATE_EPOCH", "0", 1); }
    // Unsets the variable rather than restoring an earlier value, so code run afterwards in the
    // process sees it unset.
    ~Epoch() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

}  // namespace

class TestCliTarget : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs init before every test function, so each one starts from a default s.qvs; any other
    // files written by earlier functions stay in m_dir.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QCOMPARE(runCli({"new", "-o", path("s.qvs")}).code, 0);
    }
    void setTargetKeepsThe1998FileAsItWas();
    void compileForEachTarget();
    void modAndSpawnFolders();
    void modAndSpawnOptionsAreChecked_data();
    void modAndSpawnOptionsAreChecked();
    void lintAndFingerprintTakeTheTarget();

private:
    // Every file a test writes lands in the one temporary folder shared by all test functions.
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    QTemporaryDir m_dir;
};

void TestCliTarget::setTargetKeepsThe1998FileAsItWas()
{
    const std::string original = contents(path("s.qvs"));
    // Default size of a new settings file, used below as the reference for how the target setting
    // changes the file.
    QCOMPARE(original.size(), std::size_t(16006));
    QCOMPARE(runCli({"set", path("s.qvs"), "target=remastered"}).code, 0);
    // Setting a target other than the 1998 game grows the file by 24 bytes.
    QCOMPARE(contents(path("s.qvs")).size(), std::size_t(16006 + 24));
    Result r = runCli({"set", path("s.qvs"), "target=1999"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.find("target: expected 1998|cncnet|remastered") != std::string::npos, r.err.c_str());
    // A refused value changes nothing: the size is still that of the remastered file.
    QCOMPARE(contents(path("s.qvs")).size(), std::size_t(16006 + 24));
    QCOMPARE(runCli({"set", path("s.qvs"), "target=Red Alert 1998"}).code, 0);
    // Setting the 1998 target back gives byte-for-byte the file that "new" made, so that target
    // adds nothing to the file.
    QCOMPARE(contents(path("s.qvs")), original);
    // A fixed-point value past the 1998 game's 8.8 is outside the editors' range for that game only.
    const std::string warning = "outside the editor's range 0..255.99";
    // Only standard error is checked: the value draws a warning under the 1998 target.
    r = runCli({"set", path("s.qvs"), "weapons.75mm.Range=300"});
    QVERIFY2(r.err.find(warning) != std::string::npos, r.err.c_str());
    QCOMPARE(runCli({"set", path("s.qvs"), "target=remastered"}).code, 0);
    // Under the remastered target 300 draws no warning, but 70000 passes that target's wider range
    // of 0..65535.9999.
    r = runCli({"set", path("s.qvs"), "weapons.75mm.Range=300"});
    QVERIFY2(r.err.find("outside") == std::string::npos, r.err.c_str());
    r = runCli({"set", path("s.qvs"), "weapons.75mm.Range=70000"});
    QVERIFY2(r.err.find("outside the editor's range 0..65535.9999") != std::string::npos, r.err.c_str());
}

void TestCliTarget::compileForEachTarget()
{
    // Held for the whole function, so the compiles below give the same bytes and can be compared
    // with contents().
    const Epoch epoch;
    // Compiled before the target is set, so plain.ini is the reference for the default target.
    QCOMPARE(runCli({"compile", path("s.qvs"), "-o", path("plain.ini")}).code, 0);
    QCOMPARE(runCli({"set", path("s.qvs"), "target=remastered"}).code, 0);
    // The file's target decides; --target overrides it for one compile.
    Result r = runCli({"compile", path("s.qvs"), "-o", path("rm.ini")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.err.find("not written: the Remastered Collection reads no difficulty sections") != std::string::npos);
    QVERIFY(contents(path("rm.ini")).find("[Easy]") == std::string::npos);
    QCOMPARE(runCli({"compile", path("s.qvs"), "-o", path("1998.ini"), "--target", "1998"}).code, 0);
    // --target 1998 overrides the file's target and gives exactly the default compile.
    QCOMPARE(contents(path("1998.ini")), contents(path("plain.ini")));
    r = runCli({"compile", path("s.qvs"), "-o", path("cn.ini"), "--target", "cncnet"});
    QCOMPARE(r.code, 0);
    // Worked number: 500 - 24 = 476, the count a player can build under the CnCNet edition.
    QVERIFY(r.err.find("[Maximums] Unit=500: CnCNet's edition refuses to build once a count plus 24 reaches this "
                       "value: a player can build 476")
            != std::string::npos);
    // The CnCNet compile only warns; its bytes equal the 1998 compile.
    QCOMPARE(contents(path("cn.ini")), contents(path("plain.ini")));
    r = runCli({"compile", path("s.qvs"), "-o", path("x.ini"), "--target", "ra2"});
    // An unknown target is a usage error, exit code 2.
    QCOMPARE(r.code, 2);
    QVERIFY(r.err.find("--target needs 1998|cncnet|remastered") != std::string::npos);
}

void TestCliTarget::modAndSpawnFolders()
{
    const fs::path mods = path("mods");
    // The mod folder is made before the compile; the mod itself goes in a subfolder named by
    // --mod-name.
    fs::create_directory(mods);
    Result r = runCli({"compile",
                       path("s.qvs"),
                       "--target",
                       "remastered",
                       "--mod-folder",
                       mods.string(),
                       "--mod-name",
                       "Big Guns",
                       "--author",
                       "Me",
                       "--version",
                       "2.5",
                       "--description",
                       "More guns"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, std::string("Settings compiled successfully\n"));
    QVERIFY(fs::exists(mods / "Big Guns" / "RULES.INI") && fs::exists(mods / "Big Guns" / "Data" / "RULES.INI"));
    const std::string manifest = contents(mods / "Big Guns" / "ccmod.json");
    // The version 2.5 is split at the dot into version_high 2 and version_low 5.
    QVERIFY2(manifest.find("\"version_high\": 2,") != std::string::npos, manifest.c_str());
    QVERIFY(manifest.find("\"version_low\": 5,") != std::string::npos);
    QVERIFY(manifest.find("\"game_type\": \"RA\"") != std::string::npos);
    // --workshop nests the mod one level deeper, under "<name>_Workshop".
    r = runCli({"compile",
                path("s.qvs"),
                "--target",
                "remastered",
                "--mod-folder",
                mods.string(),
                "--mod-name",
                "Big Guns",
                "--workshop"});
    QCOMPARE(r.code, 0);
    QVERIFY(fs::exists(mods / "Big Guns_Workshop" / "Big Guns" / "ccmod.json"));

    const fs::path game = path("game");
    fs::create_directory(game);
    std::ofstream(game / "SPAWN.XDP", std::ios::binary) << "old\r\n";
    // An empty Expand2.mix is the only Aftermath file laid out; SPAWNAM.XDP is expected alongside
    // SPAWN.XDP.
    std::ofstream(game / "Expand2.mix", std::ios::binary) << "";
    r = runCli({"compile", path("s.qvs"), "--target", "cncnet", "--spawn-folder", game.string()});
    QCOMPARE(r.code, 0);
    // The SPAWN.XDP that was there is kept as SPAWN.BAK with its exact bytes.
    QCOMPARE(contents(game / "SPAWN.BAK"), std::string("old\r\n"));
    QVERIFY(contents(game / "SPAWN.XDP").starts_with("; Created With "));
    QVERIFY(fs::exists(game / "SPAWNAM.XDP"));  // Aftermath found there
    // A spawn-folder compile writes no RULES.INI into the game folder.
    QVERIFY(!fs::exists(game / "RULES.INI"));
}

void TestCliTarget::modAndSpawnOptionsAreChecked_data()
{
    // "DIR" and "x.ini" in a row are placeholders that the test replaces with paths in the
    // temporary folder.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("mod folder without a name")
        << QStringList{"--target", "remastered", "--mod-folder", "DIR"} << "--mod-folder needs --mod-name NAME";
    // The 0 before the dot is the version_high the game refuses, as the expected message says.
    QTest::newRow("version 0")
        << QStringList{"--target", "remastered", "--mod-folder", "DIR", "--mod-name", "M", "--version", "0.9"}
        << "the game refuses 0";
    // No --target means the 1998 game, for which --mod-folder is refused.
    QTest::newRow("mod folder for the 1998 game")
        << QStringList{"--mod-folder", "DIR", "--mod-name", "M"} << "--mod-folder is for --target remastered";
    QTest::newRow("spawn folder for the Remastered Collection")
        << QStringList{"--target", "remastered", "--spawn-folder", "DIR"} << "--spawn-folder is for --target cncnet";
    QTest::newRow("two outputs") << QStringList{"--target", "cncnet", "--spawn-folder", "DIR", "-o", "x.ini"}
                                 << "give one of -o FILE, --game-dir DIR, --spawn-folder DIR or --mod-folder DIR";
    QTest::newRow("manifest without a mod folder")
        << QStringList{"-o", "x.ini", "--author", "A"} << "are for --mod-folder";
}

void TestCliTarget::modAndSpawnOptionsAreChecked()
{
    QFETCH(QStringList, options);
    QFETCH(QString, error);
    // Repeated rows reuse the folder; create_directory returns false without error when it already
    // exists.
    fs::create_directory(path("DIR"));
    std::vector<std::string> args{"compile", path("s.qvs")};
    for (const QString& o : options)
        args.push_back(o == "DIR" ? path("DIR") : o == "x.ini" ? path("x.ini") : o.toStdString());
    const Result r = runCli(args);
    // Each mistake is a usage error, exit code 2.
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.find(error.toStdString()) != std::string::npos, r.err.c_str());
    // Checked before anything is written: DIR stays empty and x.ini is not made.
    QVERIFY(fs::is_empty(path("DIR")));
    QVERIFY(!fs::exists(path("x.ini")));
}

void TestCliTarget::lintAndFingerprintTakeTheTarget()
{
    // One key the 1998 game ignores, and a value the lint reports as [fixed-range] for the default
    // target.
    std::ofstream(path("rules.ini"), std::ios::binary)
        << "[AI]\r\nFixAIParanoid=yes\r\n\r\n[General]\r\nTurboBoost=300\r\n";
    Result r = runCli({"lint", path("rules.ini")});
    // Findings make lint exit with code 1; they are printed on standard output.
    QCOMPARE(r.code, 1);
    QVERIFY(r.out.find("\"FixAIParanoid\" is ignored by the 1998 game") != std::string::npos);
    QVERIFY(r.out.find("[fixed-range]") != std::string::npos);
    r = runCli({"lint", path("rules.ini"), "--target", "cncnet"});
    QCOMPARE(r.code, 1);
    // The CnCNet edition reads FixAIParanoid, so no finding names it.
    QVERIFY(r.out.find("FixAIParanoid") == std::string::npos);
    r = runCli({"lint", path("rules.ini"), "--target", "remastered"});
    // The remastered target's wider fixed-point range drops the [fixed-range] finding.
    QVERIFY(r.out.find("[fixed-range]") == std::string::npos);
    fs::copy_file(path("rules.ini"), path("AFTRMATH.INI"));
    // The file name decides the rules: under the name AFTRMATH.INI the same text draws a
    // start-up-only finding.
    r = runCli({"lint", path("AFTRMATH.INI"), "--target", "cncnet"});
    QVERIFY(r.out.find("only from RULES.INI, at start-up: in AFTRMATH.INI it is ignored [start-up-only-key]")
            != std::string::npos);

    const std::string plain = runCli({"fingerprint", path("rules.ini")}).out;
    // --target 1998 gives the same fingerprint as no --target.
    QCOMPARE(runCli({"fingerprint", path("rules.ini"), "--target", "1998"}).out, plain);
    // --target may come before the file name.
    const Result rm = runCli({"fingerprint", "--target", "remastered", path("rules.ini")});
    QCOMPARE(rm.code, 0);
    // The first 19 characters of the fingerprint differ between the remastered target and the
    // default.
    QVERIFY(rm.out.substr(0, 19) != plain.substr(0, 19));
    // --target with no value after it is a usage error, exit code 2.
    QCOMPARE(runCli({"fingerprint", path("rules.ini"), "--target"}).code, 2);
}

QTEST_GUILESS_MAIN(TestCliTarget)
#include "test_cli_target.moc"
