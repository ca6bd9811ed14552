/*
 * Adapts the form tables' number boxes to a game edition. controlRange does the work: controls
 * other than decimal boxes, and every control for the 1998 executable, keep the table's range and
 * decimals. For other targets, decimal boxes take at least the target's fixed-point decimals, and
 * a table maximum at or above kFixedPointTableMaximum becomes the target's fixed-point maximum.
 * outOfRange, editorRange and toolTip all read controlRange, so the check, the editors' range and
 * the tip text change together.
 */
#include "editors/targetrange.h"

#include "editors/workingcopy.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qrvn::core::editors {

namespace {

// The shortest text that reads back as `v`, as toolTip() writes numbers.
std::string shortNumber(double v)
{
    // std::to_chars with no format writes the shortest text that reads back as the same double,
    // which fits in 32 bytes.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to)
{
    if (const auto at = text.find(from); at != std::string::npos)
        text.replace(at, from.size(), to);
}

}  // namespace

ControlRange controlRange(const FormControl& c, GameTarget target)
{
    ControlRange r{c.minimum, c.maximum, c.decimals};
    if (c.kind != ControlKind::Decimal || is1998Executable(target))
        return r;
    const FixedRange fixed = fixedRange(target);
    r.decimals = std::max(r.decimals, fixed.decimals);
    if (c.maximum >= kFixedPointTableMaximum) {
        // The largest value the box can show at its decimals that the game still holds.
        const double scale = std::pow(10.0, r.decimals);
        // Flooring keeps the shown value within the limit: a maximum of 65535.99998 at 4 decimals
        // gives floor(655359999.8) / 10000 = 65535.9999.
        r.maximum = std::floor(fixed.maximum * scale) / scale;
    }
    return r;
}

bool outOfRange(const FormControl& c, double value, GameTarget target)
{
    if (c.kind != ControlKind::Decimal)
        return WorkingCopy::outOfRange(c, value);
    const ControlRange r = controlRange(c, target);
    return value < r.minimum || value > r.maximum;
}

std::optional<std::pair<double, double>> editorRange(const Field& f, int element, GameTarget target)
{
    const FormControl* c = editorControl(f, element);
    if (!c)
        return std::nullopt;
    const ControlRange r = controlRange(*c, target);
    return std::pair{r.minimum, r.maximum};
}

std::string toolTip(const FormControl& c, GameTarget target)
{
    std::string tip = toolTip(c);
    if (c.kind != ControlKind::Decimal || is1998Executable(target))
        return tip;
    const ControlRange r = controlRange(c, target);
    // Only an exact match is replaced, so if the base tip writes the range another way the tip
    // keeps its table range.
    replaceFirst(tip,
                 "Range " + shortNumber(c.minimum) + " to " + shortNumber(c.maximum),
                 "Range " + shortNumber(r.minimum) + " to " + shortNumber(r.maximum));
    replaceFirst(tip, "fixed-point number, 0 to 255.996", "fixed-point number, 0 to 65535.99998");
    return tip;
}

}  // namespace qrvn::core::editors
