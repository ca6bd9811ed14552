// qrvn-cli map: attach, detach and remove on a mission file.
#include "cli/cli.h"
#include "clirun.h"
#include "files/mapfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace qrvn;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {

// Four sections with CRLF line ends; the check after "map remove" expects each of them back with
// its first line, so a change here must be matched in that expected list.
constexpr std::string_view kMission = "[Basic]\r\nName=Badlands\r\n"
                                      "[Map]\r\nX=10\r\n"
                                      "[Greece]\r\nCredits=20\r\n"
                                      "[Teams]\r\nt=1,2\r\n";

// The dump without the header, whose dates differ from run to run of an import.
std::string withoutHeader(const std::string& json)
{
    // Keeps the text before the "header" key and the text from the "powerups" key on, dropping
    // what lies between. Both keys must be present and "header" must come first: an npos end makes
    // substr throw std::out_of_range.
    const auto start = json.find("\"header\"");
    const auto end = json.find("\"powerups\"");
    return json.substr(0, start) + json.substr(end);
}

}  // namespace

class TestCliMap : public QObject
{
    Q_OBJECT

private slots:
    void attachDetachRemove();
    void usage();
};

void TestCliMap::attachDetachRemove()
{
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
    // Binary mode writes the \r\n line ends unchanged.
    std::ofstream(path("m.ini"), std::ios::binary) << kMission;
    QCOMPARE(runCli({"new", "-o", path("s.qvs")}).code, 0);
    QCOMPARE(runCli({"set",
                     path("s.qvs"),
                     "vehicles.V2RL.Cost=900",
                     "countries.Greece.Armor=1.5",
                     "general.CrateRegen=2.5",
                     "infantry.E1.Strength=70"})
                 .code,
             0);

    // Attaching writes the compiled settings into m.ini itself and keeps its earlier contents as
    // m.BAK beside it.
    const Result attached = runCli({"map", "attach", path("s.qvs"), path("m.ini")});
    QCOMPARE(attached.code, 0);
    QCOMPARE(attached.out, std::string(core::kAttachedMessage) + "\n");
    QVERIFY(std::filesystem::exists(path("m.BAK")));

    // Reading the settings back gives what importing the same compile as a rules file gives.
    QCOMPARE(runCli({"map", "detach", path("m.ini"), "-o", path("back.qvs"), "--log", path("log.txt")}).code, 0);
    // The same settings compiled to a plain rules file and imported again give the reference dump;
    // each import gets its own log file.
    QCOMPARE(runCli({"compile", path("s.qvs"), "-o", path("plain.ini")}).code, 0);
    QCOMPARE(runCli({"import", path("plain.ini"), "-o", path("plain.qvs"), "--log", path("log2.txt")}).code, 0);
    const std::string back = runCli({"dump", path("back.qvs")}).out;
    QCOMPARE(withoutHeader(back), withoutHeader(runCli({"dump", path("plain.qvs")}).out));
    // Shows that the Cost=900 set above survived the attach and detach, not only that both dumps
    // agree.
    QVERIFY(back.find("\"Cost\": 900") != std::string::npos);

    // "remove" takes the settings back out of m.ini; --yes is required, as usage() shows.
    const Result removed = runCli({"map", "remove", path("m.ini"), "--yes"});
    QCOMPARE(removed.code, 0);
    const auto sections = core::readIniSections(*core::readWholeFile(path("m.ini")));
    QStringList names;
    for (const auto& s : sections)
        names << QString::fromStdString(s.name + ":" + (s.lines.empty() ? std::string() : s.lines.front()));
    names.sort();  // a section both held now stands where the rules put it
    QCOMPARE(names,
             QStringList({QStringLiteral("Basic:Name=Badlands"),
                          QStringLiteral("Greece:Credits=20"),
                          QStringLiteral("Map:X=10"),
                          QStringLiteral("Teams:t=1,2")}));
}

void TestCliMap::usage()
{
    // Missing or incomplete arguments give exit code 2.
    QCOMPARE(runCli({"map"}).code, 2);
    QCOMPARE(runCli({"map", "remove", "x.mpr"}).code, 2);  // removing needs --yes
    QCOMPARE(runCli({"map", "detach", "x.mpr"}).code, 2);
    // A file that cannot be loaded is a run-time failure, exit code 1, with the message on
    // standard error.
    const Result missing = runCli({"map", "remove", "/nonexistent/x.mpr", "--yes"});
    QCOMPARE(missing.code, 1);
    QVERIFY(missing.err.starts_with("qrvn-cli map: An error occured when loading a file.\n"));
}

QTEST_GUILESS_MAIN(TestCliMap)
#include "test_cli_map.moc"
