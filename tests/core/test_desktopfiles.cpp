// The program in the user's desktop: file types and shortcuts written into a temporary data
// folder, read back, and taken away again.

#include "shell/desktopfiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

using namespace qrvn::core::desktop;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so that line endings come back exactly as written; a missing
// file gives an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    // Parent folders are created first, so tests can write into places that do not exist yet, such
    // as mimeapps.list under a fresh config folder.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Splits a semicolon list; a trailing separator yields no empty item, so "a;b;" gives {"a", "b"}.
std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ';');)
        items.push_back(item);
    return items;
}

// Replaces real command execution in tests: it records each Command and answers with failWith,
// where an empty string means success and any other text becomes the reported failure.
struct Recorder
{
    std::vector<Command> commands;
    std::string failWith;
    CommandRunner runner()
    {
        // The lambda captures this, so the Recorder must outlive every call of the returned
        // runner.
        return [this](const Command& c) {
            commands.push_back(c);
            return failWith;
        };
    }
};

}  // namespace

// Each slot writes only below its own temporary root, laid out as the Places handed to every call.
class TestDesktopFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Places m_places;
    // The path holds spaces, so every Exec line written for it must be quoted.
    const std::string m_program = "/opt/my games/Quorvane 98/qrvn";

private slots:
    // Runs before each test slot and gives each one a fresh temporary root; replacing the pointer
    // deletes the previous folder.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const fs::path root = m_dir->path().toStdString();
        // The data, config and desktop folders all sit below the temporary root.
        m_places = {root / "data", root / "config", root / "Desktop"};
    }

    void execArgumentsAreQuoted_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "/usr/bin/qrvn"
                               << "/usr/bin/qrvn";
        QTest::newRow("spaces") << "/opt/my games/qrvn"
                                << "\"/opt/my games/qrvn\"";
        // Inside quotes, a dollar or a quote gets a backslash, and each backslash is doubled again
        // when the value is stored, so one escape shows as two backslashes in the file.
        QTest::newRow("dollar and quote") << "/a$b\"c"
                                          << "\"/a\\\\$b\\\\\"c\"";
        QTest::newRow("backslash: four in the file") << "C:\\q"
                                                     << "\"C:\\\\\\\\q\"";
        // A percent sign is doubled without quoting, so it is not taken as a field code such as
        // %f.
        QTest::newRow("percent doubled") << "/100%/q"
                                         << "/100%%/q";
        QTest::newRow("semicolon and tilde") << "~/a;b"
                                             << "\"~/a;b\"";
    }
    // The Exec value ends with " -file %f"; cutting off that suffix leaves just the written
    // program path, and execArguments must turn the whole value back into the original argument
    // list.
    void execArgumentsAreQuoted()
    {
        QFETCH(QString, argument);
        const std::string value = execValue(argument.toStdString(), {"-file"}, true);
        QTEST(QString::fromStdString(value.substr(0, value.size() - std::string(" -file %f").size())), "written");
        const std::vector<std::string> back = execArguments(value);
        QCOMPARE(back, (std::vector<std::string>{argument.toStdString(), "-file", "%f"}));
    }

    void registersReadsBackAndUnregisters()
    {
        // Another program's choices in mimeapps.list stay untouched throughout.
        writeText(mimeappsPath(m_places),
                  "[Default Applications]\n"
                  "text/plain=gedit.desktop\n"
                  "application/x-wine-extension-ini=kate.desktop;\n"
                  "[Added Associations]\n"
                  "application/x-red-alchemist-settings=alchemist.desktop;\n");
        Recorder rec;
        const std::set<FileType> all{FileType::Qvs, FileType::Qvt, FileType::Rap, FileType::Ini};
        // All four types are asked for at once, and the commands are captured rather than run.
        const Outcome done = registerTypes(m_places, m_program, all, rec.runner());
        QVERIFY(done.ok());
        // Reading back matches by program path, so an entry left by a copy elsewhere counts as no
        // registration.
        QCOMPARE(registeredTypes(m_places, m_program), all);
        QVERIFY(registeredTypes(m_places, "/elsewhere/qrvn").empty());  // an entry of another copy

        // The program's entry: opens the file, lists the four types, and compiles as an action.
        const std::string entryText = readText(m_places.dataHome / "applications/quorvane98.desktop");
        const auto entry = readGroup(entryText, "Desktop Entry");
        QCOMPARE(entry.at("Type"), std::string("Application"));
        QCOMPARE(execArguments(entry.at("Exec")), (std::vector<std::string>{m_program, "-file", "%f"}));
        // The MimeType list is compared item by item in this order, including the types for .rap
        // and .ini that other programs also use.
        QCOMPARE(split(entry.at("MimeType")),
                 (std::vector<std::string>{"application/x-quorvane98-settings",
                                           "application/x-quorvane98-template",
                                           "application/x-red-alchemist-settings",
                                           "application/x-wine-extension-ini"}));
        QCOMPARE(entry.at("Actions"), std::string("Compile;"));
        const auto compile = readGroup(entryText, "Desktop Action Compile");
        QCOMPARE(compile.at("Name"), std::string("Compile for use with Red Alert"));
        QCOMPARE(execArguments(compile.at("Exec")), (std::vector<std::string>{m_program, "-compile", "%f"}));
        const auto offer = readGroup(readText(compileEntryPath(m_places)), "Desktop Entry");
        QCOMPARE(offer.at("MimeType"), std::string("application/x-quorvane98-settings;"));

        // Packages for the types of ours and .rap (weighted below any other program's); .ini
        // keeps the system's type.
        QVERIFY(readText(mimePackagePath(m_places, FileType::Qvs)).find("<glob pattern=\"*.qvs\"/>")
                != std::string::npos);
        QVERIFY(readText(mimePackagePath(m_places, FileType::Rap)).find("<glob pattern=\"*.rap\" weight=\"10\"/>")
                != std::string::npos);
        QVERIFY(!fs::exists(mimePackagePath(m_places, FileType::Ini)));

        // The database is rebuilt once; the program becomes the default of its own types only.
        const std::vector<Command> expected{
            {"update-mime-database", {(m_places.dataHome / "mime").string()}},
            {"xdg-mime", {"default", "quorvane98.desktop", "application/x-quorvane98-settings"}},
            {"xdg-mime", {"default", "quorvane98.desktop", "application/x-quorvane98-template"}}};
        QCOMPARE(rec.commands, expected);

        // Dropping .rap and .ini: their package and listing go, and with them any offer of the
        // program in mimeapps.list; the other programs' lines stay.
        std::string list = readText(mimeappsPath(m_places));
        // Lines naming the program are appended, one of them in a second Default Applications
        // section. The settings line stays because Qvs is still wanted, while the template line
        // loses only quorvane98.desktop and keeps other.desktop.
        writeText(mimeappsPath(m_places),
                  list
                      + "application/x-quorvane98-settings=quorvane98.desktop\n"
                        "[Default Applications]\n"
                        "application/x-quorvane98-template=quorvane98.desktop;other.desktop;\n");
        rec.commands.clear();
        QVERIFY(registerTypes(m_places, m_program, {FileType::Qvs}, rec.runner()).ok());
        QCOMPARE(registeredTypes(m_places, m_program), (std::set<FileType>{FileType::Qvs}));
        QVERIFY(!fs::exists(mimePackagePath(m_places, FileType::Rap)));
        QVERIFY(!fs::exists(mimePackagePath(m_places, FileType::Qvt)));
        list = readText(mimeappsPath(m_places));
        QCOMPARE(list,
                 std::string("[Default Applications]\n"
                             "text/plain=gedit.desktop\n"
                             "application/x-wine-extension-ini=kate.desktop;\n"
                             "[Added Associations]\n"
                             "application/x-red-alchemist-settings=alchemist.desktop;\n"
                             "application/x-quorvane98-settings=quorvane98.desktop\n"
                             "[Default Applications]\n"
                             "application/x-quorvane98-template=other.desktop;\n"));
        // Only the first command is checked here: rebuilding the database still comes before any
        // default is set.
        QCOMPARE(rec.commands.front().program, std::string("update-mime-database"));

        // Nothing wanted: every file of ours is gone, and our lines with them.
        QVERIFY(registerTypes(m_places, m_program, {}, rec.runner()).ok());
        QVERIFY(registeredTypes(m_places, m_program).empty());
        QVERIFY(!fs::exists(programEntryPath(m_places)));
        QVERIFY(!fs::exists(compileEntryPath(m_places)));
        QVERIFY(!fs::exists(mimePackagePath(m_places, FileType::Qvs)));
        QVERIFY(readText(mimeappsPath(m_places)).find("quorvane98.desktop") == std::string::npos);
        QVERIFY(readText(mimeappsPath(m_places)).find("text/plain=gedit.desktop") != std::string::npos);
    }

    void theMimeDatabaseTakesThePackages()
    {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
        if (tool.isEmpty())
            QSKIP("update-mime-database is not installed");
        // Only update-mime-database really runs, and only on the temporary data folder.
        // QProcess::execute gives the exit code, and any nonzero code becomes a failure message.
        const CommandRunner run = [&](const Command& c) {
            QStringList args;
            for (const auto& a : c.arguments)
                args << QString::fromStdString(a);
            if (c.program != "update-mime-database")
                return std::string();  // the defaults belong to the user's real session
            return QProcess::execute(tool, args) == 0 ? std::string() : c.program + " failed";
        };
        QVERIFY(registerTypes(m_places, m_program, {FileType::Qvs, FileType::Qvt, FileType::Rap}, run).ok());
        // Lines in globs2 read weight:type:pattern, so these finds check that the packages carry
        // weight 50 for the program's own types and 10 for .rap.
        const std::string globs = readText(m_places.dataHome / "mime/globs2");
        QVERIFY(globs.find("50:application/x-quorvane98-settings:*.qvs") != std::string::npos);
        QVERIFY(globs.find("50:application/x-quorvane98-template:*.qvt") != std::string::npos);
        QVERIFY(globs.find("10:application/x-red-alchemist-settings:*.rap") != std::string::npos);
    }

    void failuresAreReported()
    {
        // A failing command is named, and stops the ones after it.
        Recorder rec;
        // Any nonempty reply marks the command as failed, and that text becomes the reported
        // failure.
        rec.failWith = "update-mime-database was not found";
        const Outcome badCommand = registerTypes(m_places, m_program, {FileType::Qvs}, rec.runner());
        QCOMPARE(badCommand.failures, std::vector<std::string>{"update-mime-database was not found"});
        // A single recorded command shows that the xdg-mime calls after the failed rebuild never
        // ran.
        QCOMPARE(rec.commands.size(), std::size_t(1));

        // A data folder that is a file: every write fails, and no command runs.
        Places bad = m_places;
        // A regular file at the data folder's path makes each folder creation fail, so nothing is
        // written and no command is run.
        bad.dataHome = m_places.dataHome.parent_path() / "a file";
        writeText(bad.dataHome, "not a folder");
        rec.commands.clear();
        rec.failWith.clear();
        const Outcome badWrite = registerTypes(bad, m_program, {FileType::Qvs, FileType::Qvt}, rec.runner());
        QVERIFY(!badWrite.ok());
        QVERIFY(badWrite.written.empty());
        QVERIFY(rec.commands.empty());
        QVERIFY(badWrite.failures.front().find("Could not create the folder") == 0);
        // Shortcut creation into the same bad places fails as well.
        QVERIFY(!createShortcuts(bad, m_program, "/opt/q", {{LinkChoice::Application}, true}).ok());
    }

    void shortcutPlanIsChecked()
    {
        // checkShortcutPlan gives the message that refuses a plan, or nothing when the plan may go
        // ahead.
        QCOMPARE(checkShortcutPlan({{}, true}), std::optional(kNoLinkChosen));
        QCOMPARE(checkShortcutPlan({{LinkChoice::ReadMe}, false, false, true}), std::optional(kNoFolderChosen));
        QVERIFY(!checkShortcutPlan({{LinkChoice::ReadMe}, false, true}));
        // A refused plan is reported with the same message and creates no menu folder.
        const Outcome refused = createShortcuts(m_places, m_program, "/opt/q", {{}, true});
        QCOMPARE(refused.failures, std::vector<std::string>{std::string(kNoLinkChosen)});
        QVERIFY(!fs::exists(menuFolder(m_places)));
    }

    void shortcutsAreWrittenAndRemoved()
    {
        ShortcutPlan plan;
        // The written list shows the web-site link only in the desktop folder, with one
        // application link straight on the desktop written last.
        plan.links = {LinkChoice::Application, LinkChoice::ReadMe, LinkChoice::WebSites};
        plan.startMenuGroup = true;
        plan.desktopFolder = true;
        plan.desktopLink = true;
        plan.webSites = {{"Quorvane USA Site", "https://example.org/q"}};
        const fs::path folder = "/opt/my games/Quorvane 98";
        const Outcome made = createShortcuts(m_places, m_program, folder, plan);
        QVERIFY(made.ok());
        QCOMPARE(made.written,
                 (std::vector<fs::path>{menuFolder(m_places) / "Quorvane 98.desktop",
                                        menuFolder(m_places) / "Read Me File.desktop",
                                        desktopFolder(m_places) / "Quorvane 98.desktop",
                                        desktopFolder(m_places) / "Read Me File.desktop",
                                        desktopFolder(m_places) / "Quorvane USA Site.desktop",  // the last folder
                                        desktopLinkPath(m_places)}));
        // Every written link is made executable by its owner.
        for (const auto& f : made.written)
            QVERIFY((fs::status(f).permissions() & fs::perms::owner_exec) != fs::perms::none);
        const auto app = readGroup(readText(desktopLinkPath(m_places)), "Desktop Entry");
        QCOMPARE(execArguments(app.at("Exec")), std::vector<std::string>{m_program});
        // Path is the program folder as given, so the program starts in it.
        QCOMPARE(app.at("Path"), folder.string());
        const auto readMe = readGroup(readText(menuFolder(m_places) / "Read Me File.desktop"), "Desktop Entry");
        QCOMPARE(readMe.at("Type"), std::string("Link"));
        // The read-me link is a file URL to read_me.txt in the folder, with each space written as
        // %20.
        QCOMPARE(readMe.at("URL"), std::string("file:///opt/my%20games/Quorvane%2098/read_me.txt"));
        const auto web = readGroup(readText(desktopFolder(m_places) / "Quorvane USA Site.desktop"), "Desktop Entry");
        QCOMPARE(web.at("URL"), std::string("https://example.org/q"));

        // Removal takes only the program's own links; a folder holding a file of the user stays.
        writeText(desktopFolder(m_places) / "notes.txt", "mine");
        const Outcome removed = removeShortcuts(m_places);
        QVERIFY(removed.ok());
        QVERIFY(!fs::exists(menuFolder(m_places)));
        QVERIFY(!fs::exists(desktopLinkPath(m_places)));
        QVERIFY(fs::exists(desktopFolder(m_places) / "notes.txt"));
        // Exactly one entry left shows that every link in the desktop folder went and only the
        // user's notes.txt stayed.
        QCOMPARE(std::distance(fs::directory_iterator(desktopFolder(m_places)), fs::directory_iterator()), 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "test_desktopfiles.moc"
