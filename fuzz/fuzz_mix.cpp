// Arbitrary bytes as one of the game's archives (see checkMixBytes).
// Run: build/fuzz/fuzz/fuzz_mix -max_len=4096 tests/data/fuzz/mix

#include "artchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkMixBytes(std::span<const std::uint8_t>(data, size)))
        std::abort();
    return 0;
}
