#pragma once
// SHA-1 of a byte string: the game's own message digest (the [Digest] of a map) and the base of the
// rules fingerprint.

#include <array>
#include <cstdint>
#include <string_view>

namespace qrvn::core {

using Sha1Digest = std::array<std::uint8_t, 20>;

class Sha1
{
public:
    Sha1();
    void add(std::string_view bytes);
    Sha1Digest result();

private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 5> m_h;
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_used = 0;
    std::uint64_t m_length = 0;
};

Sha1Digest sha1(std::string_view bytes);

}  // namespace qrvn::core
