#pragma once
// The number boxes of the editors follow the game edition the settings are for. The form tables
// give the 1998 game's ranges; the Remastered Collection reads fixed-point values as 16.16, so a
// decimal box whose table range stops at the 1998 game's 8.8 limit holds up to 65535.9999 there,
// and every decimal box offers four decimals. Ranges the tables choose for other reasons stay.

#include "editors/editorform.h"
#include "game/gametarget.h"

#include <optional>
#include <string>
#include <utility>

namespace qrvn::core::editors {

/// The table's range of a decimal box when the 1998 game's fixed point is what limits it.
inline constexpr double kFixedPointTableMaximum = 255.99;

struct ControlRange
{
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    friend bool operator==(const ControlRange&, const ControlRange&) = default;
};

/// The range and decimals control `c` offers for `target`.
ControlRange controlRange(const FormControl& c, GameTarget target);
/// Whether `value` lies outside what `c` offers for `target` (sliders: 0 to 1).
bool outOfRange(const FormControl& c, double value, GameTarget target);
/// editorRange(f, element) as the editors offer it for `target`: what `set` and relative changes
/// check values against.
std::optional<std::pair<double, double>> editorRange(const Field& f, int element, GameTarget target);
/// toolTip(c) with the range and the fixed-point limits of `target`.
std::string toolTip(const FormControl& c, GameTarget target);

}  // namespace qrvn::core::editors
