// Imports arbitrary bytes as rules text, with every log option on, into a default block.
// Run: build/fuzz/fuzz/fuzz_import -max_len=16384 tests/data/fuzz/import

#include "fuzzchecks.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!qrvn::fuzz::checkImportText(std::string_view(reinterpret_cast<const char*>(data), size)))
        std::abort();
    return 0;
}
