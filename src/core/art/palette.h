#pragma once
// The game's palettes (.PAL): 256 colours of three 6-bit values, and the pictures drawn with them.

#include "art/decoded.h"
#include "art/shape.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qrvn::core::art {

struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};
using Palette = std::array<Rgba, 256>;

inline constexpr std::size_t kPaletteBytes = 768;

/// The palette in the first 768 bytes: each 6-bit value v becomes v << 2, as the game sets its
/// colours; colour 0 is transparent (the game draws its shapes skipping it).
Decoded<Palette> readPalette(std::span<const std::uint8_t> data);

/// A picture in 8-bit RGBA, row by row.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes
    bool isNull() const { return width <= 0 || height <= 0; }
};

/// Frame `frame` of `shape` in the colours of `palette` (nothing for a frame it lacks).
RgbaImage renderFrame(const Shape& shape, std::size_t frame, const Palette& palette);

}  // namespace qrvn::core::art
