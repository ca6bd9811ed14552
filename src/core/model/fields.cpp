/*
 * Builds the constant catalogue of settings groups and their fields. It expands one field table
 * per group from the field-list macros, then lists each group's key, block part, offset, record
 * size, record count and table in kGroups. Compile-time checks confirm that each group sits at the
 * index of its id and that every field fits inside its record, which is what lets group(id) index
 * the array directly. Lookups are linear searches over these tables, and kGeneralParts divides the
 * general record into byte ranges used to sort its fields into sections.
 */
#include "model/fields.h"

#include <array>

namespace qrvn::core {
namespace {

// Each table lists the group's fields in block order, straight from fielddefs.h.
#define QRVN_TABLE(ns, LIST) constexpr Field ns##Table[] = {LIST(QRVN_LIST_##ns)};

// Each list entry `n, ...` becomes `fields::<group>::n,`, so every table keeps the order of its
// field list.
#define QRVN_LIST_header(n, ...) fields::header::n,
#define QRVN_LIST_powerups(n, ...) fields::powerups::n,
#define QRVN_LIST_general(n, ...) fields::general::n,
#define QRVN_LIST_recharge(n, ...) fields::recharge::n,
#define QRVN_LIST_ai(n, ...) fields::ai::n,
#define QRVN_LIST_iq(n, ...) fields::iq::n,
#define QRVN_LIST_difficulty(n, ...) fields::difficulty::n,
#define QRVN_LIST_multiplayer(n, ...) fields::multiplayer::n,
#define QRVN_LIST_countries(n, ...) fields::countries::n,
#define QRVN_LIST_weapons(n, ...) fields::weapons::n,
#define QRVN_LIST_projectiles(n, ...) fields::projectiles::n,
#define QRVN_LIST_warheads(n, ...) fields::warheads::n,
#define QRVN_LIST_structures(n, ...) fields::structures::n,
#define QRVN_LIST_vehicles(n, ...) fields::vehicles::n,
#define QRVN_LIST_infantry(n, ...) fields::infantry::n,
#define QRVN_LIST_lands(n, ...) fields::lands::n,
#define QRVN_LIST_aftermath(n, ...) fields::aftermath::n,
#define QRVN_LIST_templ(n, ...) fields::templ::n,
#define QRVN_LIST_customVehicles(n, ...) fields::customVehicles::n,
#define QRVN_LIST_customStructures(n, ...) fields::customStructures::n,
#define QRVN_LIST_customInfantry(n, ...) fields::customInfantry::n,
#define QRVN_LIST_customProjectiles(n, ...) fields::customProjectiles::n,
#define QRVN_LIST_customWeapons(n, ...) fields::customWeapons::n,

// Expands to e.g. `constexpr Field headerTable[] = {fields::header::A, fields::header::B, ...};`.
QRVN_TABLE(header, QRVN_FIELDS_HEADER)
QRVN_TABLE(powerups, QRVN_FIELDS_POWERUPS)
QRVN_TABLE(general, QRVN_FIELDS_GENERAL)
QRVN_TABLE(recharge, QRVN_FIELDS_RECHARGE)
QRVN_TABLE(ai, QRVN_FIELDS_AI)
QRVN_TABLE(iq, QRVN_FIELDS_IQ)
QRVN_TABLE(difficulty, QRVN_FIELDS_DIFFICULTY)
QRVN_TABLE(multiplayer, QRVN_FIELDS_MULTIPLAYER)
QRVN_TABLE(countries, QRVN_FIELDS_COUNTRIES)
QRVN_TABLE(weapons, QRVN_FIELDS_WEAPONS)
QRVN_TABLE(projectiles, QRVN_FIELDS_PROJECTILES)
QRVN_TABLE(warheads, QRVN_FIELDS_WARHEADS)
QRVN_TABLE(structures, QRVN_FIELDS_STRUCTURES)
QRVN_TABLE(vehicles, QRVN_FIELDS_VEHICLES)
QRVN_TABLE(infantry, QRVN_FIELDS_INFANTRY)
QRVN_TABLE(lands, QRVN_FIELDS_LANDS)
QRVN_TABLE(aftermath, QRVN_FIELDS_AFTERMATH)
QRVN_TABLE(templ, QRVN_FIELDS_TEMPLATE)
QRVN_TABLE(customVehicles, QRVN_FIELDS_CUSTOMVEHICLES)
QRVN_TABLE(customStructures, QRVN_FIELDS_CUSTOMSTRUCTURES)
QRVN_TABLE(customInfantry, QRVN_FIELDS_CUSTOMINFANTRY)
QRVN_TABLE(customProjectiles, QRVN_FIELDS_CUSTOMPROJECTILES)
QRVN_TABLE(customWeapons, QRVN_FIELDS_CUSTOMWEAPONS)

using enum GroupId;
using enum BlockPart;
// Offsets and record sizes of the main block and the custom names block.
constexpr std::array<Group, kGroupCount> kGroups{{
    {Header, "header", Main, 0, 532, 1, headerTable},
    {Powerups, "powerups", Main, 532, 44, 17, powerupsTable},
    {General, "general", Main, 1280, 264, 1, generalTable},
    {Recharge, "recharge", Main, 1544, 36, 1, rechargeTable},
    {AI, "ai", Main, 1580, 120, 1, aiTable},
    {IQ, "iq", Main, 1700, 12, 1, iqTable},
    {Difficulty, "difficulty", Main, 1712, 40, 3, difficultyTable},
    {Multiplayer, "multiplayer", Main, 1832, 10, 1, multiplayerTable},
    {Countries, "countries", Main, 2156, 28, 8, countriesTable},
    {Weapons, "weapons", Main, 2380, 24, 43, weaponsTable},
    {Projectiles, "projectiles", Main, 3412, 28, 18, projectilesTable},
    {Warheads, "warheads", Main, 3916, 16, 9, warheadsTable},
    {Structures, "structures", Main, 4060, 96, 50, structuresTable},
    {Vehicles, "vehicles", Main, 8860, 92, 36, vehiclesTable},
    {Infantry, "infantry", Main, 12172, 92, 26, infantryTable},
    {Lands, "lands", Main, 14564, 5, 9, landsTable},
    {Aftermath, "aftermath", Main, 14612, 28, 1, aftermathTable},
    {Template, "template", Main, 14640, 256, 1, templTable},
    {CustomVehicles, "vehicles", Custom, 0, 5, 36, customVehiclesTable},
    {CustomStructures, "structures", Custom, 180, 5, 50, customStructuresTable},
    {CustomInfantry, "infantry", Custom, 430, 5, 26, customInfantryTable},
    {CustomProjectiles, "projectiles", Custom, 560, 9, 18, customProjectilesTable},
    {CustomWeapons, "weapons", Custom, 722, 9, 43, customWeaponsTable},
}};

// Evaluated at compile time by the static_assert below. A field ends at offset + count * width;
// for example, offset 40 with 3 elements of width 4 ends at 52, which must not exceed the record
// size. Overlap between groups is not checked here.
constexpr bool groupsFit()
{
    for (std::size_t i = 0; i < kGroups.size(); ++i) {
        const Group& g = kGroups[i];
        if (std::size_t(g.id) != i)
            return false;
        for (const Field& f : g.fields)
            if (f.group != g.id || f.offset + f.count * f.width() > g.recordSize)
                return false;
    }
    return true;
}
static_assert(groupsFit(), "every field lies inside its record and every group sits at its own index");
// Aftermath (14612, 28 bytes) ends where Template starts, and Template's 256 bytes end the main
// block at 14896.
static_assert(14612 + 28 == 14640 && 14640 + 256 == 14896, "the template name closes the main block");
// Custom weapons hold 43 records of 9 bytes from offset 722, ending at 1109.
static_assert(722 + 43 * 9 == 1109, "the weapons' sounds close the custom names block");

// Inclusive byte ranges within the 264-byte general record, contiguous from 0 to 263.
constexpr std::array<GeneralPart, 9> kGeneralParts{{
    {"Crates", 0, 23},
    {"Special weapons", 24, 55},
    {"Chronoshift side effects", 56, 63},
    {"Repair and refit", 64, 83},
    {"Combat and damage", 84, 135},
    {"Income and production", 136, 167},
    {"Audio/visual map controls", 168, 211},
    {"Computer and movement controls", 212, 259},
    {"Miscellaneous controls", 260, 263},
}};

}  // namespace

std::span<const Group> groups()
{
    return kGroups;
}

const Group& group(GroupId id)
{
    // No bounds check; this relies on groupsFit's guarantee that each id equals its index.
    return kGroups[std::size_t(id)];
}

const Group* findGroup(std::string_view key)
{
    // Only main-block groups match, so "vehicles" finds the main Vehicles group, never
    // CustomVehicles.
    for (const Group& g : kGroups)
        if (g.part == BlockPart::Main && g.key == key)
            return &g;
    return nullptr;
}

const Field* findField(const Group& g, std::string_view name)
{
    // Names compare exactly, case included.
    for (const Field& f : g.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::span<const GeneralPart> generalParts()
{
    return kGeneralParts;
}

// Matches by the field's byte offset against inclusive ranges; an offset outside every range falls
// back to the last part.
const GeneralPart& generalPartOf(const Field& f)
{
    for (const GeneralPart& p : kGeneralParts)
        if (f.offset >= p.first && f.offset <= p.last)
            return p;
    return kGeneralParts.back();
}

}  // namespace qrvn::core
