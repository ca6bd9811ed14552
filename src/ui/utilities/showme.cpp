/*
 * Maps a tip number to a fixed step that says which editor, tab and controls its Show Me points
 * at, and flashes those controls. ControlFlasher saves each control's palette, font, enabled state
 * and background auto-fill when it is built. After start(), its 500 ms timer switches between
 * highlight and restore. Once the requested number of highlight/restore pairs is done, it stops,
 * emits finished and deletes itself.
 */
#include "utilities/showme.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <array>

namespace qrvn::ui {

const ShowMeStep* showMeStep(int tip)
{
    // Index i holds tip i+1's step. An entry with a helpContext shows help instead of an editor,
    // and one with pressSelect presses Select rather than flashing.
    static const std::array<ShowMeStep, 15> steps{{
        {"TProjStatsForm", "Other Properties", {"SE_ROT"}},
        {"TCountrySets", nullptr, {}},
        {"TStructureSettings", "Extended Properties", {"KB_SelfHealing"}},
        {"TIncomeNProd_Frm", nullptr, {"SE_bailcount"}},
        {"TIncomeNProd_Frm", nullptr, {"SE_gemvalue", "SE_goldvalue"}},
        {"TWeapStatsFrm", "Advanced Properties", {"SE_Rof"}},
        {"TCombatNDamageFrm", nullptr, {"SE_NUKE"}},
        {"TCombatNDamageFrm", nullptr, {"CB_AutoCrush"}},
        {"TCombatNDamageFrm", nullptr, {"SE_FireSuppress"}, 3},
        {"TCrateSettings", nullptr, {"SE_CrateMin"}},
        {"TRepairNRefitFrm", nullptr, {"FSE_RepairRate"}},
        {"TRechargeForm", nullptr, {"FSE_GPS"}},
        {"TStructureSettings", "Construction Properties", {"SE_TechLevel"}},
        {"Tvehiclesettings", nullptr, {}, 2, true},
        {nullptr, nullptr, {}, 2, false, 68},
    }};
    // Tip 1 gives steps[0] and tip 15 gives the last entry; 0, negatives and 16 upward give
    // nullptr.
    return tip >= 1 && tip <= int(steps.size()) ? &steps[std::size_t(tip - 1)] : nullptr;
}

ControlFlasher::ControlFlasher(QList<QWidget*> controls, int times, QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
    , m_remaining(times)
{
    // Null controls are dropped. Every restore returns a widget to what is saved here, so changes
    // made to it after construction are overwritten.
    for (QWidget* w : controls)
        if (w)
            m_saved.push_back({w, w->palette(), w->font(), w->isEnabled(), w->autoFillBackground()});
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &ControlFlasher::step);
}

void ControlFlasher::start()
{
    m_timer->start();
}

void ControlFlasher::step()
{
    // With times 2, the timeouts go on, off (remaining 1), on, off (remaining 0), and this branch
    // ends it on the fifth. With times 0 it ends on the first timeout and nothing is ever
    // highlighted.
    if (!m_on && m_remaining <= 0) {
        m_timer->stop();
        emit finished();
        deleteLater();
        return;
    }
    m_on = !m_on;
    if (!m_on)
        --m_remaining;
    for (Saved& s : m_saved) {
        if (!s.widget)
            continue;
        if (m_on)
            highlight(s);
        else
            restore(s);
    }
}

void ControlFlasher::highlight(Saved& s)
{
    QWidget* w = s.widget;
    // Built from the saved palette, not the widget's current one, so highlight colours never pile
    // up across flashes.
    QPalette p = s.palette;
    const QColor colour = p.color(QPalette::Highlight);
    if (qobject_cast<QCheckBox*>(w)) {
        w->setEnabled(false);
        return;
    }
    if (qobject_cast<QRadioButton*>(w)) {
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
        p.setColor(QPalette::ButtonText, p.color(QPalette::HighlightedText));
    } else if (qobject_cast<QLabel*>(w)) {
        QFont bold = s.font;
        bold.setBold(true);
        w->setFont(bold);
        p.setColor(QPalette::WindowText, colour);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Button, colour);
    } else {
        p.setColor(QPalette::Window, colour);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

void ControlFlasher::restore(Saved& s)
{
    QWidget* w = s.widget;
    w->setEnabled(s.enabled);
    w->setPalette(s.palette);
    w->setFont(s.font);
    w->setAutoFillBackground(s.autoFill);
}

}  // namespace qrvn::ui
