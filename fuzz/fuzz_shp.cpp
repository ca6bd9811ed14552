// Arbitrary bytes as one of the game's shapes (see checkShapeBytes).
// Run: build/fuzz/fuzz/fuzz_shp -max_len=8192 tests/data/fuzz/shp

#include "artchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkShapeBytes(std::span<const std::uint8_t>(data, size)))
        std::abort();
    return 0;
}
