#pragma once
// The field registry: every named field of the settings block with its group, offset and type.
// The editors, the JSON dump, `set`, the rules reader and writer all find fields here.

#include "model/fielddefs.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qrvn::core {

enum class FieldType : std::uint8_t
{
    Int8,
    UInt8,
    Bool8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Float32,
    Date64,
    String
};

/// The catalogue list a numeric field selects from; decides its range and its reference text.
enum class Ref : std::uint8_t
{
    None,
    Structure,        ///< 0..50, 0 = none
    Weapon,           ///< 0..43, 0 = none
    Projectile,       ///< 1..18
    Warhead,          ///< 1..9
    Armor,            ///< 0..4
    Sound,            ///< 0..148
    Powerup,          ///< 1..17
    CrateAnim,        ///< 0..13
    UnitCrate,        ///< 0..13
    WeaponAnim,       ///< 0..3
    ProjectileImage,  ///< 0..11
    Explosion,        ///< 0..6
    InfDeath,         ///< 0..5
    StructureImage,   ///< 1..50
    VehicleImage,     ///< 1..38
    InfantryImage,    ///< 1..26
    ZeroOne,          ///< 0..1
};

enum class GroupId : std::uint8_t
{
    Header,
    Powerups,
    General,
    Recharge,
    AI,
    IQ,
    Difficulty,
    Multiplayer,
    Countries,
    Weapons,
    Projectiles,
    Warheads,
    Structures,
    Vehicles,
    Infantry,
    Lands,
    Aftermath,
    Template,
    CustomVehicles,
    CustomStructures,
    CustomInfantry,
    CustomProjectiles,
    CustomWeapons,
};
inline constexpr std::size_t kGroupCount = 23;

/// Which of the two byte images a group lives in.
enum class BlockPart : std::uint8_t
{
    Main,
    Custom
};

struct Field
{
    GroupId group;
    std::string_view name;
    std::uint16_t offset;  ///< from the start of the group (singletons) or of one record (arrays)
    FieldType type;
    std::uint8_t count;     ///< consecutive elements: 5 for Verses, 13 for the owner flags, else 1
    std::uint8_t capacity;  ///< characters of a string field
    Ref ref;

    /// Bytes of one element (a string: its length byte plus its capacity).
    constexpr std::size_t width() const
    {
        switch (type) {
        case FieldType::Int8:
        case FieldType::UInt8:
        case FieldType::Bool8:
            return 1;
        case FieldType::Int16:
        case FieldType::UInt16:
            return 2;
        case FieldType::Int32:
        case FieldType::UInt32:
        case FieldType::Float32:
            return 4;
        case FieldType::Date64:
            return 8;
        case FieldType::String:
            return std::size_t{capacity} + 1;
        }
        return 0;
    }
    constexpr bool isInteger() const
    {
        return type != FieldType::Float32 && type != FieldType::Date64 && type != FieldType::String;
    }
    friend constexpr bool operator==(const Field& a, const Field& b)
    {
        return a.group == b.group && a.offset == b.offset;
    }
};

struct Group
{
    GroupId id;
    std::string_view key;  ///< the name used by the JSON dump and `set` paths
    BlockPart part;
    std::uint16_t base;        ///< offset of the group (record 1) in its block
    std::uint16_t recordSize;  ///< bytes per record; the group's size for singletons
    std::uint8_t records;      ///< 1 for singleton groups
    std::span<const Field> fields;

    constexpr bool isArray() const { return records > 1; }
    /// Offset in the block of element `index` of `field` in record `record` (1-based).
    constexpr std::size_t offsetOf(const Field& field, int record = 1, int index = 0) const
    {
        return base + std::size_t(record - 1) * recordSize + field.offset + std::size_t(index) * field.width();
    }
};

// Named constants for every field, e.g. fields::vehicles::Cost, generated from fielddefs.h.
namespace fields {
#define QRVN_DECLARE_FIELD(grp, n, off, ty, cnt, cap, rf)                                                              \
    inline constexpr Field n{GroupId::grp, #n, off, FieldType::ty, cnt, cap, Ref::rf};
#define QRVN_FIELD_GROUP(ns, grp, LIST)                                                                                \
    namespace ns {                                                                                                     \
    LIST(QRVN_DECLARE_##grp)                                                                                           \
    }
// One declaring macro per group keeps the group name out of every list line.
#define QRVN_DECLARE_Header(...) QRVN_DECLARE_FIELD(Header, __VA_ARGS__)
#define QRVN_DECLARE_Powerups(...) QRVN_DECLARE_FIELD(Powerups, __VA_ARGS__)
#define QRVN_DECLARE_General(...) QRVN_DECLARE_FIELD(General, __VA_ARGS__)
#define QRVN_DECLARE_Recharge(...) QRVN_DECLARE_FIELD(Recharge, __VA_ARGS__)
#define QRVN_DECLARE_AI(...) QRVN_DECLARE_FIELD(AI, __VA_ARGS__)
#define QRVN_DECLARE_IQ(...) QRVN_DECLARE_FIELD(IQ, __VA_ARGS__)
#define QRVN_DECLARE_Difficulty(...) QRVN_DECLARE_FIELD(Difficulty, __VA_ARGS__)
#define QRVN_DECLARE_Multiplayer(...) QRVN_DECLARE_FIELD(Multiplayer, __VA_ARGS__)
#define QRVN_DECLARE_Countries(...) QRVN_DECLARE_FIELD(Countries, __VA_ARGS__)
#define QRVN_DECLARE_Weapons(...) QRVN_DECLARE_FIELD(Weapons, __VA_ARGS__)
#define QRVN_DECLARE_Projectiles(...) QRVN_DECLARE_FIELD(Projectiles, __VA_ARGS__)
#define QRVN_DECLARE_Warheads(...) QRVN_DECLARE_FIELD(Warheads, __VA_ARGS__)
#define QRVN_DECLARE_Structures(...) QRVN_DECLARE_FIELD(Structures, __VA_ARGS__)
#define QRVN_DECLARE_Vehicles(...) QRVN_DECLARE_FIELD(Vehicles, __VA_ARGS__)
#define QRVN_DECLARE_Infantry(...) QRVN_DECLARE_FIELD(Infantry, __VA_ARGS__)
#define QRVN_DECLARE_Lands(...) QRVN_DECLARE_FIELD(Lands, __VA_ARGS__)
#define QRVN_DECLARE_Aftermath(...) QRVN_DECLARE_FIELD(Aftermath, __VA_ARGS__)
#define QRVN_DECLARE_Template(...) QRVN_DECLARE_FIELD(Template, __VA_ARGS__)
#define QRVN_DECLARE_CustomVehicles(...) QRVN_DECLARE_FIELD(CustomVehicles, __VA_ARGS__)
#define QRVN_DECLARE_CustomStructures(...) QRVN_DECLARE_FIELD(CustomStructures, __VA_ARGS__)
#define QRVN_DECLARE_CustomInfantry(...) QRVN_DECLARE_FIELD(CustomInfantry, __VA_ARGS__)
#define QRVN_DECLARE_CustomProjectiles(...) QRVN_DECLARE_FIELD(CustomProjectiles, __VA_ARGS__)
#define QRVN_DECLARE_CustomWeapons(...) QRVN_DECLARE_FIELD(CustomWeapons, __VA_ARGS__)

QRVN_FIELD_GROUP(header, Header, QRVN_FIELDS_HEADER)
QRVN_FIELD_GROUP(powerups, Powerups, QRVN_FIELDS_POWERUPS)
QRVN_FIELD_GROUP(general, General, QRVN_FIELDS_GENERAL)
QRVN_FIELD_GROUP(recharge, Recharge, QRVN_FIELDS_RECHARGE)
QRVN_FIELD_GROUP(ai, AI, QRVN_FIELDS_AI)
QRVN_FIELD_GROUP(iq, IQ, QRVN_FIELDS_IQ)
QRVN_FIELD_GROUP(difficulty, Difficulty, QRVN_FIELDS_DIFFICULTY)
QRVN_FIELD_GROUP(multiplayer, Multiplayer, QRVN_FIELDS_MULTIPLAYER)
QRVN_FIELD_GROUP(countries, Countries, QRVN_FIELDS_COUNTRIES)
QRVN_FIELD_GROUP(weapons, Weapons, QRVN_FIELDS_WEAPONS)
QRVN_FIELD_GROUP(projectiles, Projectiles, QRVN_FIELDS_PROJECTILES)
QRVN_FIELD_GROUP(warheads, Warheads, QRVN_FIELDS_WARHEADS)
QRVN_FIELD_GROUP(structures, Structures, QRVN_FIELDS_STRUCTURES)
QRVN_FIELD_GROUP(vehicles, Vehicles, QRVN_FIELDS_VEHICLES)
QRVN_FIELD_GROUP(infantry, Infantry, QRVN_FIELDS_INFANTRY)
QRVN_FIELD_GROUP(lands, Lands, QRVN_FIELDS_LANDS)
QRVN_FIELD_GROUP(aftermath, Aftermath, QRVN_FIELDS_AFTERMATH)
QRVN_FIELD_GROUP(templ, Template, QRVN_FIELDS_TEMPLATE)
QRVN_FIELD_GROUP(customVehicles, CustomVehicles, QRVN_FIELDS_CUSTOMVEHICLES)
QRVN_FIELD_GROUP(customStructures, CustomStructures, QRVN_FIELDS_CUSTOMSTRUCTURES)
QRVN_FIELD_GROUP(customInfantry, CustomInfantry, QRVN_FIELDS_CUSTOMINFANTRY)
QRVN_FIELD_GROUP(customProjectiles, CustomProjectiles, QRVN_FIELDS_CUSTOMPROJECTILES)
QRVN_FIELD_GROUP(customWeapons, CustomWeapons, QRVN_FIELDS_CUSTOMWEAPONS)
}  // namespace fields

/// Every group, indexed by GroupId.
std::span<const Group> groups();
const Group& group(GroupId id);
/// The group whose `key` is `key` ("vehicles", "general", ...), or nullptr.
const Group* findGroup(std::string_view key);
/// The field of `g` named `name` (exact spelling), or nullptr.
const Field* findField(const Group& g, std::string_view name);

/// The parts of the general settings: the editors and the rules writer group them so.
struct GeneralPart
{
    std::string_view name;
    std::uint16_t first;  ///< first offset within the general group
    std::uint16_t last;   ///< last offset within the general group
};
std::span<const GeneralPart> generalParts();
/// The part a general field belongs to.
const GeneralPart& generalPartOf(const Field& f);

}  // namespace qrvn::core
