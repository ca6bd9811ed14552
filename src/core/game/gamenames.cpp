/*
 * Matches names the way the game does, ignoring ASCII letter case. Every lookup returns the
 * table's own spelling, so text written back always uses the game's form. structureOrder builds a
 * vector of the structure types once: 45 named types, then V01 to V37, then five more, 87 in all.
 * A type's position in that vector is its number. knownName picks a table by `what`, and
 * knowsNames accepts the same seven names.
 */
#include "game/gamenames.h"

#include "game/gamekeys.h"
#include "game/soundnames.h"
#include "model/catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

namespace qrvn::core::game {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The size check runs first, so the three-iterator std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The structure types in the game's order; V19 is the pump.
const std::vector<std::string>& structureOrder()
{
    // Built on first call and kept, so structureName can return views into it.
    static const auto order = [] {
        std::vector<std::string> v{"ATEK", "IRON", "WEAP", "PDOX", "PBOX", "HBOX", "DOME", "GAP",  "GUN",
                                   "AGUN", "FTUR", "FACT", "PROC", "SILO", "HPAD", "SAM",  "AFLD", "POWR",
                                   "APWR", "STEK", "HOSP", "BARR", "TENT", "KENN", "FIX",  "BIO",  "MISS",
                                   "SYRD", "SPEN", "MSLO", "FCOM", "TSLA", "WEAF", "FACF", "SYRF", "SPEF",
                                   "DOMF", "SBAG", "CYCL", "BRIK", "BARB", "WOOD", "FENC", "MINV", "MINP"};
        // These take positions 45 to 81, so V19 is number 63.
        for (int n = 1; n <= 37; ++n)
            v.push_back(n < 10 ? "V0" + std::to_string(n) : "V" + std::to_string(n));
        // BARL is number 82 and LAR2 is number 86, the last.
        for (const char* s : {"BARL", "BRL3", "QUEE", "LAR1", "LAR2"})
            v.emplace_back(s);
        return v;
    }();
    return order;
}

// Stored in lower case. Lookups ignore case, so "Heavy" returns "heavy".
constexpr std::array<std::string_view, 5> kArmour{"none", "wood", "light", "heavy", "concrete"};
constexpr std::array<std::string_view, 18> kCrates{"Money",
                                                   "Unit",
                                                   "ParaBomb",
                                                   "HealBase",
                                                   "Cloak",
                                                   "Explosion",
                                                   "Napalm",
                                                   "Squad",
                                                   "Darkness",
                                                   "Reveal",
                                                   "Sonar",
                                                   "Armor",
                                                   "Speed",
                                                   "Firepower",
                                                   "ICBM",
                                                   "TimeQuake",
                                                   "Invulnerability",
                                                   "ChronalVortex"};

// A linear scan that returns the list's spelling of the first entry matching `name` when case is
// ignored. The list and the way to read an id are passed in, so one template serves catalogue
// entries, fixed arrays and string vectors.
template <typename List, typename Id> std::optional<std::string> findIn(const List& list, std::string_view name, Id id)
{
    for (const auto& e : list)
        if (equalIgnoringCase(id(e), name))
            return std::string(id(e));
    return std::nullopt;
}

}  // namespace

std::optional<int> structureNumber(std::string_view name)
{
    const auto& order = structureOrder();
    // Returns the position of the first match. For example, "tsla" gives 31, the last type that
    // gets its own prerequisite bit.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (equalIgnoringCase(order[i], name))
            return int(i);
    return std::nullopt;
}

std::string_view structureName(int n)
{
    const auto& order = structureOrder();
    // Both ends are checked, so -1 and 87 each give an empty view instead of reading out of range.
    return n >= 0 && std::size_t(n) < order.size() ? std::string_view(order[std::size_t(n)]) : std::string_view();
}

bool knowsNames(std::string_view what)
{
    // These seven names are exactly the tables knownName searches; any other `what` gives false.
    return what == "weapon" || what == "projectile" || what == "warhead" || what == "armor" || what == "crate"
           || what == "unit" || what == "sound";
}

std::optional<std::string> knownName(std::string_view what, std::string_view name)
{
    const auto entryId = [](const ListEntry& e) { return e.id; };
    const auto plain = [](std::string_view s) { return s; };
    if (what == "weapon")
        return findIn(weaponList(), name, entryId);
    if (what == "projectile")
        return findIn(projectileList(), name, entryId);
    if (what == "warhead")
        return findIn(warheadList(), name, entryId);
    if (what == "sound") {
        // The game's own sound table, not the program's list (which holds names the game lacks).
        const GameSound* sound = findGameSound(name);
        return sound ? std::optional(std::string(sound->name)) : std::nullopt;
    }
    if (what == "armor")
        return findIn(kArmour, name, plain);
    if (what == "crate")
        return findIn(kCrates, name, plain);
    if (what == "unit")
        return findIn(sectionsOfKind("Unit"), name, [](const std::string& s) { return std::string_view(s); });
    // Any other table, such as "anim", gives nullopt for every name.
    return std::nullopt;
}

}  // namespace qrvn::core::game
