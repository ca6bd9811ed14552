// The Quick Change window driven offscreen through the main window: its entries, applying,
// Select All, an open editor taking over the quick-changed fields, the lists following every
// settings change, tech level 0, "no secondary weapon", a structure as its own prerequisite and the
// close question.

#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "review/quickchange.h"
#include "review/quickchangerouter.h"
#include "review/quickchangetab.h"
#include "shell/mainwindow.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::core::fields;

class TestQuickChange : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    QuickChangeRouter* m_router = nullptr;
    std::vector<SettingsDocument::Changed> m_changes;

    // Requests window number 21 through the main window, the same request a toolbar number sends,
    // and returns whatever window the router now holds; a second call brings the same window
    // forward rather than making another.
    TF_QuickChange* open()
    {
        m_main->HandleSetsWindRequest(nullptr, 21);
        return m_router->window();
    }
    // The class name must name a form with a window number, since that number is dereferenced
    // unchecked; the result is looked up by the same class name and is null when no record editor
    // is open under it.
    RecordEditor* openEditor(const char* className)
    {
        m_main->HandleSetsWindRequest(nullptr, *core::editors::findForm(className)->windowNumber);
        return m_editors->recordEditor(QString::fromLatin1(className));
    }
    // Finds a descendant by object name; when none matches it logs a warning naming the control
    // and returns null, which the callers then dereference.
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qWarning("no control %s", name);
        return c;
    }
    // Records are 1-based and list rows 0-based, so {1, 3} selects rows 0 and 2; the earlier
    // selection is cleared first so that only the listed records end up selected.
    static void select(QListWidget* list, std::initializer_list<int> records)
    {
        list->clearSelection();
        for (int r : records)
            list->item(r - 1)->setSelected(true);
    }
    static void click(QWidget* w, const char* button) { child<QPushButton>(w, button)->click(); }
    // Writes through the document as an Import labelled "Preset", then clears the modified flag so
    // a test starts from an unmodified document; the resulting change is recorded in m_changes but
    // commits() leaves it out.
    void preset(const std::function<void(core::SettingsBlock&)>& write)
    {
        m_main->document().apply(core::ChangeKind::Import, QStringLiteral("Preset"), write);
        m_main->document().setModified(false);
    }
    const core::SettingsBlock& block() { return m_main->document().block(); }
    // Keeps only QuickChange entries, so presets, resets and editor commits are not counted; one
    // preset followed by one Apply gives a single entry.
    std::vector<SettingsDocument::Changed> commits() const
    {
        std::vector<SettingsDocument::Changed> out;
        for (const auto& c : m_changes)
            if (c.kind() == core::ChangeKind::QuickChange)
                out.push_back(c);
        return out;
    }
    // The editor control that shows `field` (element 0).
    static QWidget* editorControl(RecordEditor* e, std::string_view field)
    {
        // The form's controls and the view's controls share indexes, so position i in the form
        // maps to view control i; the first control bound to a field of that name at element 0
        // wins, and null comes back when there is none.
        for (std::size_t i = 0; i < e->form().controls.size(); ++i)
            if (const auto* f = e->form().controls[i].field;
                f && f->name == field && e->form().controls[i].element == 0)
                return e->view()->control(i);
        return nullptr;
    }

private slots:
    // Each test starts from a new temporary folder, empty scripted answers and an empty change
    // log; the EditorWindows are built before the router because the router is given them, and the
    // signal is connected last so only changes made by the test itself are logged.
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_changes.clear();
        Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        m_main->preferences().autoSaveChanges = true;
        m_editors = new EditorWindows(*m_main, s);
        m_router = new QuickChangeRouter(*m_main, s, *m_editors);
        connect(&m_main->document(), &SettingsDocument::changed, this, [this](const SettingsDocument::Changed& c) {
            m_changes.push_back(c);
        });
    }
    void cleanup()
    {
        // The main window goes first; a scripted answer still unused afterwards means a question
        // the test expected was never asked.
        m_main.reset();
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
    }

    void opensFromItsEntries()
    {
        QAction* menu = m_main->menuBar()->findChild<QAction*>(QStringLiteral("MnuUtilQuickChange"));
        QAction* view = m_main->menuBar()->findChild<QAction*>(QStringLiteral("MnuViewQC"));
        QVERIFY(menu->isEnabled());
        QVERIFY(!view->isVisible());
        menu->trigger();
        TF_QuickChange* w = m_router->window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Quick Change Options"));
        QVERIFY(view->isVisible());
        QCOMPARE(open(), w);  // the toolbar's number brings the same window forward
        // The three lists hold every structure, vehicle and infantry record: 50, 36 and 26
        // entries.
        QCOMPARE(w->tab(core::QuickGroup::Structures)->list()->count(), 50);
        QCOMPARE(w->tab(core::QuickGroup::Vehicles)->list()->count(), 36);
        QCOMPARE(w->tab(core::QuickGroup::Infantry)->list()->count(), 26);
        view->trigger();
        QVERIFY(w->isVisible());
        // "Properties" on a weapon list opens the weapon editor on that weapon.
        emit w->tab(core::QuickGroup::Vehicles)->weaponProperties(7);
        QVERIFY(m_editors->recordEditor(QStringLiteral("TWeapStatsFrm")));
        QCOMPARE(m_editors->recordEditor(QStringLiteral("TWeapStatsFrm"))->currentRecord(), 7);
        w->close();
        // QTRY_VERIFY keeps processing events until the router no longer reports a window, since
        // the close need not take effect at once.
        QTRY_VERIFY(!m_router->window());
        QVERIFY(!view->isVisible());
    }

    // Apply writes the ticked properties of the selected objects, announces the records it changed,
    // and marks the settings modified only when something was written.
    void applyWritesAndMarksModifiedOnlyWhenSomethingChanged()
    {
        TF_QuickChange* w = open();
        QVERIFY(!m_main->document().isModified());
        // With no box ticked, Apply writes nothing, logs no commit and leaves the document
        // unmodified.
        click(w, "ApplyBtn");  // nothing ticked
        QVERIFY(!m_main->document().isModified());
        QVERIFY(commits().empty());

        const core::SettingsBlock before = block();
        select(w->tab(core::QuickGroup::Vehicles)->list(), {1, 3});
        child<QCheckBox>(w, "KB_VCost")->setChecked(true);
        child<QSpinBox>(w, "SE_VCost")->setValue(777);
        QVERIFY(w->ChangesPending());
        click(w, "ApplyBtn");
        core::SettingsBlock expected = before;
        // Only records 1 and 3 get the cost of 777; comparing whole blocks proves that no other
        // field or record moved.
        expected.setInt(vehicles::Cost, 777, 1);
        expected.setInt(vehicles::Cost, 777, 3);
        QVERIFY(block() == expected);
        QVERIFY(m_main->document().isModified());
        QCOMPARE(commits().size(), std::size_t(1));
        // One changed field per object, so two selected vehicles give two fields, and the label
        // counts the objects.
        QCOMPARE(commits()[0].fields().size(), std::size_t(2));
        QVERIFY(commits()[0].touches(core::GroupId::Vehicles) && !commits()[0].touches(core::GroupId::Infantry));
        QCOMPARE(commits()[0].change->label, std::string("Quick Change: 2 objects"));
        QVERIFY(!w->ChangesPending());
        // Applying clears the ticks, which disables the ticked value again.
        QVERIFY(!child<QSpinBox>(w, "SE_VCost")->isEnabled());

        // The same value again writes nothing new.
        m_main->document().setModified(false);
        child<QCheckBox>(w, "KB_VCost")->setChecked(true);
        child<QSpinBox>(w, "SE_VCost")->setValue(777);
        click(w, "ApplyBtn");
        // The second Apply writes a value already stored, so the document stays unmodified and the
        // commit count stays at one.
        QVERIFY(!m_main->document().isModified());
        QCOMPARE(commits().size(), std::size_t(1));
    }

    // Select All shows no single object's owner flags: ownership then changes only the boxes
    // the user clicks out of grey.
    void selectAllGreysTheOwnerBoxes()
    {
        TF_QuickChange* w = open();
        QuickChangeTab* tab = w->tab(core::QuickGroup::Structures);
        select(tab->list(), {5});
        auto* allies = child<QCheckBox>(w, "KB_SOwnAllies");
        auto* france = child<QCheckBox>(w, "KB_SOwnFrance");
        QVERIFY(allies->checkState() != Qt::PartiallyChecked);
        // The value set here only proves that Select All resets the controls: it comes back as 1.
        child<QSpinBox>(w, "SE_SCost")->setValue(123);

        click(w, "SelectAllBtn");
        QCOMPARE(int(tab->list()->selectionModel()->selectedRows().size()), 50);
        for (const char* name : {"KB_SOwnAllies", "KB_SOwnSoviets", "KB_SOwnFrance", "KB_SOwnNeutral"})
            QCOMPARE(child<QCheckBox>(w, name)->checkState(), Qt::PartiallyChecked);
        QCOMPARE(child<QSpinBox>(w, "SE_SCost")->value(), 1);  // the selection step's reset values

        const core::SettingsBlock before = block();
        child<QCheckBox>(w, "KB_SOwnership")->setChecked(true);
        QVERIFY(france->isEnabled());
        france->setCheckState(Qt::Checked);
        click(w, "ApplyBtn");
        core::SettingsBlock expected = before;
        for (int r = 1; r <= 50; ++r)
            expected.setInt(structures::Owner, 1, r, 8);
        QVERIFY(block() == expected);
        QVERIFY(!france->isEnabled());
    }

    // An open editor takes over the quick-changed fields into its working copy and controls, and
    // keeps its other unsaved edits; Cancel at its question skips that group only.
    void editorTakesOverAndKeepsItsOtherEdits()
    {
        RecordEditor* e = openEditor("Tvehiclesettings");
        auto* sight = qobject_cast<QSpinBox*>(editorControl(e, "Sight"));
        auto* cost = qobject_cast<QSpinBox*>(editorControl(e, "Cost"));
        QVERIFY(sight && cost);
        const int sightBefore = sight->value();
        // An unsaved edit of the editor's own, which the quick change must neither overwrite nor
        // save.
        sight->setValue(sightBefore + 3);
        QVERIFY(e->DataHasChanged());

        TF_QuickChange* w = open();
        select(w->tab(core::QuickGroup::Vehicles)->list(), {1, 2});
        child<QCheckBox>(w, "KB_VCost")->setChecked(true);
        child<QSpinBox>(w, "SE_VCost")->setValue(900);
        select(w->tab(core::QuickGroup::Infantry)->list(), {1});
        child<QCheckBox>(w, "KB_ICost")->setChecked(true);
        child<QSpinBox>(w, "SE_ICost")->setValue(55);

        m_prompter.expect(Answer::Cancel);
        click(w, "ApplyBtn");
        QCOMPARE(
            m_prompter.asked().back().text,
            QStringLiteral("Do you want to save the changes made to the vehicle settings in the vehicles window?"));
        // Cancel skipped the vehicle group only: vehicle cost keeps its default while the infantry
        // cost of 55 was still written, and the vehicle tick stays for another try.
        QCOMPARE(block().getInt(vehicles::Cost, 1), core::defaultBlock().getInt(vehicles::Cost, 1));
        QCOMPARE(block().getInt(infantry::Cost, 1), std::int64_t{55});
        QVERIFY(child<QCheckBox>(w, "KB_VCost")->isChecked());

        m_prompter.expect(Answer::No);
        click(w, "ApplyBtn");
        QCOMPARE(block().getInt(vehicles::Cost, 1), std::int64_t{900});
        // After No the document takes the cost of 900, but the editor's unsaved Sight edit does
        // not reach it.
        QCOMPARE(block().getInt(vehicles::Sight, 1), std::int64_t{sightBefore});  // the editor's edit is its own
        QCOMPARE(cost->value(), 900);
        QCOMPARE(sight->value(), sightBefore + 3);
        QCOMPARE(e->workingCopy().block().getInt(vehicles::Cost, 2), std::int64_t{900});
        QVERIFY(e->DataHasChanged());

        // Committing writes the editor's working copy: the Sight edit lands, and the cost of 900
        // survives on records 1 and 2 only because the working copy took it over.
        QVERIFY(e->commit());
        QCOMPARE(block().getInt(vehicles::Cost, 1), std::int64_t{900});
        QCOMPARE(block().getInt(vehicles::Cost, 2), std::int64_t{900});
        QCOMPARE(block().getInt(vehicles::Sight, 1), std::int64_t{sightBefore + 3});
    }

    // The lists follow every change of the settings: an import's or a reset's new block, a rename
    // committed by an editor; the selection and the chosen entries stay.
    void listsFollowEverySettingsChange()
    {
        TF_QuickChange* w = open();
        QListWidget* structures = w->tab(core::QuickGroup::Structures)->list();
        auto* preA = child<QComboBox>(w, "CB_VPreA");
        select(structures, {2});
        child<QCheckBox>(w, "KB_VPrereq")->setChecked(true);
        // Index 0 of the prerequisite lists is "None", so index 1 is structure record 1, the
        // record the preset renames.
        preA->setCurrentIndex(1);

        preset([](core::SettingsBlock& b) { b.setString(structures::Name, "Imported Yard", 1); });
        QCOMPARE(structures->item(0)->text(), QStringLiteral("Imported Yard"));
        QCOMPARE(preA->itemText(1), QStringLiteral("Imported Yard"));
        QCOMPARE(child<QComboBox>(w, "CB_IPreA")->itemText(1), QStringLiteral("Imported Yard"));
        // The refresh keeps both the chosen entry and the list selection, here row 1, which is
        // record 2.
        QCOMPARE(preA->currentIndex(), 1);
        QVERIFY(structures->item(1)->isSelected());

        RecordEditor* e = openEditor("Tinfantryform");
        qobject_cast<QLineEdit*>(editorControl(e, "Name"))->setText(QStringLiteral("Rifle Guy"));
        QVERIFY(e->commit());
        QCOMPARE(w->tab(core::QuickGroup::Infantry)->list()->item(0)->text(), QStringLiteral("Rifle Guy"));

        m_prompter.expect(Answer::Yes);  // erase all settings?
        m_prompter.expect(Answer::Ok);   // settings have been reset
        m_main->resetSettingsCommand();
        // The name comes from the catalogue's first structure with its explicit size, the name a
        // reset brings back for record 1.
        const QString yard =
            QString::fromLatin1(core::structureList()[0].name.data(), qsizetype(core::structureList()[0].name.size()));
        QCOMPARE(structures->item(0)->text(), yard);
        QCOMPARE(preA->itemText(1), yard);
    }

    // Tech level 0 is a level; "None" as secondary weapon is stored as 0; a structure cannot
    // require itself.
    void techLevelZeroSecondaryNoneAndOwnPrerequisite()
    {
        // Record 3 starts with -1 as its secondary weapon, so the test shows that "None" is stored
        // as 0 on a record whatever it held before.
        preset([](core::SettingsBlock& b) { b.setInt(vehicles::Secondary, -1, 3); });
        TF_QuickChange* w = open();
        select(w->tab(core::QuickGroup::Vehicles)->list(), {2, 3});
        child<QCheckBox>(w, "KB_VTL")->setChecked(true);
        auto* tl = child<QSpinBox>(w, "SE_VTL");
        tl->setValue(0);
        tl->setFocus();
        child<QSpinBox>(w, "SE_VCost")->setFocus();  // leaving the edit at 0 asks nothing
        auto* secondary = child<QComboBox>(w, "CB_VSec");
        secondary->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the signal is emitted here to stand in for
        // the user's choice, which ticks "Weapons".
        emit secondary->activated(0);  // the user's choice ticks "Weapons"
        QVERIFY(child<QCheckBox>(w, "KB_VWeaps")->isChecked());
        click(w, "ApplyBtn");
        for (int r : {2, 3}) {
            QCOMPARE(block().getInt(vehicles::TechLevel, r), std::int64_t{0});
            QCOMPARE(block().getInt(vehicles::Secondary, r), std::int64_t{0});
        }
        // Ticking "Weapons" for the secondary weapon leaves the primary weapon at its default.
        QCOMPARE(block().getInt(vehicles::Primary, 2), core::defaultBlock().getInt(vehicles::Primary, 2));

        const core::SettingsBlock before = block();
        select(w->tab(core::QuickGroup::Structures)->list(), {5, 6});
        child<QCheckBox>(w, "KB_SPrerequistes")->setChecked(true);
        // Index 5 is structure record 5, one of the two selected records, so record 5 would
        // require itself.
        child<QComboBox>(w, "CB_SPreA")->setCurrentIndex(5);
        child<QCheckBox>(w, "KB_SSale")->setChecked(true);
        m_prompter.expect(Answer::Ok);
        click(w, "ApplyBtn");
        QVERIFY(m_prompter.asked().back().text.contains(
            QStringLiteral("You cannot assign a required building for this structure to itself!!")));
        // The refusal writes nothing, including the ticked Sale, and the changes stay pending.
        QVERIFY(block() == before);
        QVERIFY(w->ChangesPending());

        // Choosing "None" first also clears the second prerequisite; then it applies.
        child<QComboBox>(w, "CB_SPreB")->setCurrentIndex(3);
        child<QComboBox>(w, "CB_SPreA")->setCurrentIndex(0);
        // Choosing "None" for the first prerequisite also resets the second, so neither record
        // keeps a prerequisite after Apply.
        QCOMPARE(child<QComboBox>(w, "CB_SPreB")->currentIndex(), 0);
        click(w, "ApplyBtn");
        QCOMPARE(block().getInt(structures::Prerequisite1, 5), std::int64_t{0});
        QCOMPARE(block().getInt(structures::Prerequisite2, 6), std::int64_t{0});
    }

    void closeAsksWhileBoxesAreTicked()
    {
        TF_QuickChange* w = open();
        select(w->tab(core::QuickGroup::Infantry)->list(), {4});
        child<QCheckBox>(w, "KB_IStrength")->setChecked(true);
        child<QSpinBox>(w, "SE_IStrength")->setValue(321);
        m_prompter.expect(Answer::Cancel);
        // Cancel at the close question keeps the window open with its ticks.
        click(w, "CancelBtn");
        QCOMPARE(m_prompter.asked().back().text,
                 QStringLiteral("Quick Changes have been made but not saved, do you wish to save them ?"));
        QVERIFY(w->isVisible());
        // New asks about the unapplied quick changes first; Cancel keeps everything.
        m_prompter.expect(Answer::Cancel);
        m_main->newCommand();
        // New asks the close-all question about the Quick Change window before anything else;
        // Cancel stops New and leaves the window open.
        QCOMPARE(m_prompter.asked().back().text, closeAllQuestion(QStringLiteral("Quick Change")));
        QVERIFY(w->isVisible());
        m_prompter.expect(Answer::Yes);
        // Yes at the close question applies the pending change, so record 4's strength becomes 321
        // before the window goes.
        w->close();
        QTRY_VERIFY(!m_router->window());
        QCOMPARE(block().getInt(infantry::Strength, 4), std::int64_t{321});
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, with init before it and
// cleanup after it.
QTEST_MAIN(TestQuickChange)
#include "test_quickchange.moc"
