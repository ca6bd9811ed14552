// The Debian package, unpacked into a throw-away folder (never installed on the machine): what it
// holds, that its menu entry is valid, and that its qrvn-cli compiles as the build tree's does.
//
// QRVN_PACKAGE_DEB names the .deb (scripts/windows-check.sh builds it and runs this test under the
// CTest label `package`); without it the test is skipped.
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Unpacks the .deb once into m_root; each slot then checks the unpacked tree or runs programs from
// it.
class TestPackage : public QObject
{
    Q_OBJECT

private:
    // Holds the unpacked package and is deleted together with the fixture.
    QTemporaryDir m_root;

    // Runs `program` in `folder` and waits up to 120 seconds. It returns stdout followed by
    // stderr, and *code receives the exit code.
    static QByteArray run(const QString& program, const QStringList& args, const QString& folder, int* code)
    {
        QProcess p;
        p.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every child process sees the same fixed SOURCE_DATE_EPOCH.
        env.insert("SOURCE_DATE_EPOCH", "1700000000");
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(120000);
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return p.readAllStandardOutput() + p.readAllStandardError();
    }

private slots:
    // Without QRVN_PACKAGE_DEB the whole test case is skipped; otherwise dpkg-deb -x extracts the
    // package into m_root.
    void initTestCase()
    {
        const QString deb = qEnvironmentVariable("QRVN_PACKAGE_DEB");
        if (deb.isEmpty())
            QSKIP("QRVN_PACKAGE_DEB is not set (scripts/windows-check.sh builds the package and sets it)");
        int code = 0;
        const QByteArray out = run("dpkg-deb", {"-x", deb, m_root.path()}, m_root.path(), &code);
        QVERIFY2(code == 0, out.constData());
    }

    // One row per path that must be present as a regular file in the unpacked package.
    void holdsItsFiles_data()
    {
        QTest::addColumn<QString>("file");
        for (const char* f : {"usr/bin/qrvn",
                              "usr/bin/qrvn-cli",
                              "usr/lib/quorvane98/qrvn",
                              "usr/lib/quorvane98/Hints.so",
                              "usr/lib/quorvane98/MailTransport.so",
                              "usr/lib/quorvane98/SoundPlayer.so",
                              "usr/lib/quorvane98/BalanceChart.so",
                              "usr/share/applications/quorvane98.desktop",
                              "usr/share/mime/packages/quorvane98.xml",
                              "usr/share/icons/hicolor/scalable/apps/quorvane98.svg",
                              "usr/share/man/man1/qrvn-cli.1",
                              "usr/share/doc/quorvane98/help/contents.html"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }

    void holdsItsFiles()
    {
        QFETCH(QString, file);
        QVERIFY2(QFileInfo(m_root.path() + "/" + file).isFile(), qPrintable(file + " is missing"));
    }

    void declaresDependencies()
    {
        int code = 0;
        // dpkg-deb -f prints the Depends field; each library is looked for as a substring of it.
        const QByteArray depends =
            run("dpkg-deb", {"-f", qEnvironmentVariable("QRVN_PACKAGE_DEB"), "Depends"}, m_root.path(), &code);
        QCOMPARE(code, 0);
        for (const char* library : {"libqt6widgets6", "libc6", "libstdc++6", "libpng16-16", "libnettle8"})
            QVERIFY2(depends.contains(library), depends.constData());
    }

    void menuEntryIsValid()
    {
        // The validator is an optional tool, so its absence skips this slot instead of failing it.
        if (QStandardPaths::findExecutable("desktop-file-validate").isEmpty())
            QSKIP("desktop-file-validate not found (package desktop-file-utils)");
        int code = 0;
        const QByteArray out = run("desktop-file-validate",
                                   {m_root.path() + "/usr/share/applications/quorvane98.desktop"},
                                   m_root.path(),
                                   &code);
        // Warnings fail the check too: the validator must exit 0 and print nothing at all.
        QVERIFY2(code == 0 && out.isEmpty(), out.constData());
    }

    // Creates default settings with the packaged qrvn-cli, then compiles them with both the
    // packaged binary and the build tree's binary, both with --no-smart. The two INI files must be
    // byte-identical.
    void installedCliCompilesAsTheBuildTree()
    {
        QTemporaryDir work;
        const QString installed = m_root.path() + "/usr/bin/qrvn-cli";
        int code = 0;
        QByteArray out = run(installed, {"new", "-o", "defaults.qvs"}, work.path(), &code);
        QVERIFY2(code == 0, out.constData());
        out = run(installed, {"compile", "defaults.qvs", "-o", "installed.ini", "--no-smart"}, work.path(), &code);
        QVERIFY2(code == 0, out.constData());
        out = run(QString::fromUtf8(qrvn::test::built::cliBinary),
                  {"compile", "defaults.qvs", "-o", "tree.ini", "--no-smart"},
                  work.path(),
                  &code);
        QVERIFY2(code == 0, out.constData());
        QFile a(work.path() + "/installed.ini"), b(work.path() + "/tree.ini");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray installedText = a.readAll();
        // The size floor keeps two empty or truncated outputs from passing as equal.
        QVERIFY(installedText.size() > 1000);
        QVERIFY(installedText == b.readAll());
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
