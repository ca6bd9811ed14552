/*
 * Describes how each game edition differs. It provides display names and spellings, parses either
 * form back, and gives the fixed-point range. Two constant tables are scanned linearly.
 * kTargetKeys records where a target reads a key, with "*" standing for every key of a kind.
 * kOverrides lists values the Remastered Collection forces in multiplayer. keyPlace uses the first
 * matching kTargetKeys row. When no row matches, it falls back to the base key table in gamekeys,
 * which has no target.
 */
#include "game/gametarget.h"

#include "game/gamekeys.h"
#include "game/targetkeys.h"

#include <algorithm>
#include <cctype>

namespace qrvn::core {

std::string_view targetName(GameTarget target)
{
    // Ra1998 breaks out to the shared return after the switch, so any value not listed also gets
    // the 1998 name.
    switch (target) {
    case GameTarget::CnCNet:
        return "Red Alert 1998 + CnCNet";
    case GameTarget::Remastered:
        return "Remastered Collection";
    case GameTarget::Ra1998:
        break;
    }
    return "Red Alert 1998";
}

std::string_view targetSpelling(GameTarget target)
{
    switch (target) {
    case GameTarget::CnCNet:
        return "cncnet";
    case GameTarget::Remastered:
        return "remastered";
    case GameTarget::Ra1998:
        break;
    }
    return "1998";
}

std::optional<GameTarget> targetFromText(std::string_view text)
{
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    // Targets are tried in kGameTargets order, each by spelling and then by name. "CNCNET" and
    // "red alert 1998 + cncnet" both give CnCNet.
    for (const GameTarget t : kGameTargets)
        if (same(text, targetSpelling(t)) || same(text, targetName(t)))
            return t;
    return std::nullopt;
}

FixedRange fixedRange(GameTarget target)
{
    if (target == GameTarget::Remastered)
        return {65535.0 + 65535.0 / 65536.0, 1.0 / 65536.0, 16, 4};
    // 8.8 fixed point: 255 + 255/256 = 255.99609375, with a step of 0.00390625, so 2 decimals are
    // offered.
    return {255.0 + 255.0 / 256.0, 1.0 / 256.0, 8, 2};
}

namespace game {
namespace {

// The rows come from the included table. The lookups below scan it in this order.
constexpr TargetKey kTargetKeys[] = {
#include "game/targetkeys.inc"
};

// The Remastered Collection's multiplayer code sets these over rules and maps.
constexpr TargetOverride kOverrides[] = {
    {GameTarget::Remastered, "England", "Armor", "0.9", "forced to 0.9 in multiplayer by the Remastered Collection"},
    {GameTarget::Remastered, "France", "ROF", "0.9", "forced to 0.9 in multiplayer by the Remastered Collection"},
    {GameTarget::Remastered,
     "General",
     "MCVUndeploy",
     "",
     "taken from the lobby in multiplayer by the Remastered Collection"},
    {GameTarget::Remastered,
     "General",
     "OreGrows",
     "",
     "taken from the lobby in multiplayer by the Remastered Collection"},
    {GameTarget::Remastered,
     "General",
     "OreSpreads",
     "",
     "taken from the lobby in multiplayer by the Remastered Collection"},
};

}  // namespace

std::span<const TargetKey> targetKeyDifferences()
{
    return kTargetKeys;
}

// Rows marked NotRead record where a target does not read a key, so they are left out here.
std::vector<const TargetKey*> keysAddedBy(GameTarget target)
{
    std::vector<const TargetKey*> out;
    for (const TargetKey& k : kTargetKeys)
        if (k.target == target && k.place != KeyPlace::NotRead)
            out.push_back(&k);
    return out;
}

// Any target's row counts. The first row where the key is read wins.
const TargetKey* findAddedKey(std::string_view kind, std::string_view key)
{
    for (const TargetKey& k : kTargetKeys)
        if (k.place != KeyPlace::NotRead && k.kind == kind && k.key == key)
            return &k;
    return nullptr;
}

std::span<const TargetOverride> targetOverrides()
{
    return kOverrides;
}

const TargetOverride* findTargetOverride(GameTarget target, std::string_view section, std::string_view key)
{
    // Matching is exact, with case counted. (Remastered, "France", "ROF") finds the row forcing
    // 0.9, but the same key with Ra1998 gives nullptr.
    for (const TargetOverride& o : kOverrides)
        if (o.target == target && o.section == section && o.key == key)
            return &o;
    return nullptr;
}

bool readsKind(GameTarget target, std::string_view kind)
{
    return std::ranges::none_of(kTargetKeys, [&](const TargetKey& k) {
        // Only a NotRead row with the wildcard "*" marks a whole kind as unread. NotRead rows for
        // single keys do not.
        return k.target == target && k.place == KeyPlace::NotRead && k.kind == kind && k.key == "*";
    });
}

KeyPlace keyPlace(GameTarget target, std::string_view kind, std::string_view key)
{
    for (const TargetKey& k : kTargetKeys)
        if (k.target == target && k.kind == kind && (k.key == key || k.key == "*"))
            return k.place;
    // With no row for this target, the base key table decides: a key the game reads anywhere is
    // AnyRulesFile.
    return findGameKey(kind, key) ? KeyPlace::AnyRulesFile : KeyPlace::NotRead;
}

}  // namespace game
}  // namespace qrvn::core
