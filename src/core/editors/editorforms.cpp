#include "editors/editorform.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace qrvn::core::editors {
namespace {

// Builders keep each table row to the things that differ between rows.
constexpr FormControl text(std::string_view name, const Field& f, std::uint8_t page, std::string_view hint)
{
    return {name, "Name", &f, 0, ControlKind::Text, 0, 0, 0, 1, page, {}, hint, ListSource::None, NoFlags, {}};
}
constexpr FormControl spin(std::string_view name,
                           std::string_view label,
                           const Field& f,
                           double lo,
                           double hi,
                           std::uint8_t page,
                           std::string_view hint,
                           std::uint16_t flags = NoFlags,
                           double step = 1)
{
    return {name, label, &f, 0, ControlKind::Spin, lo, hi, 0, step, page, {}, hint, ListSource::None, flags, {}};
}
constexpr FormControl decimal(std::string_view name,
                              std::string_view label,
                              const Field& f,
                              double lo,
                              double hi,
                              std::uint8_t decimals,
                              double step,
                              std::uint8_t page,
                              std::string_view hint,
                              std::uint16_t flags = NoFlags)
{
    return {
        name, label, &f, 0, ControlKind::Decimal, lo, hi, decimals, step, page, {}, hint, ListSource::None, flags, {}};
}
constexpr FormControl check(std::string_view name,
                            std::string_view label,
                            const Field& f,
                            std::uint8_t page,
                            std::string_view hint,
                            std::uint16_t flags = LabelToggles)
{
    return {name, label, &f, 0, ControlKind::Check, 0, 1, 0, 1, page, {}, hint, ListSource::None, flags, {}};
}
constexpr FormControl list(std::string_view name,
                           std::string_view label,
                           const Field& f,
                           ListSource source,
                           std::uint8_t page,
                           std::string_view hint,
                           std::uint16_t flags = NoFlags,
                           std::string_view rulesKey = {})
{
    return {name, label, &f, 0, ControlKind::List, 0, 0, 0, 1, page, {}, hint, source, flags, rulesKey};
}
constexpr FormControl customId(std::string_view name, std::string_view label, std::uint8_t page, std::string_view hint)
{
    return {name, label, nullptr, 0, ControlKind::CustomId, 0, 0, 0, 1, page, {}, hint, ListSource::None, NoFlags, {}};
}
constexpr FormControl owner(std::string_view name,
                            std::string_view label,
                            const Field& f,
                            std::uint8_t element,
                            std::string_view hint,
                            std::uint16_t flags)
{
    return {name,
            label,
            &f,
            element,
            ControlKind::Check,
            0,
            1,
            0,
            1,
            2,
            "Ownerships",
            hint,
            ListSource::None,
            flags,
            "Owner"};
}

// The owner boxes of the unit editors: allies and soviet editable, the single countries shown
// only (a store keeps their working values), neutral hidden. Elements follow the storage order.
#define QRVN_OWNER_BOXES(F)                                                                                            \
    owner("KB_Allies", "Allies", F, 0, "Can the Allied Sides build this object ?", LabelToggles),                      \
        owner("KB_Soviet", "Soviets", F, 1, "Can the Soviet Sides build this object ?", LabelToggles),                 \
        owner("KB_England", "England", F, 9, "Can England build this object", ReadOnly),                               \
        owner("KB_France", "France", F, 8, "Can France build this object", ReadOnly),                                  \
        owner("KB_Germany", "Germany", F, 7, "Can Germany build this object", ReadOnly),                               \
        owner("KB_Spain", "Spain", F, 2, "Can Spain build this object", ReadOnly),                                     \
        owner("KB_Greece", "Greece", F, 3, "Can Greece build this object", ReadOnly),                                  \
        owner("KB_Turkey", "Turkey", F, 10, "Can Turkey build this object", ReadOnly),                                 \
        owner("KB_USSR", "USSR", F, 4, "Can the USSR build this object", ReadOnly),                                    \
        owner("KB_Ukraine", "Ukraine", F, 11, "Can Ukraine build this object", ReadOnly),                              \
        owner("KB_BadGuys", "Bad Guys", F, 5, "Can the Bad Guys build this object", ReadOnly),                         \
        owner("KB_GoodGuys", "Good Guys", F, 6, "Can the Good Guys build this object", ReadOnly),                      \
        owner("KB_Neutral", "Neutral", F, 12, "Can Neutral build this object", ReadOnly | Hidden)

constexpr std::string_view kUnitHint_TechLevel =
    "Tech level required to build this infantry unit [-1 means can't build] ";
constexpr std::string_view kHint_Reload = "Time delay between reloading ammo rounds";
constexpr std::string_view kHint_Explodes =
    "Does it explode violently when destroyed [i.e., does it do collateral damage]";
constexpr std::string_view kHint_CustomImage = "Use A Custom Image ID For This Unit";
constexpr std::string_view kHint_Primary = "Primary weapon equipped with ";
constexpr std::string_view kHint_Secondary = "Secondary weapon equipped with ";
constexpr std::string_view kHint_Ammo = "Number of rounds carried between reloads [-1 means unlimited]";
constexpr std::string_view kHint_ROT = "Rate of turn for body (if present) and turret (if present)";
constexpr std::string_view kHint_Armor = "The armor type of this object [none,wood,light,heavy,concrete]";

constexpr std::array<std::string_view, 4> kUnitPages{
    "General Properties", "Extended Properties", "Construction Properties", "Weapon Properties"};
constexpr std::array<std::string_view, 4> kInfantryPages{
    "General Properties", "Extended Properties", "Construction Properties", "Weapons"};
constexpr std::array<std::string_view, 2> kTwoPages{"General Properties", "Advanced Properties"};
constexpr std::array<std::string_view, 2> kProjectilePages{"Target And Image Properties", "Other Properties"};
constexpr std::array<std::string_view, 2> kWarheadPages{"General Properties", "Damage Verses Various Armour Types"};

// Ranges follow what the game can hold: sight 0 to 10 (the game's sight table has 11 entries),
// strength at least 1 (the first repair divides by it), costs never negative, and never more than
// the field itself can carry.
namespace v = fields::vehicles;
constexpr FormControl kVehicleControls[] = {
    text("E_Name", v::Name, 0, {}),
    list("armour", "Armour", v::Armor, ListSource::Armor, 0, kHint_Armor),
    spin("SE_Price", "Cost", v::Cost, 0, 32767, 0, {}),
    spin("SE_Strength", "Strength", v::Strength, 1, 32767, 0, "Strength of this object"),
    spin("SE_Sight", "Sight", v::Sight, 0, 10, 0, "Sight range, in cells "),
    spin("SE_Speed", "Speed", v::Speed, 0, 100, 0, "Speed of this object "),
    spin("Pass", "Passengers", v::Passengers, 0, 15, 0, "Number of passengers it may carry"),
    list("cb_image", "Image", v::Image, ListSource::VehicleImages, 1, "Which graphic data to use for this unit"),
    customId("KB_CustImg", "&Custom Image ID", 1, kHint_CustomImage),
    spin("SE_HitPoints", "Points", v::Points, 0, 9999, 1, "Point value for scoring purposes"),
    check("CB_senses", "Sensors", v::Sensors, 1, "Has sensors to detect nearby cloaked objects"),
    check("CB_Crewed", "Crewed", v::Crewed, 1, "Does it contain a crew that can escape "),
    check("Cb_sheal", "Self Healing", v::SelfHealing, 1, "Does the object heal automatically up to half strength "),
    check("CB_stopme", "Stop before fire", v::NoMovingFire, 1, "Does the vehicle have to stop before it can fire?"),
    check("cb_Track", "Tracked", v::Tracked, 1, "Is this vehicle tracked [as opposed to wheeled]?"),
    check("cb_cloaked", "Cloakable", v::Cloakable, 1, "Is it equipped with a cloaking device?"),
    check("CB_Explodes", "Explodes", v::Explodes, 1, kHint_Explodes),
    list("CB_PreA",
         "Prerequisite 1",
         v::Prerequisite1,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured",
         PropertyButton,
         "Prerequisite"),
    list("CB_PreB",
         "Prerequisite 2",
         v::Prerequisite2,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured",
         PropertyButton,
         "Prerequisite"),
    spin("SE_TechLevel", "Tech Level", v::TechLevel, -1, 15, 2, kUnitHint_TechLevel),
    QRVN_OWNER_BOXES(v::Owner),
    list("CB_Pri", "Primary", v::Primary, ListSource::Weapons, 3, kHint_Primary, PropertyButton),
    list("CB_Sec", "Secondary", v::Secondary, ListSource::Weapons, 3, kHint_Secondary, PropertyButton),
    spin("SE_Ammo", "Ammo", v::Ammo, -32768, 32767, 3, kHint_Ammo),
    spin("Rott", "Rate Of Turn", v::ROT, 0, 500, 3, kHint_ROT),
    decimal("FSE_Reload", "Reload", v::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
};

namespace inf = fields::infantry;
constexpr FormControl kInfantryControls[] = {
    text("E_Name", inf::Name, 0, "Change the name of this unit"),
    list("CB_armour", "Armour", inf::Armor, ListSource::Armor, 0, kHint_Armor),
    spin("SE_cost", "Cost", inf::Cost, 0, 9999, 0, "Cost to build object (in credits)"),
    spin("SE_strength", "Strength", inf::Strength, 1, 9999, 0, "Strength (hit points) of this object"),
    spin("SE_sight", "Sight", inf::Sight, 0, 10, 0, "Sight range, in cells"),
    spin("SE_Speed", "Speed", inf::Speed, 0, 20, 0, "Speed of this unit"),
    list("cb_image", "Image", inf::Image, ListSource::InfantryImages, 1, "Which graphic data to use for this unit"),
    customId("KB_CustImg", "&Custom Image ID", 1, kHint_CustomImage),
    spin("SE_guard", "Guard Range", inf::GuardRange, 0, 99, 1, "Distance to scan for enemies to attack"),
    spin("SE_points", "Points", inf::Points, 0, 999, 1, "Point value for scoring purposes"),
    check("CB_dog", "Classed As A Dog", inf::IsCanine, 1, "Should special case dog logic be applied to this?"),
    check("CB_explode", "Explodes On Death?", inf::Explodes, 1, kHint_Explodes),
    check("CB_Sheal", "Self Healing", inf::SelfHealing, 1, "Does the object heal automatically up to half strength?"),
    check(
        "CB_infiltrates", "Infiltrates Buildings?", inf::Infiltrate, 1, "Can it enter a building like a spy or thief"),
    check(
        "CB_double", "Double Owned?", inf::DoubleOwned, 1, "Can be built/owned by all countries in a multiplayer game"),
    check("CB_Crushable", "Crushable", inf::Crushable, 1, "Can it be crushed by a heavy tracked vehicle?"),
    check("cb_fraidycat", "Fraidycat?", inf::Fraidycat, 1, "Is it inherently afraid and will panic easily"),
    check("KB_Cloaked", "Cloaked", inf::Cloakable, 1, "Is the unit invisible until the unit fires?"),
    check("KB_stopme",
          "Stop before fire",
          inf::NoMovingFire,
          1,
          "Does the unit have to stop before it can fire?",
          LabelToggles | NoGameEffect),
    check("KB_Sensors", "Sensors", inf::Sensors, 1, "Has sensors to detect nearby cloaked objects"),
    list("CB_Prea",
         "Prerequisite 1",
         inf::Prerequisite1,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured ",
         PropertyButton,
         "Prerequisite"),
    list("CB_Preb",
         "Prerequisite 2",
         inf::Prerequisite2,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured ",
         PropertyButton,
         "Prerequisite"),
    spin("SE_TechLevel", "Tech Level", inf::TechLevel, -1, 15, 2, kUnitHint_TechLevel),
    QRVN_OWNER_BOXES(inf::Owner),
    list("pri", "Primary", inf::Primary, ListSource::Weapons, 3, kHint_Primary, PropertyButton),
    list("Sec", "Secondary", inf::Secondary, ListSource::Weapons, 3, kHint_Secondary, PropertyButton),
    spin("SE_Ammo", "Ammo", inf::Ammo, -1, 100, 3, kHint_Ammo),
    check("CB_c4", "&Uses C4", inf::C4, 3, "Equipped with building sabotage explosives [presumes Infiltrate is true]"),
    decimal("FSE_Reload", "Reload", inf::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
};

namespace st = fields::structures;
constexpr FormControl kStructureControls[] = {
    text("E_Name", st::Name, 0, "Change the name of this structure"),
    list("CB_Armour", "Armour", st::Armor, ListSource::Armor, 0, "The armor type of this object"),
    spin("SE_price", "Cost", st::Cost, 0, 32767, 0, {}),
    spin("SE_Strength", "Strength", st::Strength, 1, 32767, 0, "Strength of this object"),
    spin("Power2", "Power", st::Power, -32768, 32767, 0, "Power output [positive for output, negative for drain]"),
    spin("Sightt", "Sight", st::Sight, 0, 10, 0, "Sight range, in cells"),
    spin("SE_Storage", "Storage", st::Storage, 0, 65535, 0, "The number of credits this building can store"),
    list("CB_Image", "Image", st::Image, ListSource::StructureImages, 1, "Image to use when displayed in game"),
    customId("KB_CustImg", "&Custom Image ID", 1, kHint_CustomImage),
    spin("HitPoints", "Points", st::Points, -32768, 32767, 1, "Point value for scoring purposes"),
    check("CB_bibb", "Bib", st::Bib, 1, "Should the building have an attached bib?"),
    check("CB_Explodes", "Explodes", st::Explodes, 1, kHint_Explodes),
    check("CB_water", "Water Bound", st::WaterBound, 1, "Is this building placed on water only?"),
    check("cb_cloaked", "Cloakable", st::Cloakable, 1, "Is it equipped with a cloaking device?"),
    check("CB_Crewed", "Crewed", st::Crewed, 1, "Does it contain a crew that can escape?"),
    check("CB_Captureable", "Capturable", st::Capturable, 1, "Can this building be infiltrated by a spy/engineer ?"),
    check("KB_SelfHealing",
          "Self Healing",
          st::SelfHealing,
          1,
          "Does the structure heal automatically up to half strength"),
    check("CB_Unsellable", "Unsellable", st::Unsellable, 1, "Cannot sell this building (even if it can be built)?"),
    check("cb_senses", "Sensors", st::Sensors, 1, "Has sensors to detect nearby cloaked objects?"),
    check("CB_Repairable", "Repairable", st::Repairable, 1, "Can it be repaired?"),
    check("Cb_powered", "Powered", st::Powered, 1, "Does it require power to function"),
    list("CB_prea",
         "Prerequisite 1",
         st::Prerequisite1,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured",
         NoFlags,
         "Prerequisite"),
    list("CB_preb",
         "Prerequisite 2",
         st::Prerequisite2,
         ListSource::Prerequisites,
         2,
         "Building needed before this can be manufactured",
         NoFlags,
         "Prerequisite"),
    check("CB_BaseNorm", "Base Normal", st::BaseNormal, 2, "Is Structure considered for building adjacency checks"),
    spin(
        "Adj", "Adjacent", st::Adjacent, -32768, 32767, 2, "Distance allowed to place from other buildings (in Cells)"),
    spin("SE_TechLevel", "Tech Level", st::TechLevel, -1, 127, 2, {}),
    QRVN_OWNER_BOXES(st::Owner),
    list("pri", "Primary", st::Primary, ListSource::Weapons, 3, kHint_Primary, PropertyButton),
    list("Sec", "Secondary", st::Secondary, ListSource::Weapons, 3, kHint_Secondary, PropertyButton),
    decimal("FSE_Reload", "Reload", st::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
    spin("SE_Ammo", "Ammo", st::Ammo, -32768, 32767, 3, kHint_Ammo),
    spin("Rott", "Rate Of Turn", st::ROT, 0, 500, 3, kHint_ROT),
};
#undef QRVN_OWNER_BOXES

namespace w = fields::weapons;
constexpr FormControl kWeaponControls[] = {
    list("CB_Projectile",
         "Projectile",
         w::Projectile,
         ListSource::Projectiles,
         0,
         "Projectile characteristic to use",
         PropertyButton),
    list("CB_Warhead",
         "Warhead",
         w::Warhead,
         ListSource::Warheads,
         0,
         "Warhead to attach to projectile",
         PropertyButton),
    spin("SE_Speed", "Speed", w::Speed, 1, 100, 0, "Speed of projectile to target"),
    spin("SE_Damage",
         "Damage",
         w::Damage,
         -32768,
         32767,
         0,
         "The amount of damage (unattenuated) dealt with every bullet",
         NoFlags,
         10),
    decimal("FSE_Range", "Range", w::Range, 0, 255.99, 2, 0.5, 0, "maximum cell range"),
    list("CB_Report", "Report", w::Report, ListSource::Sounds, 1, "Sound to play when firing"),
    customId("KB_CustSnd", "&Custom Sound ID", 1, "Use A Custom Sound ID For This Weapon"),
    list("CB_Anim", "Animation", w::Anim, ListSource::WeaponAnims, 1, "Type of animation to use"),
    spin("SE_Burst", "Burst", w::Burst, 1, 255, 1, "Number of shots to fire in burst"),
    spin("SE_Rof", "Rate Of Fire", w::ROF, 1, 999, 1, "Delay between shots [15 = 1 second at middle speed setting]"),
    check("CB_Camera", "&Camera", w::Camera, 1, "Reveals area around firer?"),
    check("CB_Charge", "C&harge", w::Charges, 1, "Does it have charge-up-before-firing logic"),
    check("CB_TurboBoost",
          "&TurboBoost",
          w::TurboBoost,
          1,
          "Should the weapon get a boosted speed bonus when firing upon aircraft?"),
    check("CB_Supress",
          "&Supress",
          w::Supress,
          1,
          "Should nearby friendly buildings be scanned for and if found, discourage firing on target"),
};

namespace p = fields::projectiles;
constexpr FormControl kProjectileControls[] = {
    check("CB_AA", "Anti &Air", p::AA, 0, "Can this weapon fire upon flying aircraft"),
    check("CB_AS", "Anti &Sub", p::ASW, 0, "Is this an Anti-Submarine-Warfare projectile "),
    check("CB_AG", "Anti &Ground", p::AG, 0, "Can this weapon fire upon ground objects "),
    list("CB_Images", "Image", p::Image, ListSource::ProjectileImages, 0, "Image to use during flight"),
    customId("KB_CustImg", "&Custom Image ID", 0, "Use A Custom Image ID For This Projectile"),
    spin("SE_Frames", "Frames", p::Frames, 0, 30, 0, "Number of image frames for animation purposes "),
    check("CB_Translucent", "Translucent", p::Translucent, 0, "Are translucent colors used in artwork ?"),
    check("CB_Shadow", "Shadow", p::Shadow, 0, "If High, does this bullet need to have a shadow drawn? "),
    check("CB_Rotates", "Rotates", p::Rotates, 0, "Does the projectile have rotation specific imagery "),
    check("CB_Animates", "Animates", p::Animates, 0, "Does it animate [this means smoke puffs] "),
    check("CB_Inviso", "In&visible", p::Inviso, 0, "Is the projectile invisible as it travels "),
    check("CB_Arcing", "Arcing", p::Arcing, 1, "Does it have a ballistic trajectory "),
    check("CB_Dropping", "Dropping", p::Dropping, 1, "Does it fall from a starting height "),
    check("CB_Degen", "Degenerates", p::Degenerates, 1, "Does the bullet strength weaken as it travels "),
    check("CB_High", "&Fly over walls", p::High, 1, "Can it fly over walls "),
    check("CB_gigundo", "Gigundo", p::Gigundo, 1, "Is the projectile larger than normal "),
    check("CB_Inaccurate", "Inaccurate", p::Inaccurate, 1, "Is it inherently inaccurate "),
    check("CB_Para",
          "Parachuted",
          p::Parachuted,
          1,
          "Is the projectile equipped with a parachute for dropping from plane "),
    check("CB_Prox", "Proximity", p::Proximity, 1, "Does it blow up when near its target "),
    check("CB_UnderWater", "UnderWater", p::UnderWater, 1, "Does the projectile travel under water?"),
    check("CB_Ranged", "Ranged", p::Ranged, 1, "Can it run out of fuel "),
    spin("SE_ArmDelay", "Ar&ming delay", p::Arm, 0, 99, 1, "Arming delay "),
    // The game keeps a projectile's rate of turn in one byte: 256 would be 0 and stop homing.
    spin("SE_ROT", "&Rate of Turn", p::ROT, 0, 255, 1, "Rate Of Turn [non zero implies homing] "),
    spin("SE_RangeLimit",
         "Range Limit",
         p::RangeLimit,
         -32768,
         32767,
         1,
         "Range Limit Of Projectile (in Cells)",
         Hidden | NoGameEffect),
};

namespace wh = fields::warheads;
constexpr FormControl verses(std::string_view name, std::string_view label, std::uint8_t element)
{
    return {name,
            label,
            &wh::Verses,
            element,
            ControlKind::Spin,
            0,
            100,
            0,
            2,
            1,
            "Damage Against Different Armours",
            "Damage value verses this armour type (as percentage of full damage)",
            ListSource::None,
            PercentSuffix,
            "Verses"};
}
constexpr FormControl kWarheadControls[] = {
    check("KB_Ore", "&Ore", wh::Ore, 0, "Does this warhead destroy ore "),
    check("KB_Walls", "&Walls", wh::Wall, 0, "Does this warhead damage concrete walls "),
    check("KB_Wood", "W&ood", wh::Wood, 0, "Does this warhead damage wood walls "),
    // The game reads Spread as a whole number.
    spin("FSE_Spread", "Spread", wh::Spread, 0, 9999, 0, "Damage spread factor [larger means greater spread]"),
    list("CB_Explosion",
         "Explosion",
         wh::Explosion,
         ListSource::Explosions,
         0,
         "Which explosion set to use when warhead of this type impacts"),
    list("CB_InfDeath",
         "&Infantry Death",
         wh::InfDeath,
         ListSource::InfantryDeaths,
         0,
         "Which infantry death animation to use"),
    verses("SE_Armour1", "None", 0),
    verses("SE_Armour2", "Wood", 1),
    verses("SE_Armour3", "Light", 2),
    verses("SE_Armour4", "Heavy", 3),
    verses("SE_Armour5", "Concrete", 4),
};

// Fields of a record that no control shows. A store leaves them as they are in the working copy.
constexpr const Field* kStructureKept[] = {&st::Invisible};
constexpr std::span<const Field* const> kVehicleKept{};
constexpr std::span<const Field* const> kInfantryKept{};
constexpr std::span<const Field* const> kNoneKept{};

constexpr std::string_view kCustomImageMissing = "You have selected Custom Image, but you have not entered an ID.";

constexpr RecordTexts kVehicleTexts{"Changes to the vehicle settings have been made, do you wish to save them ?",
                                    "Reset This Unit",
                                    "Reset All Units",
                                    "Reset currently displayed Unit to default settings",
                                    "Reset all unit settings to default (recoverable)",
                                    "This will reset all vehicle settings in memory, are you sure? (recoverable)",
                                    "All vehicles Reset!",
                                    "Select Previous Vehicle - ",
                                    "Select Next Vehicle - ",
                                    kCustomImageMissing,
                                    "Vehicle Settings - [",
                                    3};
constexpr RecordTexts kInfantryTexts{"Changes have been made to the infantry settings, do you want to save changes?",
                                     "Reset This Unit",
                                     "Reset All Units",
                                     "Reset currently displayed Infantry Unit to default settings",
                                     "Reset all Infantry Unit settings to default (recoverable)",
                                     "This will reset all Infantry settings in memory, are you sure? (recoverable)",
                                     "All Infantry Settings Reset To Default",
                                     "Select Previous Infantry Unit - ",
                                     "Select Next Infantry Unit - ",
                                     kCustomImageMissing,
                                     "Infantry Settings - [",
                                     3};
constexpr RecordTexts kStructureTexts{"Changes to the structure settings have been made, do you wish to save them ?",
                                      "Reset This Unit",
                                      "Reset All Units",
                                      "Reset currently displayed Infantry Unit to default settings",
                                      "Reset all Infantry Unit settings to default (recoverable)",
                                      "This will reset all structure settings in memory, are you sure? (recoverable)",
                                      "All structures reset",
                                      "Select Previous Structure - ",
                                      "Select Next Structure - ",
                                      kCustomImageMissing,
                                      "Structure Settings - [",
                                      3};
constexpr RecordTexts kWeaponTexts{
    "Changes to the Weapons Settings have been made, do you wish to save them ?",
    "Reset This Weapon",
    "Reset All Weapons",
    "Reset currently displayed weapon to default settings",
    "Reset all weapon settings to default (recoverable)",
    "This will reset all Weapon Statistics settings in memory, are you sure? (recoverable)",
    {},
    "Select Previous Weapon - ",
    "Select Next Weapon - ",
    "You have selected Custom Sound, but you have not entered an ID.",
    "Weapon Statistics - [",
    0};
constexpr RecordTexts kProjectileTexts{
    "Changes to the projectile statistics have been made, do you wish to save them ?",
    "Reset This Projectile",
    "Reset All Projectiles",
    "Reset currently displayed projectile to default settings",
    "Reset all projectile settings to default (recoverable)",
    "This will reset all Projectile Statistics settings in memory, are you sure? (recoverable)",
    {},
    "Select Previous Projectile - ",
    "Select Next Projectile - ",
    kCustomImageMissing,
    "Projectile Statistics - [",
    3};
constexpr RecordTexts kWarheadTexts{"Changes to the Warheads Settings have been made, do you wish to save them ?",
                                    "Reset This Warhead",
                                    "Reset All Warheads",
                                    "Reset currently displayed warhead to default settings",
                                    "Reset all warhead settings to default (recoverable)",
                                    "This will reset all warhead settings in memory, are you sure? (recoverable)",
                                    {},
                                    "Select Previous Warhead - ",
                                    "Select Next Warhead - ",
                                    {},
                                    "Warhead Characteristics - [",
                                    3};
constexpr std::string_view kOtherCloseQuestion = "Changes have been made, do you wish to save them ?";
constexpr RecordTexts kGroupTexts{kOtherCloseQuestion, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 3};
constexpr RecordTexts kCrateTexts{"Changes have been made to the crate settings, do you want to save changes?",
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  0};

using G = GroupId;
// Editors whose controls are not in these tables yet have an empty control list; their window,
// save and menu numbers are still the program's, so the menus and the close-all order use them.
const EditorForm kForms[] = {
    {"TAIForm",
     "Artifical Intelligence Settings",
     1,
     2,
     "MnuViewAI",
     "A I Settings",
     18,
     3,
     "AI",
     G::AI,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TAVSettingsFrm",
     "Audio/Visual Settings",
     2,
     3,
     "MnuViewAV",
     "Audio / Visual Settings",
     32,
     4,
     "Audio Visual",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TCombatNDamageFrm",
     "Combat And Damage",
     4,
     5,
     "MnuViewComNDam",
     "Combat and Damage Settings",
     0,
     6,
     "Combat and Damage",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TCrateSettings",
     "Crate Settings",
     6,
     8,
     "MnuViewCrates",
     "Crates",
     26,
     9,
     "Crates",
     G::Powerups,
     {},
     {},
     {},
     kNoneKept,
     kCrateTexts},
    {"TChronoSideFXForm",
     "Chronoshift Side Effects",
     7,
     4,
     "MnuViewChronoSFX",
     "Chrono Side Effects",
     27,
     5,
     "Chronoshift Side Effects",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TDifficultyForm",
     "Difficulty Settings",
     8,
     9,
     "MnuViewDiffs",
     "Difficulty Settings",
     37,
     10,
     "Difficulty",
     G::Difficulty,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TCountrySets",
     "Country Settings",
     9,
     7,
     "MnuViewCountries",
     "Countries",
     1,
     8,
     "Countries",
     G::Countries,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TIncomeNProd_Frm",
     "Income & Production Values",
     10,
     10,
     "MnuViewIncNProd",
     "Income and Production",
     36,
     11,
     "Income and Production",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"Tinfantryform",
     "Infantry Settings",
     11,
     11,
     "MnuViewInf",
     "Infantry Settings",
     22,
     12,
     "Infantry",
     G::Infantry,
     G::CustomInfantry,
     kInfantryPages,
     kInfantryControls,
     kInfantryKept,
     kInfantryTexts},
    {"TIQ_Frm",
     "IQ Controls",
     12,
     12,
     "MnuViewIQ",
     "IQ Controls",
     38,
     13,
     "IQ",
     G::IQ,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TlandattFRM",
     "Land Characteristics",
     13,
     13,
     "MnuViewLands",
     "Land Characteristics",
     31,
     14,
     "Land Attributes",
     G::Lands,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TCMC_Form",
     "Computer & Movement Controls",
     15,
     6,
     "MnuViewCMC",
     "Computer Movement Controls",
     35,
     7,
     "Computer Movement Control",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"Tmultiplayer",
     "Multiplayer Settings",
     16,
     14,
     "MnuViewMulti",
     "Multiplayer Settings",
     29,
     15,
     "Multiplayer",
     G::Multiplayer,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TProjStatsForm",
     "Projectile Statistics",
     20,
     15,
     "MnuViewProjStats",
     "Projectile Settings",
     12,
     1,
     "Projectile Statistics",
     G::Projectiles,
     G::CustomProjectiles,
     kProjectilePages,
     kProjectileControls,
     kNoneKept,
     kProjectileTexts},
    {"TRepairNRefitFrm",
     "Repair and Refit Settings",
     23,
     17,
     "MnuViewRNRefit",
     "Repair and Refit Settings",
     51,
     17,
     "Repair and Refit",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TRechargeForm",
     "Recharge Times",
     24,
     16,
     "MnuViewRecharge",
     "Recharge Times",
     39,
     16,
     "Recharge",
     G::Recharge,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TSpecialWeapsFrm",
     "Special Weapons",
     27,
     18,
     "MnuViewSpecWeaps",
     "Special Weapons",
     30,
     18,
     "Special Weapons",
     G::General,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
    {"TStructureSettings",
     "Structure Settings",
     28,
     19,
     "MnuViewStructs",
     "Structure Settings",
     20,
     19,
     "Structure",
     G::Structures,
     G::CustomStructures,
     kUnitPages,
     kStructureControls,
     kStructureKept,
     kStructureTexts},
    {"Tvehiclesettings",
     "Vehicle Settings",
     29,
     1,
     "MnuViewVehicles",
     "Vehicle Settings",
     21,
     20,
     "Vehicle Settings",
     G::Vehicles,
     G::CustomVehicles,
     kUnitPages,
     kVehicleControls,
     kVehicleKept,
     kVehicleTexts},
    {"TWeapStatsFrm",
     "Weapon Statistics",
     30,
     20,
     "MnuViewWeapStats",
     "Weapon Statistics",
     23,
     21,
     "Weapon Statistics",
     G::Weapons,
     G::CustomWeapons,
     kTwoPages,
     kWeaponControls,
     kNoneKept,
     kWeaponTexts},
    {"TWHeadsFrm",
     "Warhead Characterists",
     31,
     21,
     "MnuViewWHeads",
     "Warhead Characterists",
     25,
     22,
     "Warhead",
     G::Warheads,
     {},
     kWarheadPages,
     kWarheadControls,
     kNoneKept,
     kWarheadTexts},
    {"TF_AfterMath",
     "Additional Aftermath Settings",
     {},
     22,
     "MnuViewAfterMath",
     "Aftermath Settings",
     60,
     2,
     "Aftermath Settings",
     G::Aftermath,
     {},
     {},
     {},
     kNoneKept,
     kGroupTexts},
};

}  // namespace

std::span<const EditorForm> editorForms()
{
    return kForms;
}

const EditorForm* findForm(std::string_view className)
{
    for (const EditorForm& f : kForms)
        if (f.className == className)
            return &f;
    return nullptr;
}

const EditorForm* formForWindow(int number)
{
    for (const EditorForm& f : kForms)
        if (f.windowNumber == number)
            return &f;
    return nullptr;
}

double typeMinimum(const Field& f)
{
    switch (f.type) {
    case FieldType::Int8:
        return std::numeric_limits<std::int8_t>::min();
    case FieldType::Int16:
        return std::numeric_limits<std::int16_t>::min();
    case FieldType::Int32:
        return std::numeric_limits<std::int32_t>::min();
    case FieldType::Float32:
        return -std::numeric_limits<float>::max();
    default:
        return 0;
    }
}

double typeMaximum(const Field& f)
{
    switch (f.type) {
    case FieldType::Int8:
        return std::numeric_limits<std::int8_t>::max();
    case FieldType::UInt8:
        return std::numeric_limits<std::uint8_t>::max();
    case FieldType::Bool8:
        return 1;
    case FieldType::Int16:
        return std::numeric_limits<std::int16_t>::max();
    case FieldType::UInt16:
        return std::numeric_limits<std::uint16_t>::max();
    case FieldType::Int32:
        return std::numeric_limits<std::int32_t>::max();
    case FieldType::UInt32:
        return std::numeric_limits<std::uint32_t>::max();
    case FieldType::Float32:
        return std::numeric_limits<float>::max();
    default:
        return 0;
    }
}

GameReading gameReading(const FormControl& c)
{
    switch (c.kind) {
    case ControlKind::Text:
    case ControlKind::CustomId:
        return GameReading::Text;
    case ControlKind::Check:
        return GameReading::YesNo;
    case ControlKind::List:
        return GameReading::Name;
    case ControlKind::Decimal:
        return GameReading::FixedPoint;
    case ControlKind::Spin:
        return (c.flags & PercentSuffix) ? GameReading::Percent : GameReading::WholeNumber;
    }
    return GameReading::WholeNumber;
}

std::string toolTip(const FormControl& c)
{
    std::string tip(c.hint);
    while (!tip.empty() && tip.back() == ' ')
        tip.pop_back();
    std::string_view key = !c.rulesKey.empty() ? c.rulesKey : c.field ? c.field->name : std::string_view{};
    if (key.empty())
        return tip;
    if (!tip.empty())
        tip += "\n";
    tip += "Writes ";
    tip += key;
    switch (gameReading(c)) {
    case GameReading::WholeNumber:
        tip += "; the game reads a whole number";
        break;
    case GameReading::FixedPoint:
        tip += "; the game reads a fixed-point number, 0 to 255.996";
        break;
    case GameReading::YesNo:
        tip += "; the game reads yes or no by the first letter";
        break;
    case GameReading::Name:
        tip += "; the game reads a name";
        break;
    case GameReading::Percent:
        tip += "; the game reads a percentage";
        break;
    case GameReading::Text:
        tip += "; the game reads text";
        break;
    }
    if (c.flags & NoGameEffect)
        tip += " (no effect in the game)";
    return tip;
}

}  // namespace qrvn::core::editors
