/*
 * Converts raw 6-bit palette bytes into RGBA colours and maps a shape frame's colour indices
 * through such a palette into RGBA pixels.
 */
#include "art/palette.h"

#include <string>

namespace qrvn::core::art {

Decoded<Palette> readPalette(std::span<const std::uint8_t> data)
{
    // Longer input is accepted; only the first 768 bytes are used.
    if (data.size() < kPaletteBytes)
        return Decoded<Palette>::fail("a palette needs 768 bytes, this one has " + std::to_string(data.size()));
    Palette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // Masks to 6 bits and then shifts, e.g. a byte 0x7F becomes 0x3F and then 252.
        const auto level = [&](std::size_t k) { return std::uint8_t((data[3 * i + k] & 0x3F) << 2); };
        // Only index 0 gets alpha 0; every other colour is opaque.
        palette[i] = {level(0), level(1), level(2), std::uint8_t(i == 0 ? 0 : 255)};
    }
    return Decoded<Palette>::ok(palette);
}

RgbaImage renderFrame(const Shape& shape, std::size_t frame, const Palette& palette)
{
    // The default image has width 0, so isNull reports it.
    if (frame >= shape.frames.size())
        return {};
    RgbaImage image{shape.width, shape.height, {}};
    const std::vector<std::uint8_t>& indices = shape.frames[frame];
    // The size follows the frame's indices; decodeShape makes each frame width × height long, so
    // this matches the image size.
    image.rgba.resize(indices.size() * 4);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        const Rgba& c = palette[indices[i]];
        image.rgba[4 * i] = c.r;
        image.rgba[4 * i + 1] = c.g;
        image.rgba[4 * i + 2] = c.b;
        image.rgba[4 * i + 3] = c.a;
    }
    return image;
}

}  // namespace qrvn::core::art
