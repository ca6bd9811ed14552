// Undo, redo and the history: every kind of change undone and redone byte for byte with the
// modified mark following the stack's clean state, New, Open and templates starting a new history,
// open editors following changes made, undone and redone elsewhere, the Edit menu and toolbar
// naming the step, the History window, the merge of repeated edits and the bounded history.

#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "model/fieldpath.h"
#include "opstestsupport.h"
#include "review/historywindow.h"
#include "review/quickchangeplan.h"
#include "review/reviewwindows.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "shell/mainwindow.h"
#include "windowtest.h"

#include <QAction>
#include <QListWidget>
#include <QMenuBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::core::fields;
using Write = std::function<void(core::SettingsBlock&)>;

namespace {

// Each kind of change with the writes the window that makes it performs.
struct KindCase
{
    // Serves as both the data row's name and the undo label, so the Undo tooltip check can use it.
    const char* name;
    core::ChangeKind kind;
    Write write;
};

// Built once and shared by the _data slot and the test through a row index. Each write changes the
// block after the "[Old]" extra rules step, which the test checks.
const std::vector<KindCase>& kindCases()
{
    static const std::vector<KindCase> cases{
        {"editor commit",
         core::ChangeKind::EditorCommit,
         [](core::SettingsBlock& b) {
             // Changes record 1's customId through a working copy and commits it, as a vehicle
             // editor's OK does.
             core::editors::WorkingCopy copy(*core::editors::findForm("Tvehiclesettings"), b);
             core::editors::RecordValues v = copy.show(1);
             v.customId = "LIVE";
             copy.store(1, v);
             copy.commitTo(b);
         }},
        {"quick change",
         core::ChangeKind::QuickChange,
         [](core::SettingsBlock& b) {
             // Sets strength 555 on vehicle records 1, 2 and 3 at once.
             core::QuickChange c;
             c.group = core::QuickGroup::Vehicles;
             c.records = {1, 2, 3};
             c[core::QuickProperty::Strength] = 555;
             core::applyQuickChange(b, c);
         }},
        {"import merge",
         core::ChangeKind::Import,
         [](core::SettingsBlock& b) {
             // A merge import adds a key under [General] plus an unknown section [Zap].
             core::ImportRequest request;
             request.options.mode = core::ImportMode::Merge;
             core::importRulesText("[General]\r\nCrateMinimum=9\r\n[Zap]\r\nKeep=1\r\n", "MOD.INI", request, b);
         }},
        {"reset", core::ChangeKind::Reset, [](core::SettingsBlock& b) { core::resetAll(b, 45000); }},
        {"extra rules",
         core::ChangeKind::ExtraRulesEdit,
         [](core::SettingsBlock& b) { b.setExtraRules("[Foo]\r\nBar=1\r\n"); }},
        {"text transfer",
         core::ChangeKind::TextTransfer,
         [](core::SettingsBlock& b) {
             // The same import path as above, named as coming from "File Editor".
             core::ImportRequest request;
             request.options.mode = core::ImportMode::Merge;
             core::importRulesText("[E1]\r\nCost=77\r\n", "File Editor", request, b);
         }},
        {"set by path",
         core::ChangeKind::SetByPath,
         [](core::SettingsBlock& b) {
             // resolveFieldPath returns a variant; std::get takes the FieldPath alternative and
             // throws if resolving gave anything else.
             core::setFieldFromText(
                 b, std::get<core::FieldPath>(core::resolveFieldPath("warheads.HE.Verses")), "1,2,3,4,5");
         }},
        {"compile stamp",
         core::ChangeKind::CompileStamp,
         [](core::SettingsBlock& b) { core::applyCompileStamp(b, core::compileStamp(b, 46001.5)); }},
        {"miscellaneous",
         core::ChangeKind::Miscellaneous,
         [](core::SettingsBlock& b) { b.setInt(general::MCVUndeploy, 1); }},
        {"file properties",
         core::ChangeKind::FileProperties,
         [](core::SettingsBlock& b) { core::applyFileProperties(b, "Mine", "Nadia", true, false); }},
    };
    // Ten cases in all, one per change kind listed.
    return cases;
}

}  // namespace

// init() builds the main window plus the editor and review window managers on the same services,
// so a change applied to the document is seen by every open window.
class TestUndo : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<qrvn::ui::testing::PdfPrintSetup> m_print;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    ReviewWindows* m_review = nullptr;

    SettingsDocument& doc() { return m_main->document(); }
    QUndoStack& stack() { return doc().undoStack(); }
    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    // Finds the control bound to the named field and casts its widget. It returns null when no
    // control has that field or the widget is not a QSpinBox.
    static QSpinBox* spinFor(EditorWindow* e, std::string_view field)
    {
        for (std::size_t i = 0; i < e->form().controls.size(); ++i)
            if (const auto* f = e->form().controls[i].field; f && f->name == field)
                return qobject_cast<QSpinBox*>(e->view()->control(i));
        return nullptr;
    }
    // The label becomes the undo step's text. apply() must report a change, or the step would not
    // be recorded.
    void change(core::ChangeKind kind, const char* label, const Write& write)
    {
        QVERIFY(doc().apply(kind, QString::fromLatin1(label), write));
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        Services s = services(m_dir->path());
        m_print = std::make_unique<qrvn::ui::testing::PdfPrintSetup>(path("p.pdf"));
        m_main = std::make_unique<TMain>(s);
        m_editors = new EditorWindows(*m_main, s);
        m_review = new ReviewWindows(*m_main, s, *m_print);
    }
    // The main window goes first, so anything it asks while closing is still checked against the
    // scripted queues.
    void cleanup()
    {
        m_main.reset();
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
    }

    // One row per change kind, named after it.
    void eachKindUndoesAndRedoesByteForByte_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < kindCases().size(); ++i)
            QTest::newRow(kindCases()[i].name) << int(i);
    }
    void eachKindUndoesAndRedoesByteForByte()
    {
        QFETCH(int, index);
        const KindCase& c = kindCases()[std::size_t(index)];
        // Saved first, so that the modified mark has a clean state to come back to.
        QVERIFY(m_main->SaveFile(path("saved.qvs"), false));
        doc().apply(core::ChangeKind::ExtraRulesEdit, QStringLiteral("Extra Rules"), [](core::SettingsBlock& b) {
            b.setExtraRules("[Old]\r\nA=1\r\n");
        });
        QVERIFY(m_main->SaveFile(path("saved.qvs"), false));
        QVERIFY(!doc().isModified());
        const core::SettingsBlock before = doc().block();
        QVERIFY(doc().apply(c.kind, QString::fromLatin1(c.name), c.write));
        const core::SettingsBlock after = doc().block();
        // The write must change the block, or the byte comparisons after undo would prove nothing.
        QVERIFY(!(after == before));
        QVERIFY(doc().isModified());
        QVERIFY(m_main->isWindowModified());
        QCOMPARE(action("MnuEditUndo")->toolTip(), QStringLiteral("Undo ") + QString::fromLatin1(c.name));

        action("MnuEditUndo")->trigger();
        // Main bytes, custom bytes and extra rules are compared separately, so a failure shows
        // which part undo missed.
        QVERIFY(doc().block().mainBytes() == before.mainBytes());
        QVERIFY(doc().block().customBytes() == before.customBytes());
        QCOMPARE(doc().block().extraRules(), before.extraRules());
        // Undo lands on the saved clean state, so both the document and the window title lose the
        // modified mark.
        QVERIFY(!doc().isModified());
        QVERIFY(!m_main->isWindowModified());
        QCOMPARE(action("MnuEditRedo")->toolTip(), QStringLiteral("Redo ") + QString::fromLatin1(c.name));

        action("MnuEditRedo")->trigger();
        QVERIFY(doc().block() == after);
        QVERIFY(doc().isModified());
    }

    // New, Open, Reopen and a template replace the settings: the history starts again there,
    // and the Edit menu says so.
    void newOpenAndTemplateStartANewHistory()
    {
        // Vehicle record 2's cost differs from the defaults, so a successful load shows in the
        // block.
        core::SettingsBlock file = core::defaultBlock();
        file.setInt(vehicles::Cost, 4321, 2);
        // writeSettingsFile is expected to return false here, when the file was written.
        QVERIFY(!core::writeSettingsFile(path("mine.qvs").toStdString(), file));
        // A step before the load lets the test see that the load drops it.
        change(core::ChangeKind::Miscellaneous, "Allow MCV to Undeploy", [](core::SettingsBlock& b) {
            b.setInt(general::MCVUndeploy, 1);
        });
        QVERIFY(action("MnuEditUndo")->isEnabled());
        QVERIFY(!action("MnuEditHistoryStart")->isVisible());
        // With the mark cleared, no question about unsaved changes is scripted for the loads
        // below.
        doc().setModified(false);
        QVERIFY(m_main->LoadFile(path("mine.qvs"), true));
        QVERIFY(doc().block() == file);
        QCOMPARE(stack().count(), 0);
        QVERIFY(!action("MnuEditUndo")->isEnabled());
        QVERIFY(!doc().isModified());
        QVERIFY(action("MnuEditHistoryStart")->isVisible());
        // The start entry names the operation and the file name in upper case.
        QCOMPARE(action("MnuEditHistoryStart")->text(), QStringLiteral("History begins at Open MINE.QVS"));

        change(core::ChangeKind::Miscellaneous, "Allow MCV to Undeploy", [](core::SettingsBlock& b) {
            b.setInt(general::MCVUndeploy, 1);
        });
        doc().setModified(false);
        m_prompter.expect(Answer::Ok);  // "Template was loaded OK."
        m_main->UseTemplate(path("mine.qvs"));
        QCOMPARE(stack().count(), 0);
        QCOMPARE(action("MnuEditHistoryStart")->text(), QStringLiteral("History begins at Template MINE.QVS"));
        QVERIFY(!doc().isModified());

        change(core::ChangeKind::Miscellaneous, "Allow MCV to Undeploy", [](core::SettingsBlock& b) {
            b.setInt(general::MCVUndeploy, 1);
        });
        doc().setModified(false);
        m_main->newCommand();
        QCOMPARE(stack().count(), 0);
        // New brings vehicle 2's cost back to the default value.
        QCOMPARE(doc().block().getInt(vehicles::Cost, 2), core::defaultBlock().getInt(vehicles::Cost, 2));
        QCOMPARE(action("MnuEditHistoryStart")->text(), QStringLiteral("History begins at New"));
    }

    // An editor with its own unsaved edits keeps them while another window's change to other
    // fields of the same record is made, undone and redone; it takes those fields over.
    void anOpenEditorKeepsItsOwnEditsWhenAnotherChangeIsUndone()
    {
        // Opens the vehicle editor on record 1; the spin boxes are found by field name.
        EditorWindow* e = m_editors->open(QStringLiteral("Tvehiclesettings"), 1);
        QVERIFY(e);
        QSpinBox* speed = spinFor(e, "Speed");
        QSpinBox* cost = spinFor(e, "Cost");
        const int oldCost = cost->value();
        // Picks 7 or 8, whichever differs from the current speed, so there is always an unsaved
        // edit.
        speed->setValue(speed->value() == 7 ? 8 : 7);
        const int mySpeed = speed->value();
        // Another window writes the cost of the same record.
        change(core::ChangeKind::QuickChange, "Quick Change: 1 object", [](core::SettingsBlock& b) {
            b.setInt(vehicles::Cost, 4444, 1);
        });
        // The other window's cost reaches both the box and the editor's working copy, while the
        // unsaved speed stays.
        QCOMPARE(cost->value(), 4444);
        QCOMPARE(speed->value(), mySpeed);
        QCOMPARE(e->workingCopy().block().getInt(vehicles::Cost, 1), 4444);

        action("MnuEditUndo")->trigger();
        QCOMPARE(cost->value(), oldCost);
        QCOMPARE(speed->value(), mySpeed);
        // The speed edit is still unsaved after the undo.
        QVERIFY(e->DataHasChanged());
        // The status line counts the fields the editor took over from the undone step.
        QCOMPARE(e->statusText(),
                 QStringLiteral("Undo Quick Change: 1 object: 1 field taken over; your unsaved edits of other fields "
                                "are kept."));
        action("MnuEditRedo")->trigger();
        QCOMPARE(cost->value(), 4444);
        QCOMPARE(speed->value(), mySpeed);

        // Its own commit is a step like any other; an undo of it reaches the editor too.
        QVERIFY(e->commit());
        QCOMPARE(doc().block().getInt(vehicles::Speed, 1), mySpeed);
        // The commit's label is "Vehicle Settings: " followed by record 1's id from the catalogue.
        QCOMPARE(stack().undoText(),
                 QStringLiteral("Vehicle Settings: ")
                     + QString::fromStdString(std::string(core::recordEntry(core::GroupId::Vehicles, 1).id)));
        // Undoing the editor's own commit reverts the speed and leaves nothing unsaved.
        action("MnuEditUndo")->trigger();
        QVERIFY(speed->value() != mySpeed);
        QVERIFY(!e->DataHasChanged());
        e->close();
    }

    void editMenuAndToolbarNameTheStep()
    {
        // Undo uses the platform's standard bindings; Redo accepts both Ctrl+Y and Ctrl+Shift+Z.
        QCOMPARE(action("MnuEditUndo")->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
        QVERIFY(action("MnuEditRedo")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
        QVERIFY(action("MnuEditRedo")->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
        QToolBar* bar = m_main->undoToolbar();
        QVERIFY(bar && bar->actions().contains(action("MnuEditUndo")));
        change(core::ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [](core::SettingsBlock& b) {
            b.setInt(vehicles::Cost, 1, 1);
        });
        // The toolbar button for the Undo action must follow its enabled state and tooltip.
        auto* undoButton = qobject_cast<QToolButton*>(bar->widgetForAction(action("MnuEditUndo")));
        QVERIFY(undoButton && undoButton->isEnabled());
        QCOMPARE(undoButton->toolTip(), QStringLiteral("Undo Vehicle Settings: 1TNK"));
        // The menu text carries the & mnemonic, which the tooltip does not.
        QCOMPARE(action("MnuEditUndo")->text(), QStringLiteral("&Undo Vehicle Settings: 1TNK"));
        // Nothing has been undone yet, so there is nothing to redo.
        QVERIFY(!action("MnuEditRedo")->isEnabled());
    }

    // The History window lists the steps, shows what one wrote, goes back to any of them (the
    // later ones staying redoable) and exports the notes; the Changes Browser follows.
    void historyWindowWalksTheSteps()
    {
        const auto oldCost = doc().block().getInt(vehicles::Cost, 1);
        change(core::ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [](core::SettingsBlock& b) {
            b.setInt(vehicles::Cost, 999, 1);
        });
        change(core::ChangeKind::Miscellaneous, "Allow MCV to Undeploy", [](core::SettingsBlock& b) {
            b.setInt(general::MCVUndeploy, 1);
        });
        action("MnuViewHistory")->trigger();
        HistoryWindow* h = m_review->history();
        QVERIFY(h && h->isVisible());
        // Three rows: a starting entry at row 0, then the two steps, so row 1 is the cost step.
        QCOMPARE(h->list()->count(), 3);
        QVERIFY(h->list()->item(1)->text().endsWith(QStringLiteral("  Vehicle Settings: 1TNK")));
        h->list()->setCurrentRow(1);
        // The details end with the field, then old value, arrow and new value, for example "/
        // Cost: 1000 → 999" when the old cost was 1000.
        QVERIFY2(h->detailsText().endsWith(QStringLiteral("/ Cost: %1 \u2192 999").arg(oldCost)),
                 qPrintable(h->detailsText()));

        // The browser is opened before going back, so the drop in its row count shows it followed
        // the undo.
        TChangesFrm* browser = m_review->openBrowser();
        const auto rowsBefore = browser->shownRows().size();
        // Going to row 0 undoes both steps, back to stack index 0.
        h->goTo(0);
        QCOMPARE(stack().index(), 0);
        QCOMPARE(doc().block().getInt(vehicles::Cost, 1), oldCost);
        QVERIFY(browser->shownRows().size() < rowsBefore);  // the browser followed
        QCOMPARE(h->list()->count(), 3);                    // both steps stay redoable
        // Going to row 2 redoes both steps.
        h->goTo(2);
        QCOMPARE(doc().block().getInt(vehicles::Cost, 1), 999);

        // The picker supplies the export path; the notes number each step from 1.
        m_picker.expect(path("notes.md"));
        QVERIFY(h->exportMarkdown());
        const QByteArray notes = qrvn::ui::testing::readFile(path("notes.md"));
        QVERIFY(notes.contains("## 1. Vehicle Settings: 1TNK"));
        QVERIFY(notes.contains("## 2. Allow MCV to Undeploy"));
        browser->close();
        h->close();
    }

    // Typing into one box merges into one step; an OK press never merges with the step before.
    void repeatedEditsOfOneControlMerge()
    {
        const core::SettingsBlock start = doc().block();
        // The three applies share the merge key "SE_Price", as typing 8, 85, 850 into one box
        // would, so they collapse into one step.
        for (int cost : {8, 85, 850})
            QVERIFY(doc().apply(
                core::ChangeKind::EditorCommit,
                QStringLiteral("Cost"),
                [cost](core::SettingsBlock& b) { b.setInt(vehicles::Cost, cost, 1); },
                QStringLiteral("SE_Price")));
        QCOMPARE(stack().count(), 1);
        // An apply without a merge key never joins the step before it.
        change(core::ChangeKind::EditorCommit, "Vehicle Settings: 1TNK", [](core::SettingsBlock& b) {
            b.setInt(vehicles::Cost, 851, 1);
        });
        QCOMPARE(stack().count(), 2);
        // Two undos return to the start, so the merged step restores the value from before the
        // first keystroke.
        stack().undo();
        stack().undo();
        QVERIFY(doc().block() == start);
    }

    // The history keeps its 200 newest steps and says how many older ones it let go; a history
    // beyond 64 MB lets go of older steps too, the modified mark staying right.
    void boundedHistorySaysWhatItLetGo()
    {
        // Five more steps than the bound lets the count of dropped steps be checked exactly.
        for (int i = 1; i <= SettingsDocument::kHistorySteps + 5; ++i)
            change(core::ChangeKind::EditorCommit, "Cost", [i](core::SettingsBlock& b) {
                b.setInt(vehicles::Cost, i, 1);
            });
        QCOMPARE(stack().count(), SettingsDocument::kHistorySteps);
        QCOMPARE(doc().stepsLetGo(), 5);
        action("MnuEditHistory")->trigger();
        QVERIFY(m_review->history()->noteText().contains(QStringLiteral("5 older steps were let go")));

        // Big extra rules: 10 MB a step.
        doc().setModified(false);
        m_main->newCommand();
        QVERIFY(m_main->SaveFile(path("big.qvs"), false));
        // Each step stores 10 MiB (10u << 20 bytes) of one letter, 'a' + i. The test expects ten
        // such steps to go past kHistoryBytes.
        for (int i = 0; i < 10; ++i)
            change(core::ChangeKind::ExtraRulesEdit, "Extra Rules", [i](core::SettingsBlock& b) {
                b.setExtraRules(std::string(10u << 20, char('a' + i)));
            });
        QVERIFY(doc().historyBytes() <= SettingsDocument::kHistoryBytes);
        QVERIFY(stack().count() < 10);
        // The count of dropped steps starts again at New, so it is exactly the steps missing out
        // of ten.
        QCOMPARE(doc().stepsLetGo(), 10 - stack().count());
        // The saved state was dropped with the oldest step, so no undo can return to clean.
        QVERIFY(doc().isModified());  // the saved state was let go: it cannot be reached again
        while (stack().canUndo())
            stack().undo();
        QVERIFY(doc().isModified());
        // Undoing everything leaves the text of the newest dropped step. For example, with 6 steps
        // kept, steps 4 to 9 remain, and the text is from step 3: 'a' + 10 - 6 - 1 = 'd'.
        QCOMPARE(doc().block().extraRules()[0], char('a' + 10 - stack().count() - 1));
        m_review->history()->close();
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestUndo)
#include "test_undo.moc"
