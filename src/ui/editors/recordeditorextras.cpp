/*
 * Adds the extras some record editors need on top of the shared shape: a Play button for the
 * weapon's firing sound, the structure editor's BaseNormal and self-prerequisite rules, and
 * stepping with PageUp and PageDown. The sound wiring rebuilds the checked record from the
 * displayed controls on each edit, so Play follows edits that are not yet saved. Every key step
 * goes through EZIndexClick, which asks about pending edits before it leaves the record.
 */
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "editors/soundpreview.h"
#include "game/soundnames.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

// What some record editors add to the shared shape (the structure rules, the firing-sound
// preview), and stepping through records with PageUp and PageDown.
namespace qrvn::ui {

void RecordEditor::wireSoundPreview()
{
    m_sounds = new SoundPreview(m_prefs, m_programFolder, this);
    auto* report = static_cast<QComboBox*>(m_view->controlNamed(QStringLiteral("CB_Report")));
    auto* play = new QToolButton(this);
    play->setObjectName(QStringLiteral("B_Play"));
    play->setText(QStringLiteral("&Play"));
    play->setToolTip(QStringLiteral("Play the sound the game plays when this weapon fires"));
    // The button goes beside whichever form control is the Report list; if none matches, it is
    // added to no row.
    for (std::size_t i = 0; i < form().controls.size(); ++i)
        if (m_view->control(i) == report)
            m_view->addBeside(i, play);
    // The name the compile writes for the controls as they are: the custom sound, else the list's.
    const auto shownReport = [this] {
        // Fills m_checked from the controls as they are shown, so the name reflects edits not yet
        // stored in the working copy.
        m_copy.buildChecked(m_record, m_view->values(), m_checked);
        return core::game::reportSoundName(m_checked, m_record);
    };
    // Play is enabled only while a sound name results; this is checked again on every edit and
    // once when the wiring ends.
    const auto update = [play, shownReport] { play->setEnabled(!shownReport().empty()); };
    connect(m_view, &FormView::edited, this, update);
    connect(play, &QToolButton::clicked, this, [this, shownReport] {
        const QString why = m_sounds->play(shownReport());
        // An empty reply means the sound is playing; any other text is shown to the user as
        // information.
        if (why.isEmpty())
            return;
        m_prompter.ask(this,
                       {Question::Kind::Information, QApplication::applicationName(), why, Buttons::Ok, Answer::Ok, 0});
    });
    update();
}

void RecordEditor::wireStructureRules()
{
    // BaseNormal decides the adjacency itself: the distance box waits while it is ticked.
    auto* baseNormal = m_view->findChild<QCheckBox*>(QStringLiteral("CB_BaseNorm"));
    QWidget* adjacent = m_view->controlNamed(QStringLiteral("Adj"));
    connect(baseNormal, &QCheckBox::toggled, this, [adjacent](bool on) { adjacent->setEnabled(!on); });
    // A structure cannot require itself.
    for (const QString& name : {QStringLiteral("CB_prea"), QStringLiteral("CB_preb")}) {
        auto* list = static_cast<QComboBox*>(m_view->controlNamed(name));
        connect(list, &QComboBox::activated, this, [this, list] {
            // A choice other than this record is remembered on the list as the index to fall back
            // to.
            if (list->currentData().toInt() != m_record) {
                list->setProperty("previous", list->currentIndex());
                return;
            }
            m_prompter.ask(this,
                           {Question::Kind::Error,
                            QApplication::applicationName(),
                            QStringLiteral("Warning !!!\n------------------\nYou cannot assign a required building "
                                           "for this structure to itself!!"),
                            Buttons::Ok,
                            Answer::Ok,
                            0});
            // Goes back to the last accepted choice, or to the first entry when no choice has been
            // accepted yet.
            list->setCurrentIndex(list->property("previous").isValid() ? list->property("previous").toInt() : 0);
        });
    }
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_PageUp && key->key() != Qt::Key_PageDown)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // keeps the key from the controls' own shortcuts
        return true;
    }
    // Ctrl jumps to the first or last record; without Ctrl the key moves one record, held inside
    // 1..records().
    const bool ends = key->modifiers() & Qt::ControlModifier;
    const int step = key->key() == Qt::Key_PageUp ? -1 : 1;
    // With 10 records and record 10 shown, PageDown gives clamp(11, 1, 10) = 10, so the same
    // record is asked for again; Ctrl+PageUp gives 1.
    const int target = ends ? (step < 0 ? 1 : m_copy.records()) : std::clamp(m_record + step, 1, m_copy.records());
    // The result is not checked: if the user cancels, m_record stays as it was and the key is
    // still consumed.
    EZIndexClick(target);
    return true;
}

void RecordEditor::keyPressEvent(QKeyEvent* event)
{
    // Keys that reach the window itself get the same paging; any other key gets QWidget's default
    // handling.
    if (!eventFilter(this, event))
        QWidget::keyPressEvent(event);
}

}  // namespace qrvn::ui
