#pragma once
// Number boxes that take whatever number is typed. A plain spin box refuses the keystroke that
// would leave its range, so typing 50 into a box of 0 to 10 shows 5: a value nobody typed. These
// let the number be typed whole and, when the typing ends, set the nearest value the box holds
// (the limit, or the box's decimals), keeping what was typed in the property kTypedProperty so
// the form can say so beside the box.

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <cmath>
#include <optional>

namespace qrvn::ui {

/// The text typed last that the box could not hold as typed, and the value it set instead.
inline constexpr char kTypedProperty[] = "typedOutOfRange";
inline constexpr char kTypedValueProperty[] = "typedSetTo";

template <class Box> class RangeBox final : public Box
{
public:
    using Box::Box;

protected:
    QValidator::State validate(QString& input, int& pos) const override
    {
        const QValidator::State state = Box::validate(input, pos);
        if (state != QValidator::Invalid)
            return state;
        if (bare(input) == QStringLiteral("-"))
            return QValidator::Intermediate;  // the start of a number below a range of 0 and up
        const std::optional<double> n = typedNumber(input);
        return n && nearest(*n) != *n ? QValidator::Intermediate : state;
    }

    void fixup(QString& input) const override
    {
        Box::fixup(input);
        const std::optional<double> n = typedNumber(input);
        if (!n || nearest(*n) == *n)
            return;
        // fixup() is const in Qt's interface; the note is the box's own state, not its value.
        auto* self = const_cast<RangeBox*>(this);
        self->setProperty(kTypedProperty, bare(input));
        self->setProperty(kTypedValueProperty, nearest(*n));
        input = this->prefix() + textOf(nearest(*n)) + this->suffix();
    }

private:
    QString bare(QString text) const
    {
        if (!this->prefix().isEmpty() && text.startsWith(this->prefix()))
            text.remove(0, this->prefix().size());
        if (!this->suffix().isEmpty() && text.endsWith(this->suffix()))
            text.chop(this->suffix().size());
        return text.trimmed();
    }

    std::optional<double> typedNumber(const QString& input) const
    {
        const QString text = bare(input);
        bool ok = false;
        double n = 0;
        if constexpr (std::is_same_v<Box, QSpinBox>)
            n = double(this->locale().toLongLong(text, &ok));
        else
            n = this->locale().toDouble(text, &ok);
        return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
    }

    // The value the box holds that is nearest to `n`: within the range, to the box's decimals.
    double nearest(double n) const
    {
        double v = std::clamp(n, double(this->minimum()), double(this->maximum()));
        if constexpr (std::is_same_v<Box, QDoubleSpinBox>) {
            const double scale = std::pow(10.0, this->decimals());
            v = std::clamp(std::round(v * scale) / scale, this->minimum(), this->maximum());
        }
        return v;
    }

    QString textOf(double v) const
    {
        if constexpr (std::is_same_v<Box, QSpinBox>)
            return this->textFromValue(int(v));
        else
            return this->textFromValue(v);
    }
};

using RangeSpinBox = RangeBox<QSpinBox>;
using RangeDoubleSpinBox = RangeBox<QDoubleSpinBox>;

}  // namespace qrvn::ui
