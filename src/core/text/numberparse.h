#pragma once
// Numbers read from rules text. "." is the decimal separator whatever the locale; nothing here
// reads or changes process-wide state (std::from_chars only).

#include <cstdint>
#include <optional>
#include <string_view>

namespace qrvn::core::text {

/// Blanks and control characters (every byte up to and including the space), as the rules
/// reader and the game trim them.
constexpr bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}
std::string_view trimmed(std::string_view s);

/// A decimal number: optional sign, digits with at most one ".", an optional exponent
/// ("2E3", "5e-5"); blanks around it are allowed. Infinities, NaN, hexadecimal forms and
/// values beyond the range of a double are not numbers.
std::optional<double> parseDecimal(std::string_view text);

/// A whole number written without a decimal point: leading blanks, an optional sign, then
/// digits only. nullopt when it is no such number or does not fit 64 bits.
std::optional<std::int64_t> parseWholeNumber(std::string_view text);

}  // namespace qrvn::core::text
