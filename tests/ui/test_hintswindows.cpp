// The hints library (loaded from the program's folder by absolute path only, refused without
// GetID), the hints window, the welcome window with the tips, and Show Me.

#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "opstestsupport.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "testpaths.h"
#include "utilities/hintslibrary.h"
#include "utilities/hintswindow.h"
#include "utilities/showme.h"
#include "utilities/textandhints.h"
#include "utilities/welcomewindow.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;

namespace {

// Gives an empty QString when the bytes are absent, and otherwise reads them as Latin-1 and turns
// CR LF into LF, so library texts can be compared with what the hints window shows.
QString text(const std::optional<QByteArray>& bytes)
{
    return bytes ? QString::fromLatin1(*bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : QString();
}

}  // namespace

// Each test gets its own temporary folder, which stands as the program's folder. The tests that
// need the library copy it in with installLibrary before startMain builds the main window and the
// hints and welcome windows.
class TestHintsWindows : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMain> m_main;
    TextAndHintsWindows* m_windows = nullptr;

    QString folder() const { return m_dir->path(); }
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first. That
    // lets the broken module replace a good one under the same file name.
    void installLibrary(const char* module = qrvn::test::built::hintsModule)
    {
        QFile::remove(QDir(folder()).filePath(HintsLibrary::fileName()));
        QVERIFY(QFile::copy(QString::fromLocal8Bit(module), QDir(folder()).filePath(HintsLibrary::fileName())));
    }
    // The main window and TextAndHintsWindows share one Services value whose folder is the
    // temporary folder. The library is therefore looked up where installLibrary put it.
    void startMain()
    {
        const Services s{m_prompter, m_picker, m_help, m_launcher, m_store, folder(), {}, {}};
        m_main = std::make_unique<TMain>(s);
        m_windows = new TextAndHintsWindows(*m_main, s);
    }
    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // Each call builds a new welcome window. The tests hold it in a unique_ptr and reset it to
    // build another one, because the tip number and the tutorial button are read when the window
    // is created.
    TF_Welcome* welcome() { return m_windows->createWelcome(); }

private slots:
    // NextTipNum lives in m_store, so clearing it keeps a tip position from leaking between tests.
    // m_help.last goes back to 0 so the help context checked in Show Me comes only from that test.
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_store.values.clear();
        m_help.last = 0;
    }
    // Every scripted answer must have been used. The main window goes before init replaces the
    // folder it was built on.
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        m_main.reset();
    }

    void libraryFromTheProgramFolder()
    {
        installLibrary();
        HintsLibrary library;
        QVERIFY2(library.load(folder()), qPrintable(library.loadError()));
        // id maps a topic number to a text id: 23 gives 1000 and 25 gives 1001. Topic 99 maps to 1
        // and topic 27 to 0, which means no text.
        QCOMPARE(library.id(23), 1000u);
        QCOMPARE(library.id(25), 1001u);
        QCOMPARE(library.id(22), 3200u);
        QCOMPARE(library.id(99), 1u);
        QCOMPARE(library.id(27), 0u);
        // Texts come back as the library's raw bytes with CR LF, so this prefix includes "\r\n".
        QVERIFY(library.text(1000)->startsWith("Quorvane 98 Main Window\r\n-----"));
        QVERIFY(!library.text(1003));
        // String 1 holds the tip count, "15". The tips are strings 2 to 16, which is why 16 exists
        // and 17 does not.
        QCOMPARE(*library.string(1), QByteArray("15"));
        QVERIFY(library.string(16));
        QVERIFY(!library.string(17));
    }

    // Only an absolute program folder counts: a library in the current folder is never picked up.
    void libraryFromElsewhereIsNotLoaded()
    {
        installLibrary();
        const QString before = QDir::currentPath();
        // The library sits in the current folder, so a relative or empty lookup could find it
        // there. Each load below must still fail.
        QVERIFY(QDir::setCurrent(folder()));
        HintsLibrary library;
        QVERIFY(!library.load(QStringLiteral(".")));
        QVERIFY(!library.load(QString()));
        QVERIFY(!library.load(HintsLibrary::resolveFolder({})));  // the test's own folder has none
        QVERIFY(!library.loadFile(HintsLibrary::fileName()));
        // The current folder is restored before the checks that follow, so later tests do not run
        // from the temporary folder.
        QDir::setCurrent(before);
        QVERIFY(!library.isLoaded());
        // An unloaded library answers 0 for every topic, the same as a topic that has no text.
        QCOMPARE(library.id(23), 0u);
    }

    void libraryWithoutGetIdIsRefused()
    {
        // This module has no GetID export, and the whole load fails. After that, text and string
        // give nothing even for ids that exist in a good library.
        installLibrary(qrvn::test::built::brokenHintsModule);
        HintsLibrary library;
        QVERIFY(!library.load(folder()));
        QVERIFY(!library.isLoaded());
        QVERIFY(library.loadError().contains(QStringLiteral("GetID")));
        QVERIFY(!library.text(1000));
        QVERIFY(!library.string(1));
        // The program then shows the notice instead of the texts, and the welcome window says so.
        startMain();
        QCOMPARE(m_windows->hintsWindow()->text(), QString::fromLatin1(kHintsMissing));
        std::unique_ptr<TF_Welcome> w(welcome());
        QCOMPARE(w->tipText(), TF_Welcome::missingLibraryText());
        // With no tips to show, both Next Tip and Show Me are disabled.
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("B_NextTip"))->isEnabled());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("B_ShowMe"))->isEnabled());
    }

    void hintsWindowTexts()
    {
        installLibrary();
        startMain();
        TF_Hints* hints = m_windows->hintsWindow();
        const HintsLibrary& lib = m_windows->library();
        QVERIFY(lib.isLoaded());
        // A count of 1 appends text 1002 to topic 25's base text 1001, with an empty line between
        // them.
        hints->showHint(25, 1);  // the quick index: its text, an empty line, its extra paragraph
        QCOMPARE(hints->text(), text(lib.text(1001)) + QStringLiteral("\n\n") + text(lib.text(1002)));
        hints->showHint(3, 0x10000);  // the count's low 16 bits are 0: the base text alone
        QCOMPARE(hints->text(), text(lib.text(1300)));
        // Topic 98 has no entry, so the window is left empty.
        hints->showHint(98, 0);
        QCOMPARE(hints->text(), QString());
        // The main window reports topic 23, which maps to text 1000, "Quorvane 98 Main Window".
        QCOMPARE(m_windows->topicOf(m_main.get()), (std::pair<std::uint32_t, std::uint32_t>(23, 0)));
    }

    // Window 33 and the View menu item show and hide the window; the library stays loaded.
    void viewMenuTogglesTheWindow()
    {
        installLibrary();
        startMain();
        QAction* item = action("MnuViewHints");
        QVERIFY(item->isEnabled());
        item->trigger();
        TF_Hints* hints = m_windows->hintsWindow();
        QVERIFY(hints->isVisible());
        QVERIFY(item->isChecked());
        QVERIFY(hints->text().startsWith(QStringLiteral("Quorvane 98 Main Window")));
        // Closing the window itself, not only using the menu item, unchecks the item and clears
        // showHints. Triggering the item again sets both back.
        hints->close();
        QVERIFY(!hints->isVisible());
        QVERIFY(!item->isChecked());
        QVERIFY(!m_main->preferences().showHints);
        item->trigger();
        QVERIFY(hints->isVisible() && item->isChecked());
        QVERIFY(m_windows->library().isLoaded());
        QVERIFY(m_main->preferences().showHints);
    }

    // The start: the hints window as ShowHints says, then the welcome window while TOTD is on.
    void startShowsHintsAndWelcome()
    {
        installLibrary();
        startMain();
        m_main->preferences().showHints = true;
        m_main->preferences().totd = true;
        bool welcomed = false;
        // A zero-delay timer runs only when an event loop turns. welcomed being true after the
        // emit shows that startTimerDone ran the welcome window in a loop of its own. The callback
        // then answers that window the way a user would.
        QTimer::singleShot(0, this, [&welcomed] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* welcome = qobject_cast<TF_Welcome*>(w); welcome && welcome->isVisible()) {
                    welcomed = true;
                    welcome->findChild<QCheckBox*>(QStringLiteral("CB_ShowAtStart"))->setChecked(false);
                    welcome->findChild<QPushButton*>(QStringLiteral("B_Close"))->click();
                }
        });
        emit m_main->startTimerDone();
        QVERIFY(welcomed);
        QVERIFY(m_windows->hintsWindow()->isVisible());
        QVERIFY(!m_main->preferences().totd);  // the check box, stored on closing
    }

    void tipsGoRoundAndRememberTheNext()
    {
        installLibrary();
        startMain();
        const HintsLibrary& lib = m_windows->library();
        // Creating the window stores the number of the tip after the one shown: tip 1 stores "2".
        m_store.values["NextTipNum"] = "16";  // past the 15 tips: back to the first
        std::unique_ptr<TF_Welcome> w(welcome());
        QCOMPARE(w->tipCount(), 15);
        QCOMPARE(w->currentTip(), 1);
        QCOMPARE(w->tipText(), text(lib.string(2)));
        QCOMPARE(m_store.values["NextTipNum"], std::string("2"));
        w->nextTip();
        QCOMPARE(w->currentTip(), 2);
        QCOMPARE(m_store.values["NextTipNum"], std::string("3"));
        // The old window is destroyed before the stored number changes, so the next window reads
        // "15".
        w.reset();
        m_store.values["NextTipNum"] = "15";
        w.reset(welcome());
        QCOMPARE(w->currentTip(), 15);
        // Tip 15 is the last of 15, so Next wraps to tip 1 and stores "2".
        w->findChild<QPushButton*>(QStringLiteral("B_NextTip"))->click();
        QCOMPARE(w->currentTip(), 1);
        QCOMPARE(m_store.values["NextTipNum"], std::string("2"));
        // A value that is not a number falls back to tip 1.
        m_store.values["NextTipNum"] = "many";
        w.reset(welcome());
        QCOMPARE(w->currentTip(), 1);
    }

    void tutorialButtonOnlyWithItsFile()
    {
        installLibrary();
        startMain();
        std::unique_ptr<TF_Welcome> w(welcome());
        QVERIFY(w->findChild<QPushButton*>(QStringLiteral("B_Tutorial"))->isHidden());
        // The tutorial button's visibility is decided when the window is built, so a new window is
        // needed after the file appears.
        writeFile(QDir(folder()).filePath(QStringLiteral("qrvn_tut.chm")), "x");
        w.reset(welcome());
        QVERIFY(!w->findChild<QPushButton*>(QStringLiteral("B_Tutorial"))->isHidden());
        QVERIFY(w->tutorialFile().endsWith(QStringLiteral("qrvn_tut.chm")));
    }

    void showMeOpensTheWindowOfTheTip()
    {
        installLibrary();
        startMain();
        // The editor windows are built on the same services and main window, so Show Me can open
        // the editor that tip 7 names.
        auto* editors =
            new EditorWindows(*m_main, Services{m_prompter, m_picker, m_help, m_launcher, m_store, folder(), {}, {}});
        m_store.values["NextTipNum"] = "7";  // the atom bomb's damage
        std::unique_ptr<TF_Welcome> w(welcome());
        w->show();
        w->findChild<QPushButton*>(QStringLiteral("B_ShowMe"))->click();
        QVERIFY(!w->isVisible());
        EditorWindow* combat = editors->editor(QStringLiteral("TCombatNDamageFrm"));
        QVERIFY(combat && combat->isVisible());
        // The opened editor is placed below the main window, at least 5 pixels under its bottom
        // edge.
        QVERIFY(combat->frameGeometry().top() >= m_main->frameGeometry().bottom() + 5);
        // The last tip shows a help page instead.
        m_store.values["NextTipNum"] = "15";
        w.reset(welcome());
        w->showMe();
        // Tip 15 has no window of its own; Show Me asks for help context 68.
        QCOMPARE(m_help.last, 68);
    }

    // A flasher made for 2 rounds: each round is two steps, one that highlights and one that
    // restores. The spin box's base takes the highlight colour, the label goes bold and the check
    // box is disabled. The fifth step emits finished.
    void flashingHighlightsAndRestores()
    {
        QWidget form;
        auto* spin = new QSpinBox(&form);
        auto* label = new QLabel(QStringLiteral("Nuke"), &form);
        auto* check = new QCheckBox(QStringLiteral("Auto Crush"), &form);
        const QPalette spinPalette = spin->palette();
        // A QPointer because the flasher deletes itself once it is done.
        QPointer<ControlFlasher> flasher = new ControlFlasher({spin, label, check}, 2);
        QSignalSpy finished(flasher, &ControlFlasher::finished);
        for (int round = 0; round < 2; ++round) {
            flasher->step();
            QCOMPARE(spin->palette().color(QPalette::Base), spinPalette.color(QPalette::Highlight));
            QVERIFY(label->font().bold());
            QVERIFY(!check->isEnabled());
            flasher->step();
            QCOMPARE(spin->palette().color(QPalette::Base), spinPalette.color(QPalette::Base));
            QVERIFY(!label->font().bold());
            QVERIFY(check->isEnabled());
        }
        QCOMPARE(finished.count(), 0);
        flasher->step();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(spin->palette().color(QPalette::Base), spinPalette.color(QPalette::Base));
        // No event loop runs here, so deferred deletions are processed by hand before checking
        // that the flasher is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!flasher);
    }
};

QTEST_MAIN(TestHintsWindows)
#include "test_hintswindows.moc"
