// The record editors driven offscreen through the main window: opening by window number, one
// edit per control kind, Cancel and the close question, record navigation, the close-all
// sequence, and values the controls cannot show.

#include "artfixtures.h"
#include "editors/currentselection.h"
#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "editors/soundoutput.h"
#include "editors/soundpreview.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <set>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::core::fields;

namespace {

// Takes the sounds the preview plays, in place of the sound player module.
class RecordingOutput final : public SoundOutput
{
public:
    // Keeps each clip it is asked to play, so the test can check rate, bits and sample count
    // without a sound device.
    void play(const SoundClip& clip) override { clips.append(clip); }
    void stop() override {}
    bool isPlaying() const override { return false; }
    QList<SoundClip> clips;
};

}  // namespace

// Inherits the test doubles, so the scripted prompter and the services are members that every test
// uses. init builds a fresh main window and editor set before each test, and cleanup checks
// afterwards that every scripted answer was used.
class TestEditors : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    // A fresh temporary folder for each test, handed to the services.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TMain> m_main;
    // Asked by class name whether an editor is still open.
    EditorWindows* m_editors = nullptr;

    // Opens an editor as the user does: by its window number, or by its menu item.
    EditorWindow* openAny(const QString& className)
    {
        // The class name must name a known form, because the result is dereferenced without a
        // check.
        const auto* form = core::editors::findForm(className.toStdString());
        // A form with a window number opens through the main window's request handler; any other
        // form opens through the MnuAftermathSettings menu action.
        if (form->windowNumber)
            m_main->HandleSetsWindRequest(nullptr, *form->windowNumber);
        else
            action(*m_main, QStringLiteral("MnuAftermathSettings"))->trigger();
        // The open editor of that class, or null when none is open.
        return m_editors->editor(className);
    }
    // Null when the open editor is not a RecordEditor.
    RecordEditor* open(const QString& className) { return qobject_cast<RecordEditor*>(openAny(className)); }
    // The first number box a user can change, in the form's order.
    static QAbstractSpinBox* firstSpin(EditorWindow* e)
    {
        // Walks the controls in the form's order and skips hidden or disabled ones; returns null
        // when none qualifies.
        for (std::size_t i = 0; i < e->form().controls.size(); ++i)
            if (auto* s = qobject_cast<QAbstractSpinBox*>(e->view()->control(i)); s && !s->isHidden() && s->isEnabled())
                return s;
        return nullptr;
    }
    static void nudge(QAbstractSpinBox* s)
    {
        // Steps one up, or one down when a step up would pass the maximum, so the value always
        // changes. A spin box of any other kind is left alone.
        if (auto* i = qobject_cast<QSpinBox*>(s))
            i->setValue(i->value() == i->maximum() ? i->value() - 1 : i->value() + 1);
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(s))
            d->setValue(d->value() + d->singleStep() > d->maximum() ? d->value() - d->singleStep()
                                                                    : d->value() + d->singleStep());
    }
    // Settings as a file would bring them, written through the document's one writer.
    void preset(const std::function<void(core::SettingsBlock&)>& write)
    {
        // Written as an import and then marked unmodified, so each test starts from settings as if
        // they had just been loaded.
        m_main->document().apply(core::ChangeKind::Import, QStringLiteral("Preset"), write);
        m_main->document().setModified(false);
    }
    // Searches the menu bar's children for the action by object name; null if there is none.
    static QAction* action(TMain& w, const QString& name) { return w.menuBar()->findChild<QAction*>(name); }

private slots:
    // An extra rules line that overrides a control's key is shown beside the control, and its
    // link moves the value into the field (and the line out of the extra rules).
    void overriddenControlTakesTheExtraValue()
    {
        const int apc = *core::findObject(core::vehicleList(), "APC");
        // The field says 8 while the APC's extra rules line says 5, so the line overrides the
        // control's key.
        preset([apc](core::SettingsBlock& b) {
            b.setInt(vehicles::Passengers, 8, apc);
            b.setExtraRules("[APC]\r\nPassengers=5\r\n");
        });
        RecordEditor* v = open(QStringLiteral("Tvehiclesettings"));
        QVERIFY(v->EZIndexClick(apc));
        auto* mark = v->view()->findChild<QLabel*>(QStringLiteral("Pass_Mark"));
        QVERIFY2(mark->text().startsWith(QStringLiteral("overridden by extra rules: 5")), qPrintable(mark->text()));
        // Emitting linkActivated with "move" stands in for a click on the mark's link.
        emit mark->linkActivated(QStringLiteral("move"));
        // The move writes the document itself: the field becomes 5, the rules line is gone, the
        // box shows 5, and the editor has no edit of its own left.
        QCOMPARE(m_main->document().block().getInt(vehicles::Passengers, apc), 5);
        QCOMPARE(m_main->document().block().extraRules(), std::string());
        QCOMPARE(v->view()->findChild<QSpinBox*>(QStringLiteral("Pass"))->value(), 5);
        QVERIFY(!mark->text().contains(QStringLiteral("overridden")));
        QVERIFY(!v->DataHasChanged());
    }
    void init()
    {
        // Any Qt warning fails the test. Each test then gets a new folder, a cleared prompter, a
        // main window with auto-save on and a new editor set.
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        m_main->preferences().autoSaveChanges = true;
        m_editors = new EditorWindows(*m_main, s);
    }
    void cleanup()
    {
        m_main.reset();
        // The check runs after the main window is gone, so it also covers questions asked while
        // the window closes.
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
    }

    // One row for each form that has controls, named after the form's class, with the name of the
    // action that stands for the open editor.
    void editEachKind_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("viewItem");
        for (const auto& form : core::editors::editorForms())
            if (!form.controls.empty())
                QTest::newRow(form.className.data())
                    << QString::fromLatin1(form.className.data()) << QString::fromLatin1(form.viewItem.data());
    }
    void editEachKind()
    {
        QFETCH(QString, className);
        QFETCH(QString, viewItem);
        QVERIFY(action(*m_main, QStringLiteral("MnuSetInfantry"))->isEnabled());
        // A copy of the settings, to show later that No leaves them untouched.
        const core::SettingsBlock before = m_main->document().block();
        EditorWindow* e = openAny(className);
        QVERIFY(e);
        QCOMPARE(e->objectName(), className);
        QVERIFY(e->isVisible());
        // An open editor makes its View item visible.
        QVERIFY(action(*m_main, viewItem)->isVisible());
        QVERIFY(!e->DataHasChanged());

        // Each kind of control the form has, edited alone, reads as a change; then all together.
        std::set<QString> kinds;
        // Each Qt class of control is tried once, on its first enabled, visible control. Controls
        // named KB_Cust are left out; blankCustomIdStopsTheCommit covers one of them.
        for (std::size_t i = 0; i < e->form().controls.size(); ++i) {
            QWidget* w = e->view()->control(i);
            const QString kind = QString::fromLatin1(w->metaObject()->className());
            // insert(...).second is false for a class already seen, and that skips it.
            if (!w->isEnabled() || w->isHidden() || w->objectName().startsWith(QStringLiteral("KB_Cust"))
                || !kinds.insert(kind).second)
                continue;
            QVERIFY(!e->DataHasChanged());
            // Each branch changes the value by one step or one item: a combo box wraps to its
            // first item, and a slider at 100 goes to 99.
            if (auto* s = qobject_cast<QAbstractSpinBox*>(w))
                nudge(s);
            else if (auto* b = qobject_cast<QCheckBox*>(w))
                b->toggle();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                c->setCurrentIndex((c->currentIndex() + 1) % c->count());
            else if (auto* l = qobject_cast<QSlider*>(w))
                l->setValue(l->value() == 100 ? 99 : l->value() + 1);
            else if (auto* t = qobject_cast<QLineEdit*>(w))
                t->setText(t->text() + QStringLiteral("1"));
            QVERIFY2(e->DataHasChanged(), qPrintable(w->objectName()));
            // Shows record 1 of the working copy again, which undoes the edit on screen so the
            // next control starts with no change.
            e->view()->setValues(e->workingCopy().show(1));
        }
        QVERIFY(!kinds.empty());
        // One more edit, so that closing has something to ask about.
        nudge(firstSpin(e));
        QVERIFY(e->DataHasChanged());

        // Cancel, then No: nothing reaches the settings and the View item goes away.
        m_prompter.expect(Answer::No);
        QVERIFY(e->close());
        // The question asked is the form's own close question.
        QCOMPARE(m_prompter.asked().back().text, QString::fromLatin1(e->form().texts.closeQuestion.data()));
        // QTRY_VERIFY keeps running the event loop until the editor is gone or the wait runs out.
        QTRY_VERIFY(!m_editors->editor(className));
        QVERIFY(m_main->document().block() == before);
        QVERIFY(!action(*m_main, viewItem)->isVisible());

        // Again, and Yes this time: committed, the document modified.
        e = openAny(className);
        QAbstractSpinBox* s = firstSpin(e);
        QVERIFY(s);
        nudge(s);
        // Yes commits the nudged value.
        m_prompter.expect(Answer::Yes);
        QVERIFY(e->close());
        QVERIFY(!(m_main->document().block() == before));
        QVERIFY(m_main->document().isModified());
    }

    // Two editors of the general settings open at once: each commit writes its own fields only,
    // and an untouched commit keeps what its controls round or clamp.
    void generalEditorsCommitTheirOwnFields()
    {
        // A reference to the live settings, so later reads see every commit.
        const auto& block = m_main->document().block();
        preset([&](core::SettingsBlock& b) { b.setFloat(general::ReloadRate, 0.123f); });  // shown with two places
        preset([&](core::SettingsBlock& b) { b.setInt(general::RepairStep, 0); });  // below the control's minimum
        preset([&](core::SettingsBlock& b) { b.setFloat(general::ChronoDuration, 1.005f); });
        // Taken after the presets, because the untouched commits below must leave the settings
        // exactly like this.
        const core::SettingsBlock before = block;
        EditorWindow* repair = openAny(QStringLiteral("TRepairNRefitFrm"));
        EditorWindow* special = openAny(QStringLiteral("TSpecialWeapsFrm"));
        // Neither editor counts the rounded or clamped values as edits of its own.
        QVERIFY(!repair->DataHasChanged() && !special->DataHasChanged());
        QVERIFY(repair->commit() && special->commit());
        QVERIFY(m_main->document().block() == before);

        // Each editor changes one field of its own and commits, the special weapons first.
        special->view()->findChild<QSpinBox*>(QStringLiteral("SE_BadgBombCount"))->setValue(9);
        repair->view()->findChild<QSpinBox*>(QStringLiteral("SE_RefundPrec"))->setValue(77);
        QVERIFY(special->commit());
        QVERIFY(repair->commit());
        // Each commit kept the other editor's field, and the rounded 0.123 and 1.005 stay exact.
        QCOMPARE(block.getInt(general::BadgerBombCount), 9);
        QCOMPARE(block.getInt(general::RefundPercent), 77);
        QCOMPARE(block.getFloat(general::ReloadRate), 0.123f);
        QCOMPARE(block.getFloat(general::ChronoDuration), 1.005f);
    }

    // A reset is an edit of the working copy: closing asks, and No leaves the settings alone.
    void groupResetIsRecoverable()
    {
        const auto& block = m_main->document().block();
        preset([&](core::SettingsBlock& b) { b.setInt(general::QuakeChance, 55); });
        const core::SettingsBlock before = block;
        EditorWindow* e = openAny(QStringLiteral("TChronoSideFXForm"));
        // The reset moves the shown value away from 55 but writes nothing yet.
        e->findChild<QPushButton*>(QStringLiteral("ResetButton"))->click();
        QVERIFY(e->view()->findChild<QSpinBox*>(QStringLiteral("SE_QChance"))->value() != 55);
        m_prompter.expect(Answer::No);
        QVERIFY(e->close());
        // Closing asks the general save question.
        QCOMPARE(m_prompter.asked().back().text, QStringLiteral("Changes have been made, do you wish to save them ?"));
        QVERIFY(m_main->document().block() == before);
    }

    // The base composition: whole percents, the total red below 101, and a ratio the slider
    // rounds is kept unless that slider moves.
    void aiSlidersAndTotal()
    {
        const auto& block = m_main->document().block();
        // Eight ratios of 0.125, which whole-percent sliders show as 13.
        const float ratios[] = {0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f, 0.125f};
        const core::Field* fields[] = {&ai::RefineryRatio,
                                       &ai::BarracksRatio,
                                       &ai::WarRatio,
                                       &ai::AARatio,
                                       &ai::TeslaRatio,
                                       &ai::HelipadRatio,
                                       &ai::AirstripRatio,
                                       &ai::DefenseRatio};
        for (int i = 0; i < 8; ++i)
            preset([&](core::SettingsBlock& b) { b.setFloat(*fields[i], ratios[i]); });
        const core::SettingsBlock before = block;
        EditorWindow* e = openAny(QStringLiteral("TAIForm"));
        auto* refineries = e->view()->findChild<QSlider*>(QStringLiteral("tb_Refineries"));
        auto* total = e->view()->findChild<QLabel*>(QStringLiteral("L_Total"));
        // 0.125 is 12.5 %, which the slider rounds to 13.
        QCOMPARE(refineries->value(), 13);
        QCOMPARE(e->view()->findChild<QLabel*>(QStringLiteral("tb_Refineries_Value"))->text(), QStringLiteral("13 %"));
        // Eight sliders at 13 add up to 104.
        QCOMPARE(total->text(), QStringLiteral("104 %"));
        QVERIFY(!total->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(!e->DataHasChanged());
        // The untouched commit keeps 0.125 instead of writing the 13 % that is shown.
        QVERIFY(e->commit());
        QVERIFY(m_main->document().block() == before);

        // Seven sliders at 13 plus 9 make 100, and that total is shown in red.
        e->view()->findChild<QSlider*>(QStringLiteral("tb_Defense"))->setValue(9);
        QCOMPARE(total->text(), QStringLiteral("100 %"));
        QVERIFY(total->styleSheet().contains(QStringLiteral("red")));
        // At 10 the total is 101 and the red goes.
        e->view()->findChild<QSlider*>(QStringLiteral("tb_Defense"))->setValue(10);
        QCOMPARE(total->text(), QStringLiteral("101 %"));
        QVERIFY(!total->styleSheet().contains(QStringLiteral("red")));
        QVERIFY(e->commit());
        // The moved slider writes 10 % as 0.1, while the untouched refinery slider keeps 0.125.
        QCOMPARE(block.getFloat(ai::DefenseRatio), 0.1f);
        QCOMPARE(block.getFloat(ai::RefineryRatio), 0.125f);
    }

    // Moving between levels stores into the window's copy only; the commit writes all three.
    void difficultyLevels()
    {
        const auto& block = m_main->document().block();
        const core::SettingsBlock before = block;
        RecordEditor* e = open(QStringLiteral("TDifficultyForm"));
        // The editor opens on level 1, so Back is disabled.
        QCOMPARE(e->currentRecord(), 1);
        QVERIFY(!e->findChild<QPushButton*>(QStringLiteral("BackBtn"))->isEnabled());
        e->view()->findChild<QDoubleSpinBox*>(QStringLiteral("FSE_cost"))->setValue(2.5);
        // Yes to the question asked when moving keeps the level's edits in the window.
        m_prompter.expect(Answer::Yes);
        e->findChild<QPushButton*>(QStringLiteral("NextBtn"))->click();
        QCOMPARE(e->currentRecord(), 2);
        QVERIFY(block == before);  // Yes stored the level in the window, not in the settings
        e->view()->findChild<QDoubleSpinBox*>(QStringLiteral("FSE_cost"))->setValue(3.5);
        m_prompter.expect(Answer::Yes);
        e->findChild<QPushButton*>(QStringLiteral("NextBtn"))->click();
        QCOMPARE(e->currentRecord(), 3);
        // Level 3 is the last one, so Next is disabled.
        QVERIFY(!e->findChild<QPushButton*>(QStringLiteral("NextBtn"))->isEnabled());
        // Closing with Yes commits both stored levels.
        m_prompter.expect(Answer::Yes);
        QVERIFY(e->close());
        QCOMPARE(block.getFloat(difficulty::Cost, 1), 2.5f);
        QCOMPARE(block.getFloat(difficulty::Cost, 2), 3.5f);

        // Reset All then OK: every level back to its defaults, not only the shown one.
        e = open(QStringLiteral("TDifficultyForm"));
        // Yes confirms Reset All, and OK commits.
        m_prompter.expect(Answer::Yes);
        e->resetAll();
        e->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        // The expected values come from resetting all three levels in a copy of the original
        // settings.
        core::SettingsBlock defaults = before;
        for (int level = 1; level <= 3; ++level)
            core::defaults::resetDifficulty(defaults, level);
        for (int level = 1; level <= 3; ++level)
            QCOMPARE(block.getFloat(difficulty::Cost, level), defaults.getFloat(difficulty::Cost, level));
    }

    // The countries' Reset All resets the window's copy only: Cancel then No keeps the settings.
    void countryResetAllIsRecoverable()
    {
        const auto& block = m_main->document().block();
        // Armor 1.7 for country record 1.
        preset([&](core::SettingsBlock& b) { b.setFloat(countries::Armor, 1.7f, 1); });
        const core::SettingsBlock before = block;
        RecordEditor* e = open(QStringLiteral("TCountrySets"));
        QCOMPARE(e->view()->findChild<QDoubleSpinBox*>(QStringLiteral("Arm"))->value(), 1.7);
        // Yes confirms Reset All, which changes only what is shown.
        m_prompter.expect(Answer::Yes);
        e->resetAll();
        QVERIFY(e->view()->findChild<QDoubleSpinBox*>(QStringLiteral("Arm"))->value() != 1.7);
        QVERIFY(block == before);
        // Cancel asks whether to save, and No throws the reset away.
        m_prompter.expect(Answer::No);
        e->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
        QTRY_VERIFY(!m_editors->editor(QStringLiteral("TCountrySets")));
        QVERIFY(block == before);
    }

    // Crate Reset All shows the reset power-up, so the commit stores the defaults for it too.
    void crateResetAllShowsTheResetRecord()
    {
        const auto& block = m_main->document().block();
        // Shares 77 for power-up record 1.
        preset([&](core::SettingsBlock& b) { b.setInt(powerups::Shares, 77, 1); });
        RecordEditor* e = open(QStringLiteral("TCrateSettings"));
        auto* shares = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_SharesNum"));
        QCOMPARE(shares->value(), 77);
        m_prompter.expect(Answer::Yes);
        e->resetAll();
        QVERIFY(shares->value() != 77);
        QVERIFY(e->commit());
        // The expected value is what resetPowerup gives record 1.
        core::SettingsBlock defaults = block;
        core::defaults::resetPowerup(defaults, 1);
        QCOMPARE(block.getInt(powerups::Shares, 1), defaults.getInt(powerups::Shares, 1));
    }

    // The data box follows the power-up's DataLabel: hidden for "Null", whole numbers for "!".
    void crateDataBox()
    {
        // Power-up 2 gets the label Null, and power-up 8 gets !Amount with data 2000.
        preset([&](core::SettingsBlock& b) { b.setString(powerups::DataLabel, "Null", 2); });
        preset([&](core::SettingsBlock& b) { b.setString(powerups::DataLabel, "!Amount", 8); });
        preset([&](core::SettingsBlock& b) { b.setFloat(powerups::Data, 2000, 8); });
        RecordEditor* e = open(QStringLiteral("TCrateSettings"));
        auto* data = e->view()->findChild<QLineEdit*>(QStringLiteral("Txt_Data"));
        QVERIFY(e->EZIndexClick(2));
        QVERIFY(data->isHidden());
        QVERIFY(e->EZIndexClick(8));
        QVERIFY(!data->isHidden());
        // The data 2000 is shown as a whole number.
        QCOMPARE(data->text(), QStringLiteral("2000"));
        // The label shows the name without its leading '!'.
        QCOMPARE(e->view()->findChild<QLabel*>(QStringLiteral("L_Data"))->text(), QStringLiteral("Amount"));
        QCOMPARE(data->maxLength(), 5);
        // Typing ".5" drops the point and keeps the 5, which still fits the 5-character limit, so
        // the box reads 20005.
        QTest::keyClicks(data, QStringLiteral(".5"));
        QCOMPARE(data->text(), QStringLiteral("20005"));
        // No picture bundle in the program folder: the picture area stays empty.
        auto* picture = e->view()->findChild<QLabel*>(QStringLiteral("Img_PwrUp"));
        QVERIFY(picture);
        QVERIFY(!picture->movie() && picture->pixmap().isNull());
    }

    // The multiplayer editor shows the stored values, Money 0 included, and keeps them.
    void multiplayerShowsStoredValues()
    {
        const auto& block = m_main->document().block();
        // Money, crates and bases are all set to zero.
        preset([&](core::SettingsBlock& b) { b.setInt(multiplayer::Money, 0); });
        preset([&](core::SettingsBlock& b) { b.setInt(multiplayer::Crates, 0); });
        preset([&](core::SettingsBlock& b) { b.setInt(multiplayer::Bases, 0); });
        const core::SettingsBlock before = block;
        EditorWindow* e = openAny(QStringLiteral("Tmultiplayer"));
        // The box shows the stored 0 as it is.
        QCOMPARE(e->view()->findChild<QSpinBox*>(QStringLiteral("SE_Min"))->value(), 0);
        QVERIFY(!e->view()->findChild<QCheckBox*>(QStringLiteral("cratesbutton"))->isChecked());
        // An untouched commit keeps all three zeros.
        QVERIFY(e->commit());
        QVERIFY(block == before);
        e->view()->findChild<QCheckBox*>(QStringLiteral("Shadowbutton"))->toggle();
        QVERIFY(e->DataHasChanged());
    }

    // No IQ value above the number of levels, and the number not below a value in use.
    void iqLevelsStayConsistent()
    {
        preset([&](core::SettingsBlock& b) { b.setInt(iq::MaxIQLevels, 5); });
        EditorWindow* e = openAny(QStringLiteral("TIQ_Frm"));
        auto* production = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_Production"));
        // 7 is above the five levels, so the box stops at 5.
        production->setValue(7);
        QCOMPARE(production->value(), 5);
        auto* maxIQ = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_MaxIQ"));
        // Lowering the number of levels below the production value is refused with an Ok message.
        m_prompter.expect(Answer::Ok);
        maxIQ->setValue(3);
        QCOMPARE(m_prompter.asked().back().text,
                 QStringLiteral("Cannot set the new value, a setting is currently at a higher IQ Setting."));
        QCOMPARE(maxIQ->value(), 5);
    }

    // Values that only make sense together are marked while editing, from the same check as the compile's.
    void crossFieldChecksWhileEditing()
    {
        EditorWindow* e = openAny(QStringLiteral("Tmultiplayer"));
        auto* mark = e->view()->findChild<QLabel*>(QStringLiteral("SE_Min_Mark"));
        QVERIFY(mark);
        auto* money = qobject_cast<QSpinBox*>(e->view()->controlNamed(QStringLiteral("SE_Min")));
        auto* maxMoney = qobject_cast<QSpinBox*>(e->view()->controlNamed(QStringLiteral("SE_Max")));
        QVERIFY(money && maxMoney);
        // The maximum is set first, so a money value of 5000 lies above it.
        maxMoney->setValue(1000);
        money->setValue(5000);
        QVERIFY2(mark->text().startsWith(QStringLiteral("more than MaxMoney")), qPrintable(mark->text()));
        // 500 is below the maximum again, and the mark clears.
        money->setValue(500);
        QVERIFY(mark->text().isEmpty());
    }

    // The general editors mark what the compile would warn about, from the compile's own checks.
    void groupEditorsCarryTheCompileWarnings()
    {
        // A gap radius of 2.5 is marked as soon as the editor opens.
        preset([](core::SettingsBlock& b) { b.setFloat(general::GapRadius, 2.5f); });
        EditorWindow* e = openAny(QStringLiteral("TSpecialWeapsFrm"));
        auto* mark = e->view()->findChild<QLabel*>(QStringLiteral("FSE_GapRadius_Mark"));
        QVERIFY(!mark->text().isEmpty());
        e->view()->findChild<QSpinBox*>(QStringLiteral("FSE_GapRadius"))->setValue(4);
        QVERIFY(mark->text().isEmpty());
    }

    // A partial reset of the computer players keeps the displayed edits of the rest.
    void aiPartialResets()
    {
        const auto& block = m_main->document().block();
        preset([&](core::SettingsBlock& b) { b.setFloat(ai::RefineryRatio, 0.5f); });
        preset([&](core::SettingsBlock& b) { b.setFloat(ai::BarracksRatio, 0.3f); });
        const core::SettingsBlock before = block;
        EditorWindow* e = openAny(QStringLiteral("TAIForm"));
        // An unsaved edit on another control.
        e->view()->findChild<QSpinBox*>(QStringLiteral("se_BaseAddSize"))->setValue(42);
        m_prompter.expect(Answer::Yes);
        // Resetting only the refinery slider asks "Are You Sure?" and changes nothing in the
        // settings.
        e->findChild<QAction*>(QStringLiteral("MnuResetOnly_tb_Refineries"))->trigger();
        QCOMPARE(m_prompter.asked().back().text, QStringLiteral("Are You Sure?"));
        QVERIFY(block == before);
        // The barracks slider still shows 30, from 0.3, and the edited box still shows 42.
        QCOMPARE(e->view()->findChild<QSlider*>(QStringLiteral("tb_Barracks"))->value(), 30);
        QCOMPARE(e->view()->findChild<QSpinBox*>(QStringLiteral("se_BaseAddSize"))->value(), 42);
        // The commit writes the refinery default, the preset barracks ratio and the edited 42.
        QVERIFY(e->commit());
        core::SettingsBlock defaults = before;
        core::defaults::resetAI(defaults);
        QCOMPARE(block.getFloat(ai::RefineryRatio), defaults.getFloat(ai::RefineryRatio));
        QCOMPARE(block.getFloat(ai::BarracksRatio), 0.3f);
        QCOMPARE(block.getInt(ai::BaseSizeAdd), 42);
    }

    void navigationAndTemporarySaves()
    {
        RecordEditor* e = open(QStringLiteral("Tvehiclesettings"));
        auto* cost = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_Price"));
        // 777 on vehicle record 1.
        cost->setValue(777);
        m_prompter.expect(Answer::Yes);
        // PageDown moves to the next record instead of down the box's range. Yes keeps the 777 in
        // the window's working copy only.
        QTest::keyClick(cost, Qt::Key_PageDown);
        QCOMPARE(e->currentRecord(), 2);
        QCOMPARE(m_prompter.asked().back().text,
                 QStringLiteral("Changes have been made, do you wish to temporarily save them?"));
        QCOMPARE(e->workingCopy().block().getInt(vehicles::Cost, 1), 777);
        QVERIFY(m_main->document().block().getInt(vehicles::Cost, 1) != 777);

        // Ctrl+PageDown jumps to the last record, 36, and PageDown there stays put.
        QTest::keyClick(e, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(e->currentRecord(), 36);
        QTest::keyClick(e, Qt::Key_PageDown);
        QCOMPARE(e->currentRecord(), 36);

        // No on the temporary-save question drops the displayed edits, not the earlier saves.
        cost = e->view()->findChild<QSpinBox*>(QStringLiteral("SE_Price"));
        // 5 on record 36, then a move to record 1 answered No: the 5 is dropped, and record 1
        // shows its stored 777.
        cost->setValue(5);
        m_prompter.expect(Answer::No);
        QVERIFY(e->EZIndexClick(1));
        QCOMPARE(cost->value(), 777);

        // Stores pending: closing asks, and Yes commits every stored record.
        m_prompter.expect(Answer::Yes);
        QVERIFY(e->close());
        QCOMPARE(m_main->document().block().getInt(vehicles::Cost, 1), 777);
    }

    void blankCustomIdStopsTheCommit()
    {
        const core::SettingsBlock before = m_main->document().block();
        RecordEditor* e = open(QStringLiteral("Tinfantryform"));
        // Custom Image is checked while the ID is left blank.
        e->view()->findChild<QCheckBox*>(QStringLiteral("KB_CustImg"))->setChecked(true);
        m_prompter.expect(Answer::Ok);
        // OK is refused with a message; the editor stays open and nothing is written.
        e->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        QCOMPARE(m_prompter.asked().back().text,
                 QStringLiteral("You have selected Custom Image, but you have not entered an ID."));
        QVERIFY(e->isVisible());
        QVERIFY(m_main->document().block() == before);
        // With an ID entered, OK closes the editor and stores E9 for record 1.
        e->view()->findChild<QLineEdit*>(QStringLiteral("E_CustImg"))->setText(QStringLiteral("E9"));
        e->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        QTRY_VERIFY(!m_editors->editor(QStringLiteral("Tinfantryform")));
        QCOMPARE(m_main->document().block().getString(customInfantry::Image, 1), std::string("E9"));
    }

    // Values the controls cannot show (out of range, numbers no list item stands for) are shown
    // as they are and kept: an untouched commit changes nothing.
    void untouchedCommitKeepsWhatTheControlsCannotShow()
    {
        // Strength 0 for vehicle 3, image 37 for vehicle 3 and projectile 0 for weapon 4: values
        // the controls cannot show.
        preset([](core::SettingsBlock& b) {
            b.setInt(vehicles::Strength, 0, 3);
            b.setInt(vehicles::Image, 37, 3);
            b.setInt(weapons::Projectile, 0, 4);
        });
        const core::SettingsBlock before = m_main->document().block();
        RecordEditor* v = open(QStringLiteral("Tvehiclesettings"));
        QVERIFY(v->EZIndexClick(3));
        // The out-of-range 0 is shown, and it is marked.
        QCOMPARE(v->view()->findChild<QSpinBox*>(QStringLiteral("SE_Strength"))->value(), 0);
        QVERIFY(!v->view()->findChild<QLabel*>(QStringLiteral("SE_Strength_Mark"))->text().isEmpty());
        // The combo box carries 37 as its current data.
        QCOMPARE(v->view()->findChild<QComboBox*>(QStringLiteral("cb_image"))->currentData().toInt(), 37);
        QVERIFY(!v->DataHasChanged());
        RecordEditor* w = open(QStringLiteral("TWeapStatsFrm"));
        QVERIFY(w->EZIndexClick(4));
        QVERIFY(!w->DataHasChanged());
        // Both untouched commits leave the settings as they were.
        QVERIFY(v->commit() && w->commit());
        QVERIFY(m_main->document().block() == before);
    }

    void closeAllAsksInItsOrder()
    {
        // Opened in this order, each with one edit.
        for (const char* name : {"TWHeadsFrm", "Tinfantryform", "TWeapStatsFrm"}) {
            RecordEditor* e = open(QString::fromLatin1(name));
            nudge(firstSpin(e));
        }
        // Three answers, in the order they are asked: No, Cancel, Yes.
        m_prompter.expect(Answer::No);
        m_prompter.expect(Answer::Cancel);
        m_prompter.expect(Answer::Yes);
        // The run reports false after the three questions.
        QVERIFY(!m_main->settingsWindows().run(m_prompter, m_main.get()));
        // The questions come in reverse order of opening. The weapons editor answered No and
        // closes, the infantry editor answered Cancel and stays open, and the warheads editor
        // answered Yes and closes.
        QCOMPARE(m_prompter.texts(),
                 (QStringList{"Changes to the Weapon Statistics settings have been made, do you wish to save them?",
                              "Changes to the Infantry settings have been made, do you wish to save them?",
                              "Changes to the Warhead settings have been made, do you wish to save them?"}));
        QTRY_VERIFY(!m_editors->editor(QStringLiteral("TWeapStatsFrm")));
        QVERIFY(m_editors->editor(QStringLiteral("Tinfantryform")));
        QTRY_VERIFY(!m_editors->editor(QStringLiteral("TWHeadsFrm")));
    }

    // Without a picture bundle the window names the object the unit editors show.
    void currentSelectionFollowsTheUnitEditors()
    {
        RecordEditor* e = open(QStringLiteral("Tinfantryform"));
        QAction* item = action(*m_main, QStringLiteral("MnuViewCurrSel"));
        // The View menu item shows the current selection window and becomes checked.
        item->trigger();
        TF_CurrSel* cs = m_editors->currentSelection();
        QVERIFY(cs && cs->isVisible());
        QVERIFY(item->isChecked());
        auto* image = cs->findChild<QLabel*>(QStringLiteral("Img_CurSel"));
        QVERIFY(e->EZIndexClick(2));
        const auto second = core::recordEntry(core::GroupId::Infantry, 2);
        // The text is the record's name and, on the next line, its id in brackets.
        QCOMPARE(image->text(),
                 QStringLiteral("%1\n(%2)")
                     .arg(QString::fromLatin1(second.name.data(), qsizetype(second.name.size())),
                          QString::fromLatin1(second.id.data(), qsizetype(second.id.size()))));
        // Closing the window unchecks the menu item.
        cs->close();
        QVERIFY(!cs->isVisible());
        QVERIFY(!item->isChecked());
        // The editor moves to record 3 while the window is closed.
        QVERIFY(e->EZIndexClick(3));
        item->trigger();
        QVERIFY(cs->isVisible());
        // The same window object comes back.
        QCOMPARE(m_editors->currentSelection(), cs);
        // Opened again, it shows the record the editor shows now, not the one before it closed.
        const auto third = core::recordEntry(core::GroupId::Infantry, 3);
        QCOMPARE(image->text(),
                 QStringLiteral("%1\n(%2)")
                     .arg(QString::fromLatin1(third.name.data(), qsizetype(third.name.size())),
                          QString::fromLatin1(third.id.data(), qsizetype(third.id.size()))));
    }

    void structureRules()
    {
        RecordEditor* e = open(QStringLiteral("TStructureSettings"));
        QVERIFY(e->EZIndexClick(5));
        auto* pre = static_cast<QComboBox*>(e->view()->controlNamed(QStringLiteral("CB_prea")));
        const int before = pre->currentIndex();
        m_prompter.expect(Answer::Ok);
        // Data 5, the structure itself, is chosen as its prerequisite. setCurrentIndex does not
        // emit activated, so the test emits it as a user's choice would.
        pre->setCurrentIndex(pre->findData(5));
        emit pre->activated(pre->currentIndex());
        QCOMPARE(m_prompter.asked().back().text,
                 QStringLiteral("Warning !!!\n------------------\nYou cannot assign a required building for this "
                                "structure to itself!!"));
        // After the warning the choice is undone.
        QCOMPARE(pre->currentIndex(), before);
        auto* base = e->view()->findChild<QCheckBox*>(QStringLiteral("CB_BaseNorm"));
        // Checking CB_BaseNorm disables Adj, and unchecking it enables Adj again.
        base->setChecked(true);
        QVERIFY(!e->view()->controlNamed(QStringLiteral("Adj"))->isEnabled());
        base->setChecked(false);
        QVERIFY(e->view()->controlNamed(QStringLiteral("Adj"))->isEnabled());
    }

    // The marks beside the controls come from the compile's own checks.
    void controlsCarryTheCompileWarnings()
    {
        RecordEditor* e = open(QStringLiteral("Tvehiclesettings"));
        auto* pre = static_cast<QComboBox*>(e->view()->controlNamed(QStringLiteral("CB_PreA")));
        auto* mark = e->view()->findChild<QLabel*>(QStringLiteral("CB_PreA_Mark"));
        QVERIFY(mark->text().isEmpty());
        pre->setCurrentIndex(pre->findData(45));  // a fake building, past the game's first 32
        QCOMPARE(mark->text(), QStringLiteral("the game can only use its first 32 structure types as prerequisites"));
        pre->setCurrentIndex(pre->findData(0));
        QVERIFY(mark->text().isEmpty());
        // This mark is there on opening, without any edit.
        QCOMPARE(e->view()->findChild<QLabel*>(QStringLiteral("FSE_Reload_Mark"))->text(),
                 QStringLiteral("no effect in the game"));
    }

    // Play plays what the game plays for the weapon's Report=, from the player's own game files:
    // without them it says where the sounds come from; a name outside the game's sound table is
    // silence; the sound player module is loaded only for a sound that plays.
    void soundPreviewPlaysTheGameSound()
    {
        RecordEditor* w = open(QStringLiteral("TWeapStatsFrm"));
        auto* play = w->view()->findChild<QToolButton*>(QStringLiteral("B_Play"));
        QVERIFY(play);
        auto* preview = w->findChild<SoundPreview*>();
        QVERIFY(preview);
        auto* report = static_cast<QComboBox*>(w->view()->controlNamed(QStringLiteral("CB_Report")));
        // Report data 0 disables Play.
        report->setCurrentIndex(report->findData(0));
        QVERIFY(!play->isEnabled());
        // Picks the report by the sound's number in the program's sound list.
        const auto select = [report](std::string_view id) {
            report->setCurrentIndex(report->findData(int(*core::findNumber(core::soundList(), id, false, 0))));
        };
        select("CANNON1");
        QVERIFY(play->isEnabled());

        // With no game folder, Play only explains where the sounds come from, and the player
        // module stays unloaded.
        m_main->preferences().gameFolder = core::kGameFolderNotFound;
        m_prompter.expect(Answer::Ok);
        play->click();
        QCOMPARE(m_prompter.texts().last(),
                 QStringLiteral("The firing sounds come from your own Red Alert game files (SOUNDS.MIX, inside "
                                "MAIN.MIX); the program carries none. Set your Red Alert folder in Options, "
                                "Preferences to hear the sound the game plays."));
        QVERIFY(!preview->playerLoaded());

        // With an empty folder, Play names the folder and says it holds no archives.
        QTemporaryDir game;
        const std::filesystem::path folder = game.path().toStdString();
        m_main->preferences().gameFolder = folder.string();
        m_prompter.expect(Answer::Ok);
        play->click();
        QCOMPARE(m_prompter.texts().last(),
                 QStringLiteral("No Red Alert archives in %1.\n\nThe firing sounds come from your own Red Alert game "
                                "files (SOUNDS.MIX, inside MAIN.MIX); the program carries none. Set your Red Alert "
                                "folder in Options, Preferences to hear the sound the game plays.")
                     .arg(game.path()));

        // A game folder with one sound in its archives.
        qrvn::test::art::writeGameFolder(folder, {});
        qrvn::test::art::writeSoundArchives(folder, {{"CANNON1.AUD", qrvn::test::art::westwoodSound()}});
        m_main->preferences().gameFolder = folder.string() + "/";  // another name: its archives are read afresh
        // Clips go to a RecordingOutput, and the raw pointer is kept for reading them.
        auto output = std::make_unique<RecordingOutput>();
        RecordingOutput* heard = output.get();
        preview->setOutput(std::move(output));
        const int asked = int(m_prompter.asked().size());
        play->click();
        // No question is asked for a sound that plays.
        QCOMPARE(int(m_prompter.asked().size()), asked);
        // One clip of 22050 Hz, 8 bits and 14 bytes.
        QCOMPARE(heard->clips.size(), 1);
        QCOMPARE(heard->clips[0].rate, 22050);
        QCOMPARE(heard->clips[0].bits, 8);
        QCOMPARE(heard->clips[0].pcm.size(), 14);

        // The program's list holds names the game lacks: the editor marks them, and Play says so.
        select("DOGDIE");
        QCOMPARE(w->view()->findChild<QLabel*>(QStringLiteral("CB_Report_Mark"))->text(),
                 QStringLiteral("the game's sound table has no such name: this weapon fires silently"));
        m_prompter.expect(Answer::Ok);
        // Play on a name the game lacks explains this, and no clip is added.
        play->click();
        QCOMPARE(m_prompter.texts().last(),
                 QStringLiteral("The game's sound table has no sound DOGDIE: this weapon fires silently in the game."));
        QCOMPARE(heard->clips.size(), 1);
    }

    // A commit says what it wrote; New runs the close-all sequence first and stops on Cancel.
    void commitsAreTypedAndNewClosesTheEditorsFirst()
    {
        std::vector<SettingsDocument::Changed> seen;
        // Records every change signal the document emits.
        connect(&m_main->document(), &SettingsDocument::changed, this, [&seen](const SettingsDocument::Changed& c) {
            seen.push_back(c);
        });
        RecordEditor* e = open(QStringLiteral("Tvehiclesettings"));
        nudge(firstSpin(e));
        // One commit gives one change, of kind EditorCommit, touching the vehicles and not the
        // infantry.
        QVERIFY(e->commit());
        QCOMPARE(int(seen.size()), 1);
        QCOMPARE(seen[0].kind(), core::ChangeKind::EditorCommit);
        QVERIFY(seen[0].touches(core::GroupId::Vehicles));
        QVERIFY(!seen[0].touches(core::GroupId::Infantry));

        // An edit left uncommitted, then request 17 answered with Cancel: the editor stays open
        // and the settings remain those of the commit.
        nudge(firstSpin(e));
        const core::SettingsBlock committed = m_main->document().block();
        m_prompter.expect(Answer::Cancel);
        m_main->HandleSetsWindRequest(nullptr, 17);
        QVERIFY(m_editors->editor(QStringLiteral("Tvehiclesettings")));
        QVERIFY(m_main->document().block() == committed);

        m_prompter.expect(Answer::No);  // the editor's edits
        m_prompter.expect(Answer::No);  // the settings' unsaved changes
        m_main->HandleSetsWindRequest(nullptr, 17);
        // After both No answers the editor closes, and vehicle record 1's cost equals the default
        // block's, so the earlier commit is gone too.
        QTRY_VERIFY(!m_editors->editor(QStringLiteral("Tvehiclesettings")));
        QCOMPARE(m_main->document().block().getInt(vehicles::Cost, 1), core::defaultBlock().getInt(vehicles::Cost, 1));
    }

    void propertyButtonOpensTheOtherEditor()
    {
        RecordEditor* w = open(QStringLiteral("TWeapStatsFrm"));
        auto* button = w->view()->findChild<QToolButton*>(QStringLiteral("B_CB_Warhead"));
        // The button beside the warhead list is enabled.
        QVERIFY(button && button->isEnabled());
        const int warhead = w->view()->findChild<QComboBox*>(QStringLiteral("CB_Warhead"))->currentData().toInt();
        // Clicking it opens the warhead editor on the weapon's current warhead.
        button->click();
        RecordEditor* h = m_editors->recordEditor(QStringLiteral("TWHeadsFrm"));
        QVERIFY(h);
        QCOMPARE(h->currentRecord(), warhead);
    }
};

QTEST_MAIN(TestEditors)
#include "test_editors.moc"
