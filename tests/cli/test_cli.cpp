// qrvn-cli new, dump and set, through run() and once through the built program; the checks
// every writing command makes on its outputs; --help, "-" and the message style of every command.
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

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <sys/stat.h>

using namespace qrvn;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and gives back what was there before.
class ScopedEnv
{
public:
    // Records whether the variable existed and its old value before overwriting it, so the
    // destructor can tell an unset variable from an empty one.
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    // Restores the earlier state: the old value if there was one, otherwise the variable is
    // removed again.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // Copying is forbidden, so two objects can never both restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Every entry below `dir` with its kind and, for files, its bytes; links by their target.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> entries;
    // Yields every entry below `dir` at any depth. Directory links are not followed by default, so
    // a link is recorded once as a link, not through what it points to.
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = fs::relative(it->path(), dir);
        // symlink_status looks at the entry itself. A link is therefore recorded by its target
        // text and never by the target's bytes, and a link replaced by a file shows up as a
        // change.
        const fs::file_status st = it->symlink_status();
        if (fs::is_symlink(st))
            entries[rel.string()] = "link to " + fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(st))
            entries[rel.string()] = "file " + contents(it->path());
        else
            entries[rel.string()] = "kind " + std::to_string(int(st.type()));
    }
    return entries;
}

// A small rules text with CR LF line ends. Its V2RL cost of 800 differs from the default of 700,
// so a file imported from it can be told apart from a new one.
const char kRules[] = "[General]\r\nCrateMinimum=3\r\n[V2RL]\r\nCost=800\r\n";

}  // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. The temporary folder is shared by all of them, so the tests
    // that reuse names such as x.qvs first write those files afresh with `new`.
    void init() { QVERIFY(m_dir.isValid()); }
    void newThenDump();
    void setChangesFields();
    void refusedSetLeavesFileUnchanged_data();
    void refusedSetLeavesFileUnchanged();
    void errorsAndUsage_data();
    void errorsAndUsage();
    void diffExitCodes();
    void diffFormats_data();
    void diffFormats();
    void builtProgram();
    void outputsNeverDestroyed_data();
    void outputsNeverDestroyed();
    void linkOutputsAreWrittenThrough();
    void standardInputAndOutput();
    void helpForEveryCommand();
    void setByNameAndRefusals_data();
    void setByNameAndRefusals();
    void onlyListsItsGroups();
    void dumpIsValidJsonForAnyFloat();
    void controlCharactersStayOffTheRulesText();
    void importRefusesTextsThatBreakLines();
    void extraRulesThroughSetDumpCompileAndDiff();
    void extraRulesOverridingAFieldWarn();

private:
    // Every file name used by the tests resolves inside the shared temporary folder.
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
    // Runs `dump` and parses its JSON. A failed dump gives an empty object, so the caller's
    // comparisons fail on missing fields instead of reading bad output.
    QJsonObject dump(const std::string& file)
    {
        const Result r = runCli({"dump", file});
        if (r.code != 0)
            return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    }
    QTemporaryDir m_dir;
};

void TestCli::newThenDump()
{
    // With the epoch fixed, two `new` runs must give the same bytes, which the second file at the
    // end checks.
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "0");
    const Result r = runCli({"new", "-o", path("x.qvs")});
    QCOMPARE(r.code, 0);
    // A new file always has this fixed size. The extra rules test relies on the same size: once to
    // find where its text begins, and again after the extra rules are removed.
    QCOMPARE(contents(path("x.qvs")).size(), std::size_t(16006));
    const QJsonObject json = dump(path("x.qvs"));
    const QJsonObject header = json[QStringLiteral("header")].toObject();
    QCOMPARE(header[QStringLiteral("FileVersion")].toInt(), 9);
    QCOMPARE(header[QStringLiteral("AddOnFlags")].toInt(), 4);
    QCOMPARE(header[QStringLiteral("Author")].toString(), QStringLiteral("Anonymous Shareware User"));
    QCOMPARE(json[QStringLiteral("template")].toObject()[QStringLiteral("TemplateName")].toString(),
             QStringLiteral("Default"));
    const QJsonObject v2 = json[QStringLiteral("vehicles")].toObject()[QStringLiteral("V2RL")].toObject();
    // The default V2RL cost is 700. The rules text used elsewhere sets 800, so the two sources can
    // be told apart.
    QCOMPARE(v2[QStringLiteral("Cost")].toInt(), 700);
    QCOMPARE(v2[QStringLiteral("Owner")].toObject()[QStringLiteral("soviet")].toInt(), 1);
    QCOMPARE(json[QStringLiteral("general")].toObject()[QStringLiteral("RepairRate")].toDouble(), 0.016);
    QCOMPARE(
        json[QStringLiteral("lands")].toObject()[QStringLiteral("Road")].toObject()[QStringLiteral("Foot")].toInt(),
        100);
    QCOMPARE(json[QStringLiteral("custom")]
                 .toObject()[QStringLiteral("weapons")]
                 .toObject()[QStringLiteral("Colt45")]
                 .toString(),
             QString());
    // The file is reproducible under SOURCE_DATE_EPOCH.
    const std::string first = contents(path("x.qvs"));
    QCOMPARE(runCli({"new", "-o", path("y.qvs")}).code, 0);
    QVERIFY(contents(path("y.qvs")) == first);
}

void TestCli::setChangesFields()
{
    QCOMPARE(runCli({"new", "-o", path("s.qvs")}).code, 0);
    // One call sets values of several kinds: an integer, a decimal, a country float, non-ASCII
    // text, an owner element, a custom name and a list.
    const Result r = runCli({"set",
                             path("s.qvs"),
                             "vehicles.V2RL.Cost=900",
                             "general.CrateRegen=2.5",
                             "countries.England.Armor=1.2",
                             "header.Author=Mé",
                             "vehicles.1TNK.Owner.england=1",
                             "custom.structures.IRON=FACT",
                             "warheads.HE.Verses=1,2,3,4,5"});
    // Standard error is compared before the exit code, so a failure prints the message itself.
    QCOMPARE(QString::fromStdString(r.err), QString());
    QCOMPARE(r.code, 0);
    const QJsonObject json = dump(path("s.qvs"));
    QCOMPARE(
        json[QStringLiteral("vehicles")].toObject()[QStringLiteral("V2RL")].toObject()[QStringLiteral("Cost")].toInt(),
        900);
    QCOMPARE(json[QStringLiteral("general")].toObject()[QStringLiteral("CrateRegen")].toDouble(), 2.5);
    // 1.2 is stored as the float nearest to it, and dumped as the shortest text of that float.
    QCOMPARE(json[QStringLiteral("countries")]
                 .toObject()[QStringLiteral("England")]
                 .toObject()[QStringLiteral("Armor")]
                 .toDouble(),
             1.2);
    QCOMPARE(json[QStringLiteral("header")].toObject()[QStringLiteral("Author")].toString(), QStringLiteral("Mé"));
    QCOMPARE(json[QStringLiteral("custom")]
                 .toObject()[QStringLiteral("structures")]
                 .toObject()[QStringLiteral("IRON")]
                 .toString(),
             QStringLiteral("FACT"));
    // The author is stored as one byte in the Windows code page.
    QVERIFY(contents(path("s.qvs")).find("M\xE9") != std::string::npos);
}

void TestCli::refusedSetLeavesFileUnchanged_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("out of range") << "vehicles.V2RL.Cost=40000"
        << "qrvn-cli set: vehicles.V2RL.Cost: 40000 is out of range (-32768..32767)\n";
    QTest::newRow("wrong kind")   << "general.CrateRegen=fast"
        << "qrvn-cli set: general.CrateRegen: \"fast\" is not a number (a decimal number)\n";
    QTest::newRow("unknown record") << "vehicles.XYZ.Cost=1"
        << "qrvn-cli set: vehicles.XYZ.Cost: no vehicles record \"XYZ\" (one of V2RL, 1TNK, 3TNK, 2TNK, 4TNK, MRJ, "
           "MGG, ARTY, HARV, MCV, JEEP, APC, MNLY, TRUK, SS, DD, CA, LST, PT, BADR, U2, MIG, YAK, TRAN, HELI, HIND, "
           "ANT1, ANT2, ANT3, STNK, CARR, CTNK, TTNK, DTRK, QTNK, MSUB)\n";
    QTest::newRow("unknown field")  << "general.Nothing=1"
        << "qrvn-cli set: general.Nothing: no field \"Nothing\" in general (one of CrateMinimum, CrateMaximum, "
           "CrateRadius, ";
    QTest::newRow("unknown group")  << "tanks.V2RL.Cost=1"
        << "qrvn-cli set: tanks.V2RL.Cost: unknown group \"tanks\" (one of header, powerups, general, recharge, ai, "
           "iq, difficulty, multiplayer, countries, weapons, projectiles, warheads, structures, vehicles, infantry, "
           "lands, aftermath, template, custom)\n";
    QTest::newRow("unknown owner")  << "vehicles.1TNK.Owner.mars=1"
        << "qrvn-cli set: vehicles.1TNK.Owner.mars: no element \"mars\" of Owner (one of allies, soviet, spain, "
           "greece, USSR, badguys, goodguys, germany, france, england, turkey, ukraine, neutral)\n";
    // clang-format on
}

void TestCli::refusedSetLeavesFileUnchanged()
{
    QFETCH(QString, assignment);
    QFETCH(QString, message);
    QCOMPARE(runCli({"new", "-o", path("r.qvs")}).code, 0);
    const std::string before = contents(path("r.qvs"));
    // A good assignment before the bad one is not saved either.
    const Result r = runCli({"set", path("r.qvs"), "vehicles.V2RL.Cost=901", assignment.toStdString()});
    QCOMPARE(r.code, 1);
    QVERIFY2(QString::fromStdString(r.err).startsWith(message), r.err.c_str());  // long lists: their start
    // The rows that give only the start of a long list still have to end with the list's closing
    // parenthesis.
    QVERIFY(r.err.ends_with(")\n"));
    // The byte comparison shows that nothing at all was written, including the valid first
    // assignment.
    QVERIFY(contents(path("r.qvs")) == before);
}

void TestCli::errorsAndUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errStart");
    // Usage mistakes exit with 2 and file problems with 1. A leading "@" in an argument or message
    // stands for the temporary folder.
    QTest::newRow("no command") << QStringList() << 2 << "usage: qrvn-cli";
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frob")} << 2 << "qrvn-cli: unknown command";
    QTest::newRow("new without -o") << QStringList{QStringLiteral("new")} << 2 << "qrvn-cli new: expected -o";
    QTest::newRow("set without value") << QStringList{QStringLiteral("set"),
                                                      QStringLiteral("a.qvs"),
                                                      QStringLiteral("x")}
                                       << 2 << "qrvn-cli set: \"x\" is not PATH=VALUE";
    QTest::newRow("missing file") << QStringList{QStringLiteral("dump"), QStringLiteral("@missing.qvs")} << 1
                                  << "qrvn-cli dump: The file \"@missing.qvs\" was not found.";
    QTest::newRow("truncated file") << QStringList{QStringLiteral("dump"), QStringLiteral("@short.qvs")} << 1
                                    << "qrvn-cli dump: An error occured when loading a file.\n";
    QTest::newRow("old version") << QStringList{QStringLiteral("dump"), QStringLiteral("@v5.qvs")} << 1
                                 << "qrvn-cli dump: Sorry, you cannot import old files into Quorvane.\n";
}

void TestCli::errorsAndUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, errStart);
    {
        // short.qvs is five bytes whose first is 9, cut short after that. v5.qvs has a new file's
        // full size, but its first byte is 5.
        std::ofstream(path("short.qvs"), std::ios::binary) << std::string("\x09\x00xyz", 5);
        std::string v5(16006, '\0');
        v5[0] = 5;
        std::ofstream(path("v5.qvs"), std::ios::binary) << v5;
    }
    std::vector<std::string> argv;
    for (QString a : args) {
        if (a.startsWith(QLatin1Char('@')))
            a = QString::fromStdString(path(a.mid(1).toLatin1().constData()));
        argv.push_back(a.toStdString());
    }
    errStart.replace(QStringLiteral("@"), m_dir.path() + QLatin1Char('/'));
    const Result r = runCli(argv);
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromStdString(r.err).startsWith(errStart), r.err.c_str());
}

void TestCli::extraRulesThroughSetDumpCompileAndDiff()
{
    QCOMPARE(runCli({"new", "-o", path("x.qvs")}).code, 0);
    {
        std::ofstream frag(path("frag.ini"), std::ios::binary);
        // The fragment has LF line ends, UTF-8 text and a trailing comment, so the test can see
        // the conversion that `set` makes.
        frag << "[Maximums]\nUnit=1000\n[XTNK]\nName=Char lourd \xC3\xA9\nStrength=900 ; big\n";
    }
    // "extra=@" reads the named file. Without the "@", the same name is refused with exit 1, as
    // the last line shows.
    const Result set = runCli({"set", path("x.qvs"), "extra=@" + path("frag.ini")});
    QCOMPARE(QString::fromStdString(set.err), QString());
    QCOMPARE(set.code, 0);
    // Stored in the code page with CR LF, comments kept; dumped as UTF-8.
    QVERIFY(contents(path("x.qvs"))
                .find("[Maximums]\r\nUnit=1000\r\n[XTNK]\r\nName=Char lourd \xE9\r\nStrength=900 ; big\r\n")
            == 16006 + 10);
    QCOMPARE(dump(path("x.qvs"))[QStringLiteral("extra")].toString(),
             QStringLiteral("[Maximums]\r\nUnit=1000\r\n[XTNK]\r\nName=Char lourd é\r\nStrength=900 ; big\r\n"));
    // The compile writes the raised limit in place of the fixed one and the new section once.
    QCOMPARE(runCli({"compile", path("x.qvs"), "-o", path("out.ini")}).code, 0);
    const std::string rules = contents(path("out.ini"));
    QVERIFY(rules.find("\r\nUnit=1000\r\n") != std::string::npos);
    // The fixed Unit limit line is gone once the fragment raises it.
    QVERIFY(rules.find("\r\nUnit=500\r\n") == std::string::npos);
    QVERIFY(rules.ends_with("[XTNK]\r\nName=Char lourd \xE9\r\nStrength=900\r\n"));
    const Result diff = runCli({"diff", path("x.qvs")});
    // `diff` exits with 1 when there are changes, with 0 when there are none and with 2 on errors.
    QCOMPARE(diff.code, 1);
    QCOMPARE(diff.out,
             std::string("!Extra Rules\t\t\t\n    [Maximums] Unit\t1000\t changed from \t(not set)\n"
                         "    [XTNK] Name\tChar lourd \xC3\xA9\t changed from \t(not set)\n"
                         "    [XTNK] Strength\t900\t changed from \t(not set)\n"));
    // An empty value removes the extra rules, and the file shrinks back to its fixed size.
    QCOMPARE(runCli({"set", path("x.qvs"), "extra="}).code, 0);
    QCOMPARE(contents(path("x.qvs")).size(), std::size_t(16006));
    QCOMPARE(runCli({"set", path("x.qvs"), "extra=frag.ini"}).code, 1);
}

void TestCli::extraRulesOverridingAFieldWarn()
{
    // `set` and `compile` say when an extra rules line overrides what dump shows for the field.
    QCOMPARE(runCli({"new", "-o", path("g.qvs")}).code, 0);
    {
        std::ofstream frag(path("g.ini"), std::ios::binary);
        frag << "[General]\nBuildSpeed=9\n";
    }
    // The fragment and a field assignment go in the same call. The field is stored, but the
    // warning names the value from the extra rules that will win.
    const Result set = runCli({"set", path("g.qvs"), "extra=@" + path("g.ini"), "general.BuildSpeed=2"});
    QCOMPARE(set.code, 0);
    QVERIFY2(set.err.find("warning: [General] BuildSpeed=2: overridden by extra rules: 9") != std::string::npos,
             set.err.c_str());
    const Result compile = runCli({"compile", path("g.qvs"), "-o", path("g-out.ini")});
    QCOMPARE(compile.code, 0);
    QVERIFY2(compile.err.find("[General] BuildSpeed=2: overridden by extra rules: 9") != std::string::npos,
             compile.err.c_str());
    // With --warnings-as-errors, the same override makes the compile exit with 3.
    QCOMPARE(runCli({"compile", path("g.qvs"), "-o", path("g-out2.ini"), "--warnings-as-errors"}).code, 3);
}

void TestCli::diffExitCodes()
{
    QCOMPARE(runCli({"new", "-o", path("d.qvs")}).code, 0);
    Result same = runCli({"diff", path("d.qvs")});
    QCOMPARE(same.code, 0);
    QCOMPARE(same.out, std::string());
    QCOMPARE(runCli({"set", path("d.qvs"), "vehicles.3TNK.Cost=1000"}).code, 0);
    const Result verbose = runCli({"diff", path("d.qvs")});
    QCOMPARE(verbose.code, 1);
    // The default format has a group line, a record line, and an indented field line whose columns
    // are separated by tabs and show the new value, the relation and the old value.
    QCOMPARE(verbose.out,
             std::string("!Vehicle Settings\t\t\t\n!- Heavy Tank\t\t\t\n    Cost\t1000\t up from \t950\n"));
    const Result arrows = runCli({"diff", path("d.qvs"), "--arrows"});
    // --arrows adds a "^" marker column to the same report.
    QVERIFY(arrows.out.find("\t^\t") != std::string::npos);
    QCOMPARE(runCli({"new", "-o", path("e.qvs")}).code, 0);
    // Given two files, the first is compared against the second instead of against the defaults.
    const Result text = runCli({"diff", path("d.qvs"), path("e.qvs"), "--text"});
    QCOMPARE(text.code, 1);
    QVERIFY(text.out.starts_with("Changes Since Last Save for d.qvs are :\r\n"));
    // A missing file and a missing argument both count as usage errors here, with exit 2.
    QCOMPARE(runCli({"diff", path("none.qvs")}).code, 2);
    QCOMPARE(runCli({"diff"}).code, 2);
}

// Every format lists the same change, with the rows added for structures.
void TestCli::diffFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("begins");
    QTest::addColumn<QString>("row");
    // The text format pads each column to a fixed width between "|" bars.
    QTest::newRow("text")
        << "text"
        << "Changes made from defaults for f.qvs are :\r\n"
        << "|    Rate Of Turn               |20                             | up from        |12      "
           "                       |";
    QTest::newRow("md") << "md"
                        << "**Changes made from defaults for f.qvs are :**\n"
                        << "| Rate Of Turn | 20 | up from | 12 |";
    QTest::newRow("csv") << "csv"
                         << "Group,Object,Setting,Key,New Value,Relation,Old Value\r\n"
                         << "Structure Settings,Turret,Rate Of Turn,ROT,20,up from,12\r\n";
    // In JSON the relation is the single word "up", not "up from".
    QTest::newRow("json") << "json"
                          << "{\n  \"title\": \"Changes made from defaults for f.qvs are :\""
                          << "\"setting\": \"Rate Of Turn\", \"key\": \"ROT\", \"new\": \"20\", "
                             "\"relation\": \"up\", \"old\": \"12\"}";
    QTest::newRow("html") << "html"
                          << "<!DOCTYPE html>\n"
                          << "<td class=\"new\">20</td><td class=\"up\">up from</td>";
}

void TestCli::diffFormats()
{
    QFETCH(QString, format);
    QFETCH(QString, begins);
    QFETCH(QString, row);
    QCOMPARE(runCli({"new", "-o", path("f.qvs")}).code, 0);
    // The single change is the GUN record's ROT going from 12 to 20, which the rows show under the
    // record's name "Turret".
    QCOMPARE(runCli({"set", path("f.qvs"), "structures.GUN.ROT=20"}).code, 0);
    const Result r = runCli({"diff", path("f.qvs"), "--format", format.toStdString()});
    QCOMPARE(r.code, 1);
    const QString out = QString::fromStdString(r.out);
    QVERIFY2(out.startsWith(begins), qPrintable(out.left(200)));
    QVERIFY2(out.contains(row), qPrintable(out));
    // "--format X" and "--format=X" must give identical output.
    QCOMPARE(runCli({"diff", path("f.qvs"), "--format=" + format.toStdString()}).out, r.out);
    const Result unknown = runCli({"diff", path("f.qvs"), "--format", "xml"});
    QCOMPARE(unknown.code, 2);
    QVERIFY(unknown.err.find("unknown format xml") != std::string::npos);
    // A --format with no value after it is a usage error.
    QCOMPARE(runCli({"diff", path("f.qvs"), "--format"}).code, 2);
}

void TestCli::builtProgram()
{
    QProcess p;
    // Runs the installed binary as its own process, so the program's entry point is tested and not
    // only run().
    p.start(QString::fromUtf8(qrvn::test::built::cliBinary),
            {QStringLiteral("new"), QStringLiteral("-o"), QString::fromStdString(path("p.qvs"))});
    // Waits at most 10 seconds. A hang fails the test instead of blocking it.
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    qrvn::core::HeaderInfo info;
    // The header is read by the library directly, without going through the command line.
    QVERIFY(qrvn::core::readHeaderInfo(path("p.qvs"), info));
    QCOMPARE(info.fileVersion, 9);
    QCOMPARE(info.templateName, std::string("Default"));
}

// No writing command replaces a folder, a device or a pipe, or an input of its own: exit 1, one
// message naming the path, and the folder exactly as it was.
void TestCli::outputsNeverDestroyed_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // The arguments are split on spaces before "@" is expanded, so a temporary path that contains
    // spaces still stays one argument.
    const auto row = [](const char* name, const char* args, const char* message) {
        QTest::newRow(name) << QString::fromLatin1(args).split(QLatin1Char(' ')) << QString::fromLatin1(message);
    };
    // clang-format off
    row("compile onto a folder", "compile @s.qvs -o @dir",
        "qrvn-cli compile: \"@dir\" is a folder, not a file; nothing was written.\n");
    row("compile onto a pipe", "compile @s.qvs -o @fifo",
        "qrvn-cli compile: \"@fifo\" is a named pipe (FIFO), not a file; nothing was written.\n");
    row("compile onto its input", "compile @s.qvs -o @s.qvs",
        "qrvn-cli compile: \"@s.qvs\" is the same file as the input \"@s.qvs\"; nothing was written.\n");
    row("compile onto a hard link of its input", "compile @s.qvs -o @hard.ini",
        "qrvn-cli compile: \"@hard.ini\" is the same file as the input \"@s.qvs\"; nothing was written.\n");
    row("compile onto a link to its input", "compile @s.qvs -o @link.ini",
        "qrvn-cli compile: \"@link.ini\" is the same file as the input \"@s.qvs\"; nothing was written.\n");
    row("compile into a game folder whose Rules.INI is a folder", "compile @s.qvs --game-dir @game",
        "qrvn-cli compile: \"@game/Rules.INI\" is a folder, not a file; nothing was written.\n");
    row("import onto its input", "import @r.ini -o @r.ini",
        "qrvn-cli import: \"@r.ini\" is the same file as the input \"@r.ini\"; nothing was written.\n");
    row("import log onto its input", "import @r.ini -o @x.qvs --log @r.ini",
        "qrvn-cli import: \"@r.ini\" is the same file as the input \"@r.ini\"; nothing was written.\n");
    row("import log onto a pipe", "import @r.ini -o @x.qvs --log @fifo",
        "qrvn-cli import: \"@fifo\" is a named pipe (FIFO), not a file; nothing was written.\n");
    row("import log and output one new file", "import @r.ini -o @x.qvs --log @x.qvs",
        "qrvn-cli import: \"@x.qvs\" is named for two outputs; nothing was written.\n");
    row("import log and output one file", "import @r.ini -o @s.qvs --log @hard.ini",
        "qrvn-cli import: \"@s.qvs\" is the same file as the input \"@hard.ini\"; nothing was written.\n");
    row("import onto its merge base", "import @r.ini -o @s.qvs --merge @s.qvs",
        "qrvn-cli import: \"@s.qvs\" is the same file as the input \"@s.qvs\"; nothing was written.\n");
    row("map attach onto the settings", "map attach @s.qvs @s.qvs",
        "qrvn-cli map: \"@s.qvs\" is the same file as the input \"@s.qvs\"; nothing was written.\n");
    row("map attach onto a folder", "map attach @s.qvs @dir",
        "qrvn-cli map: \"@dir\" is a folder, not a file; nothing was written.\n");
    row("map remove from a pipe", "map remove @fifo --yes",
        "qrvn-cli map: \"@fifo\" is a named pipe (FIFO), not a file; nothing was written.\n");
    row("new onto a folder", "new -o @dir",
        "qrvn-cli new: \"@dir\" is a folder, not a file; nothing was written.\n");
    row("set on a pipe", "set @fifo general.CrateMinimum=1",
        "qrvn-cli set: \"@fifo\" is a named pipe (FIFO), not a file; nothing was written.\n");
    // clang-format on
}

void TestCli::outputsNeverDestroyed()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Each row gets its own folder, so the pipe and the links it makes never reach the shared
    // folder.
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    QCOMPARE(runCli({"new", "-o", (dir / "s.qvs").string()}).code, 0);
    std::ofstream(dir / "r.ini", std::ios::binary) << kRules;
    fs::create_directories(dir / "dir");
    std::ofstream(dir / "dir" / "inside.txt") << "kept";
    // A folder named Rules.INI stands where --game-dir would write its output.
    fs::create_directories(dir / "game" / "Rules.INI");
    // mkfifo returns 0 on success. The pipe is one of the outputs that must never be replaced.
    QCOMPARE(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    // The hard link names the same file as s.qvs. The symbolic link holds the relative target
    // "s.qvs", which resolves inside the same folder.
    fs::create_hard_link(dir / "s.qvs", dir / "hard.ini");
    fs::create_symlink("s.qvs", dir / "link.ini");
    // Everything, including the file inside the folder, is recorded before the command. The final
    // check compares against it, so the refusal provably changed nothing.
    const auto before = snapshot(dir);

    std::vector<std::string> argv;
    const QString at = tmp.path() + QLatin1Char('/');
    for (QString a : args)
        argv.push_back(a.replace(QStringLiteral("@"), at).toStdString());
    const Result r = runCli(argv);
    // The message is compared in full after expanding "@", so it must be exactly one line naming
    // the path.
    QCOMPARE(QString::fromStdString(r.err), message.replace(QStringLiteral("@"), at));
    QCOMPARE(r.code, 1);
    QVERIFY(snapshot(dir) == before);
}

// An output that is a symbolic link: the file it points to is written (and kept as .BAK by a
// compile, beside itself), and the link stays a link.
void TestCli::linkOutputsAreWrittenThrough()
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    fs::create_directories(dir / "real");
    QCOMPARE(runCli({"new", "-o", (dir / "s.qvs").string()}).code, 0);
    std::ofstream(dir / "real" / "rules.ini", std::ios::binary) << "previous";
    // The target is relative, so it is resolved from the folder the link is in.
    fs::create_symlink("real/rules.ini", dir / "out.ini");
    const Result compiled = runCli({"compile", (dir / "s.qvs").string(), "-o", (dir / "out.ini").string()});
    QCOMPARE(QString::fromStdString(compiled.err), QString());
    QCOMPARE(compiled.code, 0);
    QVERIFY(fs::is_symlink(fs::symlink_status(dir / "out.ini")));
    QVERIFY(contents(dir / "real" / "rules.ini").find("[General]\r\n") != std::string::npos);
    // The backup goes beside the real file and takes its name with a .BAK extension. No backup
    // appears beside the link.
    QCOMPARE(contents(dir / "real" / "rules.BAK"), std::string("previous"));
    QVERIFY(!fs::exists(dir / "out.BAK"));

    // set and import write through a link too.
    fs::create_symlink("s.qvs", dir / "link.qvs");
    QCOMPARE(runCli({"set", (dir / "link.qvs").string(), "vehicles.V2RL.Cost=901"}).code, 0);
    QVERIFY(fs::is_symlink(fs::symlink_status(dir / "link.qvs")));
    QCOMPARE(dump((dir / "s.qvs").string())[QStringLiteral("vehicles")]
                 .toObject()[QStringLiteral("V2RL")]
                 .toObject()[QStringLiteral("Cost")]
                 .toInt(),
             901);
    std::ofstream(dir / "r.ini", std::ios::binary) << kRules;
    // The import replaces the file behind the link. The cost of 800 from the rules text shows it
    // overwrote the 901 set just before.
    QCOMPARE(runCli({"import", (dir / "r.ini").string(), "-o", (dir / "link.qvs").string()}).code, 0);
    QVERIFY(fs::is_symlink(fs::symlink_status(dir / "link.qvs")));
    QCOMPARE(dump((dir / "s.qvs").string())[QStringLiteral("vehicles")]
                 .toObject()[QStringLiteral("V2RL")]
                 .toObject()[QStringLiteral("Cost")]
                 .toInt(),
             800);
}

// "-" reads the rules text from standard input and writes the compiled text to standard output:
// the same bytes as through files.
void TestCli::standardInputAndOutput()
{
    // Both imports run under the same fixed epoch, so their files can be compared byte for byte.
    const ScopedEnv epoch("SOURCE_DATE_EPOCH", "86400");
    std::ofstream(path("in.ini"), std::ios::binary) << kRules;
    QCOMPARE(runCli({"import", path("in.ini"), "-o", path("fromfile.qvs"), "--log", path("file.log")}).code, 0);
    std::istringstream in(kRules);
    std::ostringstream out, err;
    // run() is called in-process with string streams standing in for the three standard streams,
    // and "-" names standard input.
    QCOMPARE(cli::run({"import", "-", "-o", path("fromstdin.qvs")}, in, out, err), 0);
    // Standard error holds the one-line summary only.
    QVERIFY2(err.str().starts_with("qrvn-cli import: 0 invalid values, ")
                 && err.str().find('\n') == err.str().size() - 1,
             err.str().c_str());
    QVERIFY(out.str().find("stdin") != std::string::npos);  // the log names where the text came from
    QVERIFY(contents(path("fromstdin.qvs")) == contents(path("fromfile.qvs")));

    QCOMPARE(runCli({"compile", path("fromfile.qvs"), "-o", path("out.ini")}).code, 0);
    const Result toStdout = runCli({"compile", path("fromfile.qvs"), "-o", "-"});
    QCOMPARE(toStdout.code, 0);
    // Output to "-" must match the file output byte for byte.
    QVERIFY(toStdout.out == contents(path("out.ini")));
    // "-" is never taken as a file name in the working folder.
    QVERIFY(!fs::exists("-"));
}

void TestCli::helpForEveryCommand()
{
    // Every command has to answer --help on standard output with exit 0 and nothing on standard
    // error.
    for (const char* name : {"new", "dump", "set", "compile", "import", "diff", "map"}) {
        const Result r = runCli({name, "--help"});
        QVERIFY2(r.code == 0, name);
        QVERIFY2(r.err.empty(), r.err.c_str());
        QVERIFY2(r.out.starts_with(std::string("usage: qrvn-cli ") + name + " "), r.out.c_str());
        // A blank line must separate the usage line from the description.
        QVERIFY2(r.out.find("\n\n") != std::string::npos, name);  // a description follows the usage line
    }
    const Result general = runCli({"--help"});
    QVERIFY(general.out.find("qrvn-cli COMMAND --help") != std::string::npos);
}

void TestCli::setByNameAndRefusals_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("field");  // dumped value to compare, as "group.record.field"
    QTest::addColumn<int>("expected");   // the stored number, or -1 for a refusal
    QTest::addColumn<QString>("message");
    // clang-format off
    QTest::newRow("weapon by name")    << "vehicles.1TNK.Primary=Colt45" << "vehicles.1TNK.Primary" << 1 << "";
    QTest::newRow("weapon none")       << "vehicles.1TNK.Primary=none"   << "vehicles.1TNK.Primary" << 0 << "";
    QTest::newRow("armour any case")   << "vehicles.1TNK.Armor=Heavy"    << "vehicles.1TNK.Armor"   << 3 << "";
    QTest::newRow("armour by number")  << "vehicles.1TNK.Armor=1"        << "vehicles.1TNK.Armor"   << 1 << "";
    QTest::newRow("flags in range")    << "header.AddOnFlags=5"          << "header.AddOnFlags"     << 5 << "";
    // Rows with -1 expect a refusal, and the whole message is compared after the "qrvn-cli set: "
    // prefix.
    QTest::newRow("unknown armour")    << "vehicles.1TNK.Armor=steel" << "" << -1
        << "vehicles.1TNK.Armor: \"steel\" is not a choice here (one of none, wood, light, heavy, concrete, or a number 0..4)";
    QTest::newRow("file version")      << "header.FileVersion=8" << "" << -1
        << "header.FileVersion: 8 is not allowed: the file version is always 9 (any other makes the file unreadable)";
    QTest::newRow("undefined flag")    << "header.AddOnFlags=12" << "" << -1
        << "header.AddOnFlags: 12 is out of range (4..7: bit 0 requires Counterstrike, bit 1 requires Aftermath, "
           "bit 2 marks the custom names block and is always set)";
    QTest::newRow("flags without custom names") << "header.AddOnFlags=1" << "" << -1
        << "header.AddOnFlags: 1 is out of range (4..7: bit 0 requires Counterstrike, bit 1 requires Aftermath, "
           "bit 2 marks the custom names block and is always set)";
    QTest::newRow("line break in a description") << "header.Description=a\n[General]\nCrateMinimum=99" << "" << -1
        << "header.Description: a line break or other control character cannot be written to a rules file";
    QTest::newRow("tab in an author")  << "header.Author=a\tb" << "" << -1
        << "header.Author: a line break or other control character cannot be written to a rules file";
    QTest::newRow("semicolon in a name") << "vehicles.V2RL.Name=V2;Rocket" << "" << -1
        << "vehicles.V2RL.Name: \";\" cannot be part of a name (the game cuts the value there)";
    QTest::newRow("semicolon in a custom image") << "custom.vehicles.V2RL=V;2" << "" << -1
        << "custom.vehicles.V2RL: \";\" cannot be part of a name (the game cuts the value there)";
    // clang-format on
}

void TestCli::setByNameAndRefusals()
{
    QFETCH(QString, assignment);
    QFETCH(QString, field);
    QFETCH(int, expected);
    QFETCH(QString, message);
    QCOMPARE(runCli({"new", "-o", path("n.qvs")}).code, 0);
    const std::string before = contents(path("n.qvs"));
    const Result r = runCli({"set", path("n.qvs"), assignment.toStdString()});
    if (expected < 0) {
        QCOMPARE(QString::fromStdString(r.err), QStringLiteral("qrvn-cli set: ") + message + QLatin1Char('\n'));
        QCOMPARE(r.code, 1);
        QVERIFY(contents(path("n.qvs")) == before);
        return;
    }
    QCOMPARE(QString::fromStdString(r.err), QString());
    // The field path is walked one part at a time: "vehicles.1TNK.Primary" goes to vehicles, then
    // to 1TNK, and Primary is read as an integer.
    const QStringList parts = field.split(QLatin1Char('.'));
    QJsonObject node = dump(path("n.qvs"));
    // The loop stops before the last part, which names the value and not an object.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        node = node[parts[i]].toObject();
    QCOMPARE(node[parts.last()].toInt(), expected);
}

void TestCli::onlyListsItsGroups()
{
    std::ofstream(path("g.ini"), std::ios::binary) << kRules;
    // An unknown group in --only is a usage error with exit 2, and no output file is created.
    const Result r = runCli({"import", path("g.ini"), "-o", path("g.qvs"), "--only", "general,tanks"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.starts_with("qrvn-cli import: unknown group \"tanks\" in --only (groups: general, multiplayer, "
                               "recharge, ai, iq, countries, difficulty, infantry, vehicles, structures, weapons, "
                               "projectiles, warheads, lands, powerups, aftermath)\n"),
             r.err.c_str());
    QVERIFY(!fs::exists(path("g.qvs")));
}

// A file may hold any float bits; the dump stays JSON and names the values that are no number.
void TestCli::dumpIsValidJsonForAnyFloat()
{
    // The file is built through the library, because `set` cannot write these float values.
    core::SettingsBlock b = core::defaultBlock(0);
    b.setFloat(core::fields::general::CrateRegen, std::numeric_limits<float>::quiet_NaN());
    b.setFloat(core::fields::general::RepairRate, std::numeric_limits<float>::infinity());
    b.setFloat(core::fields::general::BuildSpeed, -std::numeric_limits<float>::infinity());
    // The test expects a false result from this write.
    QVERIFY(!core::writeSettingsFile(path("nan.qvs"), b));
    const Result r = runCli({"dump", path("nan.qvs")});
    QCOMPARE(r.code, 0);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject general = doc.object()[QStringLiteral("general")].toObject();
    QCOMPARE(general[QStringLiteral("CrateRegen")].toString(), QStringLiteral("NaN"));
    QCOMPARE(general[QStringLiteral("RepairRate")].toString(), QStringLiteral("Infinity"));
    QCOMPARE(general[QStringLiteral("BuildSpeed")].toString(), QStringLiteral("-Infinity"));
    // The fields that were left unchanged are still dumped as plain numbers.
    QCOMPARE(general[QStringLiteral("CrateMinimum")].toInt(), 1);
}

// A file that carries line breaks or ";" (written by an older program, or by hand) compiles with
// spaces in their place, each one warned about: no text starts a line of its own.
void TestCli::controlCharactersStayOffTheRulesText()
{
    core::SettingsBlock b = core::defaultBlock(0);
    b.setString(core::fields::header::Description, "a\n[General]\nCrateMinimum=99");
    // The trailing CR becomes a space, which is why the expected author line reads "Bob ".
    b.setString(core::fields::header::Author, "Bob\r");
    b.setString(core::fields::vehicles::Name, "V2;Rocket", 1);
    QVERIFY(!core::writeSettingsFile(path("cc.qvs"), b));
    // Name lines are written with the enhancements.
    const Result r = runCli({"compile", path("cc.qvs"), "-o", path("cc.ini"), "--cs-installed", "--cs-enhance"});
    QCOMPARE(r.code, 0);
    const std::string text = contents(path("cc.ini"));
    QVERIFY(text.find("; Settings Description : a [General] CrateMinimum=99\r\n") != std::string::npos);
    QVERIFY(text.find("; Settings Author : Bob \r\n") != std::string::npos);
    QVERIFY(text.find("\r\nName=V2 Rocket\r\n") != std::string::npos);
    // The injected text never starts a line of its own in the compiled rules.
    QVERIFY(text.find("\r\nCrateMinimum=99") == std::string::npos);
    // Every line ends in CR LF: no lone CR or LF anywhere.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r')
            QVERIFY(text[i] == '\r' ? text[i + 1] == '\n' : text[i - 1] == '\r');
    QVERIFY2(r.err.find("qrvn-cli compile: warning: [header] Description=a [General] CrateMinimum=99: control "
                        "characters are written as spaces\n")
                 != std::string::npos,
             r.err.c_str());
    QVERIFY(r.err.find("qrvn-cli compile: warning: [header] Author=Bob : control characters are written as spaces\n")
            != std::string::npos);
    QVERIFY(r.err.find("qrvn-cli compile: warning: [V2RL] Name=V2 Rocket: control characters and \";\" are written "
                       "as spaces\n")
            != std::string::npos);

    // The differences report and a map attach write the same texts on one line.
    const Result report = runCli({"diff", path("cc.qvs"), "--text"});
    QVERIFY(report.out.find("\r\nFile description : a [General] CrateMinimum=99\r\n") != std::string::npos);
    // In the report, "[General]" never starts a line either.
    QVERIFY(report.out.find("\n[General]") == std::string::npos);
    std::ofstream(path("cc.mpr"), std::ios::binary) << "[Basic]\r\nName=Map\r\n";
    const Result attached = runCli({"map", "attach", path("cc.qvs"), path("cc.mpr")});
    QCOMPARE(attached.code, 0);
    const std::string map = contents(path("cc.mpr"));
    QVERIFY(map.find("; Settings Description : a [General] CrateMinimum=99\r\n") != std::string::npos);
    QVERIFY(map.find("\nCrateMinimum=99") == std::string::npos);
}

// The import refuses a name or custom identifier that would break its line: logged as not valid,
// the value kept.
void TestCli::importRefusesTextsThatBreakLines()
{
    // The name carries a control character and the image a tab. Both are logged as not valid.
    std::ofstream(path("bad.ini"), std::ios::binary) << "[V2RL]\r\nName=V2\x01X\r\nImage=AB\tC\r\n";
    const Result r = runCli({"import", path("bad.ini"), "-o", path("bad.qvs"), "--only", "vehicles"});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.find("Name key in [V2RL] was not valid. (V2\x01X).") != std::string::npos, r.out.c_str());
    QVERIFY2(r.out.find("Image key in [V2RL] was not valid. (AB\tC).") != std::string::npos, r.out.c_str());
    const QJsonObject json = dump(path("bad.qvs"));
    // The refused name keeps its default and the refused image stays empty.
    QCOMPARE(json[QStringLiteral("vehicles")].toObject()[QStringLiteral("V2RL")].toObject()[QStringLiteral("Name")],
             QJsonValue(QStringLiteral("V2 Rocket Launcher")));
    QCOMPARE(json[QStringLiteral("custom")].toObject()[QStringLiteral("vehicles")].toObject()[QStringLiteral("V2RL")],
             QJsonValue(QString()));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
