/*
 * Decodes sound files that have a 12-byte header followed by a body of plain PCM or a chain of
 * chunks. decodeAud reads the header, checks the rate and that the body length fits the file, then
 * either copies plain PCM or walks 8-byte chunk headers. Each chunk is copied, unpacked by
 * decodeWestwoodChunk into 8-bit samples, or unpacked by decodeImaChunk into 16-bit samples stored
 * little-endian. One ImaState runs through every chunk of a sound. The output is capped at
 * kMaxSoundBytes, and the result must hold at least one sample.
 */
#include "art/aud.h"

#include <algorithm>
#include <array>
#include <string>

namespace qrvn::core::art {

namespace {

// There are 89 entries, indexed by ImaState::index, which imaSample keeps within 0..88.
constexpr std::array<int, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// This is indexed by the token's low three bits, with the sign bit dropped: small tokens move the
// index down by 1, and large ones move it up.
constexpr std::array<int, 8> kImaIndexSteps = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr std::array<int, 16> kFourBitDeltas = {-9, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8};
constexpr std::array<int, 4> kTwoBitDeltas = {-2, -1, 0, 1};

// Both readers are little-endian and take bytes at `at` without checking the span, so callers must
// ensure the bytes are there.
std::uint16_t get16(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint16_t(d[at] | d[at + 1] << 8);
}

std::uint32_t get32(std::span<const std::uint8_t> d, std::size_t at)
{
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16
           | std::uint32_t(d[at + 3]) << 24;
}

// One IMA token on the state: the game's shift-and-add form of the step (not step × token / 4,
// which rounds otherwise in a few places).
std::int16_t imaSample(int token, ImaState& state)
{
    // For example, at index 0 the step is 7 and token 5 gives 0 + 7 + 1 = 8, so the predictor
    // rises by 8 and the index by 4.
    const int step = kImaSteps[std::size_t(state.index)];
    int delta = step >> 3;
    if (token & 4)
        delta += step;
    if (token & 2)
        delta += step >> 1;
    if (token & 1)
        delta += step >> 2;
    if (token & 8)
        delta = -delta;
    // The predictor saturates at the 16-bit limits instead of wrapping.
    state.predictor = std::clamp(state.predictor + delta, -32768, 32767);
    state.index = std::clamp(state.index + kImaIndexSteps[std::size_t(token & 7)], 0, 88);
    return std::int16_t(state.predictor);
}

}  // namespace

bool decodeImaChunk(std::span<const std::uint8_t> in,
                    std::size_t samples,
                    ImaState& state,
                    std::vector<std::int16_t>& out)
{
    // Two samples share each byte, so 5 samples need 3 bytes.
    if (in.size() < (samples + 1) / 2)
        return false;
    for (std::size_t i = 0; i < samples; ++i) {
        const std::uint8_t byte = in[i / 2];
        // The low nibble comes first, then the high nibble.
        out.push_back(imaSample(i % 2 == 0 ? byte & 0x0F : byte >> 4, state));
    }
    return true;
}

Decoded<std::vector<std::uint8_t>> decodeWestwoodChunk(std::span<const std::uint8_t> in, std::size_t size)
{
    std::vector<std::uint8_t> out;
    out.reserve(size);
    int previous = 0x80;
    std::size_t at = 0;
    // previous always follows the newest sample, but anything past the named size is dropped, so a
    // last command may expand past it harmlessly.
    const auto put = [&](int sample) {
        previous = sample;
        if (out.size() < size)
            out.push_back(std::uint8_t(sample));
    };
    while (out.size() < size) {
        if (at >= in.size())
            return Decoded<std::vector<std::uint8_t>>::fail("the packed samples end after " + std::to_string(out.size())
                                                            + " of " + std::to_string(size) + " samples");
        const std::uint8_t command = in[at++];
        // The top two bits choose the command, and the low six bits give a count of 1 to 64. For
        // example, 0xC3 repeats the previous sample 4 times.
        const int code = command >> 6;
        const std::size_t count = std::size_t(command & 0x3F) + 1;
        // With bit 0x20 set, code 2 carries a 5-bit signed delta in the command byte itself. For
        // example, 0xB5 gives 21 - 32 = -11, and a previous value of 5 becomes 250.
        if (code == 2 && (command & 0x20)) {
            const int delta = (command & 0x10) ? int(command & 0x1F) - 32 : int(command & 0x1F);
            put((previous + delta) & 0xFF);  // wraps round, unlike the other deltas
            continue;
        }
        if (code == 3) {
            for (std::size_t k = 0; k < count && out.size() < size; ++k)
                put(previous);
            continue;
        }
        // Codes 0, 1 and plain 2 read count data bytes after the command; codes 3 and delta 2 read
        // none.
        if (at + count > in.size())
            return Decoded<std::vector<std::uint8_t>>::fail("a command of " + std::to_string(count)
                                                            + " bytes reaches past the packed samples");
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t byte = in[at++];
            if (code == 2) {
                put(byte);
            } else if (code == 1) {
                for (const int nibble : {byte & 0x0F, byte >> 4})
                    put(std::clamp(previous + kFourBitDeltas[std::size_t(nibble)], 0, 255));
            } else {
                // Code 0 holds four 2-bit deltas per byte, read from the low bits up.
                for (int shift = 0; shift < 8; shift += 2)
                    put(std::clamp(previous + kTwoBitDeltas[std::size_t((byte >> shift) & 3)], 0, 255));
            }
        }
    }
    return Decoded<std::vector<std::uint8_t>>::ok(std::move(out));
}

Decoded<AudHeader> readAudHeader(std::span<const std::uint8_t> data)
{
    // The header is 12 bytes: rate at 0, body size at 2, decoded size at 6, flags at 10 and
    // compression at 11.
    if (data.size() < 12)
        return Decoded<AudHeader>::fail("too short for a sound (" + std::to_string(data.size()) + " bytes)");
    AudHeader h;
    h.rate = get16(data, 0);
    h.size = get32(data, 2);
    h.decodedSize = get32(data, 6);
    h.flags = data[10];
    h.compression = data[11];
    return Decoded<AudHeader>::ok(h);
}

Decoded<Sound> decodeAud(std::span<const std::uint8_t> data)
{
    using Result = Decoded<Sound>;
    const auto header = readAudHeader(data);
    if (!header)
        return Result::fail(header.error);
    const AudHeader& h = *header;
    if (h.rate == 0)
        return Result::fail("the sound names no sample rate");
    // The header check guarantees at least 12 bytes, so the subtraction cannot wrap.
    if (h.size > data.size() - 12)
        return Result::fail("the sound's " + std::to_string(h.size) + " bytes of data reach past the end of the file ("
                            + std::to_string(data.size() - 12) + " bytes after the header)");
    const std::span<const std::uint8_t> body = data.subspan(12, h.size);
    Sound sound;
    sound.rate = h.rate;
    sound.channels = (h.flags & kAudStereo) ? 2 : 1;
    switch (h.compression) {
    case kAudPlain:
        if (body.size() > kMaxSoundBytes)
            return Result::fail("the sound is larger than the program plays");
        sound.bits = (h.flags & kAudSixteenBit) ? 16 : 8;
        sound.pcm.assign(body.begin(), body.end());
        break;
    case kAudWestwood:
    case kAudIma: {
        sound.bits = h.compression == kAudIma ? 16 : 8;
        ImaState state;  // once per sound: it carries across the chunks
        std::vector<std::int16_t> samples;
        std::size_t at = 0;
        // Each chunk header is 8 bytes: packed size, decoded size and a 32-bit marker. Fewer than
        // 8 bytes left ends the sound.
        while (body.size() - at >= 8) {
            const std::size_t packed = get16(body, at);
            const std::size_t size = get16(body, at + 2);
            if (get32(body, at + 4) != kAudChunkMagic)
                break;  // the game stops playing there
            const std::string where = "the chunk at byte " + std::to_string(12 + at);
            at += 8;
            if (packed > body.size() - at)
                return Result::fail(where + " reaches past the end of the sound");
            // The limit is checked against the chunk's named decoded size before any decoding work
            // is done.
            if (sound.pcm.size() + size > kMaxSoundBytes)
                return Result::fail("the sound is larger than the program plays");
            const std::span<const std::uint8_t> chunk = body.subspan(at, packed);
            at += packed;
            // A chunk whose packed and decoded sizes match is copied as it is, even in an IMA
            // sound.
            if (packed == size) {  // stored as it plays
                sound.pcm.insert(sound.pcm.end(), chunk.begin(), chunk.end());
                continue;
            }
            if (h.compression == kAudWestwood) {
                auto decoded = decodeWestwoodChunk(chunk, size);
                if (!decoded)
                    return Result::fail(where + ": " + decoded.error);
                sound.pcm.insert(sound.pcm.end(), decoded->begin(), decoded->end());
                continue;
            }
            // The chunk names the bytes it decodes to: two per sample. A chunk starts on a fresh
            // byte, so an odd count leaves the last high nibble unused.
            samples.clear();
            // For example, a chunk naming 9 bytes decodes 4 samples, which gives 8 bytes of PCM.
            if (!decodeImaChunk(chunk, size / 2, state, samples))
                return Result::fail(where + ": " + std::to_string(packed) + " packed bytes hold fewer than its "
                                    + std::to_string(size / 2) + " samples");
            for (const std::int16_t s : samples) {
                // Each sample is stored low byte first.
                sound.pcm.push_back(std::uint8_t(std::uint16_t(s) & 0xFF));
                sound.pcm.push_back(std::uint8_t(std::uint16_t(s) >> 8));
            }
        }
        break;
    }
    default:
        return Result::fail("the sound is packed in a way the program does not read (kind "
                            + std::to_string(h.compression) + ")");
    }
    // Plain data or copied chunks can leave an odd byte count, and half a 16-bit sample is
    // dropped.
    if (sound.bits == 16 && sound.pcm.size() % 2 != 0)
        sound.pcm.pop_back();
    if (sound.pcm.empty())
        return Result::fail("the sound holds no samples");
    return Result::ok(std::move(sound));
}

}  // namespace qrvn::core::art
