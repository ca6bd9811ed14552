/*
 * Loads one record's field values into a FormView's controls and reads them back. setValues writes
 * each value into its control, widening ranges or adding a placeholder list item so nothing is
 * clamped or lost, then snapshots what each control shows. values() hands back the loaded value
 * for any control still showing that snapshot, and otherwise converts what the control now holds.
 * widgetValue, sliderTotal and updateSliders serve both directions and keep the base composition
 * total up to date.
 */
#include "editors/formviewvalues.h"

#include "editors/formview.h"
#include "editors/rangespinbox.h"
#include "platform/textconv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

#include <cmath>
#include <limits>

// Moving one record's values into the controls and back out.
namespace qrvn::ui {

using namespace core::editors;
using namespace formview;

void FormView::setValues(const RecordValues& v)
{
    m_loading = true;
    // Only indexes present both in the form and in the record are written; controls beyond the
    // record's length keep what they showed before.
    for (std::size_t i = 0; i < m_form.controls.size() && i < v.values.size(); ++i) {
        const FormControl& c = m_form.controls[i];
        QWidget* w = m_controls[i];
        w->setProperty(kTypedProperty, QVariant());  // a note on typing is about the record shown before
        switch (c.kind) {
        case ControlKind::Text:
            static_cast<QLineEdit*>(w)->setText(fromCodePage(std::get<std::string>(v.values[i])));
            break;
        case ControlKind::Spin: {
            auto* s = static_cast<QSpinBox*>(w);
            const auto value = int(asInt(v.values[i]));
            // The range is widened to take in the value so setValue cannot clamp it: with a range
            // of 0 to 100 and a stored 150, the box becomes 0 to 150 and shows 150, and markRange
            // then flags it.
            s->setRange(std::min(int(c.minimum), value), std::max(int(c.maximum), value));
            s->setValue(value);
            break;
        }
        case ControlKind::Decimal: {
            auto* s = static_cast<QDoubleSpinBox*>(w);
            const double value = asDouble(v.values[i]);
            const ControlRange r = range(i);
            // range(i) gives the limits for the current target, widened the same way as whole
            // numbers so an out-of-range value is shown unchanged.
            s->setRange(std::min(r.minimum, value), std::max(r.maximum, value));
            s->setValue(value);
            break;
        }
        case ControlKind::Check:
            static_cast<QCheckBox*>(w)->setChecked(asInt(v.values[i]) != 0);
            break;
        case ControlKind::List: {
            auto* box = static_cast<QComboBox*>(w);
            const int last = box->count() - 1;
            // A placeholder left by the record shown before is dropped first, so at most one
            // placeholder ever sits at the end of the list.
            if (last >= 0 && box->itemData(last, kPlaceholderRole).toBool())
                box->removeItem(last);
            const auto number = asInt(v.values[i]);
            // Items may carry their number as either a qlonglong or an int, so both forms are
            // looked up before giving up.
            int at = box->findData(QVariant::fromValue(qlonglong(number)));
            if (at < 0)
                at = box->findData(int(number));
            if (at < 0) {
                // A number no item stands for is kept unless the user picks another.
                box->addItem(QStringLiteral("(stored number %1)").arg(number), qlonglong(number));
                at = box->count() - 1;
                box->setItemData(at, true, kPlaceholderRole);
            }
            box->setCurrentIndex(at);
            updatePropertyButton(i);
            break;
        }
        case ControlKind::Slider: {
            // The nearest whole percent, halves up.
            const double fraction = asDouble(v.values[i]);
            // For example, a stored 0.255 gives floor(25.5 + 0.5) = 26 %. A slider's slot in
            // m_propertyButtons holds the label that shows this rounded figure.
            static_cast<QSlider*>(w)->setValue(int(std::floor(fraction * 100 + 0.5)));
            static_cast<QLabel*>(m_propertyButtons[i])
                ->setText(QStringLiteral("%1 %").arg(static_cast<QSlider*>(w)->value()));
            break;
        }
        case ControlKind::CrateData:
            // Six significant digits: 0.123456789 shows as 0.123457, and values() returns the
            // stored number for as long as that text is unchanged.
            static_cast<QLineEdit*>(w)->setText(QString::number(asDouble(v.values[i]), 'g', 6));
            break;
        case ControlKind::CustomId:
            static_cast<QCheckBox*>(w)->setChecked(v.customId.has_value());
            m_customEdit->setText(v.customId ? fromCodePage(*v.customId) : QString());
            updateCustomId();
            break;
        }
        markRange(i);
    }
    m_loaded = v;
    // The snapshot is taken after every control has been set, so values() can tell an untouched
    // control from an edited one.
    for (std::size_t i = 0; i < m_form.controls.size(); ++i)
        m_shownAsLoaded[i] = widgetValue(i);
    updateSliders();
    m_loading = false;
}

// Only spin, decimal, slider and crate-data controls give a comparable value. Every other kind
// returns an invalid QVariant and is always read back from its control.
QVariant FormView::widgetValue(std::size_t index) const
{
    QWidget* w = m_controls[index];
    switch (m_form.controls[index].kind) {
    case ControlKind::Spin:
        return static_cast<QSpinBox*>(w)->value();
    case ControlKind::Decimal:
        return static_cast<QDoubleSpinBox*>(w)->value();
    case ControlKind::Slider:
        return static_cast<QSlider*>(w)->value();
    case ControlKind::CrateData:
        return static_cast<QLineEdit*>(w)->text();
    default:
        return {};
    }
}

int FormView::sliderTotal() const
{
    int total = 0;
    for (std::size_t i = 0; i < m_form.controls.size(); ++i)
        if (m_form.controls[i].kind == ControlKind::Slider)
            total += static_cast<QSlider*>(m_controls[i])->value();
    return total;
}

void FormView::updateSliders()
{
    if (!m_total)
        return;
    // Sliders of 30, 30 and 40 total 100 and turn the figure red; a total of 101 or more clears
    // the style.
    const int total = sliderTotal();
    m_total->setText(QStringLiteral("%1 %").arg(total));
    // Below 101 the computer's base stops growing.
    m_total->setStyleSheet(total < 101 ? QStringLiteral("color: red") : QString());
}

RecordValues FormView::values() const
{
    RecordValues v;
    v.values.reserve(m_form.controls.size());
    for (std::size_t i = 0; i < m_form.controls.size(); ++i) {
        QWidget* w = m_controls[i];
        const QVariant now = widgetValue(i);
        // A control still showing its snapshot returns the record's own value, so a slider loaded
        // with 0.255 comes back as 0.255 rather than 0.26. The size check covers controls the
        // record had no value for.
        if (now.isValid() && now == m_shownAsLoaded[i] && i < m_loaded.values.size()) {
            v.values.push_back(m_loaded.values[i]);
            continue;
        }
        switch (m_form.controls[i].kind) {
        case ControlKind::Text:
            v.values.emplace_back(toCodePage(static_cast<QLineEdit*>(w)->text()));
            break;
        case ControlKind::Spin:
            v.values.emplace_back(std::int64_t{static_cast<QSpinBox*>(w)->value()});
            break;
        case ControlKind::Decimal:
            v.values.emplace_back(static_cast<QDoubleSpinBox*>(w)->value());
            break;
        case ControlKind::Check:
            v.values.emplace_back(std::int64_t{static_cast<QCheckBox*>(w)->isChecked() ? 1 : 0});
            break;
        case ControlKind::List:
            v.values.emplace_back(std::int64_t{static_cast<QComboBox*>(w)->currentData().toLongLong()});
            break;
        case ControlKind::Slider:
            // An edited slider stores its percent as a fraction: 26 becomes 0.26.
            v.values.emplace_back(static_cast<QSlider*>(w)->value() / 100.0);
            break;
        case ControlKind::CrateData: {
            // No number (an empty box): the store refuses it rather than storing 0.
            bool ok = false;
            const double d = static_cast<QLineEdit*>(w)->text().toDouble(&ok);
            v.values.emplace_back(ok ? d : std::numeric_limits<double>::quiet_NaN());
        } break;
        case ControlKind::CustomId: {
            // The identifier text always fills the control's slot, while customId is set only when
            // the check box is ticked.
            const std::string id = toCodePage(m_customEdit->text());
            v.values.emplace_back(id);
            if (static_cast<QCheckBox*>(w)->isChecked())
                v.customId = id;
            break;
        }
        }
    }
    return v;
}

}  // namespace qrvn::ui
