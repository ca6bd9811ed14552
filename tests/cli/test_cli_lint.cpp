// qrvn-cli lint and qrvn-cli fingerprint: output, formats and exit codes, and the stock files'
// known oddities.
#include "cli/cli.h"
#include "clirun.h"
#include "testpaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <map>

using namespace qrvn;
namespace fs = std::filesystem;

using qrvn::test::runCli;

namespace {

void write(const fs::path& p, std::string_view text)
{
    std::ofstream(p, std::ios::binary) << text;
}

// "kind key" -> how often, from the JSON findings.
std::map<std::string, int> countsOf(const std::string& json)
{
    std::map<std::string, int> counts;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    for (const auto& f : doc.object().value(QStringLiteral("findings")).toArray())
        ++counts[f.toObject().value(QStringLiteral("kind")).toString().toStdString() + " "
                 + f.toObject().value(QStringLiteral("key")).toString().toStdString()];
    return counts;
}

}  // namespace

class TestCliLint : public QObject
{
    Q_OBJECT

private slots:
    void exitCodes_data();
    void exitCodes();
    void textAndJson();
    void stockFilesListTheirKnownOdditiesOnly();
    void fingerprint();
};

void TestCliLint::exitCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    // Exit 0 means no findings, 1 means findings in either format, and 2 means the command could
    // not run as asked.
    QTest::newRow("clean") << QStringLiteral("[General]\nBuildSpeed=1.5\n") << QStringList{} << 0;
    QTest::newRow("findings") << QStringLiteral("[General]\nBuildSpeed=1E3\n") << QStringList{} << 1;
    QTest::newRow("findings as json") << QStringLiteral("[General]\nBuildSpeed=1E3\n")
                                      << QStringList{QStringLiteral("--format"), QStringLiteral("json")} << 1;
    QTest::newRow("unknown format") << QStringLiteral("[General]\n")
                                    << QStringList{QStringLiteral("--format"), QStringLiteral("xml")} << 2;
    QTest::newRow("unknown option") << QStringLiteral("[General]\n") << QStringList{QStringLiteral("--fast")} << 2;
    // A MPLAYER.INI path that cannot be read is an input error, exit 2, even though the rules file
    // itself is readable.
    QTest::newRow("MPLAYER.INI that cannot be read")
        << QStringLiteral("[Basic]\n") << QStringList{QStringLiteral("--mplayer"), QStringLiteral("/nonexistent/m.ini")}
        << 2;
}

void TestCliLint::exitCodes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    // Each row writes into its own temporary folder, which is removed when the function returns.
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "RULES.INI";
    write(file, text.toStdString());
    std::vector<std::string> args{"lint", file.string()};
    for (const QString& e : extra)
        args.push_back(e.toStdString());
    QCOMPARE(runCli(args).code, code);
}

void TestCliLint::textAndJson()
{
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "mine.ini";
    write(file, "[1TNK]\nSpeed=8.5\nPrimary=Laser\n");
    const auto text = runCli({"lint", file.string()});
    QCOMPARE(text.code, 1);
    // Lines and columns start at 1. In "Speed=8.5" column 8 falls on the decimal point. In
    // "Primary=Laser" column 9 is the first letter of the value.
    QCOMPARE(text.out,
             file.string()
                 + ":2:8: warning: \"Speed\" takes whole numbers: the game reads \"8.5\" as 8 "
                   "[whole-number-fraction]\n"
                 + file.string()
                 + ":3:9: error: the game knows no weapon \"Laser\" (\"Primary\"): it reads as none [unknown-name]\n");

    const auto json = runCli({"lint", file.string(), "--format", "json"});
    QCOMPARE(json.code, 1);
    QJsonParseError error;
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray findings = doc.object().value(QStringLiteral("findings")).toArray();
    // The two findings are in line order, so the first is the Speed warning.
    QCOMPARE(findings.size(), 2);
    const QJsonObject first = findings.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("kind")).toString(), QStringLiteral("whole-number-fraction"));
    QCOMPARE(first.value(QStringLiteral("line")).toInt(), 2);
    QCOMPARE(first.value(QStringLiteral("column")).toInt(), 8);
    QCOMPARE(first.value(QStringLiteral("section")).toString(), QStringLiteral("1TNK"));
    QCOMPARE(first.value(QStringLiteral("key")).toString(), QStringLiteral("Speed"));

    // A file that cannot be read: exit 2, nothing on standard output.
    const auto missing = runCli({"lint", (fs::path(dir.path().toStdString()) / "gone.ini").string()});
    QCOMPARE(missing.code, 2);
    QVERIFY(missing.out.empty());
    QVERIFY(missing.err.starts_with("qrvn-cli lint: "));
    // The same file rewritten with a whole number has no findings. JSON output still prints the
    // file with an empty findings array and exits 0.
    write(file, "[1TNK]\nSpeed=8\n");
    const auto none = runCli({"lint", file.string(), "--format", "json"});
    QCOMPARE(none.code, 0);
    QCOMPARE(none.out, "{\"file\": \"" + file.string() + "\", \"findings\": []}\n");
}

// The stock files hold the oddities the game's reading is known for, and nothing else is listed.
void TestCliLint::stockFilesListTheirKnownOdditiesOnly()
{
    const auto dir = qrvn::test::stockRulesDir();
    // The test is skipped when the files are not there.
    if (!fs::exists(dir / "RULES.INI") || !fs::exists(dir / "AFTRMATH.INI"))
        QSKIP("the stock rules files are not there (set QRVN_STOCK_RULES)");
    const auto rules = runCli({"lint", (dir / "RULES.INI").string(), "--format", "json"});
    QCOMPARE(rules.code, 1);
    const std::map<std::string, int> rulesExpected{
        {"misspelt-key GameSpeeBias", 1},  // [General]
        {"misspelt-key Inaccurate", 5},    // projectiles: the game reads "Inaccuate"
        {"misspelt-key Repariable", 40},   // CYCL, BARB, WOOD, V01..V37
        {"key-case Firepower", 3},         // [Easy], [Normal], [Difficult]
        {"unknown-name Projectile", 1},    // [Camera] Projectile=Inivisble
        {"unknown-key LZScanRadius", 1},
        {"unknown-key AIPlayers", 1},
        {"unknown-key Saboteur", 1},
        {"unknown-key RangeLimit", 2},
        {"empty-value Owner", 2},
        {"empty-value Cost", 2},
    };
    // The maps are compared whole, so any finding beyond these counts fails the test.
    QCOMPARE(countsOf(rules.out), rulesExpected);
    // The JSON output escapes quotes, so the needle holds a backslash before each quote.
    QVERIFY(rules.out.find("projectile \\\"Inivisble\\\"") != std::string::npos);

    const auto aftermath = runCli({"lint", (dir / "AFTRMATH.INI").string(), "--format", "json"});
    QCOMPARE(aftermath.code, 1);
    const std::map<std::string, int> aftermathExpected{
        {"key-case Selfhealing", 1},      // [DOG]
        {"unknown-key Burst", 1},         // [GNRL]
        {"unknown-key Inaccurate", 1},    // [MSUB]: no vessel key at all
        {"misspelt-key Inaccurate", 1},   // a projectile
        {"unknown-key NoMovingFire", 1},  // [SHOK]: infantry
        {"empty-value Owner", 1},         // [BIO]
        {"empty-value Cost", 1},
        {"no-final-line-break ", 1},  // Ammo=10 of [DELPHI]
    };
    QCOMPARE(countsOf(aftermath.out), aftermathExpected);
}

void TestCliLint::fingerprint()
{
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    write(root / "RULES.INI", "[General]\r\nBuildSpeed=1.5\r\n[1TNK]\r\nCost=700\r\n");
    write(root / "rules2.ini", "; the same, otherwise written\n[1TNK]\nCost=700\n[General]\nBuildSpeed=150%\n");
    write(root / "AFTRMATH.INI", "[Aftermath]\nMTankDistance=20\n");
    write(root / "ridge.mpr", "[Basic]\nName=Ridge\n[1TNK]\nCost=700\n");

    const auto one = runCli({"fingerprint", (root / "RULES.INI").string()});
    QCOMPARE(one.code, 0);
    const std::string hash = one.out.substr(0, one.out.find('\n'));
    // The hash is the first output line, 19 characters long.
    QCOMPARE(hash.size(), std::size_t(19));
    QVERIFY(one.out.find("RULES.INI: rules; compared by the game in network games") != std::string::npos);
    QCOMPARE(runCli({"fingerprint", (root / "rules2.ini").string()}).out.substr(0, 19), hash);

    const auto both = runCli({"fingerprint", (root / "RULES.INI").string(), (root / "AFTRMATH.INI").string()});
    QCOMPARE(both.code, 0);
    // Adding AFTRMATH.INI changes the combined hash.
    QVERIFY(both.out.substr(0, 19) != hash);
    QVERIFY(both.out.find("AFTRMATH.INI: rules; not compared in network games by the 3.03 game") != std::string::npos);
    const auto map = runCli({"fingerprint", (root / "ridge.mpr").string()});
    QVERIFY(map.out.find("ridge.mpr: a map's rules; compared in network games by file name, size and [Digest]")
            != std::string::npos);

    // No file at all, or a file that cannot be read, exits 2 as lint does.
    QCOMPARE(runCli({"fingerprint"}).code, 2);
    QCOMPARE(runCli({"fingerprint", (root / "gone.ini").string()}).code, 2);  // cannot be read, as lint says
}

QTEST_GUILESS_MAIN(TestCliLint)
#include "test_cli_lint.moc"
