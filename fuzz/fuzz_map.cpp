// Arbitrary bytes as a map file: attach a compile's rules text, attach again, remove, and read
// the settings back (see checkMapText).
// Run: build/fuzz/fuzz/fuzz_map -max_len=16384 tests/data/fuzz/map

#include "fuzzchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkMapText(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
