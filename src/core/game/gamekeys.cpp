/*
 * Answers questions about rules-file keys and sections from constant tables. Section names come
 * from sectionsOfKind, which reads the catalogue lists and fixed arrays. kindBySection inverts
 * those lists once into a name-sorted map, and knownSections, sectionKind and
 * findSectionIgnoringCase all read that map. keyIndex builds two hash indexes over kKeys on first
 * use: one by exact key and one by lower-case key. Both indexes hold pointers into kKeys, which is
 * static, so the returned GameKey pointers stay valid for the whole run.
 */
#include "game/gamekeys.h"

#include "model/catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string>
#include <unordered_map>

namespace qrvn::core::game {
namespace {

// The rows come from the included table. keyIndex and gameKeys point into this array instead of
// copying it.
constexpr GameKey kKeys[] = {
#include "game/gamekeys.inc"
};

struct EditionKey
{
    std::string_view kind;
    std::string_view key;
};
// This table is small and is only scanned linearly, by readByPatchedEdition.
constexpr EditionKey kEditionKeys[] = {
#include "game/editionkeys.inc"
};

// These vehicle ids leave the Unit kind and become Vessel or Aircraft sections.
constexpr std::array<std::string_view, 7> kVessels{"SS", "DD", "CA", "LST", "PT", "MSUB", "CARR"};
constexpr std::array<std::string_view, 7> kAircraft{"BADR", "U2", "MIG", "YAK", "TRAN", "HELI", "HIND"};
constexpr std::array<std::string_view, 23> kMissions{
    "Sleep",  "Harmless", "Sticky",       "Attack",     "Move",   "QMove",  "Retreat", "Guard",
    "Enter",  "Capture",  "Harvest",      "Area Guard", "Return", "Stop",   "Ambush",  "Hunt",
    "Unload", "Sabotage", "Construction", "Selling",    "Repair", "Rescue", "Missile"};
// Kinds with one section of their own name.
constexpr std::array<std::string_view, 8> kSingleSections{
    "General", "MultiplayerDefaults", "Recharge", "Maximums", "AI", "Powerups", "IQ", "Aftermath"};

// Section name to kind, built once.
const std::map<std::string, std::string_view, std::less<>>& kindBySection()
{
    // A function-local static is initialised once, on first call, even with several threads.
    static const auto table = [] {
        std::map<std::string, std::string_view, std::less<>> m;
        // emplace keeps the first kind that claims a section name, so a name listed under two
        // kinds keeps the earlier kind in this list.
        for (const std::string_view kind : {"General",    "MultiplayerDefaults",
                                            "Recharge",   "Maximums",
                                            "AI",         "Powerups",
                                            "IQ",         "Aftermath",
                                            "Theme",      "Unit",
                                            "Vessel",     "Aircraft",
                                            "Infantry",   "Building",
                                            "Weapon",     "Projectile",
                                            "Warhead",    "Country",
                                            "Difficulty", "Land",
                                            "Mission"})
            for (auto& s : sectionsOfKind(kind))
                m.emplace(std::move(s), kind);
        return m;
    }();
    return table;
}

}  // namespace

std::span<const GameKey> gameKeys()
{
    return kKeys;
}

bool readByPatchedEdition(std::string_view kind, std::string_view key)
{
    // Both kind and key must match exactly, with case counted.
    return std::ranges::any_of(kEditionKeys, [&](const EditionKey& k) { return k.kind == kind && k.key == key; });
}

bool isVessel(std::string_view id)
{
    return std::ranges::find(kVessels, id) != kVessels.end();
}

bool isAircraft(std::string_view id)
{
    return std::ranges::find(kAircraft, id) != kAircraft.end();
}

std::vector<std::string> sectionsOfKind(std::string_view kind)
{
    std::vector<std::string> out;
    // Collects each entry's id from whichever catalogue list it is given.
    const auto ids = [&out](auto list) {
        for (const auto& e : list)
            out.emplace_back(e.id);
    };
    // The three kinds share vehicleList. "DD" goes only to Vessel, "MIG" only to Aircraft, and an
    // id in neither array goes to Unit.
    if (kind == "Unit" || kind == "Vessel" || kind == "Aircraft") {
        for (const auto& e : vehicleList()) {
            const bool v = isVessel(e.id), a = isAircraft(e.id);
            if ((kind == "Vessel" && v) || (kind == "Aircraft" && a) || (kind == "Unit" && !v && !a))
                out.emplace_back(e.id);
        }
    } else if (kind == "Infantry") {
        ids(infantryList());
    } else if (kind == "Building") {
        ids(structureList());
        // Pads one-digit numbers: n = 7 gives "V07" and n = 12 gives "V12", so the sections run
        // V01 to V37.
        for (int n = 1; n <= 37; ++n)
            out.push_back(n < 10 ? "V0" + std::to_string(n) : "V" + std::to_string(n));
    } else if (kind == "Weapon") {
        ids(weaponList());
    } else if (kind == "Projectile") {
        ids(projectileList());
    } else if (kind == "Warhead") {
        ids(warheadList());
    } else if (kind == "Country") {
        ids(countryList());
    } else if (kind == "Difficulty") {
        ids(difficultyList());
    } else if (kind == "Land") {
        ids(landList());
    } else if (kind == "Theme") {
        out.emplace_back("ThemeControl");
    } else if (kind == "Mission") {
        out.assign(kMissions.begin(), kMissions.end());
    } else if (std::ranges::find(kSingleSections, kind) != kSingleSections.end()) {
        out.emplace_back(kind);
    }
    return out;
}

std::vector<std::string> knownSections()
{
    std::vector<std::string> out;
    // The map is ordered by std::less, so the names come out sorted by name, not grouped by kind.
    for (const auto& [section, kind] : kindBySection())
        out.push_back(section);
    return out;
}

std::string_view sectionKind(std::string_view section)
{
    const auto& m = kindBySection();
    const auto it = m.find(section);
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    // The match is exact, and an unknown name gives an empty view.
    return it == m.end() ? std::string_view{} : it->second;
}

namespace {

std::string lowerCase(std::string_view s)
{
    std::string out(s);
    // The char is cast to unsigned char first, because std::tolower is undefined for negative
    // values other than EOF.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The rows by kind, then by key (exact, and in lower case): a look-up for every line of a text.
struct KeyIndex
{
    // Both levels are keyed by views into the constexpr rows, so no strings are copied.
    std::unordered_map<std::string_view, std::unordered_map<std::string_view, const GameKey*>> exact;
    // The lower-case keys are built at run time, so this map must own them as std::string.
    std::unordered_map<std::string_view, std::unordered_map<std::string, const GameKey*>> lower;
};

const KeyIndex& keyIndex()
{
    static const KeyIndex index = [] {
        KeyIndex i;
        for (const auto& k : kKeys) {
            i.exact[k.kind].emplace(k.key, &k);  // the first row wins, as a scan of the table finds it
            // As with the exact map, emplace keeps the first row when two keys differ only by
            // case.
            i.lower[k.kind].emplace(lowerCase(k.key), &k);
        }
        return i;
    }();
    return index;
}

}  // namespace

// Two hash lookups, first the kind and then the key. An unknown kind gives nullptr without a
// second lookup.
const GameKey* findGameKey(std::string_view kind, std::string_view key)
{
    const auto& exact = keyIndex().exact;
    const auto k = exact.find(kind);
    if (k == exact.end())
        return nullptr;
    const auto row = k->second.find(key);
    return row == k->second.end() ? nullptr : row->second;
}

const GameKey* findGameKeyIgnoringCase(std::string_view kind, std::string_view key)
{
    const auto& lower = keyIndex().lower;
    const auto k = lower.find(kind);
    if (k == lower.end())
        return nullptr;
    // The query is lower-cased as well, so "armor" and "ARMOR" both find a row spelled "Armor".
    const auto row = k->second.find(lowerCase(key));
    return row == k->second.end() ? nullptr : row->second;
}

std::string findSectionIgnoringCase(std::string_view section)
{
    // Asked for every section a text holds that the game does not know: by the name in lower
    // case, the first known spelling (in name order) of each.
    static const auto byLowerName = [] {
        std::unordered_map<std::string, std::string_view> m;
        for (const auto& [known, kind] : kindBySection())
            m.try_emplace(lowerCase(known), known);
        return m;
    }();
    const auto it = byLowerName.find(lowerCase(section));
    // The stored view points into the map's key, so it is copied out. An unknown name gives an
    // empty string.
    return it == byLowerName.end() ? std::string() : std::string(it->second);
}

}  // namespace qrvn::core::game
