/*
 * Parses a MIX archive's index into a vector of entries plus a map from identifier to position,
 * then serves each entry from the shared byte source at the data start plus the entry's offset.
 * open must succeed before find, read, entrySource or checkDigest can be used, and open checks
 * every entry against the bytes that follow the data start. An enciphered index is deciphered
 * through mixcrypt: first the Blowfish key is derived from the 80-byte key source, then Blowfish
 * runs over whole 8-byte blocks.
 */
#include "art/mixfile.h"

#include "art/mixcrypt.h"
#include "text/sha1.h"

#include <algorithm>
#include <array>

namespace qrvn::core::art {

namespace {

constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kDigestSize = 20;

// Little-endian reads with no bounds check: callers pass pointers with enough bytes behind them,
// e.g. {0x34, 0x12} gives 0x1234.
std::uint16_t u16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t u32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Always eight upper-case digits with leading zeros, e.g. 0x1A2B gives "00001A2B".
std::string hex8(std::uint32_t v)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s(8, '0');
    for (int i = 7; i >= 0; --i, v >>= 4)
        s[std::size_t(i)] = kDigits[v & 15];
    return s;
}

}  // namespace

MixId mixId(std::string_view name)
{
    // Drops any directory or drive part, so "DATA\CANNON1.AUD" and "CANNON1.AUD" get the same
    // identifier; an empty name gives 0.
    if (const std::size_t slash = name.find_last_of("/\\:"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::uint32_t id = 0;
    for (std::size_t at = 0; at < name.size(); at += 4) {
        std::uint32_t word = 0;
        // A last group shorter than four bytes leaves its high bytes at zero, which is the zero
        // padding.
        for (std::size_t k = 0; k < 4 && at + k < name.size(); ++k) {
            char c = name[at + k];
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
            word |= std::uint32_t(std::uint8_t(c)) << (8 * k);
        }
        // Rotate left by one bit, then add with 32-bit wrap-around; e.g. "ab" upper-cases to "AB",
        // the word is 0x4241, and the identifier is 0 + 0x4241.
        id = ((id << 1) | (id >> 31)) + word;
    }
    return id;
}

Decoded<MixArchive> MixArchive::open(std::shared_ptr<const ByteSource> source)
{
    using Result = Decoded<MixArchive>;
    if (!source)
        return Result::fail("no archive");
    MixArchive mix;
    mix.m_source = source;
    const std::uint64_t total = source->size();
    std::array<std::uint8_t, 6> head{};
    if (!source->read(0, head))
        return Result::fail("too short for an archive (" + std::to_string(total) + " bytes)");
    std::uint16_t count = 0;
    std::vector<std::uint8_t> index;
    // A nonzero first word is the plain form's file count; a zero first word marks the extended
    // form, with the flags in the next word.
    if (u16(head.data()) != 0) {
        count = u16(head.data());
        mix.m_bodySize = u32(head.data() + 2);
        // The bodies follow the 6-byte head and the 12-byte entries, e.g. 3 entries put them at
        // byte 42.
        mix.m_dataStart = 6 + kEntrySize * count;
        if (!readBytes(*source, 6, kEntrySize * count, index))
            return Result::fail("the index of " + std::to_string(count) + " entries reaches past the end");
    } else {
        mix.m_extended = true;
        mix.m_flags = u16(head.data() + 2);
        if (!mix.encrypted()) {
            count = u16(head.data() + 4);
            std::array<std::uint8_t, 4> size{};
            if (!source->read(6, size))
                return Result::fail("too short for an archive (" + std::to_string(total) + " bytes)");
            mix.m_bodySize = u32(size.data());
            // The extended head is 10 bytes: zero word, flags, count, and a 32-bit body size.
            mix.m_dataStart = 10 + kEntrySize * count;
            if (!readBytes(*source, 10, kEntrySize * count, index))
                return Result::fail("the index of " + std::to_string(count) + " entries reaches past the end");
        } else {
            // The key source starts right after the zero word and the flags.
            KeySource keySource{};
            if (!source->read(4, keySource))
                return Result::fail("too short for an enciphered index: no key source");
            const BlowfishKey key = blowfishKeyFromSource(keySource);
            std::array<std::uint8_t, 8> first{};
            if (!source->read(4 + kKeySourceSize, first))
                return Result::fail("too short for an enciphered index");
            // Only the first block is deciphered here to learn the count and body size, which are
            // needed to know how much enciphered index to read.
            blowfishDecrypt(key, first);
            count = u16(first.data());
            mix.m_bodySize = u32(first.data() + 2);
            const std::size_t plainSize = 6 + kEntrySize * count;
            // Rounded up to whole Blowfish blocks, e.g. 3 entries give 42 plain bytes and 48
            // enciphered ones, and the bodies start at 4 + 80 + 48 = 132.
            const std::size_t cipherSize = (plainSize + 7) / 8 * 8;
            std::vector<std::uint8_t> header;
            if (!readBytes(*source, 4 + kKeySourceSize, cipherSize, header))
                return Result::fail("the enciphered index of " + std::to_string(count)
                                    + " entries reaches past the end");
            // The whole header, first block included, is deciphered again from the raw bytes; ECB
            // blocks decipher independently, so the result matches.
            blowfishDecrypt(key, header);
            // Skips the count and body size, and drops the padding past the last entry.
            index.assign(header.begin() + 6, header.begin() + std::ptrdiff_t(plainSize));
            mix.m_dataStart = 4 + kKeySourceSize + cipherSize;
        }
    }
    // Bytes available after the data start; min keeps it at zero instead of wrapping when the data
    // start lies past the end.
    const std::uint64_t room = total - std::min(total, mix.m_dataStart);
    mix.m_entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = index.data() + i * kEntrySize;
        const MixEntry e{u32(p), u32(p + 4), u32(p + 8)};
        // Summed in 64 bits, so an offset near 2^32 cannot wrap around and slip past the check.
        if (std::uint64_t(e.offset) + e.size > room)
            return Result::fail("entry " + hex8(e.id) + " (" + std::to_string(e.size) + " bytes at "
                                + std::to_string(e.offset) + ") reaches past the end of the archive");
        // emplace keeps the first position for a repeated identifier, so find returns the earliest
        // entry in index order.
        mix.m_index.emplace(e.id, mix.m_entries.size());
        mix.m_entries.push_back(e);
    }
    return Result::ok(std::move(mix));
}

std::optional<MixEntry> MixArchive::find(MixId id) const
{
    const auto it = m_index.find(id);
    if (it == m_index.end())
        return std::nullopt;
    return m_entries[it->second];
}

Decoded<std::vector<std::uint8_t>> MixArchive::read(const MixEntry& entry) const
{
    std::vector<std::uint8_t> bytes;
    if (!readBytes(*m_source, m_dataStart + entry.offset, entry.size, bytes))
        return Decoded<std::vector<std::uint8_t>>::fail("entry " + hex8(entry.id) + " cannot be read");
    return Decoded<std::vector<std::uint8_t>>::ok(std::move(bytes));
}

std::shared_ptr<const ByteSource> MixArchive::entrySource(const MixEntry& entry) const
{
    return subSource(m_source, m_dataStart + entry.offset, entry.size);
}

// The 20-byte digest sits right after the bodies; the bodies are hashed in 64 KiB chunks so that
// memory use stays bounded.
std::optional<std::string> MixArchive::checkDigest() const
{
    if (!hasDigest())
        return std::nullopt;
    std::array<std::uint8_t, kDigestSize> stored{};
    if (!m_source->read(m_dataStart + m_bodySize, stored))
        return "the digest after the bodies is missing";
    Sha1 digest;
    std::vector<std::uint8_t> chunk;
    for (std::uint64_t at = 0; at < m_bodySize; at += 1u << 16) {
        const std::uint64_t n = std::min<std::uint64_t>(1u << 16, m_bodySize - at);
        if (!readBytes(*m_source, m_dataStart + at, n, chunk))
            return "the bodies are shorter than the index says";
        digest.add(std::string_view(reinterpret_cast<const char*>(chunk.data()), chunk.size()));
    }
    if (digest.result() != stored)
        return "the digest does not match the bodies";
    return std::nullopt;
}

}  // namespace qrvn::core::art
