// The main window driven offscreen: menus and toolbar, the file commands with their questions,
// recent files, auto-save, the game commands, the command line and shutdown.

#include "files/settingsfile.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "platform/widgetprompter.h"
#include "shell/icons.h"
#include "shell/infoswitches.h"
#include "shell/locatedialog.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "testpaths.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <QWindow>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;

namespace {

// Stands in for the real launcher so tests can see what would be started or opened without running
// anything. start always reports success, openUrl reports whatever openWorks holds, and
// findCommand resolves only "wine". runStartsTheGame depends on that fixed "/usr/bin/wine" path
// outside Windows.
class RecordingLauncher final : public ProcessLauncher
{
public:
    // Appends each request in call order. Tests check the size of started to prove exactly one
    // launch happened, then read its program, arguments and folder from started[0].
    bool start(const QString& program, const QStringList& args, const QString& folder) override
    {
        started.append({program, args, folder});
        return true;
    }
    // The URL is recorded even when openWorks is false. That is why the "browser fails" row of
    // latestInfo still expects the address in opened, next to the failure message.
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return openWorks;
    }
    // Any command other than "wine" resolves to an empty string, so only that one command is ever
    // found.
    QString findCommand(const QString& command) const override
    {
        return command == QStringLiteral("wine") ? QStringLiteral("/usr/bin/wine") : QString();
    }
    struct Start
    {
        QString program;
        QStringList args;
        QString folder;
    };
    QList<Start> started;
    QList<QUrl> opened;
    // init sets this back to true before each test, so a failing-browser row cannot affect later
    // tests.
    bool openWorks = true;
};

// A settings window that keeps its edits until asked.
class FakeEditor final : public SettingsWindow
{
public:
    bool isOpen() const override { return open; }
    // This name is put into the close question. closeAllRefusal expects the text "Changes to the
    // Infantry settings have been made...".
    QString closeAllName() const override { return QStringLiteral("Infantry"); }
    bool hasUncommitted() const override { return dirty; }
    // Both close paths clear only open and leave dirty as it was. closeAllRefusal reads open to
    // tell whether the window was asked to close.
    void commitAndClose() override { open = false; }
    void discardAndClose() override { open = false; }
    // Both flags start true, so a newly registered FakeEditor counts as an open window holding
    // uncommitted edits.
    bool open = true;
    bool dirty = true;
};

// Description and pattern pairs joined by '|'. It must match the filter the picker receives for
// both Save and Save As. The Open filter in openLoadsAndUpperCasesTheCaption has an extra map-file
// pair, so it differs from this one.
const QString kSaveFilter = QStringLiteral(
    "Quorvane 98 Settings (*.Qvs)|*.qvs|Quorvane 98 Template (*.Qvt)|*.qvt|Red Alert Rules.ini (*.ini)|*.ini");

// The title the window shows (with the modified marker worked out), not the one it was given.
QString shownTitle(QWidget& w)
{
    // winId creates the native window, so windowHandle() is not null afterwards. The QWindow title
    // has Qt's "[*]" placeholder already resolved from windowModified; QWidget::windowTitle would
    // still contain the raw placeholder.
    w.winId();
    return w.windowHandle()->title();
}

}  // namespace

// Each test builds a fresh TMain over the fakes held here, and init resets those fakes. Scripted
// answers, recorded launches and stored preferences therefore never carry over from one test to
// the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Recreated in init for every test. Each test's files, and the folder handed to Services,
    // start out empty; autoSave relies on that when it counts files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The prompter and the picker answer questions and file dialogs from scripted queues. Each
    // test queues its answers before triggering the command that asks.
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    RecordingLauncher m_launcher;
    // An in-memory preference store. Tests seed keys such as ToolbarConfig, RADir and
    // LatestInfoURL before calling makeWindow so that the new window reads them.
    MemoryStore m_store;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // latestInfo and preferencesRoundTrip build their own Services with other field lists.
    // commandLineResume expects the program path "/opt/qrvn/qrvn" and m_dir's path as the relaunch
    // program and working folder.
    std::unique_ptr<TMain> makeWindow()
    {
        Services s{m_prompter,
                   m_picker,
                   m_help,
                   m_launcher,
                   m_store,
                   m_dir->path(),
                   QStringLiteral("/opt/qrvn/qrvn"),
                   QStringLiteral("Tester")};
        return std::make_unique<TMain>(s);
    }
    // writeSettingsFile returns a false value on success, hence the negation. A QVERIFY failure
    // here only leaves this helper, so the caller carries on while the test is already marked
    // failed.
    void writeSettings(const QString& name, const core::SettingsBlock& block)
    {
        QVERIFY(!core::writeSettingsFile(name.toStdString(), block));
    }
    // Finds the action by objectName among all descendants of the menu bar. An unknown name gives
    // null, and the callers dereference the result without checking.
    static QAction* action(TMain& w, const char* name)
    {
        return w.menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // SKIPSPLASH has to be set before show because the modal splash would block the test. Waiting
    // for exposure makes later geometry and grab() calls see a laid-out window.
    static void showWithoutSplash(TMain& w)
    {
        w.setCommandLine({QStringLiteral("SKIPSPLASH")});  // the splash is modal
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Fails when a scripted answer or file name was never consumed, which catches a question or
    // dialog the window no longer shows.
    void verifyAllAnswered()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
    }

private slots:
    // Runs before every test function. failOnQtWarnings turns any Qt warning into a failure. The
    // picker is replaced by a new object rather than cleared, which also drops its recorded
    // requests.
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_launcher.started.clear();
        m_launcher.opened.clear();
        m_launcher.openWorks = true;
        m_help.last = 0;
        m_store.values.clear();
    }

    void menusAndStatusLine()
    {
        auto w = makeWindow();
        QStringList menus;
        for (QAction* a : w->menuBar()->actions())
            menus << a->text();
        // Top-level menu order and access keys are compared exactly, so adding or reordering a
        // menu breaks this check.
        QCOMPARE(menus,
                 (QStringList{"&File", "&Edit", "&Settings", "&View", "&Options", "&Utilities", "On &Line", "&Help"}));
        QCOMPARE(action(*w, "MnuFileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(action(*w, "MnuFileCompile")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
        QCOMPARE(action(*w, "MnuHelpIndex")->shortcut(), QKeySequence(QStringLiteral("Shift+F1")));
        QCOMPARE(action(*w, "MnuFileSave")->statusTip(), QStringLiteral("Save Settings to a File"));
        QCOMPARE(action(*w, "MnuMiscFineDiff")->statusTip(),
                 QStringLiteral("Allow 5 difficulty settings instead of 3"));
        QCOMPARE(action(*w, "MnuOnlineFeedback")->text(), QStringLiteral("Send Your Feedback to Pellmoor"));
        // Windows of later releases are present and disabled; the file commands work.
        QVERIFY(!action(*w, "MnuSetInfantry")->isEnabled());
        QVERIFY(!action(*w, "MnuFileCompile")->isEnabled());
        QVERIFY(action(*w, "MnuFileOpen")->isEnabled());
        QCOMPARE(w->statusText(), QStringLiteral("Welcome to Quorvane 98; version ") + w->versionText());
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware"));
        // A handler makes its entries and buttons available.
        int opened = 0;
        // The handler adds 10 when it gets a button and 1 when it gets null. Here the menu trigger
        // and the button click each pass a button: 10 + 10 = 20.
        w->setWindowHandler(11, [&opened](QToolButton* b) { opened += b ? 10 : 1; });
        QVERIFY(action(*w, "MnuSetInfantry")->isEnabled());
        action(*w, "MnuSetInfantry")->trigger();
        w->toolbar()->buttonFor(11)->click();
        QCOMPARE(opened, 20);  // the menu passes the toolbar's Infantry button too
        // Window 28 has no toolbar button, so its menu entry passes null. The count therefore
        // rises by 1, from 20 to 21.
        w->setWindowHandler(28, [&opened](QToolButton* b) { opened += b ? 10 : 1; });
        action(*w, "MnuSetStructures")->trigger();  // no Structures button on the toolbar
        QCOMPARE(opened, 21);
    }

    void toolbarFromConfiguration_data()
    {
        // config is what the store holds under ToolbarConfig, layout is the expected button list
        // with 0 as a separator, and stored is the list kept in the preferences.
        QTest::addColumn<QString>("config");
        QTest::addColumn<QList<int>>("layout");
        QTest::addColumn<QString>("stored");
        // A config of a single space gives the eleven-entry default layout, which is then stored
        // back in comma form.
        QTest::newRow("registry default")
            << " " << QList<int>{18, 26, 0, 5, 25, 3, 0, 29, 30, 11, 32} << "18,26,0,5,25,3,0,29,30,11,32";
        QTest::newRow("compile, separator, run") << "5,0,25" << QList<int>{5, 0, 25} << "5,0,25";
    }
    void toolbarFromConfiguration()
    {
        QFETCH(QString, config);
        // Seeded before makeWindow, because the window takes the toolbar configuration from the
        // store when it is built.
        m_store.values["ToolbarConfig"] = config.toStdString();
        auto w = makeWindow();
        // QTEST compares the value with the current row's "layout" column. The next line compares
        // the preferences with the "stored" column.
        QTEST(w->toolbar()->layout(), "layout");
        QTEST(QString::fromStdString(w->preferences().toolbarConfig), "stored");
        QToolButton* run = w->toolbar()->buttonFor(25);
        QCOMPARE(run->text(), QStringLiteral("Run R.A"));
        QCOMPARE(run->statusTip(), QStringLiteral("Run Red Alert"));
        QVERIFY(!w->toolbar()->buttonFor(5)->isEnabled());  // compile comes with its own window
    }

    // The toolbar's context menu holds a single Properties entry, not the usual list of toggles
    // for showing or hiding toolbars.
    void toolbarRightClickMenu()
    {
        auto w = makeWindow();
        // createPopupMenu gives the caller a newly built menu, so a unique_ptr owns and deletes
        // it.
        std::unique_ptr<QMenu> menu(w->createPopupMenu());
        QCOMPARE(menu->actions().size(), 1);
        QAction* properties = menu->actions().first();
        QCOMPARE(properties->text(), QStringLiteral("&Properties"));
        QVERIFY(!properties->isCheckable());
        QVERIFY(!properties->isEnabled());  // no toolbar editor in this build yet
        int edited = 0;
        w->setMenuCommand("MnuOptToolbar", [&edited] { ++edited; });
        // The menu has to be built again to see the change, because enabled state is fixed when
        // each menu is created after setMenuCommand.
        menu.reset(w->createPopupMenu());
        QVERIFY(menu->actions().first()->isEnabled());
        menu->actions().first()->trigger();
        QCOMPARE(edited, 1);
    }

    // Checks that the background title is drawn only in the gaps and never over a button, whatever
    // its alignment.
    void toolbarTitleKeepsClearOfButtons()
    {
        auto w = makeWindow();
        // Window 29 gets a handler so that its button is enabled, letting the loop check enabled
        // and disabled buttons alike.
        w->setWindowHandler(29, [](QToolButton*) {});
        w->resize(1100, w->height());
        showWithoutSplash(*w);
        MainToolbar* bar = w->toolbar();
        bar->setBackgroundText(false, core::TextAlign::Centre);
        // Reference image of the bar without the title. Each titled grab below is compared with
        // it.
        const QImage plain = bar->grab().toImage();
        for (const core::TextAlign align : {core::TextAlign::Left, core::TextAlign::Centre, core::TextAlign::Right}) {
            bar->setBackgroundText(true, align);
            const QImage titled = bar->grab().toImage();
            QVERIFY(titled != plain);  // there is room for the title at this width
            // Every button, enabled or not, looks as it does without the title.
            for (const int number : {18, 26, 5, 25, 3, 29, 30, 11, 32}) {
                const QRect r = bar->buttonFor(number)->geometry();
                const qreal dpr = titled.devicePixelRatio();
                // Button geometry is in logical pixels and the grabbed image is in device pixels.
                // At a ratio of 2, a button at (10,4) of size 24x24 becomes the rectangle (20,8)
                // of size 48x48.
                const QRect px((QPointF(r.topLeft()) * dpr).toPoint(), (QSizeF(r.size()) * dpr).toSize());
                QVERIFY2(titled.copy(px) == plain.copy(px), qPrintable(QString::number(number)));
            }
        }
    }

    // Buttons that do not fit a narrow window are still reachable through the toolbar's extension
    // menu, and each listed entry works like its button.
    void toolbarOverflowReachesEveryButton()
    {
        auto w = makeWindow();
        int infantry = 0;
        w->setWindowHandler(11, [&infantry](QToolButton* b) { infantry += b ? 10 : 1; });
        w->resize(460, w->height());  // narrower than the bar
        showWithoutSplash(*w);
        MainToolbar* bar = w->toolbar();
        QVERIFY(!bar->buttonFor(11)->isVisible());
        QVERIFY(!bar->buttonFor(32)->isVisible());
        // The bar's extension button lists the buttons that did not fit, and they work there.
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(extension && extension->isVisible());
        QMenu* more = bar->overflowMenu();
        QVERIFY(more);
        QCOMPARE(extension->menu(), more);
        // Entries are keyed by their windowNumber property. Hidden entries and entries without
        // text, such as separators, are skipped.
        std::map<int, QAction*> listed;
        for (QAction* a : more->actions())
            if (a->isVisible() && !a->text().isEmpty())
                listed[a->property("windowNumber").toInt()] = a;
        QVERIFY(listed.count(11) && listed.count(32));
        QVERIFY(!listed.count(18));  // Open is on the bar
        QCOMPARE(listed[11]->text(), QStringLiteral("Infantry"));
        QVERIFY(!listed[11]->icon().isNull());
        listed[32]->trigger();
        QCOMPARE(m_help.last, -1);  // the help contents
        listed[11]->trigger();
        QCOMPARE(infantry, 10);  // with its button, as the menu passes it
    }

    void pictures()
    {
        auto w = makeWindow();
        // Window numbers 1 to 33 must each have an icon. Those with an icon file of their own must
        // also render.
        for (int n = 1; n <= 33; ++n) {
            QVERIFY2(!commandIcon(n).isNull(), qPrintable(QString::number(n)));
            const QString own = ownIconFile(n);
            if (own.isEmpty())
                continue;
            // Our own pictures render (the SVG is valid and the renderer is present).
            const QImage image = QIcon(own).pixmap(24, 24).toImage();
            // A 24x24 render must be opaque at (12,12) or at (12,18). The two alphas are summed,
            // so one visible point is enough.
            QVERIFY2(!image.isNull() && image.pixelColor(12, 12).alpha() + image.pixelColor(12, 18).alpha() > 0,
                     qPrintable(own));
        }
        QVERIFY(ownIconFile(18).isEmpty() && ownIconFile(26).isEmpty());  // Open and Save follow the desktop
        QVERIFY(!w->toolbar()->buttonFor(11)->icon().isNull());
        QVERIFY(!action(*w, "MnuFileOpen")->icon().isNull());
        QVERIFY(!action(*w, "MnuFileSaveAs")->icon().isNull());
        QVERIFY(!action(*w, "MnuSetInfantry")->icon().isNull());
        // "C & D" is a caption, not an access key.
        m_store.values["ToolbarConfig"] = "4,23";
        auto other = makeWindow();
        // In Qt a single '&' marks an access key, so the caption is doubled to show a literal
        // ampersand.
        QCOMPARE(other->toolbar()->buttonFor(4)->text(), QStringLiteral("C && D"));
    }

    void saveAsAddsTheTypesExtension_data()
    {
        // typed is the name returned from the dialog, and filter is the chosen filter index (0 for
        // settings, 1 for template, as the row names show). written is the file expected on disk,
        // and caption is the expected title.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("caption");
        // clang-format off
        QTest::newRow("settings")          << "tour1"     << 0 << "tour1.qvs" << "Quorvane 98 Shareware - [tour1]";
        QTest::newRow("template")          << "tour1"     << 1 << "tour1.qvt" << "Quorvane 98 Shareware - [tour1]";
        // A trailing dot is dropped before the extension is added, so "tour1." becomes "tour1.qvs"
        // and not "tour1..qvs".
        QTest::newRow("ending in a dot")   << "tour1."    << 0 << "tour1.qvs" << "Quorvane 98 Shareware - [tour1]";
        QTest::newRow("own extension")     << "tour1.dat" << 0 << "tour1.dat" << "Quorvane 98 Shareware - [tour1]";
        // A name that already has an extension is kept, even with the template filter. The caption
        // shows only the part before the dot, "my".
        QTest::newRow("dotted name")       << "my.tour"   << 1 << "my.tour"   << "Quorvane 98 Shareware - [my]";
        // clang-format on
    }
    void saveAsAddsTheTypesExtension()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        auto w = makeWindow();
        // The picker returns this name and filter index for the next file dialog, and it records
        // that request's caption and filter.
        m_picker.expect(path(typed), filter);
        action(*w, "MnuFileSaveAs")->trigger();
        QCOMPARE(m_picker.requests()[0].caption, QStringLiteral("Save As.."));
        QCOMPARE(m_picker.requests()[0].filter, kSaveFilter);
        // Every row writes the default settings, so each written file must have this same size.
        QCOMPARE(QFileInfo(path(written)).size(), qint64(16006));
        QCOMPARE(w->document().currentFile(), path(written));
        QTEST(shownTitle(*w), "caption");
        verifyAllAnswered();
    }

    void saveAsAsksBeforeReplacingTheNameWithExtension()
    {
        // A 7-byte file already sits under the name the window will produce by adding ".qvs".
        const QString existing = path(QStringLiteral("tour1.qvs"));
        QFile keep(existing);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("keep me");
        keep.close();
        auto w = makeWindow();
        m_picker.expect(path(QStringLiteral("tour1")), 0);
        m_prompter.expect(Answer::No);
        action(*w, "MnuFileSaveAs")->trigger();
        QCOMPARE(m_prompter.asked().last().text,
                 QDir::toNativeSeparators(existing) + QStringLiteral(" already exists.\nDo you want to replace it?"));
        // No is the default answer, so pressing Enter in the replace question keeps the file; it
        // still has its 7 bytes afterwards.
        QCOMPARE(m_prompter.asked().last().defaultAnswer, Answer::No);
        QCOMPARE(QFileInfo(existing).size(), qint64(7));
        QVERIFY(w->document().isUntitled());
        verifyAllAnswered();
    }

    // A loaded name with no extension appears whole and upper-cased in the caption: "tour1" is
    // shown as "TOUR1".
    void captionShowsNamesWithoutExtensionWhole()
    {
        const QString file = path(QStringLiteral("tour1"));
        writeSettings(file, core::defaultBlock());
        auto w = makeWindow();
        QVERIFY(w->LoadFile(file, true));
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [TOUR1]"));
    }

    void titleMarksUnsavedChanges()
    {
        const QString file = path(QStringLiteral("marked.qvs"));
        writeSettings(file, core::defaultBlock());
        auto w = makeWindow();
        QVERIFY(w->LoadFile(file, true));
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [MARKED]"));
        // Toggling the MCV option modifies the document, and the caption gains a trailing '*'.
        action(*w, "MnuMiscMCV")->trigger();
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [MARKED]*"));
        QVERIFY(w->saveCommand());
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [marked]"));  // saving names it as given
        // A file named "[*]" is shown as it is, not taken for the marker.
        const QString odd = path(QStringLiteral("[*].qvs"));
        writeSettings(odd, core::defaultBlock());
        QVERIFY(w->LoadFile(odd, true));
        // The file name contains Qt's "[*]" placeholder. The test expects it shown literally
        // inside the brackets, with no '*' added for the unchanged document.
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [[*]]"));
    }

    void reopenMenuWhileEmpty()
    {
        auto w = makeWindow();
        QAction* reopen = w->menuBar()->findChild<QAction*>(QStringLiteral("MnuFileReopenItem"));
        // The Reopen entry is disabled while there are no recent files, and it becomes enabled as
        // soon as one file is loaded.
        QVERIFY(reopen && !reopen->isEnabled());  // nothing to open: shown disabled, not as an empty menu
        const QString file = path(QStringLiteral("recent.qvs"));
        writeSettings(file, core::defaultBlock());
        QVERIFY(w->LoadFile(file, true));
        QVERIFY(reopen->isEnabled());
        // Clearing the recent list asks first. This Yes answers that question, after which Reopen
        // is disabled again.
        m_prompter.expect(Answer::Yes);
        action(*w, "MnuOptClearRecent")->trigger();
        QVERIFY(!reopen->isEnabled());
        verifyAllAnswered();
    }

    // Reset needs two answers when confirmed: the confirmation itself and then a notice to
    // acknowledge.
    void resetAsksWithNoAsDefault()
    {
        auto w = makeWindow();
        action(*w, "MnuMiscMCV")->trigger();
        // The first No leaves the settings alone, so the MCV option toggled above stays checked.
        m_prompter.expect(Answer::No);
        action(*w, "MnuSetReset")->trigger();
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("This will erase all settings in memory, are you sure?"));
        QCOMPARE(m_prompter.asked().last().defaultAnswer, Answer::No);
        QCOMPARE(m_prompter.asked().last().helpContext, 5);
        QVERIFY(action(*w, "MnuMiscMCV")->isChecked());
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        action(*w, "MnuSetReset")->trigger();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Settings have been reset."));
        QVERIFY(!action(*w, "MnuMiscMCV")->isChecked());
        verifyAllAnswered();
    }

    void textFileNamedAsSettings()
    {
        const QString text = path(QStringLiteral("rules.qvs"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text rules content stored under a settings-file extension.
        f.write("[General]\r\nMoney=5000\r\n");
        f.close();
        core::SettingsBlock v5 = core::defaultBlock();
        // The header field is set to 5, making this a file of a different version that is refused
        // with the old-file message.
        v5.setInt(core::fields::header::FileVersion, 5);
        const QString old = path(QStringLiteral("old.qvs"));
        writeSettings(old, v5);
        auto w = makeWindow();
        m_prompter.expect(Answer::Ok);
        QVERIFY(!w->LoadFile(text, true));
        // Copied because asked() is read again after the next question.
        const Question said = m_prompter.asked().last();
        QCOMPARE(said.kind, Question::Kind::Error);
        QCOMPARE(said.text,
                 QStringLiteral("The file \"") + text
                     + QStringLiteral("\" is not a Quorvane 98 settings file: it does not start with a settings file "
                                      "version.\nIf it is a rules text file, read it with File, Import...."));
        // A file of an earlier version is what the old-file message is about.
        m_prompter.expect(Answer::Ok);
        QVERIFY(!w->LoadFile(old, true));
        // The old-file refusal is an Information question, while the wrong-content refusal above
        // is an Error. Neither load leaves a file open.
        QCOMPARE(m_prompter.asked().last().kind, Question::Kind::Information);
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("Sorry, you cannot import old files into Quorvane.\nYou should save your old files as "
                                "rules.ini files then import them into the new version."));
        QVERIFY(w->document().isUntitled());
        verifyAllAnswered();
    }

    void latestInfo_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("packaged");
        QTest::addColumn<bool>("opens");
        // An empty url means nothing must be opened, and an empty message means no question may be
        // asked.
        QTest::addColumn<QString>("url");      // what the browser is asked for; empty: nothing
        QTest::addColumn<QString>("message");  // start of the message; empty: none
        // clang-format off
        QTest::newRow("no address")      << "" << "" << true << "" << "No address is set for the latest information page";
        // When both a stored preference and a packaged address exist, the stored one is used.
        QTest::newRow("preference")      << "https://example.org/latest" << "https://pkg.example/x" << true
                                         << "https://example.org/latest" << "";
        QTest::newRow("packaged")        << "" << "https://pkg.example/x" << true << "https://pkg.example/x" << "";
        QTest::newRow("browser fails")   << "https://example.org/latest" << "" << false << "https://example.org/latest"
                                         << "Could not open web page. (\"https://example.org/latest\")";
        // clang-format on
    }
    void latestInfo()
    {
        QFETCH(QString, stored);
        QFETCH(QString, packaged);
        QFETCH(bool, opens);
        QFETCH(QString, url);
        QFETCH(QString, message);
        if (!stored.isEmpty())
            m_store.values["LatestInfoURL"] = stored.toStdString();
        m_launcher.openWorks = opens;
        // Eleven fields, unlike makeWindow. The configuration file path here must appear in the
        // message when no address is set, and the packaged address comes last.
        Services s{m_prompter,
                   m_picker,
                   m_help,
                   m_launcher,
                   m_store,
                   m_dir->path(),
                   {},
                   {},
                   {},
                   QStringLiteral("/home/u/.config/Pellmoor Software/Quorvane98.conf"),
                   packaged};
        TMain w(s);
        // An Ok answer is queued only when a message is expected, so verifyAllAnswered also
        // catches a message appearing where none should.
        if (!message.isEmpty())
            m_prompter.expect(Answer::Ok);
        action(w, "MnuOnlineLatest")->trigger();
        // The help fake must stay untouched, so the command never falls back to showing help.
        QCOMPARE(m_help.last, 0);  // not the help contents
        QCOMPARE(m_launcher.opened, url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(url)});
        if (!message.isEmpty())
            QVERIFY2(m_prompter.asked().last().text.startsWith(message), qPrintable(m_prompter.asked().last().text));
        if (stored.isEmpty() && packaged.isEmpty())
            QVERIFY(m_prompter.asked().last().text.contains(QStringLiteral(
                "LatestInfoURL in the preferences (/home/u/.config/Pellmoor Software/Quorvane98.conf)")));
        verifyAllAnswered();
    }

    void messageBoxes()
    {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = QStringLiteral("Are you sure?");
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        // The box is built straight from a Question: the kind gives the icon, the buttons give
        // YesNo, and the default answer gives the default button.
        const auto box = buildMessageBox(nullptr, q);
        box->show();
        QCOMPARE(box->windowTitle(), QStringLiteral("Quorvane 98 Shareware"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        // Wide enough for the whole title (in a bold title font) beside the title bar's buttons.
        QFont bold = box->font();
        bold.setBold(true);
        // The box must be wider than the bold title text plus 100 pixels, leaving room for the
        // title bar's buttons.
        QVERIFY2(box->width() > QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100,
                 qPrintable(QString::number(box->width())));
        QVERIFY(!box->findChild<QPushButton*>(QStringLiteral("helpButton")));  // no help context
        box->hide();

        // Help shows its page and leaves the question open, so both can be used together.
        q.helpContext = 7;
        const auto withHelp = buildMessageBox(nullptr, q, &m_help);
        // Application-modal so that clicking help from inside a modal question is tested.
        withHelp->setWindowModality(Qt::ApplicationModal);
        withHelp->show();
        withHelp->findChild<QPushButton*>(QStringLiteral("helpButton"))->click();
        QCOMPARE(m_help.last, 7);
        QVERIFY(withHelp->isVisible());
        // clickedButton stays null, so pressing help neither answers the question nor closes the
        // box.
        QCOMPARE(withHelp->clickedButton(), nullptr);
        withHelp->hide();
    }

    void windowOnlyWidens()
    {
        auto w = makeWindow();
        // The window has no maximise button, but it can still be maximised through its window
        // state.
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        w->resize(600, w->height());
        showWithoutSplash(*w);
        w->setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
        QVERIFY2(w->width() > 600, qPrintable(QString::number(w->width())));  // maximised: screen-wide
        w->writePreferences();
        // The stored width is the 600 set before maximising, not the maximised width.
        QCOMPARE(m_store.values["Width"], std::string("600"));
    }

    void helpSwitchPrintsAndEnds()
    {
        QString printed;
        QTextStream out(&printed);
        // Non-info switches give nullopt, meaning startup goes on. --help gives 0, meaning print
        // the text and exit with that code.
        QCOMPARE(handleInfoSwitches({QStringLiteral("-file"), QStringLiteral("x.qvs")}, QStringLiteral("1.0"), out),
                 std::nullopt);
        QCOMPARE(handleInfoSwitches({QStringLiteral("--help")}, QStringLiteral("1.0"), out), std::optional<int>(0));
        for (const char* sw : {"-file NAME", "-compile NAME", "setup", "skipsplash", "runoncerecover", "resume", "?"})
            QVERIFY2(printed.contains(QString::fromLatin1(sw)), sw);
        // The program itself prints it and ends, without a display.
        QProcess program;
        // The display variables are removed so the built program must print its help and exit
        // without connecting to any display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(qrvn::test::built::guiBinary), {QStringLiteral("--help")});
        // Waits up to 60 seconds, so a program that hangs fails here instead of blocking the run.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()), commandLineHelpText());
    }

    void startLoadsNoLibraryOnlyALaterWindowNeeds()
    {
        // The real program's first start up to idle: what only the mailer, the sound preview and
        // the Balance Workbench's charts need is loaded when they are first used, not at start.
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Pointing every home and XDG folder at an empty temporary directory makes this a first
        // start with no stored preferences.
        for (const char* folder : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.insert(QString::fromLatin1(folder), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // With this set, the program is expected to print "idle" and exit 0 once it is idle, as
        // the checks below require.
        env.insert(QStringLiteral("QRVN_QUIT_WHEN_IDLE"), QStringLiteral("1"));
        // Makes the glibc dynamic loader write its library activity to stderr, including a
        // "calling init:" line for each library it initialises.
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
        program.setProcessEnvironment(env);
        program.start(QString::fromUtf8(qrvn::test::built::guiBinary), {QStringLiteral("SKIPSPLASH")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), QByteArray("idle\n"));
        QStringList loaded;
        static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
        for (const auto& m : init.globalMatch(QString::fromLocal8Bit(program.readAllStandardError())))
            loaded << QFileInfo(m.captured(1)).fileName();
        // More than ten entries shows the loader report was really produced and parsed, so the
        // absence checks below are meaningful.
        QVERIFY2(loaded.size() > 10, qPrintable(loaded.join(QLatin1Char(' '))));  // the report was read
        QVERIFY2(loaded.contains(QStringLiteral("Hints.so")), qPrintable(loaded.join(QLatin1Char(' '))));
        // Any loaded library whose file name starts with one of these prefixes fails the test.
        for (const char* later : {"libcurl",
                                  "libQt6Network",
                                  "libQt6Multimedia",
                                  "libQt6Charts",
                                  "libQt6OpenGL",
                                  "MailTransport",
                                  "SoundPlayer",
                                  "BalanceChart"})
            for (const QString& name : std::as_const(loaded))
                QVERIFY2(!name.startsWith(QString::fromLatin1(later)), qPrintable(name));
    }

    void saveAfterNewAsksForAName()
    {
        auto w = makeWindow();
        const QString file = path(QStringLiteral("mine.qvs"));
        m_picker.expect(file);
        // Window request 26 is Save. For untitled settings it asks for a name through a dialog
        // captioned "Save".
        w->HandleSetsWindRequest(nullptr, 26);
        QCOMPARE(m_picker.requests().size(), 1);
        QCOMPARE(m_picker.requests()[0].caption, QStringLiteral("Save"));
        QCOMPARE(m_picker.requests()[0].filter, kSaveFilter);
        QCOMPARE(QFileInfo(file).size(), qint64(16006));
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [mine]"));
        // The saved file becomes the first recent file.
        QCOMPARE(w->recentFiles()[0], file.toStdString());
        // Save again writes to the same file without a dialog.
        w->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            b.setInt(core::fields::general::MCVUndeploy, 1);
        });
        // Only one file name is scripted, so this second Save has to write to the same file
        // without a dialog.
        w->HandleSetsWindRequest(nullptr, 26);
        core::SettingsBlock read;
        QVERIFY(!core::readSettingsFile(file.toStdString(), read));
        QCOMPARE(read.getInt(core::fields::general::MCVUndeploy), 1);
        verifyAllAnswered();
    }

    void openLoadsAndUpperCasesTheCaption()
    {
        core::SettingsBlock block = core::defaultBlock();
        block.setInt(core::fields::general::FineDiffControl, 1);
        const QString file = path(QStringLiteral("Tanks.qvs"));
        writeSettings(file, block);
        auto w = makeWindow();
        m_picker.expect(file);
        action(*w, "MnuFileOpen")->trigger();
        QCOMPARE(m_picker.requests()[0].caption, QStringLiteral("Open"));
        // The Open filter has four description and pattern pairs, one more than kSaveFilter.
        QCOMPARE(m_picker.requests()[0].filter,
                 QStringLiteral("Quorvane 98 Settings (*.Qvs)|*.qvs|Quorvane 98 Template (*.Qvt)|*.qvt|Red Alert Map "
                                "Files (*.mpr)|*.mpr|Red Alert Rules.ini (*.ini)|*.ini"));
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [TANKS]"));
        // The option's check mark follows the loaded FineDiffControl field, and a fresh load
        // leaves the document unmodified.
        QVERIFY(action(*w, "MnuMiscFineDiff")->isChecked());
        QVERIFY(!w->document().isModified());
        verifyAllAnswered();
    }

    void questionsBeforeReplacingChangedSettings()
    {
        auto w = makeWindow();
        action(*w, "MnuMiscMCV")->trigger();
        QVERIFY(w->document().isModified());

        // Request 17 is New. With changes pending it asks a three-way question, and Cancel leaves
        // the changes in place.
        m_prompter.expect(Answer::Cancel);  // New: Cancel keeps everything
        w->HandleSetsWindRequest(nullptr, 17);
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("Changes have been made, do you want to save changes to a file"));
        QCOMPARE(m_prompter.asked().last().helpContext, 4);
        QVERIFY(action(*w, "MnuMiscMCV")->isChecked());

        m_prompter.expect(Answer::Yes);  // Open: Yes saves first, a cancelled save stops the open
        // nullopt stands for a cancelled file dialog. The open stops after it, so the document is
        // still modified.
        m_picker.expect(std::nullopt);
        w->HandleSetsWindRequest(nullptr, 18);
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("Do you wish to save the changes made since last save?"));
        QCOMPARE(m_picker.requests().size(), 1);
        QVERIFY(w->document().isModified());

        // No discards the changes and starts from defaults, so the option is unchecked and nothing
        // is modified.
        m_prompter.expect(Answer::No);  // New: No drops the changes
        w->HandleSetsWindRequest(nullptr, 17);
        QVERIFY(!action(*w, "MnuMiscMCV")->isChecked());
        QVERIFY(!w->document().isModified());
        verifyAllAnswered();
    }

    void reopenAsksAndLoads()
    {
        const QString a = path(QStringLiteral("a.qvs"));
        const QString b = path(QStringLiteral("b.qvs"));
        writeSettings(a, core::defaultBlock());
        writeSettings(b, core::defaultBlock());
        auto w = makeWindow();
        QVERIFY(w->LoadFile(a, true));
        QVERIFY(w->LoadFile(b, true));
        // Loading a again moves it to the front and does not add a duplicate: the list becomes a,
        // b.
        QVERIFY(w->LoadFile(a, true));
        QCOMPARE(w->recentFiles()[0], a.toStdString());
        QCOMPARE(w->recentFiles()[1], b.toStdString());
        // "Null" fills the recent-file slots that hold no file.
        QCOMPARE(w->recentFiles()[2], std::string("Null"));
        QAction* second = w->menuBar()->findChild<QAction*>(QStringLiteral("MnuFileReopen2"));
        QCOMPARE(second->text(), QStringLiteral("&2, ") + b);
        // Slots without a file are hidden, so only entries 1 and 2 show.
        QVERIFY(!w->menuBar()->findChild<QAction*>(QStringLiteral("MnuFileReopen3"))->isVisible());

        action(*w, "MnuMiscMCV")->trigger();
        m_prompter.expect(Answer::No);
        second->trigger();
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("Changes to current settings have been made, do you want to save them?"));
        QCOMPARE(w->document().currentFile(), b);
        // Reopening b moves it to the front, and the list is written to the store at once.
        QCOMPARE(QString::fromStdString(m_store.values["Recent File List/File 1"]), b);

        m_prompter.expect(Answer::Yes);
        action(*w, "MnuOptClearRecent")->trigger();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Are you sure?"));
        QCOMPARE(m_prompter.asked().last().defaultAnswer, Answer::No);
        // After clearing, all four slots are hidden and each is stored as "Null".
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(!w->menuBar()->findChild<QAction*>(QStringLiteral("MnuFileReopen%1").arg(i))->isVisible());
            QCOMPARE(m_store.values["Recent File List/File " + std::to_string(i)], std::string("Null"));
        }
        verifyAllAnswered();
    }

    void failedLoadResetsToDefaults()
    {
        auto w = makeWindow();
        const QString good = path(QStringLiteral("good.qvs"));
        core::SettingsBlock changed = core::defaultBlock();
        changed.setInt(core::fields::general::MCVUndeploy, 1);
        writeSettings(good, changed);
        QVERIFY(w->LoadFile(good, true));

        QFile full(good);
        QVERIFY(full.open(QIODevice::ReadOnly));
        const QByteArray bytes = full.readAll();
        const QString cut = path(QStringLiteral("cut.qvs"));
        QFile part(cut);
        QVERIFY(part.open(QIODevice::WriteOnly));
        // Keeping only the first 9000 bytes makes a file that cannot be read completely.
        part.write(bytes.left(9000));  // the main block ends early
        part.close();

        m_prompter.expect(Answer::Ok);
        QVERIFY(!w->LoadFile(cut, true));
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("An error occured when loading a file.\n") + cut.toUpper());
        QCOMPARE(m_prompter.asked().last().helpContext, 7);
        // After a failed load the window falls back to defaults, untitled and unmodified, instead
        // of keeping what the good file had loaded.
        QCOMPARE(w->document().block().getInt(core::fields::general::MCVUndeploy), 0);
        QVERIFY(w->document().isUntitled());
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware"));
        QVERIFY(!w->document().isModified());

        m_prompter.expect(Answer::Ok);
        // A missing file gives a different message that shows the path exactly as given.
        QVERIFY(!w->LoadFile(path(QStringLiteral("missing.qvs")), true));
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("The file \"") + path(QStringLiteral("missing.qvs"))
                     + QStringLiteral("\" was not found."));
        verifyAllAnswered();
    }

    void addOnQuestionSwitchesEnhancementsOn()
    {
        const QString game = path(QStringLiteral("game"));
        QDir().mkpath(game);
        // This file in the stored game folder is enough for installedAddOns().counterstrike to be
        // true once the window is built.
        QFile(game + QStringLiteral("/EXPAND.MIX")).open(QIODevice::WriteOnly);
        m_store.values["RADir"] = game.toStdString();
        core::SettingsBlock block = core::defaultBlock();
        // The file's add-on flags make loading it ask whether to switch on the enhancement. The
        // Yes below switches it on.
        block.setInt(core::fields::header::AddOnFlags, core::kHasCustomNames | core::kRequiresCounterstrike);
        const QString file = path(QStringLiteral("cs.qvs"));
        writeSettings(file, block);
        auto w = makeWindow();
        QVERIFY(w->installedAddOns().counterstrike);
        m_prompter.expect(Answer::Yes);
        QVERIFY(w->LoadFile(file, true));
        QVERIFY(m_prompter.asked().last().text.endsWith(
            QStringLiteral("The Counterstrike pack was found, but not enabled in Quorvane. Do you want it switched on "
                           "in Quorvane (you need this for it to work correctly)?")));
        QVERIFY(w->preferences().useCSEnhance);
        // A template load does not run the check.
        QVERIFY(w->LoadFile(file, false));
        verifyAllAnswered();
    }

    void autoSave()
    {
        auto w = makeWindow();
        const QString before = w->statusText();
        // Untitled settings have no file to write, so the tick must write nothing and leave the
        // status line alone.
        w->autoSaveTick();  // untitled: nothing written, nothing shown
        QCOMPARE(w->statusText(), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 0);

        const QString file = path(QStringLiteral("auto.qvs"));
        writeSettings(file, core::defaultBlock());
        QVERIFY(w->LoadFile(file, true));
        // Removing the file proves the next tick writes it again, and the status line then reports
        // the path.
        QFile::remove(file);
        w->autoSaveTick();
        QVERIFY(QFileInfo::exists(file));
        QVERIFY(w->statusText().startsWith(QStringLiteral("File (") + file + QStringLiteral(") saved at ")));
    }

    void restoreAndRollback()
    {
        const QString game = path(QStringLiteral("game"));
        QDir().mkpath(game);
        auto write = [&](const char* name, const char* text) {
            QFile f(game + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        auto w = makeWindow();
        // Rollback's enabled state is worked out when the Utilities menu is about to show, so the
        // test emits that signal instead of opening the menu.
        QMenu* utilities = w->menuBar()->findChild<QMenu*>(QStringLiteral("MnuUtilities"));
        emit utilities->aboutToShow();
        QVERIFY(!action(*w, "MnuUtilRollback")->isEnabled());  // no game folder known

        // The game folder is set straight in the preferences, and the files written next are what
        // make Rollback available.
        w->preferences().gameFolder = game.toStdString();
        write("RULES.INI", "mine");
        write("RULES.BAK", "before");
        emit utilities->aboutToShow();
        QVERIFY(action(*w, "MnuUtilRollback")->isEnabled());
        const auto rulesText = [&game] {
            QFile rules(game + QStringLiteral("/RULES.INI"));
            return rules.open(QIODevice::ReadOnly) ? rules.readAll() : QByteArray();
        };
        // Both commands replace the game's files: they ask first, and Enter alone answers No.
        m_prompter.expect(Answer::No);
        // Rollback needs a confirmation with No as its default. Answering No leaves RULES.INI
        // unchanged.
        action(*w, "MnuUtilRollback")->trigger();
        QCOMPARE(m_prompter.asked().last().kind, Question::Kind::Confirmation);
        QCOMPARE(m_prompter.asked().last().defaultAnswer, Answer::No);
        QCOMPARE(rulesText(), QByteArray("mine"));
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        // Yes replaces RULES.INI with the contents of RULES.BAK, then an Ok acknowledges the
        // notice that the two may differ.
        action(*w, "MnuUtilRollback")->trigger();
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("Previous settings restored.\n** N B ** The settings in Quorvane 98 may not now match "
                                "the settings for RedAlert."));
        QCOMPARE(rulesText(), QByteArray("before"));

        m_prompter.expect(Answer::No);
        action(*w, "MnuUtilRestore")->trigger();
        QCOMPARE(m_prompter.asked().last().defaultAnswer, Answer::No);
        QVERIFY(QFileInfo::exists(game + QStringLiteral("/RULES.INI")));
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        // A confirmed restore deletes RULES.INI, and Rollback is then disabled at the next menu
        // refresh.
        action(*w, "MnuUtilRestore")->trigger();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Red Alert defaults restored."));
        QVERIFY(!QFileInfo::exists(game + QStringLiteral("/RULES.INI")));
        emit utilities->aboutToShow();
        QVERIFY(!action(*w, "MnuUtilRollback")->isEnabled());
        verifyAllAnswered();
    }

    void locateDialog()
    {
        const QString game = path(QStringLiteral("RedAlert"));
        QDir().mkpath(game);
        // An empty file with this name is enough for the dialog to report the Windows edition in
        // this folder.
        QFile(game + QStringLiteral("/ra95.exe")).open(QIODevice::WriteOnly);
        NoHelp help;
        TDirBrowserForm dialog(QString(), help, m_picker);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find RedAlert Directory"));
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("statusLabel"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
        // This local name hides the member path() for the rest of this function.
        auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("pathEdit"));
        dialog.setFolder(m_dir->path());
        QCOMPARE(status->text(), QStringLiteral("Not Found"));
        QVERIFY(!ok->isEnabled());
        // The folder typed into the field is searched as it is typed.
        path->clear();
        // Each typed character triggers a new search, so the status has changed by the time typing
        // ends.
        QTest::keyClicks(path, QDir::toNativeSeparators(game));
        QCOMPARE(status->text(), QStringLiteral("Found Windows 95 version"));
        QVERIFY(ok->isEnabled());
        // Browse asks the desktop's folder window, starting where the field is.
        m_picker.expect(m_dir->path());
        dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
        // The browse dialog starts from the folder currently typed in the field, in native
        // separators. The scripted answer then moves the field to m_dir, where nothing is found.
        QCOMPARE(m_picker.requests().last().folder, QDir::toNativeSeparators(game));
        QCOMPARE(status->text(), QStringLiteral("Not Found"));
        m_picker.expect(game);
        dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
        QCOMPARE(status->text(), QStringLiteral("Found Windows 95 version"));
        QVERIFY(ok->isEnabled());
        // Choosing the DOS edition searches again. The folder holds only the Windows program, so
        // it is not found and OK is disabled.
        dialog.findChild<QRadioButton*>(QStringLiteral("dosRadio"))->setChecked(true);
        QCOMPARE(status->text(), QStringLiteral("Not Found"));
        QVERIFY(!ok->isEnabled());
        dialog.findChild<QRadioButton*>(QStringLiteral("windowsRadio"))->setChecked(true);
        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.folder(), QDir::toNativeSeparators(game));
        QVERIFY(dialog.windowsEdition());
    }

    void chosenFolderDetectsAddOns()
    {
        const QString game = path(QStringLiteral("game"));
        QDir().mkpath(game);
        QFile(game + QStringLiteral("/Expand2.mix")).open(QIODevice::WriteOnly);
        auto w = makeWindow();
        m_prompter.expect(Answer::No);
        // Applying a folder that holds Expand2.mix reports the add-on found and asks, Yes or No,
        // whether to open the preferences.
        w->applyGameFolder(game, false);
        QVERIFY(m_prompter.asked().last().text.startsWith(
            QStringLiteral("The Following Add-On Pack was been detected:\n\nRed Alert: The Aftermath\n")));
        // It names a menu entry that exists, and offers to open it there and then.
        QVERIFY(m_prompter.asked().last().text.endsWith(
            QStringLiteral("To enable advanced features, please look at the file settings tab in the options window. "
                           "(Options->Preferences...)")
            + QString::fromLatin1(kAddOnOpenPreferences)));
        QCOMPARE(int(m_prompter.asked().last().buttons), int(Buttons::YesNo));
        QCOMPARE(action(*w, "MnuOptPreferences")->text(), QStringLiteral("&Preferences..."));
        QCOMPARE(action(*w, "MnuOptPreferences")->parent()->objectName(), QStringLiteral("MnuOptions"));
        QVERIFY(w->installedAddOns().counterstrike && w->installedAddOns().aftermath);
        // Even after answering No, the test expects both enhancement preferences switched on.
        // windowsEdition stays false, as passed.
        QVERIFY(w->preferences().amEnhanced && w->preferences().useCSEnhance);
        QVERIFY(!w->preferences().windowsEdition);
        verifyAllAnswered();
    }

    void runStartsTheGame()
    {
        const QString game = path(QStringLiteral("game"));
        QDir().mkpath(game);
        m_store.values["RADir"] = game.toStdString();
        auto w = makeWindow();
        // Request 25 is Run. Outside Windows it starts the game program through wine, with the
        // game folder as the working folder.
        w->HandleSetsWindRequest(nullptr, 25);
        QCOMPARE(m_launcher.started.size(), 1);
#ifndef Q_OS_WIN
        QCOMPARE(m_launcher.started[0].program, QStringLiteral("/usr/bin/wine"));
        QCOMPARE(m_launcher.started[0].args, QStringList{QDir(game).filePath(QStringLiteral("RA95.EXE"))});
#endif
        QCOMPARE(m_launcher.started[0].folder, game);
    }

    void commandLineFile()
    {
        const QString file = path(QStringLiteral("Start.qvs"));
        writeSettings(file, core::defaultBlock());
        auto w = makeWindow();
        // The -file switch is read when the window is shown, loads that file and starts nothing.
        w->setCommandLine({QStringLiteral("SKIPSPLASH"), QStringLiteral("-file"), file});
        w->show();
        QCOMPARE(shownTitle(*w), QStringLiteral("Quorvane 98 Shareware - [START]"));
        QCOMPARE(w->document().currentFile(), file);
        QVERIFY(m_launcher.started.isEmpty());
    }

    void commandLineResume()
    {
        auto w = makeWindow();
        w->setCommandLine({QStringLiteral("-resume"), QStringLiteral("-file"), QStringLiteral("/x/my file.qvs")});
        // -resume starts the program again instead of loading, and processCommandLine returns
        // false.
        QVERIFY(!w->processCommandLine());
        QCOMPARE(m_launcher.started.size(), 1);
        QCOMPARE(m_launcher.started[0].program, QStringLiteral("/opt/qrvn/qrvn"));
        // The switches are passed again in their own spelling, and the name containing a space
        // stays one argument.
        QCOMPARE(m_launcher.started[0].args, (QStringList{"-RunOnceRecover", "-File", "/x/my file.qvs"}));
        QCOMPARE(m_launcher.started[0].folder, m_dir->path());
    }

    // File names that hold switch words are names: no relaunch, no compile. A lone name opens.
    void commandLineNamesAreNames()
    {
        // A folder named "Resume" and a file name containing "-compile" check that switch words
        // inside paths are never read as switches.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Resume")));
        const QString army = path(QStringLiteral("Resume/army.qvs"));
        const QString odd = path(QStringLiteral("mymap -compile evil.qvs"));
        core::SettingsBlock evil = core::defaultBlock();
        // The field value only tells evil.qvs apart from the default files. A correct run never
        // loads it.
        evil.setInt(core::fields::general::CrateMinimum, 7);
        writeSettings(army, core::defaultBlock());
        writeSettings(odd, core::defaultBlock());
        writeSettings(path(QStringLiteral("evil.qvs")), evil);
        bool compiled = false;
        for (const QStringList& params : {QStringList{QStringLiteral("-file"), army},
                                          QStringList{QStringLiteral("-FILE"), odd},
                                          QStringList{army}}) {
            auto w = makeWindow();
            // The handler records any compile request. No parameter list may trigger one.
            w->setCompileHandler([&compiled](const QString&, TMain::CompileUse, auto*) { return compiled = true; });
            w->setCommandLine(params);
            QVERIFY2(w->processCommandLine(), qPrintable(params.join(QLatin1Char(' '))));
            QCOMPARE(w->document().currentFile(), params.last());
            QVERIFY(m_launcher.started.isEmpty());
            QVERIFY(!compiled);
        }
        // A name that is no file is not opened, and says nothing.
        auto w = makeWindow();
        // A lone name that is not an existing file leaves the window untitled. processCommandLine
        // still returns true and asks no question.
        w->setCommandLine({path(QStringLiteral("gone.qvs"))});
        QVERIFY(w->processCommandLine());
        QVERIFY(w->document().isUntitled());
        verifyAllAnswered();
    }

    // A settings file marked read-only is replaced only when the user says so.
    void saveOverReadOnlyFileAsks()
    {
        const QString file = path(QStringLiteral("locked.qvs"));
        writeSettings(file, core::defaultBlock());
        // Owner and group read bits only, so the file is read-only.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup);
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        auto w = makeWindow();
        w->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Crates"), [](core::SettingsBlock& b) {
            b.setInt(core::fields::general::CrateMinimum, 9);
        });
        m_prompter.expect(Answer::No);
        // No makes SaveFile return false, and the file's bytes stay exactly as they were.
        QVERIFY(!w->SaveFile(file, true));
        QCOMPARE(m_prompter.asked().last().text,
                 QStringLiteral("\"") + file + QStringLiteral("\" is read-only. Replace it all the same?"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();
        m_prompter.expect(Answer::Yes);
        QVERIFY(w->SaveFile(file, true));
        core::SettingsBlock saved;
        QVERIFY(!core::readSettingsFile(file.toStdString(), saved));
        QCOMPARE(saved.getInt(core::fields::general::CrateMinimum), 9);
        verifyAllAnswered();
    }

    void closeAllRefusal()
    {
        auto w = makeWindow();
        FakeEditor editor;
        // Registered under Infantry, so the window's close check finds one open window with
        // uncommitted edits.
        w->settingsWindows().add(CloseOrder::Infantry, &editor);
        // Cancel refuses the save question for the open window, and Ok acknowledges the notice
        // that the program cannot close.
        m_prompter.expect(Answer::Cancel);
        m_prompter.expect(Answer::Ok);
        QVERIFY(!w->queryClose());
        QCOMPARE(m_prompter.texts(),
                 (QStringList{"Changes to the Infantry settings have been made, do you wish to save them?",
                              "Quorvane cannot close, there is still at least 1 window open"}));
        QVERIFY(editor.open);
        // Yes commits and closes it; nothing else is asked with unchanged settings.
        m_prompter.expect(Answer::Yes);
        // Yes commits and closes the editor. The document itself is unchanged, so no second
        // question follows.
        QVERIFY(w->queryClose());
        QVERIFY(!editor.open);
        verifyAllAnswered();
    }

    void exitQuestionSavesNamedFile()
    {
        const QString file = path(QStringLiteral("exit.qvs"));
        writeSettings(file, core::defaultBlock());
        auto w = makeWindow();
        QVERIFY(w->LoadFile(file, true));
        action(*w, "MnuMiscMCV")->trigger();
        m_prompter.expect(Answer::Cancel);
        QVERIFY(!w->queryClose());
        m_prompter.expect(Answer::Yes);
        // Yes saves to the loaded file without a dialog before closing is allowed.
        QVERIFY(w->queryClose());
        core::SettingsBlock read;
        QVERIFY(!core::readSettingsFile(file.toStdString(), read));
        QCOMPARE(read.getInt(core::fields::general::MCVUndeploy), 1);
        // Untitled settings: a cancelled save dialog keeps the program open.
        w->HandleSetsWindRequest(nullptr, 17);
        action(*w, "MnuMiscMCV")->trigger();
        m_prompter.expect(Answer::Yes);
        m_picker.expect(std::nullopt);
        // The cancelled file dialog (nullopt) makes queryClose return false, so the program stays
        // open.
        QVERIFY(!w->queryClose());
        verifyAllAnswered();
    }

    void preferencesRoundTrip()
    {
        const QString ini = path(QStringLiteral("prefs.ini"));
        {
            QSettingsStore store(ini);
            store.write("ShowTT", "true");  // lower case reads as false
            store.write("Top", "5000");
            store.write("Width", "600");
        }
        QSettingsStore store(ini);
        Services s{m_prompter, m_picker, m_help, m_launcher, store, m_dir->path(), {}, {}};
        auto w = std::make_unique<TMain>(s);
        QVERIFY(!w->preferences().showTT);
        // A top position of 5000 is not kept: the window is expected at y 0, while the stored
        // width 600 is kept.
        QCOMPARE(w->y(), 0);
        QCOMPARE(w->width(), 600);
        w->preferences().autoSave = true;
        w->preferences().gameFolder = "/games/ra";
        w->writePreferences();
        // Synced so that the new store reading the same file sees what writePreferences wrote.
        store.settings().sync();
        QSettingsStore again(ini);
        const core::Preferences p = core::loadPreferences(again);
        QVERIFY(p.autoSave);
        QCOMPARE(p.gameFolder, std::string("/games/ra"));
        // ShowTT is written as "False" with a capital letter, and an empty recent-file slot is
        // written as "Null".
        QCOMPARE(again.read("ShowTT").value_or(""), std::string("False"));
        QCOMPARE(again.read("Recent File List/File 1").value_or(""), std::string("Null"));
        QCOMPARE(again.read("Width").value_or(""), std::string("600"));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
