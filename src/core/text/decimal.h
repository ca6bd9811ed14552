#pragma once
// Numbers as rules text: always "." as the decimal separator, never the user's locale, and never
// an exponent (the game's number parsers stop at "E"). Rounding is to the nearest, halves away
// from zero, on the exact value of the stored number: 1.125 with 3 digits gives 1.13.

#include <string>

namespace qrvn::core {

/// `value` rounded to `digits` significant digits, written in plain form: "0.5", "2.25", "1000",
/// "1250" (1250.7, 3 digits), "0.00005"; trailing zeros after the point and a bare point removed;
/// zero is "0"; NaN and infinities as "NAN", "INF", "-INF".
std::string decimalText(double value, int digits);

/// The [Powerups] data form: rounded to 7 significant digits, then to 9 digits after the point,
/// trailing zeros and a bare point removed ("0.5", "2000", "0"). Empty for a value that is not a
/// finite number.
std::string trimmedFixedText(double value);

}  // namespace qrvn::core
