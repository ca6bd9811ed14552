// The main window's find box: Ctrl+K (and Ctrl+F) puts the keyboard there, the results follow the
// typing, the arrows move in them, Enter opens the editor on the record with the field focused,
// and Esc closes the list, then empties the box.
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "model/catalogue.h"
#include "review/findbox.h"
#include "shell/mainwindow.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace qrvn;
using namespace qrvn::ui;

// Each test gets a fresh main window in its own temporary folder, with the editor windows and the
// find box attached to it. cleanup destroys the main window.
class TestFindBox : public QObject, private testing::WindowTestDoubles
{
    Q_OBJECT

private slots:
    void init()
    {
        testing::failOnQtWarnings();
        // A new folder for each test, so settings written in one test do not reach the next.
        m_dir = std::make_unique<QTemporaryDir>();
        Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        m_editors = new EditorWindows(*m_main, s);
        // The find box opens records through the editor windows, so those are built first.
        m_find = new FindBox(*m_main, *m_editors);
        m_main->setCommandLine({QStringLiteral("SKIPSPLASH")});
        m_main->show();
        // Key clicks go to the active window; waiting here makes sure Ctrl+K reaches the main
        // window.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    void cleanup() { m_main.reset(); }

    void ctrlKAndEnterOpenTheEditorAtTheField();
    void arrowsChooseAUseAndEscCloses();

private:
    // The first column of each shown result.
    QStringList shown() const
    {
        QStringList out;
        for (int i = 0; i < m_find->results()->topLevelItemCount(); ++i)
            out << m_find->results()->topLevelItem(i)->text(0);
        return out;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    FindBox* m_find = nullptr;
};

void TestFindBox::ctrlKAndEnterOpenTheEditorAtTheField()
{
    QLineEdit* edit = m_find->edit();
    QVERIFY(!edit->hasFocus());
    QTest::keyClick(m_main.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(edit->hasFocus());

    QTest::keyClicks(edit, QStringLiteral("Passengers"));
    QVERIFY(m_find->results()->isVisible());
    // value(0) gives an empty string when nothing is shown, so the compare fails instead of
    // reading past the end.
    QCOMPARE(shown().value(0), QStringLiteral("Passengers"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!m_find->results()->isVisible());
    auto* vehicles = qobject_cast<RecordEditor*>(m_editors->editor(QStringLiteral("Tvehiclesettings")));
    QVERIFY(vehicles && vehicles->isVisible());
    // The editor opens with focus on the control named "Pass", the field that matched.
    QCOMPARE(vehicles->focusWidget(), vehicles->view()->controlNamed(QStringLiteral("Pass")));

    // A record's key: that record is shown, the key's page in front and its control focused.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QTest::keyClick(m_main.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(edit->hasFocus());
    // Matching ignores case, since "3tnk" finds the record whose id is "3TNK"; the word "prereq"
    // leads to its prerequisite control.
    QTest::keyClicks(edit, QStringLiteral("3tnk prereq"));
    QCOMPARE(m_find->found().at(0).id, std::string("3TNK"));
    // The keypad Enter key opens the result just as Return does.
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(vehicles->currentRecord(), *core::findObject(core::vehicleList(), "3TNK"));
    QWidget* prerequisite = vehicles->view()->controlNamed(QStringLiteral("CB_PreA"));
    QCOMPARE(vehicles->focusWidget(), prerequisite);
    // currentWidget is the page in front, and it must contain the focused control.
    QVERIFY(vehicles->view()->currentWidget()->isAncestorOf(prerequisite));
}

void TestFindBox::arrowsChooseAUseAndEscCloses()
{
    QLineEdit* edit = m_find->edit();
    // activate() gives the box the focus without a key press.
    m_find->activate();
    QTest::keyClicks(edit, QStringLiteral("AP"));
    // Each result shows the id and the name, with two spaces between them.
    QCOMPARE(shown().value(0), QStringLiteral("AP  Armor piercing"));
    // Down twice: the second weapon that uses the warhead.
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    // Starting on row 0, the moves go to rows 1, 2, 1 and back to 2, so row 2 is current.
    QCOMPARE(m_find->results()->currentItem(), m_find->results()->topLevelItem(2));
    const core::balance::FindResult chosen = m_find->found().at(2);
    QCOMPARE(chosen.kind, std::string("weapon"));
    QTest::keyClick(edit, Qt::Key_Return);
    auto* weapons = qobject_cast<RecordEditor*>(m_editors->editor(QStringLiteral("TWeapStatsFrm")));
    QVERIFY(weapons && weapons->isVisible());
    QCOMPARE(weapons->currentRecord(), chosen.record);
    QCOMPARE(weapons->focusWidget(), weapons->view()->controlNamed(QStringLiteral("CB_Warhead")));

    // Esc closes the list, the next Esc empties the box; nothing found says so.
    m_find->activate();
    QTest::keyClicks(edit, QStringLiteral("zzqx"));
    QVERIFY(m_find->results()->isVisible());
    QCOMPARE(shown(), QStringList{QStringLiteral("Nothing matches \"zzqx\"")});
    // Return on the "Nothing matches" line opens nothing, and the weapon editor stays as it was.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_editors->editor(QStringLiteral("TWeapStatsFrm"))->isVisible(), true);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!m_find->results()->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("zzqx"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QString());

    // The names follow the settings.
    const int medium = *core::findObject(core::vehicleList(), "2TNK");
    m_main->document().apply(core::ChangeKind::EditorCommit, QStringLiteral("Name"), [medium](core::SettingsBlock& b) {
        b.setString(core::fields::vehicles::Name, "Bulldog", medium);
    });
    // The second Esc emptied the box, so this typing starts from an empty search.
    QTest::keyClicks(edit, QStringLiteral("bulldog"));
    QCOMPARE(shown(), QStringList{QStringLiteral("2TNK  Bulldog")});
}

QTEST_MAIN(TestFindBox)
#include "test_findbox.moc"
