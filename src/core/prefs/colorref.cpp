/*
 * Converts stored colour text to COLORREF numbers and back, and writes an Rgb as a hexadecimal
 * style-sheet colour.
 */
#include "prefs/colorref.h"

#include <charconv>

namespace qrvn::core {

// Only spaces are trimmed, not tabs. from_chars takes a leading minus but no plus, and negative
// values are then refused by the range check.
std::optional<ColorRef> parseColorRef(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 || value > 0xFFFFFF)
        return std::nullopt;
    return ColorRef(value);
}

std::string colorRefText(ColorRef c)
{
    return std::to_string(c);
}

std::string htmlColour(Rgb c)
{
    constexpr char digits[] = "0123456789abcdef";
    std::string s = "#";
    for (const std::uint8_t v : {c.red, c.green, c.blue}) {
        // Each byte becomes two lowercase hex digits, high nibble first: red 200 (0xC8) gives
        // "c8".
        s += digits[v >> 4];
        s += digits[v & 0xF];
    }
    return s;
}

}  // namespace qrvn::core
