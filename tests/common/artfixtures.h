#pragma once
// Invented game art for the tests, the fuzz seeds and the benchmarks: archives in every form the
// game reads (plain, extended, with digest, with an enciphered index, nested), shapes with every
// frame format, a palette, and a game folder holding a few icons. No game data is used: the
// enciphered index takes a key source of two small numbers, which needs only the public key.

#include "art/mixcrypt.h"
#include "art/mixfile.h"
#include "text/sha1.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::test::art {

using Bytes = std::vector<std::uint8_t>;
namespace core_art = qrvn::core::art;

inline void put16(Bytes& out, unsigned v)
{
    out.push_back(std::uint8_t(v & 0xFF));
    out.push_back(std::uint8_t((v >> 8) & 0xFF));
}

inline void put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t((v >> (8 * i)) & 0xFF));
}

inline Bytes bytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

enum class MixForm
{
    Plain,
    Extended,
    Digest,
    Encrypted,
    EncryptedDigest
};

struct MixMember
{
    std::string name;
    Bytes body;
};

/// A key source of two 40-byte little-endian numbers (both must stay below the game's modulus).
inline core_art::KeySource keySource(std::uint8_t first, std::uint8_t second)
{
    core_art::KeySource source{};
    source[0] = first;
    source[40] = second;
    return source;
}

/// An archive of `members`, bodies in the order given, the index sorted by signed identifier as
/// the game's writer sorts it.
inline Bytes buildMix(const std::vector<MixMember>& members,
                      MixForm form = MixForm::Plain,
                      const core_art::KeySource& source = keySource(2, 3))
{
    struct Row
    {
        std::uint32_t id, offset, size;
    };
    std::vector<Row> rows;
    Bytes body;
    for (const MixMember& m : members) {
        rows.push_back({core_art::mixId(m.name), std::uint32_t(body.size()), std::uint32_t(m.body.size())});
        body.insert(body.end(), m.body.begin(), m.body.end());
    }
    std::sort(
        rows.begin(), rows.end(), [](const Row& a, const Row& b) { return std::int32_t(a.id) < std::int32_t(b.id); });
    Bytes header;
    put16(header, unsigned(rows.size()));
    put32(header, std::uint32_t(body.size()));
    for (const Row& r : rows) {
        put32(header, r.id);
        put32(header, r.offset);
        put32(header, r.size);
    }
    Bytes out;
    const bool encrypted = form == MixForm::Encrypted || form == MixForm::EncryptedDigest;
    const bool digest = form == MixForm::Digest || form == MixForm::EncryptedDigest;
    if (form == MixForm::Plain) {
        out = header;
    } else {
        put16(out, 0);
        put16(out, (digest ? core_art::kMixHasDigest : 0u) | (encrypted ? core_art::kMixEncrypted : 0u));
        if (encrypted) {
            out.insert(out.end(), source.begin(), source.end());
            header.resize((header.size() + 7) / 8 * 8, 0);
            core_art::blowfishEncrypt(core_art::blowfishKeyFromSource(source), header);
        }
        out.insert(out.end(), header.begin(), header.end());
    }
    out.insert(out.end(), body.begin(), body.end());
    if (digest) {
        const auto d = core::sha1(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        out.insert(out.end(), d.begin(), d.end());
    }
    return out;
}

/// LCW-packs `data` with every command the game's unpacker knows: fill for long runs, relative
/// copies for short near matches, short absolute copies, long absolute copies, and literals.
inline Bytes lcwEncode(const Bytes& data)
{
    Bytes out;
    Bytes literal;
    const auto flush = [&] {
        for (std::size_t at = 0; at < literal.size(); at += 63) {
            const std::size_t n = std::min<std::size_t>(63, literal.size() - at);
            out.push_back(std::uint8_t(0x80 | n));
            out.insert(out.end(), literal.begin() + std::ptrdiff_t(at), literal.begin() + std::ptrdiff_t(at + n));
        }
        literal.clear();
    };
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t run = 1;
        while (pos + run < data.size() && data[pos + run] == data[pos] && run < 0xFFFF)
            ++run;
        if (run >= 8) {
            flush();
            out.push_back(0xFE);
            put16(out, unsigned(run));
            out.push_back(data[pos]);
            pos += run;
            continue;
        }
        std::size_t bestLength = 0, bestFrom = 0;
        for (std::size_t from = 0; from < pos && from < 0xFFFF; ++from) {
            std::size_t n = 0;
            while (pos + n < data.size() && data[from + n] == data[pos + n] && n < 0xFFFF)
                ++n;
            if (n > bestLength) {
                bestLength = n;
                bestFrom = from;
            }
        }
        if (bestLength >= 3) {
            flush();
            const std::size_t distance = pos - bestFrom;
            if (bestLength <= 10 && distance <= 0x0FFF) {
                out.push_back(std::uint8_t(((bestLength - 3) << 4) | (distance >> 8)));
                out.push_back(std::uint8_t(distance & 0xFF));
            } else if (bestLength <= 66) {
                out.push_back(std::uint8_t(0xC0 | (bestLength - 3)));
                put16(out, unsigned(bestFrom));
            } else {
                out.push_back(0xFF);
                put16(out, unsigned(bestLength));
                put16(out, unsigned(bestFrom));
            }
            pos += bestLength;
            continue;
        }
        literal.push_back(data[pos++]);
    }
    flush();
    out.push_back(0x80);
    return out;
}

/// The XOR delta that turns `from` into `to`, with every operation the game's routine knows:
/// short and long skips, short and long runs of one value, short and long stretches of values.
inline Bytes xorDelta(const Bytes& from, const Bytes& to)
{
    Bytes out;
    std::size_t pos = 0;
    const std::size_t size = to.size();
    while (pos < size) {
        std::size_t same = 0;
        while (pos + same < size && from[pos + same] == to[pos + same])
            ++same;
        if (same > 0) {
            if (pos + same == size)
                break;
            std::size_t left = same;
            while (left > 0x7F) {
                const std::size_t n = std::min<std::size_t>(left, 0x7FFF);
                out.push_back(0x80);
                put16(out, unsigned(n));
                left -= n;
            }
            if (left > 0)
                out.push_back(std::uint8_t(0x80 | left));
            pos += same;
            continue;
        }
        std::size_t differ = 0;
        while (pos + differ < size && from[pos + differ] != to[pos + differ] && differ < 0x3FFF)
            ++differ;
        const std::uint8_t first = std::uint8_t(from[pos] ^ to[pos]);
        std::size_t sameValue = 1;
        while (sameValue < differ && std::uint8_t(from[pos + sameValue] ^ to[pos + sameValue]) == first)
            ++sameValue;
        if (sameValue >= 3) {
            if (sameValue <= 0xFF) {
                out.push_back(0x00);
                out.push_back(std::uint8_t(sameValue));
            } else {
                out.push_back(0x80);
                put16(out, unsigned(0xC000 | sameValue));
            }
            out.push_back(first);
            pos += sameValue;
            continue;
        }
        if (differ <= 0x7F) {
            out.push_back(std::uint8_t(differ));
        } else {
            out.push_back(0x80);
            put16(out, unsigned(0x8000 | differ));
        }
        for (std::size_t k = 0; k < differ; ++k)
            out.push_back(std::uint8_t(from[pos + k] ^ to[pos + k]));
        pos += differ;
    }
    out.push_back(0x80);
    put16(out, 0);
    return out;
}

struct ShpFrame
{
    std::uint8_t format;  ///< 0x80 key frame, 0x40 delta on the last key frame, 0x20 delta chained on
    Bytes pixels;
};

/// A shape file: key frames LCW-packed; a key-delta frame refers to the last key frame's data;
/// a delta frame names the last key-delta frame and carries the delta from the frame before it.
inline Bytes buildShp(int width, int height, const std::vector<ShpFrame>& frames, const Bytes* palette = nullptr)
{
    const std::size_t count = frames.size();
    const std::size_t tableEnd = 14 + 8 * (count + 2);
    std::vector<Bytes> datas;
    std::vector<std::uint32_t> a(count), b(count);
    std::size_t at = tableEnd;  // data offsets leave out the palette, which moves them all on
    std::size_t lastKeyOffset = 0, lastKeyDelta = 0, largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ShpFrame& f = frames[i];
        Bytes data;
        if (f.format == 0x80) {
            data = lcwEncode(f.pixels);
            lastKeyOffset = at;
            b[i] = 0;
        } else if (f.format == 0x40) {
            std::size_t key = i;
            while (key > 0 && frames[key].format != 0x80)
                --key;
            data = xorDelta(frames[key].pixels, f.pixels);
            b[i] = std::uint32_t(lastKeyOffset) | 0x80u << 24;
            lastKeyDelta = i;
        } else {
            data = xorDelta(frames[i - 1].pixels, f.pixels);
            b[i] = std::uint32_t(lastKeyDelta) | 0x40u << 24;
        }
        a[i] = std::uint32_t(at) | std::uint32_t(f.format) << 24;
        largest = std::max(largest, data.size());
        at += data.size();
        datas.push_back(std::move(data));
    }
    Bytes out;
    put16(out, unsigned(count));
    put16(out, 0);
    put16(out, 0);
    put16(out, unsigned(width));
    put16(out, unsigned(height));
    put16(out, unsigned(largest));
    put16(out, palette ? 1u : 0u);
    for (std::size_t i = 0; i < count; ++i) {
        put32(out, a[i]);
        put32(out, b[i]);
    }
    put32(out, std::uint32_t(at + (palette ? 768 : 0)));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    if (palette)
        out.insert(out.end(), palette->begin(), palette->end());
    for (const Bytes& d : datas)
        out.insert(out.end(), d.begin(), d.end());
    return out;
}

/// A palette whose colour i is (i mod 64, (i * 3) mod 64, 63 - i mod 64) in the game's 6-bit levels.
inline Bytes testPalette()
{
    Bytes out;
    for (unsigned i = 0; i < 256; ++i) {
        out.push_back(std::uint8_t(i % 64));
        out.push_back(std::uint8_t((i * 3) % 64));
        out.push_back(std::uint8_t(63 - i % 64));
    }
    return out;
}

/// A picture of `width` × `height` indices: a frame of colour `border` around colour `fill`,
/// the corners left transparent (0).
inline Bytes iconPixels(int width, int height, std::uint8_t border, std::uint8_t fill)
{
    Bytes p(std::size_t(width * height), fill);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            if (edge)
                p[std::size_t(y * width + x)] = border;
        }
    p[0] = 0;
    p[std::size_t(width - 1)] = 0;
    p[std::size_t((height - 1) * width)] = 0;
    p[std::size_t(height * width - 1)] = 0;
    return p;
}

inline Bytes iconShp(std::uint8_t border, std::uint8_t fill, int width = 64, int height = 48)
{
    return buildShp(width, height, {{0x80, iconPixels(width, height, border, fill)}});
}

inline void writeFile(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// A game folder as the Windows edition installs it: RA95.EXE, and REDALERT.MIX (its index
/// enciphered) holding LOCAL.MIX with TEMPERAT.PAL and HIRES.MIX with the given icons.
inline void writeGameFolder(const std::filesystem::path& folder, const std::vector<MixMember>& icons)
{
    std::filesystem::create_directories(folder);
    writeFile(folder / "RA95.EXE", bytesOf("MZ"));
    const Bytes local = buildMix({{"TEMPERAT.PAL", testPalette()}});
    const Bytes hires = buildMix(icons, MixForm::Extended);
    writeFile(folder / "REDALERT.MIX", buildMix({{"LOCAL.MIX", local}, {"HIRES.MIX", hires}}, MixForm::Encrypted));
}

/// One chunk of a sound file: its packed bytes and the size it decodes to.
struct AudChunk
{
    Bytes packed;
    unsigned size;
};

/// A sound file: the 12-byte header, then each chunk behind its header (packed size, decoded size,
/// the magic word); with `plain` samples and no chunks for kind 0.
inline Bytes buildAud(
    unsigned rate, std::uint8_t flags, std::uint8_t kind, const std::vector<AudChunk>& chunks, const Bytes& plain = {})
{
    Bytes body = plain;
    unsigned decoded = unsigned(plain.size());
    for (const AudChunk& c : chunks) {
        put16(body, unsigned(c.packed.size()));
        put16(body, c.size);
        put32(body, 0x0000DEAF);
        body.insert(body.end(), c.packed.begin(), c.packed.end());
        decoded += c.size;
    }
    Bytes out;
    put16(out, rate);
    put32(out, std::uint32_t(body.size()));
    put32(out, decoded);
    out.push_back(flags);
    out.push_back(kind);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

/// A Westwood-packed sound of 14 samples and a two-chunk IMA sound: the known answers of the
/// game's two decoders.
inline Bytes westwoodSound()
{
    return buildAud(22050, 0, 1, {{{0x41, 0xf9, 0x08, 0x00, 0xe4, 0xbf, 0x81, 0x10, 0x20, 0xc2}, 14}});
}
inline Bytes imaSound()
{
    return buildAud(22050, 2, 99, {{{0x77, 0x77, 0x08}, 12}, {{0xf8, 0x9a}, 6}});
}

/// Adds the second part of a game folder: MAIN.MIX holding SOUNDS.MIX with `sounds`, and
/// `mainSounds` straight in MAIN.MIX (an archive the game leaves on disk).
inline void writeSoundArchives(const std::filesystem::path& folder,
                               const std::vector<MixMember>& sounds,
                               const std::vector<MixMember>& mainSounds = {})
{
    std::filesystem::create_directories(folder);
    std::vector<MixMember> main = mainSounds;
    main.push_back({"SOUNDS.MIX", buildMix(sounds)});
    writeFile(folder / "MAIN.MIX", buildMix(main, MixForm::Encrypted));
}

}  // namespace qrvn::test::art
