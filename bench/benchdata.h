#pragma once
// What the benchmarks measure on: the game's stock rules files, and a block that differs from the
// defaults in every field.

#include "files/mapfile.h"
#include "model/catalogue.h"
#include "model/settingsblock.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qrvn::core::bench {

/// The build's default folder of the stock rules files.
const char* stockFolderDefault();

/// The folder of the stock RULES.INI and AFTRMATH.INI: QRVN_STOCK_RULES, or the build's default.
inline std::filesystem::path stockFolder()
{
    const char* env = std::getenv("QRVN_STOCK_RULES");
    return env ? env : stockFolderDefault();
}

/// The bytes of stock file `name`; empty when it cannot be read.
inline std::string stockFile(const char* name)
{
    return readWholeFile(stockFolder() / name).value_or(std::string());
}

/// Moves every field to another valid value: numbers to the next one in range, yes/no flipped,
/// reals doubled, names renamed.
inline void changeEveryField(SettingsBlock& b)
{
    for (const Group& g : groups()) {
        if (g.part != BlockPart::Main || g.id == GroupId::Header || g.id == GroupId::Template)
            continue;
        for (int n = 1; n <= g.records; ++n)
            for (const Field& f : g.fields)
                for (int i = 0; i < f.count; ++i) {
                    if (f.type == FieldType::String) {
                        b.setString(f, "Changed", n);
                    } else if (f.type == FieldType::Float32) {
                        b.setFloat(f, b.getFloat(f, n) * 2 + 1, n);
                    } else if (f.type == FieldType::Bool8) {
                        b.setInt(f, 1 - b.getInt(f, n, i), n, i);
                    } else {
                        const auto range = refRange(f.ref);
                        const auto v = b.getInt(f, n, i);
                        b.setInt(f, range && v >= range->max ? range->min : v + 1, n, i);
                    }
                }
    }
}

}  // namespace qrvn::core::bench
