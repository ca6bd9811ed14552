// The program as a whole, with every window router of the real program: Exit ends it whatever
// tool windows are open, the menus' access keys, the number boxes that take any number typed,
// the Current Selection window, the quick index remembered closed, and the first window width.

#include "editors/currentselection.h"
#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "platform/printsetup.h"
#include "review/quickchangerouter.h"
#include "review/quickindex.h"
#include "review/reviewwindows.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "utilities/prefswindows.h"
#include "utilities/textandhints.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <map>
#include <memory>

using namespace qrvn;
using namespace qrvn::ui;

namespace {

class NoPrintSetup final : public PrintSetup
{
public:
    bool setup(QWidget*, QPrinter&) override { return false; }
};

QStringList visibleWindows()
{
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return out;
}

}  // namespace

class TestProgramWindow : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    NoPrintSetup m_print;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    ReviewWindows* m_review = nullptr;

    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    // The main window with every router main() adds, shown as at a start without splash,
    // welcome, hints or quick index.
    // `fresh`: without the quick index; else as the preferences left by the last run say.
    void start(bool fresh = true)
    {
        m_store.values["TOTD"] = "False";
        if (fresh)
            m_store.values["ShowQI"] = "False";
        m_store.values["ShowHints"] = "False";
        const Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        new MainOperations(*m_main, s, m_print);
        m_editors = new EditorWindows(*m_main, s);
        m_review = new ReviewWindows(*m_main, s, m_print);
        new PreferenceWindows(*m_main, s);
        new QuickChangeRouter(*m_main, s, *m_editors);
        new TextAndHintsWindows(*m_main, s);
        m_main->setCommandLine({QStringLiteral("SKIPSPLASH")});
        QSignalSpy started(m_main.get(), &TMain::startTimerDone);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        QVERIFY(started.wait());  // the start has opened what it opens
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_store.values.clear();
    }
    void cleanup()
    {
        m_main.reset();
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
    }

    // File > Exit, with the settings changed and every tool window open, answered No to saving:
    // the event loop ends and no window is left on the screen.
    void exitEndsTheProgramWithEveryToolWindowOpen()
    {
        start();
        for (const int number : {22, 33, 50, 21, 3, 11})
            m_main->HandleSetsWindRequest(nullptr, number);
        action("MnuSetExtraRules")->trigger();
        action("MnuMiscMCV")->trigger();  // a change of the settings
        QVERIFY(m_main->document().isModified());
        const QStringList open = visibleWindows();
        for (const char* name : {"TF_QI", "TF_Hints", "TF_CurrSel", "TF_QuickChange", "TChangesFrm", "Tinfantryform"})
            QVERIFY2(open.contains(QString::fromLatin1(name)), name);

        m_prompter.expect(Answer::No);  // save the changes?
        QStringList leftAfterExit{QStringLiteral("(Exit not run)")};
        QTimer::singleShot(0, m_main.get(), [this, &leftAfterExit] {
            action("MnuFileExit")->trigger();
            leftAfterExit = visibleWindows();  // a tool window left shown keeps the program running
        });
        // Only a guard against a loop that runs on for ever: the test fails by the exit code.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(3); });
        guard.start(30000);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(leftAfterExit, QStringList{});
        QCOMPARE(visibleWindows(), QStringList{});
        // The windows were closed by the exit, not by the user: the next start opens them again.
        QVERIFY(m_main->preferences().showQI);
        QVERIFY(m_main->preferences().showHints);
    }

    // The quick index closed by the user stays closed at the next start.
    void closedQuickIndexIsRemembered()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 22);
        QVERIFY(m_review->quickIndex() && m_review->quickIndex()->isVisible());
        m_review->quickIndex()->close();
        m_main->writePreferences();
        QCOMPARE(m_store.values.at("ShowQI"), std::string("False"));
        m_main->HandleSetsWindRequest(nullptr, 22);
        m_main->writePreferences();
        QCOMPARE(m_store.values.at("ShowQI"), std::string("True"));
    }

    // No two entries of one menu share an access key, so Alt and the letter always reach one.
    void accessKeysAreUniquePerMenu()
    {
        start();
        QStringList clashes;
        QList<QMenu*> menus = m_main->menuBar()->findChildren<QMenu*>();
        for (QMenu* menu : std::as_const(menus)) {
            std::map<QChar, QString> keys;
            for (QAction* a : menu->actions()) {
                const QString text = a->text();
                for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < text.size();
                     i = text.indexOf(QLatin1Char('&'), i + 2)) {
                    if (text.at(i + 1) == QLatin1Char('&'))
                        continue;
                    const QChar key = text.at(i + 1).toLower();
                    if (keys.count(key))
                        clashes << menu->objectName() + QStringLiteral(": ") + keys[key] + QStringLiteral(" / ") + text;
                    keys[key] = text;
                    break;
                }
            }
        }
        QCOMPARE(clashes, QStringList{});
    }

    // Typing 50 into Sight (0 to 10) gives 10 with a note beside the box, never 5; the tool tip
    // gives the range. A decimal box takes a number with too many decimals the same way.
    void typedNumbersBeyondTheBoxAreClampedAndSaid()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 29);  // vehicles
        RecordEditor* vehicles = m_editors->recordEditor(QStringLiteral("Tvehiclesettings"));
        QVERIFY(vehicles);
        FormView* view = vehicles->view();
        auto* sight = qobject_cast<QSpinBox*>(view->controlNamed(QStringLiteral("SE_Sight")));
        QVERIFY(sight);
        QVERIFY(sight->toolTip().contains(QStringLiteral("Range 0 to 10")));
        auto* mark = view->findChild<QLabel*>(QStringLiteral("SE_Sight_Mark"));
        sight->setFocus();
        sight->selectAll();
        QTest::keyClicks(sight, QStringLiteral("50"));
        QTest::keyClick(sight, Qt::Key_Return);
        QCOMPARE(sight->value(), 10);
        QCOMPARE(mark->text(), QStringLiteral("50 typed; the box holds 0 to 10"));
        // The next value the box takes clears the note.
        sight->setValue(7);
        QCOMPARE(mark->text(), QString());
        // Below the range, through a minus sign a box of 0 and up used to refuse.
        sight->selectAll();
        QTest::keyClicks(sight, QStringLiteral("-3"));
        QTest::keyClick(sight, Qt::Key_Return);
        QCOMPARE(sight->value(), 0);
        QCOMPARE(mark->text(), QStringLiteral("-3 typed; the box holds 0 to 10"));
        // Another record shown: the note was about the one before.
        m_prompter.expect(Answer::No);  // keep the edits of this one?
        vehicles->EZIndexClick(2);
        QCOMPARE(mark->text(), QString());

        auto* reload = qobject_cast<QDoubleSpinBox*>(view->controlNamed(QStringLiteral("FSE_Reload")));
        QVERIFY(reload);
        reload->setFocus();
        reload->selectAll();
        QTest::keyClicks(reload, QStringLiteral("2.25"));
        QTest::keyClick(reload, Qt::Key_Return);
        QCOMPARE(reload->value(), 2.3);  // the box holds 1 decimal
        QCOMPARE(view->findChild<QLabel*>(QStringLiteral("FSE_Reload_Mark"))->text(),
                 QStringLiteral("2.25 typed; the box holds 1 decimals"));
    }

    // The Current Selection window shows the object the unit editor shows from the moment it
    // opens, and says what to do while no unit editor is open.
    void currentSelectionShowsTheObjectAtOnce()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 50);
        TF_CurrSel* window = m_editors->currentSelection();
        QVERIFY(window && window->isVisible());
        auto* image = window->findChild<QLabel*>(QStringLiteral("Img_CurSel"));
        QCOMPARE(image->text(), QString::fromLatin1(kNothingSelected));
        window->close();

        m_main->HandleSetsWindRequest(nullptr, 29);
        m_editors->recordEditor(QStringLiteral("Tvehiclesettings"))->EZIndexClick(3);
        m_main->HandleSetsWindRequest(nullptr, 50);
        QVERIFY(window->isVisible());
        QVERIFY2(image->text().contains(QStringLiteral("(")), qPrintable(image->text()));
        const QString third = image->text();
        m_editors->recordEditor(QStringLiteral("Tvehiclesettings"))->EZIndexClick(4);
        QVERIFY(image->text() != third);
    }

    // At the first start the window is wide enough for the default toolbar: no button hides
    // behind the bar's extension button.
    void defaultToolbarFitsTheFirstWindow()
    {
        start();
        MainToolbar* bar = m_main->toolbar();
        for (const int number : {18, 26, 5, 25, 3, 29, 30, 11, 32})
            QVERIFY2(bar->buttonFor(number)->isVisible(), qPrintable(QString::number(number)));
        auto* extension = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(!extension || !extension->isVisible());
    }

    // The tallest editor fits a screen of 1080 pixels at scale 2 (about 500 free): its pages
    // scroll instead of the window growing past the screen.
    void tallEditorsFitTheScreen()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 1);  // the AI editor, the tallest
        EditorWindow* ai = m_editors->editor(QStringLiteral("TAIForm"));
        QVERIFY(ai);
        QVERIFY2(ai->minimumSizeHint().height() <= 480, qPrintable(QString::number(ai->minimumSizeHint().height())));
        QVERIFY(ai->frameGeometry().height() <= ai->screen()->availableGeometry().height());
    }

    // The quick index left open at shutdown has its tab choices written and opens at the next
    // start; closed by the user, it stays closed at the next start.
    void quickIndexStateKeptAcrossRestarts()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 22);
        QVERIFY(m_review->quickIndex()->isVisible());
        m_store.values.erase("QuickIndex/ShowCaption");
        QVERIFY(m_main->close());
        QVERIFY(m_store.values.count("QuickIndex/ShowCaption"));
        QCOMPARE(m_store.values.at("ShowQI"), std::string("True"));

        m_main.reset();
        start(false);
        QVERIFY(m_review->quickIndex() && m_review->quickIndex()->isVisible());
        m_review->quickIndex()->close();
        QVERIFY(m_main->close());
        m_main.reset();
        start(false);
        QVERIFY(!m_review->quickIndex() || !m_review->quickIndex()->isVisible());
    }

    // A unit editor made active brings back the Current Selection window the user left open;
    // once the user has closed it, it stays closed.
    void currentSelectionComesBackWithAUnitEditor()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 50);
        TF_CurrSel* window = m_editors->currentSelection();
        m_main->HandleSetsWindRequest(nullptr, 29);
        RecordEditor* vehicles = m_editors->recordEditor(QStringLiteral("Tvehiclesettings"));
        QVERIFY(window && vehicles);
        window->hide();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(vehicles, &activate);
        QVERIFY(window->isVisible());
        window->close();
        QApplication::sendEvent(vehicles, &activate);
        QVERIFY(!window->isVisible());
    }

    // Every window's hints show in the main window's status line while the pointer is over them.
    void hintsOfEveryWindowReachTheStatusLine()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 29);
        m_main->HandleSetsWindRequest(nullptr, 21);
        RecordEditor* vehicles = m_editors->recordEditor(QStringLiteral("Tvehiclesettings"));
        QWidget* quickChange = m_main->findChild<QWidget*>(QStringLiteral("TF_QuickChange"));
        QVERIFY(vehicles && quickChange);
        QWidget* sight = vehicles->view()->controlNamed(QStringLiteral("SE_Sight"));
        QWidget* apply = quickChange->findChild<QWidget*>(QStringLiteral("ApplyBtn"));
        QStatusBar* status = m_main->statusBar();
        for (QWidget* w : {sight, apply}) {
            QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QApplication::sendEvent(w, &enter);
            QCOMPARE(status->currentMessage(), w->toolTip());
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(w, &leave);
            QCOMPARE(status->currentMessage(), QString());
        }
        QCOMPARE(apply->toolTip(), QStringLiteral("Apply changes and continue"));
        // A control's status text, as menus and some windows give it.
        QStatusTipEvent tip(QStringLiteral("Reset this vehicle"));
        QApplication::sendEvent(vehicles->findChild<QWidget*>(QStringLiteral("ResetButton")), &tip);
        QCOMPARE(status->currentMessage(), QStringLiteral("Reset this vehicle"));

        const std::pair<const char*, const char*> mapHints[] = {
            {"MnuMapAttach", "Attach Current Settings To A Map File"},
            {"MnuMapDetach", "Read In Settings from a map file"},
            {"MnuMapRemove", "Remove Settings from a map file"},
            {"MnuMapManager", "Start Map File Manager"},
        };
        for (const auto& [name, hint] : mapHints)
            QCOMPARE(action(name)->statusTip(), QString::fromLatin1(hint));
    }

    // Show ToolTips off: no tool tip anywhere. On: shown for the set time, or with the smart
    // timer 60 milliseconds a character of the hint.
    void toolTipsFollowThePreferences()
    {
        start();
        m_main->HandleSetsWindRequest(nullptr, 29);
        QWidget* sight = m_editors->recordEditor(QStringLiteral("Tvehiclesettings"))
                             ->view()
                             ->controlNamed(QStringLiteral("SE_Sight"));
        const auto hover = [sight] {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), sight->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(sight, &help);
        };
        core::Preferences& p = m_main->preferences();
        p.showTT = false;
        m_main->applyPreferenceChanges();
        hover();
        QVERIFY(!QToolTip::isVisible());

        p.showTT = true;
        p.smartTTTimer = true;
        m_main->applyPreferenceChanges();
        hover();
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), sight->toolTip());
        QCOMPARE(sight->toolTipDuration(), 60 * int(sight->toolTip().size()));

        p.smartTTTimer = false;
        p.ttTime = 4000;
        m_main->applyPreferenceChanges();
        hover();
        QCOMPARE(sight->toolTipDuration(), 4000);
        QToolTip::hideText();
    }

    // The toolbar's Compile button has the compile popup: compile, or compile and run.
    void compileButtonHasItsPopup()
    {
        start();
        int compiles = 0;
        m_main->setWindowHandler(5, [&compiles](QToolButton*) { ++compiles; });
        QToolButton* compile = m_main->toolbar()->buttonFor(5);
        QVERIFY(compile && compile->menu());
        QCOMPARE(compile->popupMode(), QToolButton::MenuButtonPopup);
        const QList<QAction*> items = compile->menu()->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("&Compile Settings"));
        QCOMPARE(items[1]->text(), QStringLiteral("Compile and Run"));
        QSignalSpy compileAndRun(action("MnuFileCompileRun"), &QAction::triggered);
        items[1]->trigger();
        QCOMPARE(compileAndRun.count(), 1);
        QCOMPARE(compiles, 1);
        items[0]->trigger();
        QCOMPARE(compiles, 2);
    }

    // The crate and country editors store the shown record with "&Save"; the countries ask their
    // own question before another country is shown.
    void crateAndCountrySaveButtons()
    {
        start();
        const struct
        {
            int number;
            const char* className;
            const char* saveHint;
            const char* selectHint;
        } editors[] = {
            {6, "TCrateSettings", "Save the settings for this powerup", "Click here to select a powerup"},
            {9, "TCountrySets", "Save the settings for this country", "Click here to select a country"},
        };
        for (const auto& e : editors) {
            m_main->HandleSetsWindRequest(nullptr, e.number);
            RecordEditor* editor = m_editors->recordEditor(QString::fromLatin1(e.className));
            QVERIFY2(editor, e.className);
            auto* save = editor->findChild<QPushButton*>(QStringLiteral("SaveBtn"));
            QVERIFY2(save, e.className);
            QCOMPARE(save->text(), QStringLiteral("&Save"));
            QCOMPARE(save->toolTip(), QString::fromLatin1(e.saveHint));
            QCOMPARE(editor->findChild<QToolButton*>(QStringLiteral("SearchButton"))->toolTip(),
                     QString::fromLatin1(e.selectHint));
        }
        RecordEditor* countries = m_editors->recordEditor(QStringLiteral("TCountrySets"));
        auto* box = countries->view()->findChildren<QDoubleSpinBox*>().value(0);
        QVERIFY(box);
        const auto edit = [box] { box->setValue(box->value() == box->minimum() ? box->maximum() : box->minimum()); };
        edit();
        QVERIFY(countries->DataHasChanged());
        countries->findChild<QPushButton*>(QStringLiteral("SaveBtn"))->click();
        QVERIFY(!countries->DataHasChanged());
        QVERIFY(countries->workingCopy().storesPending());

        edit();
        m_prompter.expect(Answer::Cancel);
        QVERIFY(!countries->EZIndexClick(2));
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Changes have been made, do you wish to save them?"));
        QCOMPARE(m_prompter.asked().last().helpContext, 0);
        QCOMPARE(countries->currentRecord(), 1);
        m_prompter.expect(Answer::No);
        QVERIFY(countries->EZIndexClick(2));
    }
};

QTEST_MAIN(TestProgramWindow)
#include "test_programwindow.moc"
