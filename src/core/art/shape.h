#pragma once
// The game's keyframe shapes (SHP): a header, an offset table, and frames stored as LCW-packed
// key frames or XOR deltas on an earlier frame. Every count, length and offset is checked against
// the data, and the work a file can ask for is bounded, so a damaged or hostile file gives an
// error rather than a crash or a long hang.

#include "art/decoded.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace qrvn::core::art {

/// The largest frame (width × height) and the most pixels one file may decode to.
inline constexpr std::size_t kMaxFramePixels = std::size_t(1) << 22;
inline constexpr std::size_t kMaxShapePixels = std::size_t(1) << 26;

inline constexpr std::uint8_t kKeyFrame = 0x80;
inline constexpr std::uint8_t kKeyDelta = 0x40;
inline constexpr std::uint8_t kDeltaFrame = 0x20;

/// LCW-unpacks `in` into `out` until the end code or until `out` is full (a command that would
/// pass the end is cut there). Returns the bytes written; fails when the data ends before either,
/// or a copy reads from outside the bytes already written.
Decoded<std::size_t> lcwDecode(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

/// Applies the XOR delta `in` to `frame` up to its end code; fails when an operation passes the
/// end of the frame or of the data, or the end code is missing.
std::optional<std::string> applyXorDelta(std::span<const std::uint8_t> in, std::span<std::uint8_t> frame);

struct Shape
{
    int width = 0;
    int height = 0;
    /// Each frame's palette indices, row by row (width × height bytes).
    std::vector<std::vector<std::uint8_t>> frames;
    /// The 768-byte palette the file carries, when its flag says so.
    std::optional<std::array<std::uint8_t, 768>> palette;
};

/// Decodes the first `frameLimit` frames (all by default) of an SHP file.
Decoded<Shape> decodeShape(std::span<const std::uint8_t> data,
                           std::size_t frameLimit = std::numeric_limits<std::size_t>::max());

}  // namespace qrvn::core::art
