#pragma once
// Colours as the Windows registry keeps them: COLORREF numbers, red in the low byte and blue in
// the third (0x00BBGGRR), the other way round from the usual RGB notation. Stored values keep
// their meaning only when every reader and writer goes through these conversions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using ColorRef = std::uint32_t;

constexpr Rgb rgbFromColorRef(ColorRef c)
{
    return {std::uint8_t(c & 0xFFu), std::uint8_t((c >> 8) & 0xFFu), std::uint8_t((c >> 16) & 0xFFu)};
}

constexpr ColorRef colorRefFromRgb(Rgb c)
{
    return ColorRef(c.red) | ColorRef(c.green) << 8 | ColorRef(c.blue) << 16;
}

/// A stored colour: decimal text of a COLORREF (spaces around allowed). Nothing for text that is
/// not a whole number, and for numbers outside 0 to 0xFFFFFF (system colour codes, which are
/// negative, mean nothing outside Windows).
std::optional<ColorRef> parseColorRef(std::string_view text);
/// The decimal text a colour is stored as.
std::string colorRefText(ColorRef c);
/// "#rrggbb", for style sheets.
std::string htmlColour(Rgb c);

}  // namespace qrvn::core
