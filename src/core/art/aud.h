#pragma once
// The game's sound files (AUD): a 12-byte header (rate, data size, decoded size, flags, kind of
// packing), then the data: plain samples, or chunks of Westwood's sliding-window delta (8-bit) or
// IMA ADPCM (16-bit), each chunk with a header of its packed size, its decoded size and a magic
// word. Every length is checked against the bytes there are; a damaged or hostile file gives an
// error, never a read past the data or a long hang.

#include "art/decoded.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qrvn::core::art {

inline constexpr std::uint8_t kAudPlain = 0;
inline constexpr std::uint8_t kAudWestwood = 1;
inline constexpr std::uint8_t kAudIma = 99;
inline constexpr std::uint8_t kAudStereo = 0x01;
inline constexpr std::uint8_t kAudSixteenBit = 0x02;
inline constexpr std::uint32_t kAudChunkMagic = 0x0000DEAF;

/// The most bytes one sound may decode to.
inline constexpr std::size_t kMaxSoundBytes = std::size_t(64) << 20;

struct AudHeader
{
    std::uint16_t rate = 0;
    std::uint32_t size = 0;         ///< bytes after the header, chunk headers included
    std::uint32_t decodedSize = 0;  ///< what the header says the samples take (not relied on)
    std::uint8_t flags = 0;
    std::uint8_t compression = 0;
};

/// Samples as the game hands them to the sound card: unsigned 8-bit or signed 16-bit
/// little-endian, channels interleaved.
struct Sound
{
    int rate = 0;  ///< as the file says
    int channels = 1;
    int bits = 8;
    std::vector<std::uint8_t> pcm;

    /// The rate the Windows edition plays at: anything strictly between 20000 and 24000 Hz is
    /// played at 22050 Hz.
    int playbackRate() const { return rate > 20000 && rate < 24000 ? 22050 : rate; }
};

/// The IMA decoder's state, which carries from one chunk to the next of a sound.
struct ImaState
{
    int predictor = 0;
    int index = 0;
};

/// Decodes `samples` IMA samples from `in` (low nibble first) onto `out` as signed 16-bit
/// values; false when `in` holds fewer than (samples + 1) / 2 bytes.
bool decodeImaChunk(std::span<const std::uint8_t> in,
                    std::size_t samples,
                    ImaState& state,
                    std::vector<std::int16_t>& out);

/// Decodes one Westwood chunk into exactly `size` unsigned 8-bit samples (each chunk starts
/// afresh from 0x80); fails when the commands end before that.
Decoded<std::vector<std::uint8_t>> decodeWestwoodChunk(std::span<const std::uint8_t> in, std::size_t size);

Decoded<AudHeader> readAudHeader(std::span<const std::uint8_t> data);
/// The whole sound.
Decoded<Sound> decodeAud(std::span<const std::uint8_t> data);

}  // namespace qrvn::core::art
