// qrvn-cli map attach --to-folder: the settings attached to copies of many maps at once.
#include "cli/cli.h"
#include "clirun.h"
#include "files/mapfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace qrvn;
namespace fs = std::filesystem;

using qrvn::test::contents;
using qrvn::test::runCli;

namespace {

// The map carries a [Digest] section, which attachedCopyOf requires to be gone from every attached
// copy.
constexpr std::string_view kMap = "[Basic]\r\nName=Ridge\r\n[Map]\r\nX=10\r\n[Digest]\r\n1=abc\r\n";
// Holds no [Digest]; its Name=Badlands is what batchAttach looks for in copies whose names end in
// .ini.
constexpr std::string_view kMission = "[Basic]\r\nName=Badlands\r\n[Map]\r\nX=10\r\n[Greece]\r\nCredits=20\r\n";

// Creates the parent folders first so that cases can lay maps out in subfolders such as a/ and b/;
// binary mode keeps the CRLF line ends.
void write(const fs::path& p, std::string_view text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// What the copy of a map holds: the map's own sections followed by the attached settings.
bool attachedCopyOf(const fs::path& copy, std::string_view mapName)
{
    // Three checks: carriesSettings accepts the text, the map's own Name= line survived, and no
    // [Digest] section is left.
    const std::string text = contents(copy);
    return core::carriesSettings(text) && text.find(std::string("Name=") + std::string(mapName)) != std::string::npos
           && text.find("[Digest]") == std::string::npos;
}

// One row of the data-driven batchAttach test.
struct Case
{
    // Also used as the QTest row name.
    const char* name;
    // Lays out the maps in `in`, and returns the arguments after "--to-folder".
    std::function<std::vector<std::string>(const fs::path& in, const fs::path& out)> setUp;
    // Expected exit code: 1 once any map in the batch is refused or missing, as the rows below
    // show.
    int code;
    std::vector<const char*> outputLines;  ///< substrings of the summary, each on its own line
    std::vector<const char*> attached;     ///< copies in the output folder that carry the settings
    std::vector<const char*> copiedAlong;  ///< side files that must match their originals
    std::vector<const char*> absent;       ///< files that must not be in the output folder
};

// A function-local static, built once, so that batchAttach_data and batchAttach index the same
// vector by row number.
const std::vector<Case>& cases()
{
    static const std::vector<Case> list{
        {"a folder: its maps and missions, side files along, no backups, no rules file",
         [](const fs::path& in, const fs::path& out) {
             // Side files sharing the map's base name are copied along whatever their letter case
             // (RIDGE.txt), but the .BAK and the rules file are not.
             write(in / "ridge.mpr", kMap);
             write(in / "ridge.png", "PNG");
             write(in / "RIDGE.txt", "a ridge");
             write(in / "ridge.BAK", "old");
             write(in / "bad.ini", kMission);
             write(in / "RULES.INI", "[General]\r\nGrowth=2\r\n");
             // The output folder comes first and the input folder after it; given a folder, every
             // map and mission in it is attached.
             return std::vector<std::string>{out.string(), in.string()};
         },
         0,
         {"bad.ini: Settings have been succesfully attached to map file.",
          "ridge.mpr: Settings have been succesfully attached to map file. The copy's [Digest] section was removed "
          "because it no longer matches the map. Copied along: RIDGE.txt, ridge.png"},
         {"ridge.mpr", "bad.ini"},
         {"ridge.png", "RIDGE.txt"},
         {"ridge.BAK", "RULES.INI", "bad.BAK"}},
        {"the output folder is the maps' folder: every copy refused",
         [](const fs::path& in, const fs::path&) {
             // The output folder is the input folder itself, so the copy would overwrite its own
             // source.
             write(in / "ridge.mpr", kMap);
             return std::vector<std::string>{in.string(), (in / "ridge.mpr").string()};
         },
         1,
         {"ridge.mpr: not attached: ", "ridge.mpr\" is the same file as the input"},
         {},
         {},
         {}},
        {"a copy that exists is kept as .BAK",
         [](const fs::path& in, const fs::path& out) {
             // A copy already in the output folder; batchAttach checks that its old text ends up
             // at backupPathFor.
             write(in / "ridge.mpr", kMap);
             write(out / "ridge.mpr", "[Basic]\r\nName=Older\r\n");
             return std::vector<std::string>{out.string(), (in / "ridge.mpr").string()};
         },
         0,
         {"ridge.mpr: Settings have been succesfully attached"},
         {"ridge.mpr"},
         {},
         {}},
        {"two maps of one name: the second is refused",
         [](const fs::path& in, const fs::path& out) {
             // Two maps named ridge.mpr from different folders would land on one output name, so
             // the second is refused.
             write(in / "a" / "ridge.mpr", kMap);
             write(in / "b" / "ridge.mpr", "[Basic]\r\nName=Other\r\n");
             // The first input is a folder, the second a single file; the summary names each by
             // its path below the input folder, as a/ and b/.
             return std::vector<std::string>{out.string(), (in / "a").string(), (in / "b" / "ridge.mpr").string()};
         },
         1,
         {"a/ridge.mpr: Settings have been succesfully attached",
          "b/ridge.mpr: not attached: ",
          "was written for an earlier map"},
         {"ridge.mpr"},
         {},
         {}},
        {"a map that does not exist is reported, the others attached",
         [](const fs::path& in, const fs::path& out) {
             // gone.mpr is never written: it is reported, the batch still attaches ridge.mpr, and
             // the exit code is 1.
             write(in / "ridge.mpr", kMap);
             return std::vector<std::string>{out.string(), (in / "gone.mpr").string(), (in / "ridge.mpr").string()};
         },
         1,
         {"ridge.mpr: Settings have been succesfully attached"},
         {"ridge.mpr"},
         {},
         {"gone.mpr"}},
        {"two maps of one base name share their side file",
         [](const fs::path& in, const fs::path& out) {
             // ridge.mpr and ridge.ini share the base name "ridge"; the summary lists ridge.png as
             // copied along on the ridge.ini line.
             write(in / "ridge.mpr", kMap);
             write(in / "ridge.ini", kMission);
             write(in / "ridge.png", "PNG");
             return std::vector<std::string>{out.string(), in.string()};
         },
         0,
         {"ridge.ini: Settings have been succesfully attached to map file. Copied along: ridge.png",
          "ridge.mpr: Settings have been succesfully attached"},
         {"ridge.mpr", "ridge.ini"},
         {"ridge.png"},
         {}},
    };
    return list;
}

}  // namespace

class TestCliMapBatch : public QObject
{
    Q_OBJECT

private slots:
    void batchAttach_data();
    void batchAttach();
    void compileFailureWritesNothing();
};

void TestCliMapBatch::batchAttach_data()
{
    // Only the row index passes through the QTest data table; batchAttach looks the Case up again
    // in cases().
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TestCliMapBatch::batchAttach()
{
    QFETCH(int, row);
    const Case& c = cases()[std::size_t(row)];

    // A fresh folder for each row, removed when the function returns.
    QTemporaryDir dir;

    const fs::path root = dir.path().toStdString();
    const fs::path in = root / "in";
    // Only "in" is created here; "out" exists beforehand only when a case's setUp writes into it.
    const fs::path out = root / "out";
    fs::create_directories(in);
    // The settings file every row attaches holds the defaults made by "new".
    QCOMPARE(runCli({"new", "-o", (root / "s.qvs").string()}).code, 0);
    const std::vector<std::string> rest = c.setUp(in, out);

    // Every file before the run, to show that the inputs stay as they were.
    std::map<fs::path, std::string> before;
    // Recursive, because some cases put maps in subfolders of "in".
    for (const auto& e : fs::recursive_directory_iterator(in))
        if (e.is_regular_file())
            before[e.path()] = contents(e.path());
    std::map<fs::path, std::string> outBefore;
    // Only a case that wrote into "out" has files there; their earlier contents are what the .BAK
    // checks compare against.
    if (fs::exists(out))
        for (const auto& e : fs::directory_iterator(out))
            outBefore[e.path()] = contents(e.path());

    // The settings file goes before --to-folder, and the case's output folder and maps after it.
    std::vector<std::string> args{"map", "attach", (root / "s.qvs").string(), "--to-folder"};
    args.insert(args.end(), rest.begin(), rest.end());
    const auto result = runCli(args);
    QCOMPARE(result.code, c.code);
    for (const char* line : c.outputLines)
        QVERIFY2(result.out.find(line) != std::string::npos, (result.out + result.err).c_str());

    // No input file may be changed by the run, whether or not its map was attached.
    for (const auto& [path, text] : before)
        QVERIFY2(contents(path) == text, path.c_str());
    for (const char* name : c.attached) {
        // Copies ending in .ini come from kMission, the others from kMap, hence the two names
        // looked for.
        QVERIFY2(attachedCopyOf(out / name, fs::path(name).extension() == ".ini" ? "Badlands" : "Ridge"), name);
        // A copy replaced is kept as .BAK, as a single attach keeps it.
        if (const auto it = outBefore.find(out / name); it != outBefore.end())
            QCOMPARE(contents(core::backupPathFor(out / name)), it->second);
    }
    for (const char* name : c.copiedAlong)
        QCOMPARE(contents(out / name), contents(in / name));
    // A listed file must not appear in the output folder at all, neither copied nor attached.
    for (const char* name : c.absent)
        QVERIFY2(!fs::exists(out / name), name);
}

void TestCliMapBatch::compileFailureWritesNothing()
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    write(root / "ridge.mpr", kMap);
    // A settings file that cannot be read: nothing is made, not even the folder.
    write(root / "s.qvs", "not settings");
    const auto result = runCli({"map",
                                "attach",
                                (root / "s.qvs").string(),
                                "--to-folder",
                                (root / "out").string(),
                                (root / "ridge.mpr").string()});
    QCOMPARE(result.code, 1);
    // The output folder is not created when the compile fails.
    QVERIFY(!fs::exists(root / "out"));
    // An output folder that is a file is refused before anything is compiled.
    QCOMPARE(runCli({"new", "-o", (root / "t.qvs").string()}).code, 0);
    // The output "folder" is the map file itself, given again as the input.
    const auto refused = runCli({"map",
                                 "attach",
                                 (root / "t.qvs").string(),
                                 "--to-folder",
                                 (root / "ridge.mpr").string(),
                                 (root / "ridge.mpr").string()});
    QCOMPARE(refused.code, 1);
    QVERIFY2(refused.err.find("is not a folder; nothing was written.") != std::string::npos, refused.err.c_str());
    // The refused run leaves the map as it was.
    QCOMPARE(contents(root / "ridge.mpr"), std::string(kMap));
    // --to-folder with neither a folder nor any maps is a usage error, exit code 2.
    QCOMPARE(runCli({"map", "attach", (root / "t.qvs").string(), "--to-folder"}).code, 2);
}

QTEST_GUILESS_MAIN(TestCliMapBatch)
#include "test_cli_mapbatch.moc"
