// The compile commands, -COMPILE, Edit As Text and the Map Files commands of the main window,
// driven offscreen through the scripted questions and file dialogs.

#include "files/settingsfile.h"
#include "model/defaults.h"
#include "opstestsupport.h"
#include "platform/helpprovider.h"
#include "platform/helpviewer.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "rules/fingerprint.h"
#include "shell/compilecommands.h"
#include "shell/compilewarnings.h"
#include "shell/importwindow.h"
#include "shell/logview.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "windowtest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;
namespace f = qrvn::core::fields;

namespace {

// Stands in for process launching: each start call is recorded as one list, program first and then
// its arguments, and reports success without running anything. openUrl always fails, and
// findCommand knows only the one command, so the map manager test can predict the exact
// non-Windows command line.
class RecordingLauncher final : public ProcessLauncher
{
public:
    // The working-folder argument is ignored; returning true lets the caller carry on as if the
    // program had started.
    bool start(const QString& program, const QStringList& args, const QString&) override
    {
        started << (QStringList{program} + args);
        return true;
    }
    bool openUrl(const QUrl&) override { return false; }
    QString findCommand(const QString& command) const override
    {
        // Any other command name gives an empty string, which callers take as not found.
        return command == QStringLiteral("wine") ? QStringLiteral("/usr/bin/wine") : QString();
    }
    // One entry per start call, for example {"/usr/bin/wine", "<temp>/tessary.exe"}; init empties
    // it before each test.
    QList<QStringList> started;
};

// A small mission with CRLF line ends and Basic, Map, Units and Trigs sections but no General
// section. After an attach, a General section can only have come from the compiled settings, and
// the attach tests compare the backup and untouched originals with these exact bytes.
const QByteArray kMission = "[Basic]\r\nName=Test Mission\r\n"
                            "[Map]\r\nTheater=TEMPERATE\r\n"
                            "[Units]\r\n0=USSR,3TNK,256,1234,0,Guard,None\r\n"
                            "[Trigs]\r\nwin=0,0,0,0\r\n";

}  // namespace

// Each test slot gets a fresh temporary folder, fresh scripts and a new main window from init.
// cleanup then requires every scripted answer and file name to have been used and the window to be
// enabled again.
class TestOperations : public QObject
{
    Q_OBJECT

private:
    // Recreated by init for every test; its "game" subfolder is set as the game folder, so
    // compiles write only inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    RecordingLauncher m_launcher;
    MemoryStore m_store;
    // Print setup that writes to log.pdf in the temporary folder rather than to a printer.
    std::unique_ptr<PdfPrintSetup> m_print;
    std::unique_ptr<TMain> m_main;
    // The operations object built over the main window in init; tests reach the compile commands
    // and the import presenter through it.
    MainOperations* m_ops = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString game() const { return m_dir->filePath(QStringLiteral("game")); }
    // Lists files and subfolders but not the dot entries, so a run that wrote nothing leaves
    // exactly the names the test created.
    QStringList gameFiles() const { return QDir(game()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }
    // Looks a menu action up by its object name among the menu bar's children, for example
    // "MnuFileCompile".
    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Clicking toolbar button 5 starts a compile, the same path a user takes from the toolbar.
    void compileFromToolbar() { m_main->toolbar()->buttonFor(5)->click(); }
    // Hooks every status form the compile creates for the rest of the test and hands it to
    // cancelAt with a step caption, so the compile is cancelled once it reaches that step.
    void cancelCompileAt(const QString& step)
    {
        connect(&m_ops->compile(), &CompileCommands::statusFormCreated, this, [step](TStatusForm* form) {
            cancelAt(form, step);
        });
    }

private slots:
    // Order matters: the services bundle refers to the prompter, picker, store and folder before
    // the window is built, and the game folder and AM enhanced preference are set after
    // construction so they override whatever the window loaded.
    void init()
    {
        // Any Qt warning during a test makes it fail.
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkdir(QStringLiteral("game"));
        m_prompter.clear();
        // Replaced rather than cleared, so both queued file names and recorded requests start
        // empty.
        m_picker = ScriptedFilePicker();
        m_launcher.started.clear();
        m_store.values.clear();
        m_print = std::make_unique<PdfPrintSetup>(path(QStringLiteral("log.pdf")));
        const Services s{
            m_prompter, m_picker, m_help, m_launcher, m_store, m_dir->path(), {}, QStringLiteral("Tester")};
        m_main = std::make_unique<TMain>(s);
        m_ops = new MainOperations(*m_main, s, *m_print);
        m_main->preferences().gameFolder = game().toStdString();
        m_main->preferences().amEnhanced = false;
    }
    // A leftover scripted answer means a question the test expected never came. The window is
    // reset only after the checks, so its teardown cannot hide them.
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
        QVERIFY(everythingEnabled());
        m_main.reset();
    }

    // A plain compile backs up the existing INI files, writes new rules and reports once through
    // an information message.
    void compileIntoTheGameFolder()
    {
        QVERIFY(m_main->toolbar()->buttonFor(5)->isEnabled());
        QVERIFY(action("MnuFileCompile")->isEnabled());
        // Both existing files are expected as .BAK copies afterwards; the Aftrmath file is backed
        // up even though, with AM enhanced off, no new one is written.
        writeFile(game() + QStringLiteral("/Rules.INI"), "old\r\n");
        writeFile(game() + QStringLiteral("/Aftrmath.INI"), "old am\r\n");
        m_prompter.expect(Answer::Ok);
        QStringList steps;
        // Records every step caption the status form shows, checking at each step that the form is
        // visible, so progress is shown while the compile runs.
        connect(&m_ops->compile(), &CompileCommands::statusFormCreated, this, [&steps](TStatusForm* form) {
            QVERIFY(!QApplication::topLevelWidgets().isEmpty());
            connect(form, &TStatusForm::stepTextChanged, form, [&steps, form](const QString& t) {
                steps << t;
                QVERIFY(form->isVisible());
            });
        });
        compileFromToolbar();
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Settings compiled successfully")});
        QCOMPARE(int(m_prompter.asked().front().kind), int(Question::Kind::Information));
        QVERIFY(m_main->document().compiledWithKnownFolder());
        QCOMPARE(readFile(game() + QStringLiteral("/Rules.BAK")), QByteArray("old\r\n"));
        QCOMPARE(readFile(game() + QStringLiteral("/Aftrmath.BAK")), QByteArray("old am\r\n"));
        QVERIFY(readFile(game() + QStringLiteral("/Rules.INI")).contains("[General]"));
        QVERIFY(!QFile::exists(game() + QStringLiteral("/Aftrmath.INI")));  // AMEnhanced is off
        // The status line shows the fingerprint of the rules written, as the file itself gives it.
        const std::string written = readFile(game() + QStringLiteral("/Rules.INI")).toStdString();
        // The fingerprint is recomputed from the bytes on disk through a one-element span, so the
        // status line must match what was actually written.
        const core::game::RulesFile rules{written, false};
        QCOMPARE(m_main->statusText(),
                 QStringLiteral("Settings compiled; rules fingerprint ")
                     + QString::fromStdString(core::game::rulesFingerprint(std::span(&rules, 1))));
        // Only the first and last captions are pinned; steps in between may change without
        // breaking this test.
        QCOMPARE(steps.first(), QStringLiteral("General Settings"));
        QCOMPARE(steps.last(), QStringLiteral("Mission Settings"));
        // With default settings nothing exceeds the game's limits, so no warnings window is
        // created.
        QVERIFY(!m_ops->compile().warningsWindow());  // nothing the game cannot hold
    }

    // Cancelling at "Unit Settings" gives a plain message rather than an information one, and the
    // folder still holds only the original Rules.INI: no backup and no new file.
    void cancelledCompileWritesNothing()
    {
        writeFile(game() + QStringLiteral("/Rules.INI"), "old\r\n");
        cancelCompileAt(QStringLiteral("Unit Settings"));
        m_prompter.expect(Answer::Ok);
        compileFromToolbar();
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Compilation Cancelled.")});
        QCOMPARE(int(m_prompter.asked().front().kind), int(Question::Kind::Plain));
        QCOMPARE(gameFiles(), QStringList{QStringLiteral("Rules.INI")});
        QCOMPARE(readFile(game() + QStringLiteral("/Rules.INI")), QByteArray("old\r\n"));
    }

    // With the not-found marker as the game folder, compiling first shows a modal folder browser.
    // The zero-delay timer fires inside that modal loop, records the dialog's class and rejects
    // it; rejecting clears the earlier known-folder flag, asks nothing more and writes nothing.
    void unknownGameFolderAsksForItFirst()
    {
        m_main->preferences().gameFolder = std::string(core::kGameFolderNotFound);
        m_main->document().setCompiledWithKnownFolder(true);
        QString shown;
        QTimer::singleShot(0, this, [&shown] {
            if (auto* finder = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = finder->metaObject()->className();
                finder->reject();
            }
        });
        compileFromToolbar();
        QCOMPARE(shown, QStringLiteral("qrvn::ui::TDirBrowserForm"));
        QVERIFY(!m_main->document().compiledWithKnownFolder());
        QVERIFY(m_prompter.asked().isEmpty());  // nothing beyond the finder itself
        QVERIFY(gameFiles().isEmpty());
    }

    void failedWriteRetryThenAbort()
    {
        writeFile(game() + QStringLiteral("/Rules.INI"), "old\r\n");
        // A folder named Rules.BAK that is not empty keeps the backup from taking that name, so
        // every write attempt fails.
        QDir(game()).mkpath(QStringLiteral("Rules.BAK/blocker"));  // the backup cannot take its name
        // The failure asks Abort/Retry; Retry repeats the same question with identical text, Abort
        // ends with the unsuccessful message, and Rules.INI keeps its old bytes.
        m_prompter.expect(Answer::Retry);
        m_prompter.expect(Answer::Abort);
        m_prompter.expect(Answer::Ok);
        compileFromToolbar();
        QCOMPARE(m_prompter.asked().size(), 3);
        const Question& q = m_prompter.asked().front();
        QCOMPARE(int(q.buttons), int(Buttons::AbortRetry));
        QCOMPARE(q.helpContext, 7);
        QVERIFY(q.text.startsWith(QStringLiteral("An error occured while writing the compiled settings.\nError # ")));
        QVERIFY(q.text.endsWith(QStringLiteral("\n(Press help for assitance.)")));
        QCOMPARE(m_prompter.asked().at(1).text, q.text);
        QCOMPARE(m_prompter.asked().at(2).text, QStringLiteral("Settings compiled unsuccessfully"));
        QCOMPARE(readFile(game() + QStringLiteral("/Rules.INI")), QByteArray("old\r\n"));
    }

    // -compile loads the named settings file, compiles it into the game folder, reports success
    // and then ends the program.
    void compileOnTheCommandLine()
    {
        core::SettingsBlock b = core::defaultBlock();
        b.setInt(f::general::CrateMinimum, 7);
        const QString file = path(QStringLiteral("mine.qvs"));
        // writeSettingsFile returns false when it succeeds, hence the negation.
        QVERIFY(!core::writeSettingsFile(file.toStdString(), b));
        m_main->setCommandLine({QStringLiteral("-compile"), file});
        m_prompter.expect(Answer::Ok);
        QVERIFY(!m_main->processCommandLine());  // the program ends
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Settings compiled successfully")});
        QVERIFY(readFile(game() + QStringLiteral("/Rules.INI")).contains("CrateMinimum=7\r\n"));
        // The loaded file must not become the most recent entry.
        QVERIFY(m_main->recentFiles()[0] != file.toStdString());  // -COMPILE loads without remembering
    }

    // Two ways the load can fail: the file is absent, or it exists but is not a settings image.
    void compileOnTheCommandLineOfABadFileWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a settings file") << QByteArray("[General]\r\nnot a settings image\r\n") << true;
    }
    // Either way the only question is the load failure, the program ends, and the game folder is
    // left exactly as it was.
    void compileOnTheCommandLineOfABadFileWritesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        writeFile(game() + QStringLiteral("/Rules.INI"), "old\r\n");
        const QString file = path(QStringLiteral("bad.qvs"));
        if (exists)
            writeFile(file, content);
        m_main->setCommandLine({QStringLiteral("-compile"), file});
        m_prompter.expect(Answer::Ok);           // the load failure
        QVERIFY(!m_main->processCommandLine());  // the program ends
        QCOMPARE(m_prompter.asked().size(), 1);
        QVERIFY(!m_prompter.texts().contains(QStringLiteral("Settings compiled successfully")));
        QCOMPARE(gameFiles(), QStringList{QStringLiteral("Rules.INI")});
        QCOMPARE(readFile(game() + QStringLiteral("/Rules.INI")), QByteArray("old\r\n"));
    }

    void compileAndRunRunsTheGameWhatever_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("compiled") << false;
        QTest::newRow("cancelled") << true;
    }
    // Compile-and-run launches the game exactly once, whether the compile finished or was
    // cancelled at the "Theme" step.
    void compileAndRunRunsTheGameWhatever()
    {
        QFETCH(bool, cancel);
        // An empty ra95.exe in the game folder, with the Windows edition preference on, gives the
        // run step a program to start.
        writeFile(game() + QStringLiteral("/ra95.exe"), "");
        m_main->preferences().windowsEdition = true;
        m_main->preferences().saveB4Run = true;
        // Saving first gives the document a file name, so the save-before-run step has somewhere
        // to write before the document is marked modified again.
        QVERIFY(m_main->SaveFile(path(QStringLiteral("run.qvs")), true));
        m_main->document().setModified(true);
        if (cancel)
            cancelCompileAt(QStringLiteral("Theme"));
        m_prompter.expect(Answer::Ok);
        action("MnuFileCompileRun")->trigger();
        QCOMPARE(m_prompter.texts().front(),
                 cancel ? QStringLiteral("Compilation Cancelled.") : QStringLiteral("Settings compiled successfully"));
        QVERIFY(!m_main->document().isModified());  // SaveB4Run saved the settings first
        QCOMPARE(m_launcher.started.size(), 1);
    }

    // Save As with an .ini name compiles instead of saving settings, shows no success message, and
    // puts the .ini first in the recent files.
    void saveAsRulesFileCompilesQuietly()
    {
        // More than the game holds.
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            // 300 is beyond what the game holds, so the compile must list it in the warnings
            // window.
            b.setFloat(f::recharge::Nuke, 300);
        });
        m_picker.expect(path(QStringLiteral("mine.ini")));
        action("MnuFileSaveAs")->trigger();
        QVERIFY(m_prompter.asked().isEmpty());  // no success message for a named file
        QVERIFY(readFile(path(QStringLiteral("mine.ini"))).contains("Nuke=300"));
        QCOMPARE(m_main->recentFiles()[0], path(QStringLiteral("mine.ini")).toStdString());
        // The warnings list, saved and dismissed.
        TF_CompileWarnings* warnings = m_ops->compile().warningsWindow();
        QVERIFY(warnings && warnings->isVisible());
        QVERIFY(warnings->items().join(QLatin1Char('\n')).contains(QStringLiteral("Nuke=300")));
        m_picker.expect(path(QStringLiteral("warnings.txt")));
        // save asks the picker for a name and returns the path it wrote the list to.
        QCOMPARE(warnings->save(), path(QStringLiteral("warnings.txt")));
        QVERIFY(readFile(path(QStringLiteral("warnings.txt"))).contains("Nuke=300"));
        warnings->close();
        // close schedules the window's deletion; flushing deferred deletes lets the compile
        // commands see it gone and return null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_ops->compile().warningsWindow());
    }

    // Edit As Text writes the compiled text to a temporary file named "~" plus seven lowercase
    // letters and ".tmp" in a folder of its own, calls the handler while the file exists, and
    // afterwards removes both the file and the folder.
    void editAsTextUsesAPrivateFileAndRemovesIt()
    {
        QString seenFile;
        QByteArray seenText;
        m_main->setTextEditorHandler([&](const QString& file, const std::vector<core::CompileWarning>&) {
            seenFile = file;
            seenText = readFile(file);
        });
        m_main->document().setModified(true);
        action("MnuSetEditText")->trigger();
        QVERIFY(seenText.contains("[General]"));
        QVERIFY(QRegularExpression(QStringLiteral("/~[a-z]{7}\\.tmp$")).match(seenFile).hasMatch());
        // The modified flag set beforehand is neither cleared nor otherwise touched.
        QVERIFY(m_main->document().isModified());
        QVERIFY(!QFileInfo::exists(seenFile));
        QVERIFY(!QFileInfo::exists(QFileInfo(seenFile).path()));  // its private folder went with it
        QVERIFY(m_prompter.asked().isEmpty());
    }

    // The compile only reads the settings: its one change is the stamp (the date, a vehicle's
    // second prerequisite of -1 as none), a step of its own that undoes byte for byte.
    void compileLeavesOnlyItsStamp()
    {
        // Sets Prerequisite2 at index 2 to -1, giving the compile's stamp a second field to
        // rewrite besides the date.
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            b.setInt(f::vehicles::Prerequisite2, -1, 2);
        });
        // Marked clean, so any modified state after the compile comes only from the stamp.
        m_main->document().setModified(false);
        const core::SettingsBlock before = m_main->document().block();
        const int steps = m_main->document().undoStack().count();
        std::vector<SettingsDocument::Changed> seen;
        connect(&m_main->document(), &SettingsDocument::changed, this, [&seen](const SettingsDocument::Changed& c) {
            seen.push_back(c);
        });
        m_prompter.expect(Answer::Ok);
        compileFromToolbar();
        // Exactly one change notice arrives, carrying the date field first and Prerequisite2
        // second.
        QCOMPARE(int(seen.size()), 1);
        QCOMPARE(seen[0].change->label, std::string("Compile: stamp date"));
        QCOMPARE(int(seen[0].fields().size()), 2);
        QCOMPARE(seen[0].fields()[0].field->name, std::string_view("DateLastCompiled"));
        QCOMPARE(seen[0].fields()[1].field->name, std::string_view("Prerequisite2"));
        QCOMPARE(m_main->document().undoStack().count(), steps + 1);
        QVERIFY(m_main->document().isModified());
        // A single undo restores the block byte for byte and the clean state, proving the stamp is
        // one undo step.
        m_main->document().undoStack().undo();
        QVERIFY(m_main->document().block() == before);
        QVERIFY(!m_main->document().isModified());
    }

    // A look at the settings as text is no change at all.
    void editAsTextChangesNothing()
    {
        // The handler does nothing, so any change would have to come from the command itself.
        m_main->setTextEditorHandler([](const QString&, const std::vector<core::CompileWarning>&) {});
        const core::SettingsBlock before = m_main->document().block();
        int changes = 0;
        connect(&m_main->document(), &SettingsDocument::changed, this, [&changes] { ++changes; });
        action("MnuSetEditText")->trigger();
        QCOMPARE(changes, 0);
        QCOMPARE(m_main->document().undoStack().count(), 0);
        QVERIFY(m_main->document().block() == before);
        QVERIFY(!m_main->document().isModified());
    }

    // Attach rewrites the mission in place with the settings added and keeps the untouched
    // original beside it as scg01ea.BAK; Remove asks first and strips only the settings.
    void attachThenRemoveOnAMission()
    {
        const QString mission = path(QStringLiteral("scg01ea.ini"));
        writeFile(mission, kMission);
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            b.setInt(f::general::CrateMinimum, 7);
        });
        m_picker.expect(mission);
        m_prompter.expect(Answer::Ok);
        action("MnuMapAttach")->trigger();
        QCOMPARE(m_picker.requests().front().caption, QStringLiteral("Select A Map File To Attach The Settings To..."));
        QCOMPARE(m_prompter.texts(),
                 QStringList{QStringLiteral("Settings have been succesfully attached to map file.")});
        const QByteArray attached = readFile(mission);
        QVERIFY(attached.startsWith("[Basic]"));
        for (const char* part : {"[Units]", "[Trigs]", "[General]", "CrateMinimum=7"})
            QVERIFY2(attached.contains(part), part);
        QCOMPARE(readFile(path(QStringLiteral("scg01ea.BAK"))), kMission);

        // No to the question changes nothing; Yes takes the settings out and keeps the mission.
        m_picker.expect(mission);
        // With No, the remove ends without a second message and leaves the file byte for byte as
        // attached.
        m_prompter.expect(Answer::No);
        action("MnuMapRemove")->trigger();
        QCOMPARE(readFile(mission), attached);
        // Clearing the recorded questions makes asked().front() refer to the second remove.
        m_prompter.clear();
        m_picker.expect(mission);
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        action("MnuMapRemove")->trigger();
        QCOMPARE(m_prompter.asked().front().text,
                 QStringLiteral("This will delete the rules.ini settings from the map file, are you sure that you want "
                                "to do this?"));
        QCOMPARE(m_prompter.asked().at(1).text,
                 QStringLiteral("Settings have been succesfully removed from map file."));
        const QByteArray removed = readFile(mission);
        QVERIFY(!removed.contains("[General]"));
        QVERIFY(removed.contains("[Units]") && removed.contains("[Trigs]"));
    }

    // Attach-to-copies asks for a source folder and then an output folder, writes attached copies
    // there, copies files sharing a map's base name along with it, and leaves the originals
    // untouched.
    void attachToCopiesOfAFolder()
    {
        QDir(m_dir->path()).mkdir(QStringLiteral("maps"));
        const QString mission = path(QStringLiteral("maps/scg01ea.ini"));
        writeFile(mission, kMission);
        writeFile(path(QStringLiteral("maps/scg01ea.txt")), "notes");
        m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            b.setInt(f::general::CrateMinimum, 7);
        });
        m_picker.expect(path(QStringLiteral("maps")));
        m_picker.expect(path(QStringLiteral("copies")));
        m_prompter.expect(Answer::Ok);
        action("MnuMapAttachCopies")->trigger();
        QCOMPARE(m_picker.requests().at(0).caption,
                 QStringLiteral("Select The Folder Of The Maps To Attach The Settings To..."));
        QCOMPARE(m_picker.requests().at(1).caption, QStringLiteral("Select The Folder For The Copies Of The Maps..."));
        // The report is one message holding a line per map, with the side files that were copied
        // with it.
        QCOMPARE(m_prompter.texts(),
                 QStringList{mission
                             + QStringLiteral(": Settings have been succesfully attached to map file. Copied "
                                              "along: scg01ea.txt\n")});
        QCOMPARE(readFile(mission), kMission);
        const QByteArray copy = readFile(path(QStringLiteral("copies/scg01ea.ini")));
        for (const char* part : {"[Units]", "[Trigs]", "[General]", "CrateMinimum=7"})
            QVERIFY2(copy.contains(part), part);
        QCOMPARE(readFile(path(QStringLiteral("copies/scg01ea.txt"))), QByteArray("notes"));

        // The maps' own folder as the output: every copy is refused and the map stays.
        m_prompter.clear();
        // Picking the maps' own folder as output makes every copy refused, reported as "not
        // attached", and the map keeps its original bytes.
        m_picker.expect(path(QStringLiteral("maps")));
        m_picker.expect(path(QStringLiteral("maps")));
        m_prompter.expect(Answer::Ok);
        action("MnuMapAttachCopies")->trigger();
        QVERIFY(m_prompter.texts().front().contains(QStringLiteral("not attached")));
        QCOMPARE(readFile(mission), kMission);
    }

    // Detach imports settings from a map file: the presenter runs the import window at once
    // instead of showing it, and the log presenter counts how often a log would be shown.
    void detachImportsTheMap()
    {
        const QString map = path(QStringLiteral("arena.mpr"));
        writeFile(map, kMission + "[General]\r\nCrateMinimum=3\r\n");
        m_picker.expect(map);
        int logs = 0;
        m_ops->setImportPresenter([&logs](TF_Import& window) {
            window.setLogPresenter([&logs](TF_Logview&) { ++logs; });
            window.runImport();
        });
        action("MnuMapDetach")->trigger();
        QCOMPARE(m_picker.requests().front().caption,
                 QStringLiteral("Select A Map File To Import The Settings From..."));
        QCOMPARE(logs, 1);
        // The map's own General section value, 3, ends up in the document.
        QCOMPARE(m_main->document().block().getInt(f::general::CrateMinimum), 3);
    }

    // With no map manager program present, a message refers to a help page; the page must exist,
    // differ from the contents fallback and name the program, and nothing is launched.
    void mapManager()
    {
        m_prompter.expect(Answer::Ok);
        action("MnuMapManager")->trigger();
        QVERIFY(m_prompter.asked().front().text.startsWith(
            QStringLiteral("Pellmoor Map Manager (Tessary.EXE) was not found.")));
        QVERIFY(!m_prompter.asked().front().text.contains(QStringLiteral("http")));
        // The message sends the user to a help page that exists, through its Help button.
        const int page = m_prompter.asked().front().helpContext;
        QVERIFY(page != 0);
        QVERIFY(HelpViewer::pageFor(page) != HelpViewer::pageFor(-12345));  // not the contents fallback
        QFile help(HelpViewer::pageFor(page));
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(help.readAll().contains("Tessary.EXE"));
        QVERIFY(m_launcher.started.isEmpty());

        // The program is placed in the temporary folder passed to the services, not in the game
        // folder, and is found there.
        writeFile(path(QStringLiteral("tessary.exe")), "");
        action("MnuMapManager")->trigger();
#ifdef Q_OS_WIN
        const QStringList expected{path(QStringLiteral("tessary.exe"))};
#else
        // Off Windows, the launcher's findCommand supplies the wine path, which is launched with
        // the program as its argument.
        const QStringList expected{QStringLiteral("/usr/bin/wine"), path(QStringLiteral("tessary.exe"))};
#endif
        QCOMPARE(m_launcher.started, QList<QStringList>{expected});
    }
};

// Builds the application object and runs each private slot in turn, with init before and cleanup
// after every test.
QTEST_MAIN(TestOperations)
#include "test_operations.moc"
