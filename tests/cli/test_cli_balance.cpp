// qrvn-cli balance, where-used and find over the defaults: the matchup grid and the table in each
// form, the choices that change the numbers, where-used, the find box's answers, and the usage
// errors with their exit codes.
#include "cli/cli.h"
#include "clirun.h"
#include "model/catalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using qrvn::test::runCli;
using Result = qrvn::test::CliResult;

// Every test runs the CLI on one defaults settings file made in initTestCase, and checks the exit
// code, stdout and stderr.
class TestCliBalance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchupGrid();
    void tableForms();
    void whereUsed();
    void find();
    void usageErrors_data();
    void usageErrors();

private:
    // The same d.qvs inside the temporary directory for every test.
    std::string file() const { return (m_dir.path() + "/d.qvs").toStdString(); }
    QTemporaryDir m_dir;
};

// Later tests depend on this file existing, so a failure here makes all of them fail.
void TestCliBalance::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QCOMPARE(runCli({"new", "-o", file()}).code, 0);
}

// Rows follow --matchup and columns follow --vs. "e1" and "Rifle Soldier" both resolve to E1, and
// MCV shows "-" in every cell. The 14 hits are 13 gaps of 50 frames (ROF 50, per tableForms),
// which is 650 frames: 650 / 15 = 43.3 s in text, and 650 / 20 = 32.5 s with --fps 20. dps is 30 ×
// 20 / 50 = 12.
void TestCliBalance::matchupGrid()
{
    const Result text = runCli({"balance", file(), "--matchup", "2TNK,e1,MCV", "--vs", "3TNK,Rifle Soldier"});
    QCOMPARE(text.code, 0);
    QCOMPARE(text.err, std::string());
    QCOMPARE(text.out,
             std::string("Attacker  3TNK              E1\n"
                         "2TNK      14 hits 43.3 s    12 hits 36.7 s\n"
                         "E1        100 hits 145.2 s  6 hits 7.3 s\n"
                         "MCV       -                 -\n"
                         "Each cell: hits to kill with the primary weapon, and seconds from the first shot to the "
                         "last at 15 frames per second.\n"));
    const Result json =
        runCli({"balance", file(), "--matchup", "2TNK", "--vs", "3TNK", "--fps", "20", "--format", "json"});
    QCOMPARE(json.code, 0);
    const QJsonArray cells = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    QCOMPARE(cells.size(), 1);
    QCOMPARE(cells[0]["damage"].toInt(), 30);
    QCOMPARE(cells[0]["hits"].toInt(), 14);
    QCOMPARE(cells[0]["seconds"].toDouble(), 32.5);
    QCOMPARE(cells[0]["dps"].toDouble(), 12.0);
    // England's armour takes 10 % more: 33 a hit, 13 hits.
    const Result england = runCli({"balance", file(), "--matchup", "2TNK", "--vs", "3TNK", "--country", "england"});
    QVERIFY(england.out.find("13 hits 40.0 s") != std::string::npos);
}

// --columns takes keys that are turned into headers (hit_damage into "Damage/hit", time_s into
// "Time to kill (s)"), after the fixed Id and Name. CSV lines end in CRLF and Markdown rows are
// pipe-separated. The ships JSON has 7 rows, with DD second, and carries build_s even though no
// columns were asked for.
void TestCliBalance::tableForms()
{
    const Result csv = runCli({"balance",
                               file(),
                               "--kind",
                               "weapons",
                               "--target",
                               "3TNK",
                               "--columns",
                               "Damage,ROF,hit_damage,hits,time_s",
                               "--format",
                               "csv"});
    QCOMPARE(csv.code, 0);
    QVERIFY(csv.out.starts_with("Id,Name,Damage,ROF,Damage/hit,Hits to kill,Time to kill (s)\r\n"));
    QVERIFY(csv.out.find("\r\n90mm,Light Anti-Armour Cannon,30,50,30,14,43.3\r\n") != std::string::npos);
    const Result md = runCli({"balance", file(), "--kind", "infantry", "--columns", "cost", "--format", "md"});
    QCOMPARE(md.code, 0);
    QVERIFY(md.out.find("| E1 | Rifle Soldier | 100 |\n") != std::string::npos);
    const Result json = runCli({"balance", file(), "--kind", "ships", "--format", "json"});
    QCOMPARE(json.code, 0);
    const QJsonArray rows = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    QCOMPARE(rows.size(), 7);
    QCOMPARE(rows[1]["id"].toString(), QStringLiteral("DD"));
    QVERIFY(rows[1].toObject().contains("build_s"));
}

// A weapon lists each user as slot, kind, id and name. A name that matches nothing gives code 1,
// with the message on stderr.
void TestCliBalance::whereUsed()
{
    const Result r = runCli({"where-used", file(), "90mm"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.starts_with("weapon 90mm: "));
    QVERIFY(r.out.find("\n  primary  vehicles  2TNK  Medium Tank\n") != std::string::npos);
    const Result none = runCli({"where-used", file(), "Nothing"});
    QCOMPARE(none.code, 1);
    QCOMPARE(none.err,
             std::string("qrvn-cli where-used: no weapon, warhead, projectile, structure or owner is named Nothing\n"));
}

// The regular expressions check the layout. The first text line is the AP warhead matched by its
// identifier, then a weapon that uses it with the focused key Warhead, and APC matched by
// identifier through "ap".
void TestCliBalance::find()
{
    // The warhead, then the weapons using it, each with the key its editor focuses.
    const Result text = runCli({"find", file(), "ap"});
    QCOMPARE(text.code, 0);
    QCOMPARE(text.err, std::string());
    // Aligned columns: how it matched, kind, identifier, name, the key its editor focuses, why.
    const QString out = QString::fromStdString(text.out);
    QVERIFY2(out.contains(QRegularExpression(QStringLiteral("^identifier +warhead +AP +Armor piercing\n"))),
             text.out.c_str());
    QVERIFY(out.contains(QRegularExpression(
        QStringLiteral("\nuse +weapon +90mm +Light Anti-Armour Cannon +Warhead +uses warhead AP\n"))));
    QVERIFY(
        out.contains(QRegularExpression(QStringLiteral("\nidentifier +vehicle +APC +Armoured Personnel Carrier\n"))));

    // "2TNK Passengers" matches as a key. The record number equals the vehicle's index from
    // findObject, and the editor and control name the form field to open.
    const Result json = runCli({"find", file(), "2TNK Passengers", "--format", "json"});
    QCOMPARE(json.code, 0);
    const QJsonArray found = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
    QVERIFY(!found.isEmpty());
    const QJsonObject first = found[0].toObject();
    QCOMPARE(first["match"].toString(), QStringLiteral("key"));
    QCOMPARE(first["id"].toString(), QStringLiteral("2TNK"));
    QCOMPARE(first["record"].toInt(), *qrvn::core::findObject(qrvn::core::vehicleList(), "2TNK"));
    QCOMPARE(first["editor"].toString(), QStringLiteral("Tvehiclesettings"));
    QCOMPARE(first["control"].toString(), QStringLiteral("Pass"));
    QCOMPARE(first["key"].toString(), QStringLiteral("Passengers"));

    // No match gives code 1 with stdout empty.
    const Result none = runCli({"find", file(), "zzqx"});
    QCOMPARE(none.code, 1);
    QCOMPARE(none.out, std::string());
    QCOMPARE(none.err, std::string("qrvn-cli find: nothing matches zzqx\n"));
}

// The message column is a prefix of stderr. The missing-file rows carry only the command prefix,
// since the rest comes from the file error. Usage errors give code 2 and unreadable files give 1.
void TestCliBalance::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString f = QString::fromStdString(file());
    QTest::newRow("no file") << QStringList{"balance"} << 2 << "qrvn-cli balance: expected a settings file";
    QTest::newRow("kind") << QStringList{"balance", f, "--kind", "boats"} << 2
                          << "qrvn-cli balance: unknown kind boats (infantry, vehicles, ships, aircraft, structures, "
                             "weapons or warheads)";
    QTest::newRow("fps") << QStringList{"balance", f, "--fps", "30"} << 2 << "qrvn-cli balance: --fps is 15 or 20";
    QTest::newRow("matchup alone") << QStringList{"balance", f, "--matchup", "2TNK"} << 2
                                   << "qrvn-cli balance: --matchup and --vs go together";
    QTest::newRow("unknown object") << QStringList{"balance", f, "--matchup", "2TNK", "--vs", "XTNK"} << 2
                                    << "qrvn-cli balance: unknown object XTNK";
    QTest::newRow("column") << QStringList{"balance", f, "--kind", "warheads", "--columns", "Cost"} << 2
                            << "qrvn-cli balance: unknown column Cost (Spread, ";
    QTest::newRow("missing file") << QStringList{"balance", f + ".none"} << 1 << "qrvn-cli balance: ";
    QTest::newRow("where-used args") << QStringList{"where-used", f} << 2
                                     << "qrvn-cli where-used: expected a settings file and a name";
    QTest::newRow("find args") << QStringList{"find", f} << 2
                               << "qrvn-cli find: expected a settings file and a text to find";
    QTest::newRow("find format") << QStringList{"find", f, "AP", "--format", "csv"} << 2
                                 << "qrvn-cli find: unknown format csv (text or json)";
    QTest::newRow("find missing file") << QStringList{"find", f + ".none", "AP"} << 1 << "qrvn-cli find: ";
}

// Converts the arguments to std::string for runCli. Every error case must leave stdout empty.
void TestCliBalance::usageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    std::vector<std::string> a;
    for (const QString& s : args)
        a.push_back(s.toStdString());
    const Result r = runCli(a);
    QCOMPARE(r.code, code);
    QVERIFY2(QString::fromStdString(r.err).startsWith(message), r.err.c_str());
    QCOMPARE(r.out, std::string());
}

QTEST_GUILESS_MAIN(TestCliBalance)
#include "test_cli_balance.moc"
