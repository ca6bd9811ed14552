// Arbitrary bytes as one of the game's sound files (see checkAudBytes).
// Run: build/fuzz/fuzz/fuzz_aud -max_len=16384 tests/data/fuzz/aud

#include "artchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkAudBytes(std::span<const std::uint8_t>(data, size)))
        std::abort();
    return 0;
}
