/*
 * Finds game files in a folder regardless of letter case, preferring an exact match. gameFilePath
 * and detectAddOns build on findGameFile, and backupName only swaps an extension.
 */
#include "game/gamefolder.h"

#include "platform/pathtext.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace qrvn::core {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<std::filesystem::path> findGameFile(const std::filesystem::path& folder, std::string_view name)
{
    std::error_code ec;
    std::optional<std::string> best;
    // An exact match returns at once; otherwise the smallest case-insensitive match wins. Example:
    // for "Rules.INI", a folder holding "RULES.INI" and "rules.ini" gives "RULES.INI", because 'R'
    // sorts before 'r'. A read error ends the loop with what was found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = utf8Text(it->path().filename());
        if (found == name)
            return it->path();
        if (sameIgnoringCase(found, name) && (!best || found < *best))
            best = found;
    }
    if (!best)
        return std::nullopt;
    return folder / pathFromUtf8(*best);
}

std::filesystem::path gameFilePath(const std::filesystem::path& folder, std::string_view name)
{
    if (auto found = findGameFile(folder, name))
        return *found;
    return folder / pathFromUtf8(name);
}

std::filesystem::path backupName(const std::filesystem::path& file)
{
    std::filesystem::path b = file;
    b.replace_extension(".BAK");
    return b;
}

InstalledPacks detectAddOns(const std::filesystem::path& folder)
{
    InstalledPacks packs;
    packs.aftermath = findGameFile(folder, kAftermathMix).has_value();
    // Aftermath found implies Counterstrike, so Expand.mix is looked up only when Expand2.mix is
    // absent.
    packs.counterstrike = packs.aftermath || findGameFile(folder, kCounterstrikeMix).has_value();
    return packs;
}

}  // namespace qrvn::core
