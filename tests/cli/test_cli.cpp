// qrvn-cli new, dump and set, through run() and once through the built program.
#include "cli/cli.h"
#include "clirun.h"
#include "files/settingsfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>

using namespace qrvn;

using qrvn::test::contents;
using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

namespace {}  // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void newThenDump();
    void setChangesFields();
    void refusedSetLeavesFileUnchanged_data();
    void refusedSetLeavesFileUnchanged();
    void errorsAndUsage_data();
    void errorsAndUsage();
    void diffExitCodes();
    void builtProgram();

private:
    std::string path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)).toStdString(); }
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
    qputenv("SOURCE_DATE_EPOCH", "0");
    const Result r = runCli({"new", "-o", path("x.qvs")});
    QCOMPARE(r.code, 0);
    QCOMPARE(contents(path("x.qvs")).size(), std::size_t(16006));
    const QJsonObject json = dump(path("x.qvs"));
    const QJsonObject header = json[QStringLiteral("header")].toObject();
    QCOMPARE(header[QStringLiteral("FileVersion")].toInt(), 9);
    QCOMPARE(header[QStringLiteral("AddOnFlags")].toInt(), 4);
    QCOMPARE(header[QStringLiteral("Author")].toString(), QStringLiteral("Anonymous Shareware User"));
    QCOMPARE(json[QStringLiteral("template")].toObject()[QStringLiteral("TemplateName")].toString(),
             QStringLiteral("Default"));
    const QJsonObject v2 = json[QStringLiteral("vehicles")].toObject()[QStringLiteral("V2RL")].toObject();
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
    const Result r = runCli({"set",
                             path("s.qvs"),
                             "vehicles.V2RL.Cost=900",
                             "general.CrateRegen=2.5",
                             "countries.England.Armor=1.2",
                             "header.Author=Mé",
                             "vehicles.1TNK.Owner.england=1",
                             "custom.structures.IRON=FACT",
                             "warheads.HE.Verses=1,2,3,4,5"});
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
        << "qrvn-cli set: vehicles.XYZ.Cost: no vehicles record \"XYZ\"\n";
    QTest::newRow("unknown field")  << "general.Nothing=1"
        << "qrvn-cli set: general.Nothing: no field \"Nothing\" in general\n";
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
    QCOMPARE(QString::fromStdString(r.err), message);
    QVERIFY(contents(path("r.qvs")) == before);
}

void TestCli::errorsAndUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errStart");
    QTest::newRow("no command") << QStringList() << 2 << "usage: qrvn-cli";
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frob")} << 2 << "qrvn-cli: unknown command";
    QTest::newRow("new without -o") << QStringList{QStringLiteral("new")} << 2 << "qrvn-cli new: expected -o";
    QTest::newRow("set without value") << QStringList{QStringLiteral("set"),
                                                      QStringLiteral("a.qvs"),
                                                      QStringLiteral("x")}
                                       << 2 << "qrvn-cli set: \"x\" is not PATH=VALUE";
    QTest::newRow("missing file") << QStringList{QStringLiteral("dump"), QStringLiteral("@missing.qvs")} << 1
                                  << "The file \"@missing.qvs\" was not found.";
    QTest::newRow("truncated file") << QStringList{QStringLiteral("dump"), QStringLiteral("@short.qvs")} << 1
                                    << "An error occured when loading a file.\n";
    QTest::newRow("old version") << QStringList{QStringLiteral("dump"), QStringLiteral("@v5.qvs")} << 1
                                 << "Sorry, you cannot import old files into Quorvane.\n";
}

void TestCli::errorsAndUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, errStart);
    {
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

void TestCli::diffExitCodes()
{
    QCOMPARE(runCli({"new", "-o", path("d.qvs")}).code, 0);
    Result same = runCli({"diff", path("d.qvs")});
    QCOMPARE(same.code, 0);
    QCOMPARE(same.out, std::string());
    QCOMPARE(runCli({"set", path("d.qvs"), "vehicles.3TNK.Cost=1000"}).code, 0);
    const Result verbose = runCli({"diff", path("d.qvs")});
    QCOMPARE(verbose.code, 1);
    QCOMPARE(verbose.out,
             std::string("!Vehicle Settings\t\t\t\n!- Heavy Tank\t\t\t\n    Cost\t1000\t up from \t950\n"));
    const Result arrows = runCli({"diff", path("d.qvs"), "--arrows"});
    QVERIFY(arrows.out.find("\t^\t") != std::string::npos);
    QCOMPARE(runCli({"new", "-o", path("e.qvs")}).code, 0);
    const Result text = runCli({"diff", path("d.qvs"), path("e.qvs"), "--text"});
    QCOMPARE(text.code, 1);
    QVERIFY(text.out.starts_with("Changes Since Last Save for d.qvs are :\r\n"));
    QCOMPARE(runCli({"diff", path("none.qvs")}).code, 2);
    QCOMPARE(runCli({"diff"}).code, 2);
}

void TestCli::builtProgram()
{
    QProcess p;
    p.start(QStringLiteral(QRVN_CLI_BINARY),
            {QStringLiteral("new"), QStringLiteral("-o"), QString::fromStdString(path("p.qvs"))});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    qrvn::core::HeaderInfo info;
    QVERIFY(qrvn::core::readHeaderInfo(path("p.qvs"), info));
    QCOMPARE(info.fileVersion, 9);
    QCOMPARE(info.templateName, std::string("Default"));
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
