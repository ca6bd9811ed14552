// Any bytes as a settings file (see checkSettingsBytes).
// Run: build/fuzz/fuzz/fuzz_settings -max_len=16384 tests/data/fuzz/settings

#include "fuzzchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkSettingsBytes(std::span<const std::uint8_t>(data, size)))
        std::abort();
    return 0;
}
