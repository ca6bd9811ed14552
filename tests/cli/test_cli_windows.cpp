// qrvn-cli built for Windows, run under Wine, against the Linux build: every command of the table
// runs once with each program, in two folders laid out alike, and everything it leaves must be the
// same byte for byte: the exit code, standard output, standard error and every file in the folder.
//
// The Windows program is named by QRVN_WINDOWS_CLI (scripts/windows-check.sh builds it and runs this
// test under the CTest label `wine`); without it the test is skipped.
#include "testpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One command a line; " ;; " separates the commands of one case, which run in order.
// @DIR@ stands for the case's folder as each system writes an absolute path (/tmp/x on Linux,
// Z:\tmp\x on Windows, with backslashes).
struct Case
{
    const char* name;
    const char* commands;
    bool needsStockRules;
};

constexpr Case kCases[] = {
    {"new", "new -o new.qvs", false},
    {"set", "set changed.qvs vehicles.V2RL.Cost=900 general.CrateRegen=2.5 vehicles.1TNK.Owner=greece,ussr", false},
    {"set refused", "set changed.qvs vehicles.V2RL.Cost=abc", false},
    {"dump json", "dump changed.qvs", false},
    {"compile defaults, smart", "compile base.qvs -o out.ini", false},
    {"compile defaults, not smart", "compile base.qvs -o out.ini --no-smart", false},
    {"compile changed, smart", "compile changed.qvs -o out.ini --am-installed", false},
    {"compile changed, not smart", "compile changed.qvs -o out.ini --no-smart --cs-enhance", false},
    {"compile to standard output", "compile changed.qvs -o -", false},
    {"compile two files, smart", "compile changed.qvs --game-dir game", true},
    {"compile two files, not smart", "compile changed.qvs --game-dir game --no-smart --am-enhance", true},
    {"import stock files with log",
     "import game/RULES.INI --aftermath game/AFTRMATH.INI -o imported.qvs --log import.log --log-missing-keys",
     true},
    {"import to standard output log", "import game/RULES.INI -o imported.qvs --no-aftermath", true},
    {"diff plain", "diff changed.qvs", false},
    {"diff arrows", "diff changed.qvs base.qvs --arrows", false},
    {"diff text", "diff changed.qvs --format text", false},
    {"diff md", "diff changed.qvs --format md", false},
    {"diff csv", "diff changed.qvs --format csv", false},
    {"diff html", "diff changed.qvs --format html", false},
    {"diff json", "diff changed.qvs --format json", false},
    {"diff none", "diff base.qvs base.qvs", false},
    {"lint", "lint game/RULES.INI ;; lint map.mpr --format json", true},
    {"fingerprint", "fingerprint game/RULES.INI game/AFTRMATH.INI ;; fingerprint map.mpr", true},
    {"map attach and remove",
     "map attach changed.qvs map.mpr ;; fingerprint map.mpr ;; map remove map.mpr --yes",
     false},
    {"missing input", "dump nothing-here.qvs ;; compile nothing-here.qvs -o out.ini", false},
    // What only Windows makes different.
    {"drive letter and backslashes",
     "new -o @DIR@/sub/drive.qvs ;; compile @DIR@/sub/drive.qvs -o @DIR@/sub/drive.ini ;; dump @DIR@/nothing.qvs ;; "
     "new -o @DIR@/no-folder/drive.qvs",
     false},
    {"non-ASCII file names",
     "new -o Ünïcødé-地图.qvs ;; set Ünïcødé-地图.qvs vehicles.V2RL.Cost=900 ;; "
     "compile Ünïcødé-地图.qvs -o Ärger.ini ;; diff Ünïcødé-地图.qvs --format csv",
     false},
    {"replacing existing files",
     "new -o existing.qvs ;; compile changed.qvs -o existing.ini ;; "
     "compile base.qvs -o existing.ini",
     false},
    {"read-only target", "set readonly.qvs vehicles.V2RL.Cost=900 ;; compile base.qvs -o readonly.ini", false},
};

}  // namespace

class TestCliWindows : public QObject
{
    Q_OBJECT

private:
    QString m_windowsCli;
    QTemporaryDir m_fixtures;
    bool m_haveStock = false;

    // Runs one command line of a case; the exit code and both streams, for comparison.
    QByteArray run(bool windows, const QString& folder, const QStringList& args)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both programs stamp files with the same moment.
        env.insert("SOURCE_DATE_EPOCH", "1700000000");
        env.insert("TZ", "UTC");
        env.insert("WINEDEBUG", "-all");
        // No Mono or Gecko installer when Wine makes its prefix.
        env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
        p.setProcessEnvironment(env);
        if (windows)
            p.start(qEnvironmentVariable("QRVN_WINE", "wine"), QStringList{m_windowsCli} + args);
        else
            p.start(QString::fromUtf8(qrvn::test::built::cliBinary), args);
        if (!p.waitForFinished(120000))
            return "did not finish";
        QByteArray result = "exit " + QByteArray::number(p.exitCode()) + "\n--- stdout\n" + p.readAllStandardOutput()
                            + "\n--- stderr\n" + p.readAllStandardError();
        return result;
    }

    static void copyInto(const QString& from, const QString& to)
    {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + "/" + QDir(from).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(file, target);
        }
    }

    // Normalisation: the import log tells how long the import took, which differs from run to run.
    static QByteArray withoutElapsedTime(QByteArray text)
    {
        static const QRegularExpression elapsed("Time elasped : [0-9.]+ seconds");
        return QString::fromUtf8(text).replace(elapsed, "Time elasped : N seconds").toUtf8();
    }

    static QMap<QString, QByteArray> filesIn(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            files.insert(QDir(folder).relativeFilePath(file),
                         file.endsWith(".log") ? withoutElapsedTime(f.readAll()) : f.readAll());
        }
        return files;
    }

    // The text each system gives for the case folder: Linux /tmp/x, Windows Z:\tmp\x (Wine's drive
    // Z: is the Unix root).
    static QString folderText(bool windows, const QString& folder)
    {
        return windows ? "Z:" + QString(folder).replace('/', '\\') : folder;
    }

private slots:
    void initTestCase()
    {
        m_windowsCli = qEnvironmentVariable("QRVN_WINDOWS_CLI");
        if (m_windowsCli.isEmpty())
            QSKIP("QRVN_WINDOWS_CLI is not set (scripts/windows-check.sh builds qrvn-cli.exe and sets it)");
        QVERIFY2(QFile::exists(m_windowsCli), qPrintable(m_windowsCli));
        const QString dir = m_fixtures.path();
        // Wine's first start in a new prefix makes it and says so on standard error; start it once
        // before the table so that no row sees those lines.
        QVERIFY(run(true, dir, {"--help"}).startsWith("exit 0"));
        // The shared fixtures are made by the Linux program; both programs then start from them.
        QCOMPARE(run(false, dir, {"new", "-o", "base.qvs"}).left(6), QByteArray("exit 0"));
        QFile::copy(dir + "/base.qvs", dir + "/changed.qvs");
        QCOMPARE(run(false,
                     dir,
                     {"set",
                      "changed.qvs",
                      "vehicles.1TNK.Cost=850",
                      "vehicles.V2RL.Strength=200",
                      "general.BuildSpeed=0.7"})
                     .left(6),
                 QByteArray("exit 0"));
        QFile::copy(dir + "/base.qvs", dir + "/readonly.qvs");
        QFile::copy(dir + "/base.qvs", dir + "/readonly.ini");
        for (const char* ro : {"/readonly.qvs", "/readonly.ini"})
            QFile::setPermissions(dir + ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QFile::copy(dir + "/changed.qvs", dir + "/existing.qvs");
        QFile::copy(dir + "/base.qvs", dir + "/existing.ini");
        QFile::copy(QString::fromStdString((qrvn::test::testDataDir() / "fuzz/map/multiplayer.mpr").string()),
                    dir + "/map.mpr");
        const auto stock = qrvn::test::stockRulesDir();
        m_haveStock = std::filesystem::exists(stock / "RULES.INI") && std::filesystem::exists(stock / "AFTRMATH.INI");
        QDir(dir).mkpath("game");
        if (m_haveStock)
            for (const char* name : {"RULES.INI", "AFTRMATH.INI"})
                QFile::copy(QString::fromStdString((stock / name).string()), dir + "/game/" + name);
    }

    void sameOutput_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<bool>("needsStockRules");
        for (const Case& c : kCases)
            QTest::newRow(c.name) << QString::fromUtf8(c.commands) << c.needsStockRules;
    }

    void sameOutput()
    {
        QFETCH(QString, commands);
        QFETCH(bool, needsStockRules);
        if (needsStockRules && !m_haveStock)
            QSKIP("stock rules files not found; set QRVN_STOCK_RULES");
        QTemporaryDir linuxDir, windowsDir;
        copyInto(m_fixtures.path(), linuxDir.path());
        copyInto(m_fixtures.path(), windowsDir.path());
        for (const QTemporaryDir* d : {&linuxDir, &windowsDir})
            QDir(d->path()).mkpath("sub");
        // Copies lose the read-only mark: set it again.
        for (const QTemporaryDir* d : {&linuxDir, &windowsDir})
            for (const char* ro : {"/readonly.qvs", "/readonly.ini"})
                QFile::setPermissions(d->path() + ro, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

        QByteArray outputs[2];
        for (const bool windows : {false, true}) {
            const QString folder = windows ? windowsDir.path() : linuxDir.path();
            for (const QString& command : commands.split(" ;; ")) {
                QStringList args = command.split(' ');
                for (QString& a : args)
                    if (a.contains("@DIR@")) {
                        a.replace("@DIR@", folderText(windows, folder));
                        if (windows)
                            a.replace('/', '\\');
                    }
                QByteArray text =
                    "$ " + command.toUtf8() + "\n" + withoutElapsedTime(run(windows, folder, args)) + "\n";
                // Normalisation: a path the command was given in absolute form names the case folder,
                // which has a different name (and spelling) on each system; both become <DIR>.
                text.replace(folderText(windows, folder).toUtf8(), "<DIR>");
                if (windows && command.contains("@DIR@")) {
                    // ... and the rest of such a path is spelt with backslashes on Windows.
                    static const QRegularExpression rest("<DIR>((\\\\[^\\\\\\s\"]+)+)");
                    QString shown = QString::fromUtf8(text);
                    for (auto m = rest.match(shown); m.hasMatch(); m = rest.match(shown, m.capturedStart() + 5))
                        shown.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1).replace('\\', '/'));
                    text = shown.toUtf8();
                }
                outputs[windows] += text;
            }
        }
        QCOMPARE(QString::fromUtf8(outputs[1]), QString::fromUtf8(outputs[0]));

        const auto linuxFiles = filesIn(linuxDir.path());
        const auto windowsFiles = filesIn(windowsDir.path());
        QCOMPARE(windowsFiles.keys(), linuxFiles.keys());
        for (auto it = linuxFiles.begin(); it != linuxFiles.end(); ++it)
            QVERIFY2(windowsFiles.value(it.key()) == it.value(), qPrintable(it.key() + " differs"));
    }
};

QTEST_GUILESS_MAIN(TestCliWindows)
#include "test_cli_windows.moc"
