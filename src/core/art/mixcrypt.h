#pragma once
// The two ciphers of an encrypted archive header, behind one small interface: the public-key step
// that turns the 80-byte key source into the Blowfish key, and Blowfish itself in ECB mode. Only
// mixcrypt.cpp sees the libraries that do the arithmetic (Nettle's Blowfish, GMP's modular power).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qrvn::core::art {

inline constexpr std::size_t kKeySourceSize = 80;
inline constexpr std::size_t kBlowfishKeySize = 56;
using KeySource = std::array<std::uint8_t, kKeySourceSize>;
using BlowfishKey = std::array<std::uint8_t, kBlowfishKeySize>;

/// The Blowfish key the game derives from a key source: each 40-byte block, read as a
/// little-endian number c, becomes the low 39 bytes of c^65537 mod the game's public modulus
/// (1 when c is not below the modulus, as the game's routine leaves it); the first 56 bytes of
/// the joined results are the key.
BlowfishKey blowfishKeyFromSource(std::span<const std::uint8_t, kKeySourceSize> source);

/// Standard Blowfish in ECB mode over whole 8-byte blocks, in place; a trailing part of a block
/// stays as it is.
void blowfishDecrypt(const BlowfishKey& key, std::span<std::uint8_t> data);
void blowfishEncrypt(const BlowfishKey& key, std::span<std::uint8_t> data);

}  // namespace qrvn::core::art
