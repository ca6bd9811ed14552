// Any bytes as a settings file: the reader either refuses them with an error or loads a block
// that saves back to the same image, and the differences report over it always finishes.
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "review/diffreport.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qrvn::core;
    const std::vector<std::uint8_t> bytes(data, data + size);
    SettingsBlock block;
    if (readSettingsImage(bytes, block))
        return 0;
    SettingsBlock again;
    if (readSettingsImage(settingsImage(block), again) || !(again == block))
        std::abort();
    (void)buildDiffReport(defaultBlock(), block, RelationStyle::Arrows);
    return 0;
}
