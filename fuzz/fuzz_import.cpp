// Imports arbitrary bytes as rules text, with every log option on, into a default block.
// Run: build/fuzz/fuzz/fuzz_import -max_total_time=600 -max_len=65536 CORPUS_DIR

#include "model/defaults.h"
#include "rules/importrun.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qrvn::core;
    static const SettingsBlock defaults = defaultBlock();
    SettingsBlock block = defaults;
    ImportRequest request;
    request.options.logMissingKeys = true;
    request.options.mode = size > 0 && (data[0] & 1) ? ImportMode::Merge : ImportMode::Normal;
    request.clock = [] { return 0.0; };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ImportResult result = importRulesLines(splitLines(text), "fuzz.ini", request, block);
    if (result.status == ImportStatus::Converted && result.log.size() < 3)
        __builtin_trap();  // a converted import always closes its log
    return 0;
}
