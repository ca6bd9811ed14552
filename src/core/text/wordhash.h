#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace qrvn::core {

/// Mixes the bytes of `s` into `seed` eight at a time, each word passed through `fold` first (a
/// caseless hash folds its letters there): names are short, and a byte at a time would cost more
/// than the look-up itself.
template <typename Fold> std::uint64_t mixWords(std::uint64_t seed, std::string_view s, Fold fold)
{
    std::uint64_t h = seed;
    const auto mix = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    mix(s.size());
    const char* p = s.data();
    std::size_t n = s.size();
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        mix(fold(w));
    }
    if (n > 0) {
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < n; ++i)
            w |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
        mix(fold(w));
    }
    return h ^ (h >> 29);
}

/// mixWords of the bytes as they stand.
inline std::uint64_t mixWords(std::uint64_t seed, std::string_view s)
{
    return mixWords(seed, s, [](std::uint64_t w) { return w; });
}

}  // namespace qrvn::core
