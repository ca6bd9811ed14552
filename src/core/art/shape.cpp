/*
 * Decodes the game's shape files, which hold a header, an offset table, an optional palette, and
 * frames stored as LCW-packed key frames, key frames with an XOR delta, or XOR deltas on an
 * earlier frame. lcwDecode and applyXorDelta work on buffers sized by the caller through Reader,
 * which bounds every read. decodeShape checks the whole offset table first and then builds the
 * frames in order, because a delta frame starts from frames already decoded. Limits on the pixels
 * of one frame, of the whole shape and of delta replay cap both memory and time.
 */
#include "art/shape.h"

#include <algorithm>
#include <string>

namespace qrvn::core::art {

namespace {

// The header holds the frame count at byte 0, the width at 6, the height at 8 and the flags at 12.
constexpr std::size_t kHeaderSize = 14;
// Each table entry is two 32-bit words: a format in the top byte over a 24-bit offset, then a
// reference format over a reference.
constexpr std::size_t kOffsetEntrySize = 8;
constexpr std::size_t kPaletteSize = 768;
// Pixels one file's delta chains may touch when they have to be replayed.
constexpr std::size_t kMaxDeltaWork = std::size_t(1) << 28;

std::uint16_t u16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t u32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Only the low eight bits are used, e.g. 0x5A gives "0x5A".
std::string hex2(unsigned v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{'0', 'x', kDigits[(v >> 4) & 15], kDigits[v & 15]};
}

// Reads the input byte by byte, failing once it is used up.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> in)
        : m_in(in)
    {}
    bool byte(std::uint8_t& v)
    {
        if (m_at >= m_in.size())
            return false;
        v = m_in[m_at++];
        return true;
    }
    bool word(std::uint16_t& v)
    {
        // m_at never passes the size, so the subtraction cannot wrap.
        if (m_in.size() - m_at < 2)
            return false;
        v = u16(m_in.data() + m_at);
        m_at += 2;
        return true;
    }
    bool bytes(std::size_t n, std::span<const std::uint8_t>& out)
    {
        if (m_in.size() - m_at < n)
            return false;
        out = m_in.subspan(m_at, n);
        m_at += n;
        return true;
    }

private:
    std::span<const std::uint8_t> m_in;
    std::size_t m_at = 0;
};

}  // namespace

// Returns the count of bytes written; decoding stops at the 0x80 end code or when out is full, and
// runs and copies are cut off at out's end.
Decoded<std::size_t> lcwDecode(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
{
    using Result = Decoded<std::size_t>;
    Reader r(in);
    std::size_t at = 0;
    // The source must start before the write position; copying byte by byte lets a short distance
    // repeat, e.g. with "AB" written, copyFrom(1, 3) gives "ABBBB".
    const auto copyFrom = [&](std::size_t from, std::size_t n) -> bool {
        if (from >= at)
            return false;
        n = std::min(n, out.size() - at);
        for (std::size_t k = 0; k < n; ++k)  // byte by byte: the stretches may overlap
            out[at + k] = out[from + k];
        at += n;
        return true;
    };
    while (at < out.size()) {
        std::uint8_t b = 0;
        if (!r.byte(b))
            return Result::fail("the packed data ends after " + std::to_string(at) + " of " + std::to_string(out.size())
                                + " bytes");
        // 0x00–0x7F: two bytes giving a count of the high nibble + 3 and a 12-bit distance back,
        // e.g. 0x21 0x05 copies 5 bytes from 261 back.
        if (b < 0x80) {
            std::uint8_t low = 0;
            if (!r.byte(low))
                return Result::fail("the packed data ends inside a command");
            const std::size_t distance = std::size_t(b & 0x0F) << 8 | low;
            if (distance == 0 || distance > at)
                return Result::fail("a copy reaches back " + std::to_string(distance) + " bytes from position "
                                    + std::to_string(at));
            if (!copyFrom(at - distance, std::size_t(b >> 4) + 3))
                return Result::fail("a copy reads unwritten bytes");
        } else if (b == 0x80) {
            return Result::ok(at);
        } else if (b < 0xC0) {
            std::span<const std::uint8_t> literal;
            if (!r.bytes(b & 0x3F, literal))
                return Result::fail("the packed data ends inside literal bytes");
            const std::size_t n = std::min(literal.size(), out.size() - at);
            std::copy_n(literal.begin(), n, out.begin() + std::ptrdiff_t(at));
            at += n;
        } else if (b < 0xFE) {
            std::uint16_t from = 0;
            if (!r.word(from))
                return Result::fail("the packed data ends inside a command");
            if (!copyFrom(from, std::size_t(b & 0x3F) + 3))
                return Result::fail("a copy from position " + std::to_string(from) + " reads unwritten bytes");
        } else if (b == 0xFE) {
            std::uint16_t count = 0;
            std::uint8_t value = 0;
            if (!r.word(count) || !r.byte(value))
                return Result::fail("the packed data ends inside a command");
            const std::size_t n = std::min<std::size_t>(count, out.size() - at);
            std::fill_n(out.begin() + std::ptrdiff_t(at), n, value);
            at += n;
        } else {
            std::uint16_t count = 0, from = 0;
            if (!r.word(count) || !r.word(from))
                return Result::fail("the packed data ends inside a command");
            if (count > 0 && !copyFrom(from, count))
                return Result::fail("a copy from position " + std::to_string(from) + " reads unwritten bytes");
        }
    }
    // Filling out without an end code also counts as success.
    return Result::ok(at);
}

// XORs the delta into frame in place; the result is nothing only after the end code, 0x80 followed
// by a zero word, and otherwise a message.
std::optional<std::string> applyXorDelta(std::span<const std::uint8_t> in, std::span<std::uint8_t> frame)
{
    Reader r(in);
    std::size_t at = 0;
    // Compares with the bytes left in the frame from the current position.
    const auto room = [&](std::size_t n) { return n <= frame.size() - at; };
    const std::string past = "a delta passes the end of the frame";
    const std::string ends = "the delta data ends without its end code";
    for (;;) {
        std::uint8_t b = 0;
        if (!r.byte(b))
            return ends;
        // 0x00 n v: XOR the next n pixels with v.
        if (b == 0) {
            std::uint8_t n = 0, v = 0;
            if (!r.byte(n) || !r.byte(v))
                return ends;
            if (!room(n))
                return past;
            for (std::size_t k = 0; k < n; ++k)
                frame[at + k] ^= v;
            at += n;
        } else if (b < 0x80) {
            std::span<const std::uint8_t> values;
            if (!r.bytes(b, values))
                return ends;
            if (!room(b))
                return past;
            for (std::size_t k = 0; k < b; ++k)
                frame[at + k] ^= values[k];
            at += b;
        } else if (b > 0x80) {
            if (!room(b - 0x80u))
                return past;
            at += b - 0x80u;
        } else {
            std::uint16_t w = 0;
            if (!r.word(w))
                return ends;
            if (w == 0)
                return std::nullopt;
            // Below 0x8000 is a skip; 0x8000–0xBFFF XORs literal bytes; 0xC000 and above XORs a
            // run with one byte, e.g. 0x80 0x05 0xC0 v XORs 5 pixels with v.
            if (w < 0x8000) {
                if (!room(w))
                    return past;
                at += w;
            } else if (w < 0xC000) {
                const std::size_t n = w - 0x8000u;
                std::span<const std::uint8_t> values;
                if (!r.bytes(n, values))
                    return ends;
                if (!room(n))
                    return past;
                for (std::size_t k = 0; k < n; ++k)
                    frame[at + k] ^= values[k];
                at += n;
            } else {
                const std::size_t n = w - 0xC000u;
                std::uint8_t v = 0;
                if (!r.byte(v))
                    return ends;
                if (!room(n))
                    return past;
                for (std::size_t k = 0; k < n; ++k)
                    frame[at + k] ^= v;
                at += n;
            }
        }
    }
}

Decoded<Shape> decodeShape(std::span<const std::uint8_t> data, std::size_t frameLimit)
{
    using Result = Decoded<Shape>;
    if (data.size() < kHeaderSize)
        return Result::fail("too short for a shape (" + std::to_string(data.size()) + " bytes)");
    const std::size_t count = u16(data.data());
    Shape shape;
    shape.width = u16(data.data() + 6);
    shape.height = u16(data.data() + 8);
    const bool withPalette = (u16(data.data() + 12) & 1) != 0;
    if (count == 0)
        return Result::fail("the shape has no frames");
    if (shape.width == 0 || shape.height == 0)
        return Result::fail("the shape is " + std::to_string(shape.width) + " x " + std::to_string(shape.height));
    const std::size_t pixels = std::size_t(shape.width) * std::size_t(shape.height);
    if (pixels > kMaxFramePixels)
        return Result::fail("a frame of " + std::to_string(shape.width) + " x " + std::to_string(shape.height)
                            + " is larger than a shape can be");
    // frameLimit caps how many frames are decoded; the table is still checked against the full
    // count.
    const std::size_t wanted = std::min(count, frameLimit);
    if (wanted * pixels > kMaxShapePixels)
        return Result::fail("the shape's " + std::to_string(wanted) + " frames are larger than a shape can be");
    // The table has count + 2 entries, e.g. 10 frames make it end at 14 + 8 × 12 = 110.
    const std::size_t tableEnd = kHeaderSize + kOffsetEntrySize * (count + 2);
    if (tableEnd > data.size())
        return Result::fail("the offset table of " + std::to_string(count) + " frames passes the end of the file");
    // Stored offsets do not include the palette, so its 768 bytes are added to each offset when a
    // palette is present.
    const std::size_t shift = withPalette ? kPaletteSize : 0;
    if (withPalette) {
        if (tableEnd + kPaletteSize > data.size())
            return Result::fail("the palette passes the end of the file");
        shape.palette.emplace();
        std::copy_n(data.begin() + std::ptrdiff_t(tableEnd), kPaletteSize, shape.palette->begin());
    }

    struct Entry
    {
        std::uint8_t format;
        std::size_t offset;
        std::uint8_t refFormat;
        std::size_t ref;  // a key frame's offset (key-delta) or a frame number (delta)
    };
    std::vector<Entry> entries(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        const std::uint8_t* p = data.data() + kHeaderSize + kOffsetEntrySize * i;
        const std::uint32_t a = u32(p), b = u32(p + 4);
        Entry& e = entries[i];
        e.format = std::uint8_t(a >> 24);
        e.offset = (a & 0xFFFFFF) + shift;
        e.refFormat = std::uint8_t(b >> 24);
        // A delta frame's reference is a frame number in the low 16 bits; a key-delta's reference
        // is a file offset, shifted like the others.
        e.ref = e.format == kDeltaFrame ? (b & 0xFFFF) : (b & 0xFFFFFF) + shift;
        const std::string frame = "frame " + std::to_string(i);
        if (e.format != kKeyFrame && e.format != kKeyDelta && e.format != kDeltaFrame)
            return Result::fail(frame + " has the unknown format " + hex2(e.format));
        if (e.offset >= data.size())
            return Result::fail(frame + "'s data lies past the end of the file");
        if (e.format == kKeyDelta && e.ref >= data.size())
            return Result::fail(frame + "'s key frame lies past the end of the file");
        // Requiring an earlier frame guarantees that frames[ref] has been built by the time this
        // frame needs it.
        if (e.format == kDeltaFrame && e.ref >= i)
            return Result::fail(frame + " is a delta on frame " + std::to_string(e.ref)
                                + ", which does not come before it");
    }

    const auto from = [&](std::size_t offset) { return data.subspan(offset); };
    std::size_t steps = 0;
    shape.frames.reserve(wanted);
    for (std::size_t i = 0; i < wanted; ++i) {
        const Entry& e = entries[i];
        const std::string frame = "frame " + std::to_string(i) + ": ";
        // Zero-filled, so LCW output shorter than the frame leaves the rest at colour 0.
        std::vector<std::uint8_t> pixelsOf(pixels, 0);
        if (e.format == kKeyFrame || e.format == kKeyDelta) {
            // A key-delta unpacks its key frame at ref, then applies its own delta from its
            // offset.
            const auto packed = lcwDecode(from(e.format == kKeyFrame ? e.offset : e.ref), pixelsOf);
            if (!packed)
                return Result::fail(frame + packed.error);
            if (e.format == kKeyDelta)
                if (const auto error = applyXorDelta(from(e.offset), pixelsOf))
                    return Result::fail(frame + *error);
        } else {
            // Rebuild from the frame the chain starts at, through each later frame's delta. When
            // the previous frame is on the same chain, its picture is the rebuilt one so far.
            std::size_t start = e.ref;
            // i is at least 1 here, because the reference is an earlier frame.
            const Entry& previous = entries[i - 1];
            // E.g. frame 0 is a key frame and frames 1 and 2 are deltas on 0: frame 2 starts from
            // the built frame 1 and applies only its own delta, instead of replaying from frame 0.
            if (i - 1 == e.ref || (previous.format == kDeltaFrame && previous.ref == e.ref))
                start = i - 1;
            pixelsOf = shape.frames[start];
            for (std::size_t k = start + 1; k <= i; ++k) {
                // The work is counted across the whole file, one frame's pixels for each delta
                // replayed.
                steps += pixels;
                if (steps > kMaxDeltaWork)
                    return Result::fail(frame + "the delta chains ask for too much work");
                if (const auto error = applyXorDelta(from(entries[k].offset), pixelsOf))
                    return Result::fail(frame + *error);
            }
        }
        shape.frames.push_back(std::move(pixelsOf));
    }
    return Result::ok(std::move(shape));
}

}  // namespace qrvn::core::art
