/*
 * Computes SHA-1 incrementally. add buffers bytes until a 64-byte block is full and hands each
 * full block to block, which folds it into the five words of m_h. result appends the padding and
 * the bit length through add, then reads m_h out big-endian. Because result changes the state,
 * call it once, after the last add.
 */
#include "text/sha1.h"

#include <algorithm>
#include <cstring>

namespace qrvn::core {
namespace {

constexpr std::uint32_t rotl(std::uint32_t x, int n)
{
    // Callers pass only n of 1, 5 or 30, so neither shift is by 32.
    return (x << n) | (x >> (32 - n));
}

}  // namespace

Sha1::Sha1()
    : m_h{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}
{}

void Sha1::block(const std::uint8_t* p)
{
    std::uint32_t w[80];
    // Each block becomes sixteen big-endian 32-bit words.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(p[4 * i]) << 24 | std::uint32_t(p[4 * i + 1]) << 16 | std::uint32_t(p[4 * i + 2]) << 8
               | std::uint32_t(p[4 * i + 3]);
    // The remaining 64 words of the message schedule are expanded from earlier ones.
    for (int i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = m_h[0], b = m_h[1], c = m_h[2], d = m_h[3], e = m_h[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        // The sum relies on unsigned 32-bit wraparound.
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    m_h[0] += a;
    m_h[1] += b;
    m_h[2] += c;
    m_h[3] += d;
    m_h[4] += e;
}

void Sha1::add(std::string_view bytes)
{
    // The count covers only caller data at the time result reads it on its first line. The padding
    // added afterwards increases it, but it is no longer read.
    m_length += bytes.size();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t n = bytes.size();
    // A partly filled buffer is topped up first. If this call's bytes still do not fill it, they
    // simply wait for the next call.
    if (m_used > 0) {
        const std::size_t take = std::min(n, 64 - m_used);
        std::memcpy(m_buffer.data() + m_used, p, take);
        m_used += take;
        p += take;
        n -= take;
        if (m_used < 64)
            return;
        block(m_buffer.data());
        m_used = 0;
    }
    // Whole blocks are compressed straight from the input without copying. Fewer than 64 trailing
    // bytes are kept for later.
    for (; n >= 64; n -= 64, p += 64)
        block(p);
    std::memcpy(m_buffer.data(), p, n);
    m_used = n;
}

Sha1Digest Sha1::result()
{
    const std::uint64_t bits = m_length * 8;
    const std::uint8_t pad = 0x80;
    add(std::string_view(reinterpret_cast<const char*>(&pad), 1));
    const std::uint8_t zero = 0;
    // Zero bytes are added until 56 bytes are in the buffer, leaving exactly 8 for the length. If
    // the 0x80 byte lands after position 55, the zeros run through a full block first. For
    // example, a 3-byte message gets 0x80 at position 3 and 52 zeros.
    while (m_used != 56)
        add(std::string_view(reinterpret_cast<const char*>(&zero), 1));
    std::uint8_t length[8];
    // The message length in bits is appended big-endian. These 8 bytes complete the final block
    // and trigger its compression.
    for (int i = 0; i < 8; ++i)
        length[i] = std::uint8_t(bits >> (56 - 8 * i));
    add(std::string_view(reinterpret_cast<const char*>(length), 8));
    Sha1Digest out;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            out[std::size_t(4 * i + j)] = std::uint8_t(m_h[std::size_t(i)] >> (24 - 8 * j));
    return out;
}

Sha1Digest sha1(std::string_view bytes)
{
    Sha1 s;
    s.add(bytes);
    return s.result();
}

}  // namespace qrvn::core
