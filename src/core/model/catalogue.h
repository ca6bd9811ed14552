#pragma once
// The catalogue: what every number stored in the settings block means. Object numbers count
// from 1 in catalogue order (record n of an array is entry n); list numbers such as armour or
// sounds count from 0 with entry 0 the list's "None".

#include "model/fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qrvn::core {

/// A buildable object: structure, vehicle or infantry type, with its default build rules.
struct ObjectEntry
{
    std::string_view id;         ///< rules file section name
    std::string_view name;       ///< display name, also the default of the record's Name
    std::int8_t techLevel;       ///< -1 = cannot be built
    std::uint8_t prerequisite1;  ///< structure number, 0 = none
    std::uint8_t prerequisite2;
    std::uint16_t owners;  ///< bit i = owner flag i in record (storage) order
};

struct ListEntry
{
    std::string_view id;    ///< the text written to the rules file
    std::string_view name;  ///< what the user sees
};

/// One of the thirteen owner flags: its name in the settings (the JSON dump, `set`), the name the
/// game reads in an Owner list, the label the report shows, and its place in an Owner list.
struct OwnerFlag
{
    std::string_view id;
    std::string_view gameName;  ///< the game knows the houses GoodGuy and BadGuy
    std::string_view label;
    std::uint8_t listPosition;
};
/// The owner flags in the order the records store them.
inline constexpr std::array<OwnerFlag, 13> kOwnerFlags{{{"allies", "allies", "Allies", 0},
                                                        {"soviet", "soviet", "Soviets", 1},
                                                        {"spain", "spain", "Spain", 3},
                                                        {"greece", "greece", "Greece", 4},
                                                        {"USSR", "USSR", "USSR", 5},
                                                        {"badguys", "BadGuy", "BadGuys", 6},
                                                        {"goodguys", "GoodGuy", "GoodGuys", 7},
                                                        {"germany", "germany", "Germany", 8},
                                                        {"france", "france", "France", 9},
                                                        {"england", "england", "England", 2},
                                                        {"turkey", "turkey", "Turkey", 10},
                                                        {"ukraine", "ukraine", "Ukraine", 11},
                                                        {"neutral", "neutral", "Neutral", 12}}};

/// A kind of record that carries build rules or a custom identifier: its group, the custom names
/// group of its identifiers, and the fields that the writer, the reader, the report and the
/// editors treat alike. Fields a kind lacks are nullptr.
struct ObjectKind
{
    GroupId group;
    GroupId custom;           ///< the custom names group
    const Field* customized;  ///< the field a custom identifier stands in for (Image, Report)
    const Field* name;
    const Field* owner;
    const Field* prerequisite1;
    const Field* prerequisite2;
};
/// Structures, vehicles, infantry, projectiles and weapons.
std::span<const ObjectKind> objectKinds();
/// The kind whose records live in group `g` (or whose identifiers live there), or nullptr.
const ObjectKind* objectKind(GroupId g);

std::span<const ObjectEntry> structureList();      ///< 50
std::span<const ObjectEntry> vehicleList();        ///< 36
std::span<const ObjectEntry> infantryList();       ///< 26
std::span<const ListEntry> weaponList();           ///< 43, numbers 1..43
std::span<const ListEntry> projectileList();       ///< 18, numbers 1..18
std::span<const ListEntry> warheadList();          ///< 9, numbers 1..9
std::span<const ListEntry> powerupList();          ///< 17, numbers 1..17 ([Powerups] keys)
std::span<const ListEntry> soundList();            ///< 149, numbers 0..148
std::span<const ListEntry> armourList();           ///< 0..4
std::span<const ListEntry> crateAnimList();        ///< 0..13
std::span<const ListEntry> unitCrateList();        ///< 0..13, 0 shown as "Random"
std::span<const ListEntry> weaponAnimList();       ///< 0..3
std::span<const ListEntry> projectileImageList();  ///< 0..11
std::span<const ListEntry> explosionList();        ///< 0..6
std::span<const ListEntry> infDeathList();         ///< 0..5
std::span<const ListEntry> vehicleImageList();     ///< 38, numbers 1..38 (37 FTNK, 38 MLRS)
std::span<const ListEntry> countryList();          ///< 8
std::span<const ListEntry> landList();             ///< 9
std::span<const ListEntry> difficultyList();       ///< 3

/// The object list behind an array group (structures, vehicles, infantry), else empty.
std::span<const ObjectEntry> objectList(GroupId g);
/// Identifier and display name of record `n` of any array group (1-based).
ListEntry recordEntry(GroupId g, int n);

/// Smallest and largest number a field that refers to `ref` may hold.
struct NumberRange
{
    std::int64_t min;
    std::int64_t max;
};
std::optional<NumberRange> refRange(Ref ref);
/// Entry `n` of the list `ref` refers to; nullopt for none (0 of a 1-based list) or out of range.
std::optional<ListEntry> refEntry(Ref ref, std::int64_t n);

/// Number (1-based for object lists, as stored for 0-based lists) of the entry whose identifier is
/// `id`; case-insensitive when asked. nullopt when absent.
std::optional<int>
findNumber(std::span<const ListEntry> list, std::string_view id, bool ignoreCase = false, int firstNumber = 1);
std::optional<int> findObject(std::span<const ObjectEntry> list, std::string_view id, bool ignoreCase = false);

enum class AddOn : std::uint8_t
{
    None,
    Counterstrike,
    Aftermath
};
/// The add-on pack record `n` of group `g` belongs to.
AddOn addOnOf(GroupId g, int n);

}  // namespace qrvn::core
