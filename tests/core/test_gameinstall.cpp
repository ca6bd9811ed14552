// The game folder rules (add-ons, restore, rollback, starting the game) and the command line.

#include "game/gameinstall.h"
#include "game/launcher.h"
#include "shell/commandline.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>

using namespace qrvn::core;
namespace fs = std::filesystem;

namespace {

// Creates or overwrites the file in binary; "x" makes it non-empty by default.
void touch(const fs::path& p, const std::string& content = "x")
{
    std::ofstream(p, std::ios::binary) << content;
}

std::string contentOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class TestGameInstall : public QObject
{
    Q_OBJECT

private slots:
    // Add-on files are matched in any letter case, and EXPAND2.MIX alone counts as both add-ons.
    void addOns_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("cs");
        QTest::addColumn<bool>("am");
        QTest::newRow("none") << QStringList{} << false << false;
        QTest::newRow("Expand.mix") << QStringList{"EXPAND.MIX"} << true << false;
        QTest::newRow("Expand2.mix implies Counterstrike") << QStringList{"Expand2.mix"} << true << true;
        QTest::newRow("lower case names") << QStringList{"expand.mix", "expand2.mix"} << true << true;
    }
    void addOns()
    {
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        for (const auto& f : files)
            touch(fs::path(dir.path().toStdString()) / f.toStdString());
        const AddOns found = detectAddOns(dir.path().toStdString());
        QTEST(found.counterstrike, "cs");
        QTEST(found.aftermath, "am");
    }

    void addOnMessages()
    {
        // No add-on gives no message at all.
        QCOMPARE(addOnFoundMessage(false, false), std::nullopt);
        QCOMPARE(addOnFoundMessage(false, true).value(),
                 std::string("The Following Add-On Pack was been detected:\n\nRed Alert: The Aftermath\n\nTo enable "
                             "advanced features, please look at the file settings tab in the options window. "
                             "(Options->Preferences...)"));
        // Only the first 75 characters of the two-pack message are compared.
        QCOMPARE(addOnFoundMessage(true, true).value().substr(0, 75),
                 std::string("The Following Add-On Packs have been detected:\n\nRed Alert: Counterstrike \nRed "
                             "Alert: The Aftermath\n")
                     .substr(0, 75));
    }

    // Each changed INI becomes its BAK, replacing an older backup, or creating AFTRMATH.BAK when
    // none existed.
    void restoreMovesRulesToBackups()
    {
        QTemporaryDir dir;
        const fs::path d = dir.path().toStdString();
        touch(d / "RULES.INI", "new rules");
        touch(d / "RULES.BAK", "old rules");
        touch(d / "AFTRMATH.INI", "new am");
        restoreGameDefaults(d);
        QVERIFY(!fs::exists(d / "RULES.INI"));
        QVERIFY(!fs::exists(d / "AFTRMATH.INI"));
        QCOMPARE(contentOf(d / "RULES.BAK"), std::string("new rules"));
        QCOMPARE(contentOf(d / "AFTRMATH.BAK"), std::string("new am"));
    }

    void restoreWithNothingChangesNothing()
    {
        QTemporaryDir dir;
        const fs::path d = dir.path().toStdString();
        touch(d / "RA95.EXE");
        restoreGameDefaults(d);
        // With no rules files present the folder still holds only the one file.
        QCOMPARE(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
    }

    void rollbackSwapsOnlyCompletePairs()
    {
        QTemporaryDir dir;
        const fs::path d = dir.path().toStdString();
        // An empty folder has nothing to roll back.
        QVERIFY(!canRollback(d));
        touch(d / "rules.ini", "current");
        touch(d / "RULES.BAK", "previous");
        // AFTRMATH.INI has no matching BAK, so it must be left alone, while the lower-case
        // rules.ini still pairs with RULES.BAK.
        touch(d / "AFTRMATH.INI", "am only");
        QVERIFY(canRollback(d));
        rollbackRules(d);
        QCOMPARE(contentOf(d / "rules.ini"), std::string("previous"));
        QCOMPARE(contentOf(d / "RULES.BAK"), std::string("current"));
        QCOMPARE(contentOf(d / "AFTRMATH.INI"), std::string("am only"));
        // The swap leaves no temporary file behind.
        QVERIFY(!fs::exists(d / "RULES.TMP"));
        rollbackRules(d);  // a second rollback swaps back
        QCOMPARE(contentOf(d / "rules.ini"), std::string("current"));
    }

    void launchPlans()
    {
        QTemporaryDir dir;
        const fs::path d = dir.path().toStdString();
        touch(d / "ra95.exe");
        LaunchHost windows;
        windows.windows = true;
        // On a Windows host the game runs directly, with no arguments and no notice.
        LaunchPlan plan = planGameLaunch(d, true, true, windows);
        QCOMPARE(plan.program, (d / "ra95.exe").string());
        QVERIFY(plan.args.empty() && plan.notice.empty());

        LaunchHost linux;
        linux.foundWine = "/usr/bin/wine";
        // Elsewhere the found wine runs the game, given its path as the one argument and the game
        // folder as working folder.
        plan = planGameLaunch(d, true, true, linux);
        QCOMPARE(plan.program, std::string("/usr/bin/wine"));
        QCOMPARE(plan.args, std::vector<std::string>{(d / "ra95.exe").string()});
        QCOMPARE(plan.workingFolder, d);

        linux.dosLauncher = "my-dos";
        plan = planGameLaunch(d, false, false, linux);  // MS-DOS mode asked for
        QCOMPARE(plan.program, std::string("my-dos"));
        // The DOS launcher runs instead, with the fixed notice.
        QCOMPARE(plan.notice, std::string(kNoDosModeNotice));

        plan = planGameLaunch(d, false, true, LaunchHost{});  // nothing to run the Dos game with
        // With no launcher at all, nothing is run and the notice names dosbox.
        QVERIFY(plan.program.empty());
        QVERIFY(plan.notice.find("dosbox") != std::string::npos);
    }

    void relaunch()
    {
        // A file still named Untitled.qvs passes no -File, only the recover switch.
        QCOMPARE(relaunchArguments("Untitled.qvs"), std::vector<std::string>{"-RunOnceRecover"});
        // A name with blanks stays one argument.
        QCOMPARE(relaunchArguments("/a b/c.qvs"), (std::vector<std::string>{"-RunOnceRecover", "-File", "/a b/c.qvs"}));
    }

    void commandLines_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("compile");
        QTest::addColumn<bool>("resume");
        QTest::addColumn<bool>("skipSplash");
        QTest::newRow("nothing") << QStringList{} << ""
                                 << "" << false << false;
        QTest::newRow("-file keeps the name's case") << QStringList{"-file", "/home/u/Mine.qvs"} << "/home/u/Mine.qvs"
                                                     << "" << false << false;
        QTest::newRow("-file and -compile each take the next argument")
            << QStringList{"-file", "c:\\a.qvs", "-compile", "c:\\b.qvs"} << "c:\\a.qvs"
            << "c:\\b.qvs" << false << false;
        QTest::newRow("name with spaces") << QStringList{"SkipSplash", "-File", "/x/my file.qvs"} << "/x/my file.qvs"
                                          << "" << false << true;
        // Names that hold switch words are names: no relaunch, no compile.
        QTest::newRow("name holding RESUME")
            << QStringList{"-file", "/home/u/Resume/army.qvs"} << "/home/u/Resume/army.qvs"
            << "" << false << false;
        QTest::newRow("name holding -compile")
            << QStringList{"-file", "mymap -compile evil.qvs"} << "mymap -compile evil.qvs"
            << "" << false << false;
        // The argument after -FILE is taken as the name even when it is a switch word.
        QTest::newRow("name that is a switch word") << QStringList{"-FILE", "-compile"} << "-compile"
                                                    << "" << false << false;
        QTest::newRow("switch words are whole arguments")
            << QStringList{"skipsplashes", "xresume", "-file2", "a.qvs"} << ""
            << "" << false << false;
        // -COMPILE matches in any case, and extra words are dropped.
        QTest::newRow("unknown arguments are ignored")
            << QStringList{"--frobnicate", "-COMPILE", "b.qvs", "extra"} << ""
            << "b.qvs" << false << false;
        QTest::newRow("-file without a name") << QStringList{"-file"} << ""
                                              << "" << false << false;
        // With -resume the file goes to resumeFile, so nothing is loaded directly.
        QTest::newRow("resume") << QStringList{"-resume", "-file", "/a.qvs"} << ""
                                << "" << true << false;
        // A relaunch starts with -RunOnceRecover: it never relaunches again.
        QTest::newRow("relaunched start ignores RESUME")
            << QStringList{"-RunOnceRecover", "-resume", "-File", "/a.qvs"} << "/a.qvs"
            << "" << false << false;
    }
    void commandLines()
    {
        QFETCH(QStringList, params);
        std::vector<std::string> p;
        for (const auto& s : params)
            p.push_back(s.toStdString());
        // Parsing and the choice of actions are separate steps; the rows check only the actions.
        const StartupActions a = startupActions(parseCommandLine(p));
        QTEST(QString::fromStdString(a.loadFile.value_or("")), "load");
        QTEST(QString::fromStdString(a.compileFile.value_or("")), "compile");
        QTEST(a.resume, "resume");
        QTEST(a.skipSplash, "skipSplash");
    }

    void resumeTakesTheFile()
    {
        const StartupActions a = startupActions(parseCommandLine({"-resume", "-file", "/a b.qvs"}));
        QCOMPARE(a.resumeFile.value_or(""), std::string("/a b.qvs"));
        QVERIFY(!a.loadFile);
        // The relaunch's own arguments, even with a file name holding the word, do not relaunch.
        const StartupActions again = startupActions(parseCommandLine(relaunchArguments("/home/u/Resume/-resume.qvs")));
        QVERIFY(!again.resume);
        QCOMPARE(again.loadFile.value_or(""), std::string("/home/u/Resume/-resume.qvs"));
    }

    void loneArgumentIsAFileToOpen()
    {
        // A single argument that is not a switch may be a file to open; two arguments or a switch
        // word give none.
        QCOMPARE(startupActions(parseCommandLine({"/m/army.qvs"})).openIfFile.value_or(""), std::string("/m/army.qvs"));
        QVERIFY(!startupActions(parseCommandLine({"/m/army.qvs", "/m/b.qvs"})).openIfFile);
        QVERIFY(!startupActions(parseCommandLine({"skipsplash"})).openIfFile);
    }

    void setupMatchesTheWholeParameter_data()
    {
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<bool>("setup");
        QTest::newRow("word") << QStringList{"setup"} << true;
        QTest::newRow("slash, any case") << QStringList{"/SeTuP"} << true;
        QTest::newRow("dash") << QStringList{"-setup"} << true;
        QTest::newRow("two dashes") << QStringList{"--SETUP"} << true;
        QTest::newRow("after a file") << QStringList{"-file", "/a.qvs", "/setup"} << true;
        QTest::newRow("file in a setups folder") << QStringList{"-file", "~/setups/a.qvs"} << false;
        QTest::newRow("file named setup.qvs") << QStringList{"-file", "setup.qvs"} << false;
        QTest::newRow("file named setup") << QStringList{"-file", "setup"} << false;
        QTest::newRow("longer word") << QStringList{"/Setup-now"} << false;
        QTest::newRow("word with blanks") << QStringList{"setup now"} << false;
        QTest::newRow("no parameters") << QStringList{} << false;
    }
    void setupMatchesTheWholeParameter()
    {
        QFETCH(QStringList, params);
        std::vector<std::string> p;
        for (const QString& s : params)
            p.push_back(s.toStdString());
        // wantsSetup works on the raw arguments, not on the parsed command line.
        QTEST(wantsSetup(p), "setup");
    }
};

QTEST_GUILESS_MAIN(TestGameInstall)
#include "test_gameinstall.moc"
