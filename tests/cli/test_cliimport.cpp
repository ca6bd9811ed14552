// qrvn-cli import, through run() with string streams.

#include "cli/cli.h"
#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "testpaths.h"

#include <QTest>

#include <fstream>
#include <sstream>

using namespace qrvn;

class TestCliImport : public QObject
{
    Q_OBJECT

private slots:
    void importsWithLog();
    void usageErrors_data();
    void usageErrors();
};

void TestCliImport::importsWithLog()
{
    const auto dir = std::filesystem::temp_directory_path()
                     / ("qrvn_cliimport_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "RULES.INI") << "[General]\r\nCrateMinimum=4\r\n[V2RL]\r\nCost=abc\r\n";
    std::ofstream(dir / "Aftrmath.ini") << "[Aftermath]\r\nQuakeDelay=77\r\n";
    std::ostringstream out, err;
    const auto rules = (dir / "RULES.INI").string(), qvs = (dir / "out.qvs").string();
    QCOMPARE(cli::run({"import", rules, "-o", qvs, "--only", "general,vehicles"}, out, err), cli::kExitOk);
    QVERIFY(err.str().find("Aftrmath.ini stands beside the file and is not read") != std::string::npos);
    QVERIFY(out.str().starts_with("Conversion log for :RULES.INI.\n"));
    QVERIFY(out.str().find("    *   Cost key in [V2RL] was not a valid integer value. (abc).") != std::string::npos);
    QVERIFY(out.str().find("Multiplayer Section.") == std::string::npos);  // left out by --only
    core::SettingsBlock block;
    QVERIFY(!core::readSettingsFile(qvs, block));
    QCOMPARE(block.getInt(core::fields::general::CrateMinimum), 4);

    std::ostringstream out2, err2;
    const auto log = (dir / "log.txt").string();
    QCOMPARE(cli::run({"import", rules, "-o", qvs, "--aftermath", (dir / "Aftrmath.ini").string(), "--log", log},
                      out2,
                      err2),
             cli::kExitOk);
    QVERIFY(out2.str().empty());
    QVERIFY(!core::readSettingsFile(qvs, block));
    QCOMPARE(block.getInt(core::fields::aftermath::QuakeDelay), 77);
    std::ifstream logFile(log, std::ios::binary);
    std::string first;
    std::getline(logFile, first);
    QCOMPARE(first, "Conversion log for :RULES.INI.\r");
    std::filesystem::remove_all(dir);
}

void TestCliImport::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no output") << QStringList{"import", "RULES.INI"} << cli::kExitUsage;
    QTest::newRow("unknown group") << QStringList{"import", "R.INI", "-o", "x.qvs", "--only", "tanks"}
                                   << cli::kExitUsage;
    QTest::newRow("both aftermath")
        << QStringList{"import", "R.INI", "-o", "x.qvs", "--aftermath", "A", "--no-aftermath"} << cli::kExitUsage;
    QTest::newRow("missing file") << QStringList{"import", "/nonexistent/R.INI", "-o", "/nonexistent/x.qvs"}
                                  << cli::kExitError;
}

void TestCliImport::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    std::vector<std::string> a;
    for (const QString& s : args)
        a.push_back(s.toStdString());
    std::ostringstream out, err;
    QCOMPARE(cli::run(a, out, err), exitCode);
    QVERIFY(!err.str().empty());
}

QTEST_GUILESS_MAIN(TestCliImport)
#include "test_cliimport.moc"
