/*
 * Describes every editor window as constant tables: each control's field, label, range, page,
 * group box, hint and flags, built through small builder functions so that each row lists only
 * what differs. kForms ties each editor's class name, window number, group, custom group, pages,
 * controls, kept fields and record texts together, in ascending window-number order with the
 * Aftermath editor last. Lookups scan kForms from the start, so when two controls match, the
 * earlier form and the earlier control win. The rest of the file derives answers from the tables:
 * the fields a commit copies, type limits, how the game reads a key, tool tips, and the number box
 * and range an editor offers for a field element.
 */
#include "editors/editorform.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace qrvn::core::editors {
namespace {

// Builders keep each table row to the things that differ between rows.
constexpr FormControl text(std::string_view name, const Field& f, std::uint8_t page, std::string_view hint)
{
    // The label is always "Name", and the control has no range. Because rulesKey is empty, toolTip
    // reports the field's own name as the key, with the game reading text.
    return {name, "Name", &f, 0, ControlKind::Text, 0, 0, 0, 1, page, {}, hint, Ref::None, NoFlags, {}};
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
    // Element 0, no decimals and, by default, a step of 1. Example: the vehicle Cost row gives a
    // range of 0 to 32767 on page 0, and since it has no hint its tool tip begins "Range 0 to
    // 32767", followed by the Writes line for the field's name and "the game reads a whole
    // number".
    return {name, label, &f, 0, ControlKind::Spin, lo, hi, 0, step, page, {}, hint, Ref::None, flags, {}};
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
    // The caller gives both the decimals shown and the step, because these differ between rows:
    // Range uses 2 decimals with a step of 0.5, and Reload uses 1 decimal with 0.5.
    return {name, label, &f, 0, ControlKind::Decimal, lo, hi, decimals, step, page, {}, hint, Ref::None, flags, {}};
}
constexpr FormControl check(std::string_view name,
                            std::string_view label,
                            const Field& f,
                            std::uint8_t page,
                            std::string_view hint,
                            std::uint16_t flags = LabelToggles)
{
    // Check boxes range from 0 to 1. The default flags are LabelToggles, so a row that passes its
    // own flags must add LabelToggles again to keep the label clickable, as the NoGameEffect check
    // rows do.
    return {name, label, &f, 0, ControlKind::Check, 0, 1, 0, 1, page, {}, hint, Ref::None, flags, {}};
}
constexpr FormControl list(std::string_view name,
                           std::string_view label,
                           const Field& f,
                           Ref source,
                           std::uint8_t page,
                           std::string_view hint,
                           std::uint16_t flags = NoFlags,
                           std::string_view rulesKey = {})
{
    // List controls carry no range of their own; the catalogue list named by source supplies the
    // choices. rulesKey lets two fields report one key, as the prerequisite rows do with
    // "Prerequisite".
    return {name, label, &f, 0, ControlKind::List, 0, 0, 0, 1, page, {}, hint, source, flags, rulesKey};
}
constexpr FormControl customId(std::string_view name, std::string_view label, std::uint8_t page, std::string_view hint)
{
    // The field is nullptr: the identifier lives in the form's custom group. toolTip therefore
    // finds no key and shows only the hint, and editorControl never matches it.
    return {name, label, nullptr, 0, ControlKind::CustomId, 0, 0, 0, 1, page, {}, hint, Ref::None, NoFlags, {}};
}
constexpr FormControl owner(std::string_view name,
                            std::string_view label,
                            const Field& f,
                            std::uint8_t element,
                            std::string_view hint,
                            std::uint16_t flags)
{
    // Every owner box sits on page 2 in the "Ownerships" box and reports the key "Owner". Only the
    // element differs, which picks the flag within the multi-element owner field.
    return {name, label, &f, element, ControlKind::Check, 0, 1, 0, 1, 2, "Ownerships", hint, Ref::None, flags, "Owner"};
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

// Hints shared by several tables. Trailing blanks, as here and in kHint_Primary, are removed by
// toolTip before the range and key lines are added.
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

// A control's page number indexes these names. The unit tables use pages 0 to 3: general,
// extended, construction and weapons.
constexpr std::array<std::string_view, 4> kUnitPages{
    "General Properties", "Extended Properties", "Construction Properties", "Weapon Properties"};
// The same as kUnitPages apart from the last page's caption, which the infantry editor shows as
// "Weapons".
constexpr std::array<std::string_view, 4> kInfantryPages{
    "General Properties", "Extended Properties", "Construction Properties", "Weapons"};
// The weapon editor's two pages. Report, Animation, Burst and the check boxes use page 1.
constexpr std::array<std::string_view, 2> kTwoPages{"General Properties", "Advanced Properties"};
// Projectile controls use page 0 for targeting and image, and page 1 for the rest, including ROT
// and Arm.
constexpr std::array<std::string_view, 2> kProjectilePages{"Target And Image Properties", "Other Properties"};
// Page 1 holds the five verses() rows, one per armour type.
constexpr std::array<std::string_view, 2> kWarheadPages{"General Properties", "Damage Verses Various Armour Types"};

// Ranges follow what the game can hold: sight 0 to 10 (the game's sight table has 11 entries),
// strength at least 1 (the first repair divides by it), costs never negative, and never more than
// the field itself can carry.
namespace v = fields::vehicles;
// The vehicle editor's controls, in the order shown. Sight stops at 10 because of the game's
// 11-entry sight table, and Strength starts at 1. Ammo takes the full signed 16-bit range, and
// Reload is marked NoGameEffect.
constexpr FormControl kVehicleControls[] = {
    text("E_Name", v::Name, 0, {}),
    list("armour", "Armour", v::Armor, Ref::Armor, 0, kHint_Armor),
    spin("SE_Price", "Cost", v::Cost, 0, 32767, 0, {}),
    spin("SE_Strength", "Strength", v::Strength, 1, 32767, 0, "Strength of this object"),
    spin("SE_Sight", "Sight", v::Sight, 0, 10, 0, "Sight range, in cells "),
    spin("SE_Speed", "Speed", v::Speed, 0, 100, 0, "Speed of this object "),
    spin("Pass", "Passengers", v::Passengers, 0, 15, 0, "Number of passengers it may carry"),
    list("cb_image", "Image", v::Image, Ref::VehicleImage, 1, "Which graphic data to use for this unit"),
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
         Ref::Structure,
         2,
         "Building needed before this can be manufactured",
         PropertyButton,
         "Prerequisite"),
    list("CB_PreB",
         "Prerequisite 2",
         v::Prerequisite2,
         Ref::Structure,
         2,
         "Building needed before this can be manufactured",
         PropertyButton,
         "Prerequisite"),
    spin("SE_TechLevel", "Tech Level", v::TechLevel, -1, 15, 2, kUnitHint_TechLevel),
    QRVN_OWNER_BOXES(v::Owner),
    list("CB_Pri", "Primary", v::Primary, Ref::Weapon, 3, kHint_Primary, PropertyButton),
    list("CB_Sec", "Secondary", v::Secondary, Ref::Weapon, 3, kHint_Secondary, PropertyButton),
    spin("SE_Ammo", "Ammo", v::Ammo, -32768, 32767, 3, kHint_Ammo),
    spin("Rott", "Rate Of Turn", v::ROT, 0, 500, 3, kHint_ROT),
    decimal("FSE_Reload", "Reload", v::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
};

namespace inf = fields::infantry;
// Infantry ranges are narrower than the vehicle ones: Cost and Strength stop at 9999, Speed at 20,
// and Ammo runs from -1 to 100. Stop before fire keeps LabelToggles alongside NoGameEffect.
constexpr FormControl kInfantryControls[] = {
    text("E_Name", inf::Name, 0, "Change the name of this unit"),
    list("CB_armour", "Armour", inf::Armor, Ref::Armor, 0, kHint_Armor),
    spin("SE_cost", "Cost", inf::Cost, 0, 9999, 0, "Cost to build object (in credits)"),
    spin("SE_strength", "Strength", inf::Strength, 1, 9999, 0, "Strength (hit points) of this object"),
    spin("SE_sight", "Sight", inf::Sight, 0, 10, 0, "Sight range, in cells"),
    spin("SE_Speed", "Speed", inf::Speed, 0, 20, 0, "Speed of this unit"),
    list("cb_image", "Image", inf::Image, Ref::InfantryImage, 1, "Which graphic data to use for this unit"),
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
         Ref::Structure,
         2,
         "Building needed before this can be manufactured ",
         PropertyButton,
         "Prerequisite"),
    list("CB_Preb",
         "Prerequisite 2",
         inf::Prerequisite2,
         Ref::Structure,
         2,
         "Building needed before this can be manufactured ",
         PropertyButton,
         "Prerequisite"),
    spin("SE_TechLevel", "Tech Level", inf::TechLevel, -1, 15, 2, kUnitHint_TechLevel),
    QRVN_OWNER_BOXES(inf::Owner),
    list("pri", "Primary", inf::Primary, Ref::Weapon, 3, kHint_Primary, PropertyButton),
    list("Sec", "Secondary", inf::Secondary, Ref::Weapon, 3, kHint_Secondary, PropertyButton),
    spin("SE_Ammo", "Ammo", inf::Ammo, -1, 100, 3, kHint_Ammo),
    check("CB_c4", "&Uses C4", inf::C4, 3, "Equipped with building sabotage explosives [presumes Infiltrate is true]"),
    decimal("FSE_Reload", "Reload", inf::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
};

namespace st = fields::structures;
// The structure prerequisite lists pass NoFlags, so unlike the vehicle and infantry editors they
// have no property button. Tech Level goes up to 127, Power is signed, and Storage reaches 65535.
// kStructureKept keeps Invisible, which no control shows.
constexpr FormControl kStructureControls[] = {
    text("E_Name", st::Name, 0, "Change the name of this structure"),
    list("CB_Armour", "Armour", st::Armor, Ref::Armor, 0, "The armor type of this object"),
    spin("SE_price", "Cost", st::Cost, 0, 32767, 0, {}),
    spin("SE_Strength", "Strength", st::Strength, 1, 32767, 0, "Strength of this object"),
    spin("Power2", "Power", st::Power, -32768, 32767, 0, "Power output [positive for output, negative for drain]"),
    spin("Sightt", "Sight", st::Sight, 0, 10, 0, "Sight range, in cells"),
    spin("SE_Storage", "Storage", st::Storage, 0, 65535, 0, "The number of credits this building can store"),
    list("CB_Image", "Image", st::Image, Ref::StructureImage, 1, "Image to use when displayed in game"),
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
         Ref::Structure,
         2,
         "Building needed before this can be manufactured",
         NoFlags,
         "Prerequisite"),
    list("CB_preb",
         "Prerequisite 2",
         st::Prerequisite2,
         Ref::Structure,
         2,
         "Building needed before this can be manufactured",
         NoFlags,
         "Prerequisite"),
    check("CB_BaseNorm", "Base Normal", st::BaseNormal, 2, "Is Structure considered for building adjacency checks"),
    spin(
        "Adj", "Adjacent", st::Adjacent, -32768, 32767, 2, "Distance allowed to place from other buildings (in Cells)"),
    spin("SE_TechLevel", "Tech Level", st::TechLevel, -1, 127, 2, {}),
    QRVN_OWNER_BOXES(st::Owner),
    list("pri", "Primary", st::Primary, Ref::Weapon, 3, kHint_Primary, PropertyButton),
    list("Sec", "Secondary", st::Secondary, Ref::Weapon, 3, kHint_Secondary, PropertyButton),
    decimal("FSE_Reload", "Reload", st::Reload, 0, 100, 1, 0.5, 3, kHint_Reload, NoGameEffect),
    spin("SE_Ammo", "Ammo", st::Ammo, -32768, 32767, 3, kHint_Ammo),
    spin("Rott", "Rate Of Turn", st::ROT, 0, 500, 3, kHint_ROT),
};
#undef QRVN_OWNER_BOXES

namespace w = fields::weapons;
// The weapon editor. Damage steps by 10 over the signed 16-bit range. Range is a decimal capped at
// 255.99, the most a fixed-point value shows with two decimals. Speed, Burst and Rate Of Fire all
// start at 1.
constexpr FormControl kWeaponControls[] = {
    list("CB_Projectile",
         "Projectile",
         w::Projectile,
         Ref::Projectile,
         0,
         "Projectile characteristic to use",
         PropertyButton),
    list("CB_Warhead", "Warhead", w::Warhead, Ref::Warhead, 0, "Warhead to attach to projectile", PropertyButton),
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
    list("CB_Report", "Report", w::Report, Ref::Sound, 1, "Sound to play when firing"),
    customId("KB_CustSnd", "&Custom Sound ID", 1, "Use A Custom Sound ID For This Weapon"),
    list("CB_Anim", "Animation", w::Anim, Ref::WeaponAnim, 1, "Type of animation to use"),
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
// Range Limit is Hidden and NoGameEffect, so editorControl skips it and editorRange gives nothing
// for that field.
constexpr FormControl kProjectileControls[] = {
    check("CB_AA", "Anti &Air", p::AA, 0, "Can this weapon fire upon flying aircraft"),
    check("CB_AS", "Anti &Sub", p::ASW, 0, "Is this an Anti-Submarine-Warfare projectile "),
    check("CB_AG", "Anti &Ground", p::AG, 0, "Can this weapon fire upon ground objects "),
    list("CB_Images", "Image", p::Image, Ref::ProjectileImage, 0, "Image to use during flight"),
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
// One control per armour type, all editing the multi-element Verses field; element picks the
// armour, from 0 for None to 4 for Concrete. The range is 0 to 100 with a step of 2. PercentSuffix
// makes gameReading report Percent, and every element reports the key "Verses".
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
            Ref::None,
            PercentSuffix,
            "Verses"};
}
// Spread is a spin box, not a decimal, despite its FSE name, because the game reads a whole
// number. Its tool tip therefore says the game reads a whole number.
constexpr FormControl kWarheadControls[] = {
    check("KB_Ore", "&Ore", wh::Ore, 0, "Does this warhead destroy ore "),
    check("KB_Walls", "&Walls", wh::Wall, 0, "Does this warhead damage concrete walls "),
    check("KB_Wood", "W&ood", wh::Wood, 0, "Does this warhead damage wood walls "),
    // The game reads Spread as a whole number.
    spin("FSE_Spread", "Spread", wh::Spread, 0, 9999, 0, "Damage spread factor [larger means greater spread]"),
    list("CB_Explosion",
         "Explosion",
         wh::Explosion,
         Ref::Explosion,
         0,
         "Which explosion set to use when warhead of this type impacts"),
    list("CB_InfDeath", "&Infantry Death", wh::InfDeath, Ref::InfDeath, 0, "Which infantry death animation to use"),
    verses("SE_Armour1", "None", 0),
    verses("SE_Armour2", "Wood", 1),
    verses("SE_Armour3", "Light", 2),
    verses("SE_Armour4", "Heavy", 3),
    verses("SE_Armour5", "Concrete", 4),
};

// The editors of the general settings and of the computer players, countries and game types.
// A heading puts a control in that group box.
constexpr FormControl boxed(FormControl c, std::string_view heading)
{
    // Returns a copy with the heading set. Being constexpr, it can wrap any builder inside a
    // constant table.
    c.heading = heading;
    return c;
}
constexpr FormControl slider(std::string_view name, std::string_view label, const Field& f, std::string_view kind)
{
    // Sliders store a fraction from 0 to 1 and always sit on page 1 in the base-composition box.
    // Here the kind parameter fills the hint slot, and gameReading reports them as fixed point.
    return {name,
            label,
            &f,
            0,
            ControlKind::Slider,
            0,
            1,
            0,
            1,
            1,
            "Percentage Of Base Components That Should Be Comprised Of Each Structure",
            kind,
            Ref::None,
            NoFlags,
            {}};
}

// Single-page editors share this page name.
constexpr std::array<std::string_view, 1> kOnePage{"Settings"};
// Fixed-point values hold at most 255.996 in the game; two decimal places show 255.99.
constexpr double kFixedMax = 255.99;

namespace g = fields::general;
// Group box captions: controls with the same heading share one box.
constexpr std::string_view kQuake = "Time Quake";
constexpr std::string_view kVortex = "Chronal Vortex";
// Chance and damage run from 1 to 100, vortex range from 1 to 255 cells, and speed stops at the
// game's own limit of 100. The vortex damage alone takes the full signed 16-bit range.
constexpr FormControl kChronoControls[] = {
    boxed(spin("SE_QChance",
               "Chance (%)",
               g::QuakeChance,
               1,
               100,
               0,
               "Percentage chance time quake will occur with each chronoshift use"),
          kQuake),
    boxed(spin("SE_QDamage",
               "Damage (%)",
               g::QuakeDamage,
               1,
               100,
               0,
               "Percentage damage to inflict when time quake occurs"),
          kQuake),
    boxed(spin("SE_VChance",
               "Chance (%)",
               g::VortexChance,
               1,
               100,
               0,
               "Percent chance that chronal vortex occurs with each chronoshift use"),
          kVortex),
    boxed(spin("SE_VDamage", "Damage", g::VortexDamage, -32768, 32767, 0, "Damage inflicted by vortex discharge"),
          kVortex),
    boxed(spin("SE_VRange", "Range", g::VortexRange, 1, 255, 0, "Scan for victims up to this distance away [in cells]"),
          kVortex),
    // The game clamps the vortex speed at 100.
    boxed(spin("SE_VSpeed", "Speed", g::VortexSpeed, 1, 100, 0, "Speed of vortex movement"), kVortex),
};

// An '&' in a heading marks its access key letter, as in the labels.
constexpr std::string_view kTech = "&Tech Levels";
constexpr std::string_view kTechHint = "The tech level that the weapon becomes available";
constexpr std::string_view kChrono = "&Chronoshift";
constexpr std::string_view kGap = "&Gap Generators";
constexpr std::string_view kSpecialMisc = "&Miscellaneous";
// Super-weapon tech levels run from 1 to 12, with the Chronoshift level marked NoGameEffect.
// Durations and radii that the game reads as fixed point stop at kFixedMax, while the gap radius
// is a whole-number spin box limited to 10.
constexpr FormControl kSpecialWeaponControls[] = {
    boxed(spin("SE_ChronoTech", "Chronoshift", g::ChronoTechLevel, 1, 12, 0, kTechHint, NoGameEffect), kTech),
    boxed(spin("SE_GPSTech", "G.P.S.", g::GPSTechLevel, 1, 12, 0, kTechHint), kTech),
    boxed(spin("SE_ParabombTech", "Parabomb", g::ParabombTech, 1, 12, 0, kTechHint), kTech),
    boxed(spin("SE_ParaInfTech", "Para-infantry", g::ParaTech, 1, 12, 0, kTechHint), kTech),
    boxed(spin("SE_SpyPlaneTech", "Spy Plane", g::SpyPlaneTech, 1, 12, 0, kTechHint), kTech),
    boxed(decimal("FSE_ChronoDuration",
                  "Duration",
                  g::ChronoDuration,
                  0,
                  kFixedMax,
                  2,
                  0.1,
                  0,
                  "Time that a unit will remain chronoshifted before returning to start location"),
          kChrono),
    boxed(check("CB_ChronokillCargo",
                "Kill Cargo",
                g::ChronoKillCargo,
                0,
                "Should cargo be destroyed when object is chronoshifted?"),
          kChrono),
    // The game reads a whole number and looks it up in an 11-entry table.
    boxed(spin("FSE_GapRadius", "Radius", g::GapRadius, 0, 10, 0, "Radius of gap generator [cells]"), kGap),
    boxed(decimal("FSE_GapRegen",
                  "Regen Interval",
                  g::GapRegenInterval,
                  0,
                  kFixedMax,
                  2,
                  0.1,
                  0,
                  "Gap generators will regenerate their shroud at this time interval"),
          kGap),
    boxed(spin("SE_BadgBombCount",
               "Number of Bombers",
               g::BadgerBombCount,
               0,
               255,
               0,
               "Number of bombers to use when dropping bombs or infantry"),
          kSpecialMisc),
    boxed(decimal("FSE_IronDuration",
                  "Iron Curtain Duration",
                  g::IronCurtain,
                  0,
                  kFixedMax,
                  2,
                  0.1,
                  0,
                  "Minutes that Iron Curtain invulnerability lasts"),
          kSpecialMisc),
    boxed(decimal("FSE_RadarRadius",
                  "Radar Jammer Radius",
                  g::RadarJamRadius,
                  0,
                  kFixedMax,
                  2,
                  0.1,
                  0,
                  "Cell radius distance that mobile radar jammer is effective"),
          kSpecialMisc),
};

// The two repair boxes. The Refund Percentage and Reload Rate rows below fall in the kSpecialMisc
// box instead.
constexpr std::string_view kStructRepair = "&Structure Repair";
constexpr std::string_view kUnitRepair = "&Unit Repair";
// Repair Rate shows four decimals so that its lowest value, 0.004, just above 1/256, can be
// displayed. Both repair steps start at 1, because a step of 0 would divide by zero.
constexpr FormControl kRepairControls[] = {
    boxed(spin("SE_RepairPercent",
               "Percent Cost",
               g::RepairPercent,
               0,
               255,
               0,
               "Percent cost to fully repair as ratio of full cost"),
          kStructRepair),
    // The game takes the frame number modulo the rate: below 1/256 it divides by zero.
    boxed(decimal(
              "FSE_RepairRate", "Rate", g::RepairRate, 0.004, 99.9, 4, 0.05, 0, "Minutes between applying repair step"),
          kStructRepair),
    // A step of 0 divides by zero at the first repair.
    boxed(spin("SE_RepairStep", "Step", g::RepairStep, 1, 255, 0, "Hit points to heal per repair 'tick' for buildings"),
          kStructRepair),
    boxed(spin("SE_URepairPercent",
               "Percent Cost",
               g::URepairPercent,
               0,
               255,
               0,
               "[Units only] Percent cost to fully repair as ratio of full cost"),
          kUnitRepair),
    boxed(spin("SE_URepairStep",
               "Step",
               g::URepairStep,
               1,
               255,
               0,
               "[Units only] Hit points to heal per repair 'tick' for units"),
          kUnitRepair),
    boxed(spin("SE_RefundPrec",
               "Refund Percentage",
               g::RefundPercent,
               0,
               255,
               0,
               "Percent of original cost to refund when building/unit is sold"),
          kSpecialMisc),
    boxed(decimal("FSE_ReloadRate",
                  "Reload Rate",
                  g::ReloadRate,
                  0,
                  99,
                  2,
                  0.05,
                  0,
                  "Minutes to reload each ammo point for aircraft or helicopters"),
          kSpecialMisc),
};

// Combat box captions. kDamage groups the damage values.
constexpr std::string_view kCombatComputer = "Combat (Computer settings)";
constexpr std::string_view kDamage = "Damage";
constexpr std::string_view kCombatPlayer = "Combat (Player settings)";
// Most computer combat values are decimals between 0.1 and 9.9. Prone is a percentage with a
// suffix, and Ore Explosive is marked NoGameEffect because the game's number reader turns yes into
// no.
constexpr FormControl kCombatControls[] = {
    boxed(decimal("FSE_TurboBoost",
                  "Turbo Boost",
                  g::TurboBoost,
                  0.1,
                  9.9,
                  1,
                  0.1,
                  0,
                  "Speed multiplier for turbo-boosted weapons when firing upon aircraft"),
          kCombatComputer),
    boxed(decimal("FSE_BallisticScatter",
                  "Ballistic Scatter",
                  g::BallisticScatter,
                  0,
                  100,
                  2,
                  1,
                  0,
                  "Maximum scatter distance (cells) for inaccurate ballistic projectiles"),
          kCombatComputer),
    boxed(spin("SE_Bridge",
               "Bridge Strength",
               g::BridgeStrength,
               1,
               9999,
               0,
               "Strength of bridge [smaller means more easily destroyed]"),
          kCombatComputer),
    boxed(decimal("FSE_C4",
                  "C4 Delay",
                  g::C4Delay,
                  0.01,
                  9.9,
                  3,
                  0.05,
                  0,
                  "Minutes to delay after placing C4 before building will explode"),
          kCombatComputer),
    boxed(decimal("FSE_CrushRadius",
                  "Crush Radius",
                  g::Crush,
                  0.1,
                  100,
                  1,
                  0.1,
                  0,
                  "If this close (cells) to crushable target, then crush instead of firing upon it (computer only)"),
          kCombatComputer),
    boxed(decimal("FSE_exp",
                  "Explosion Spread",
                  g::ExpSpread,
                  0.1,
                  9.9,
                  3,
                  0.05,
                  0,
                  "Cell damage spread per 256 damage points for exploding object types [if Explodes=yes]"),
          kCombatComputer),
    boxed(decimal("FSE_SCattrer",
                  "Homing Scatter",
                  g::HomingScatter,
                  0.1,
                  9.9,
                  3,
                  0.05,
                  0,
                  "Maximum scatter distance (cells) for inaccurate homing projectiles"),
          kCombatComputer),
    // The game reads this key with its number reader: yes and no both come out as no.
    boxed(check("CB_OreExp",
                "Ore Explosive",
                g::OreExplosive,
                0,
                "Does the harvester explode big time when destroyed?",
                LabelToggles | NoGameEffect),
          kCombatComputer),
    boxed(spin("SE_Incoming",
               "Incoming",
               g::Incoming,
               1,
               100,
               0,
               "If an incoming projectile is as slow or slower than this, then object in the target location will try "
               "to run away."),
          kCombatComputer),
    boxed(spin("SE_FireSuppress",
               "Fire Supress",
               g::FireSupress,
               1,
               100,
               0,
               "Radius from target to look for friendlies and thus discourage firing upon, if found"),
          kCombatComputer),
    boxed(spin("SE_APM",
               "Anti Personnel Mine",
               g::APMineDamage,
               1,
               9999,
               0,
               "Damage to inflict when anti-personnel mine explodes"),
          kDamage),
    boxed(spin("SE_AVM",
               "Anti Vehicle Mine",
               g::AVMineDamage,
               1,
               9999,
               0,
               "Damage to inflict when anti-vehicle mine explodes"),
          kDamage),
    boxed(spin("SE_NUKE",
               "Nuke",
               g::AtomDamage,
               1,
               9999,
               0,
               "Damage points when nuclear bomb explodes (regardless of source)"),
          kDamage),
    boxed(
        spin("SE_MinDamage", "Minimum Damage", g::MinDamage, 1, 9999, 0, "Minimum damage (after adjustments) per shot"),
        kDamage),
    boxed(
        spin("SE_MaxDamage", "Maximum Damage", g::MaxDamage, 1, 9999, 0, "Maximum damage (after adjustments) per shot"),
        kDamage),
    boxed(spin("SE_Prone",
               "Prone",
               g::ProneDamage,
               1,
               255,
               0,
               "When infantry is prone, damage is reduced to this percentage",
               PercentSuffix),
          kDamage),
    boxed(check("CB_AutoCrush",
                "Auto Crush Infantry",
                g::PlayerAutoCrush,
                0,
                "Will player controlled units automatically try to crush enemy infantry?"),
          kCombatPlayer),
    boxed(check("CB_RetFire",
                "Units Return Fire",
                g::PlayerReturnFire,
                0,
                "More aggressive return fire from player controlled objects?"),
          kCombatPlayer),
    boxed(check("CB_PScatter",
                "Infantry Scatter",
                g::PlayerScatter,
                0,
                "Will player units scatter, of their own accord, from threats and damage?"),
          kCombatPlayer),
    boxed(check("CB_TreeTarget",
                "Tree Targeting",
                g::TreeTargeting,
                0,
                "Automatically show target cursor when over trees?"),
          kCombatPlayer),
};

// kAVMisc is reused by the movement editor for its last box.
constexpr std::string_view kMission = "Mission Settings";
constexpr std::string_view kTroops = "Troops && Civilians";
constexpr std::string_view kAVMisc = "Miscellaneous";
constexpr std::string_view kDamagePercent = "Percentage Of Damage";
// Shroud Regrow Rate may be 0, which turns the creep off, while the other delays start above 0.
// Movie Time is marked NoGameEffect. The red and yellow health percentages run from 1 to 99 with a
// suffix.
constexpr FormControl kAudioVisualControls[] = {
    boxed(decimal("FSE_timer",
                  "Timer Warning At",
                  g::TimerWarning,
                  0.5,
                  9,
                  2,
                  0.1,
                  0,
                  "If mission timer is less than this many minutes, then display in red"),
          kMission),
    // 0 means no shroud creep.
    boxed(decimal("FSE_Shroud",
                  "Shroud Regrow Rate",
                  g::ShroudRate,
                  0,
                  99,
                  2,
                  0.5,
                  0,
                  "Minutes between each shroud creep process [0 means no shadow creep]"),
          kMission),
    boxed(check("CB_flash", "Flash Low Power", g::FlashLowPower, 0, "Flash the power bar when power is low?"),
          kMission),
    boxed(check("CB_reveal",
                "Reveal Map To Allies",
                g::AllyReveal,
                0,
                "Allies automatically reveal radar maps to each other?"),
          kMission),
    boxed(decimal("FSE_idle",
                  "Idle Action Wait Time",
                  g::IdleActionFrequency,
                  0.1,
                  9.9,
                  2,
                  0.1,
                  0,
                  "Average minutes between infantry performing idle actions"),
          kTroops),
    boxed(check("CB_named",
                "Named Civilians",
                g::NamedCivilians,
                0,
                "Show true names over civilians and civilian buildings?"),
          kTroops),
    boxed(check("CB_health", "Enemy Health Bar", g::EnemyHealth, 0, "Show enemy health bar graph when selected?"),
          kTroops),
    boxed(decimal("FSE_movie",
                  "Movie Time",
                  g::MovieTime,
                  0.01,
                  9.9,
                  2,
                  0.1,
                  0,
                  "Minutes that movie recorder will record when activated (debug version of RA only)",
                  NoGameEffect),
          kAVMisc),
    boxed(
        decimal("FSE_end", "Ending Movie Delay", g::SavourDelay, 0.01, 9.9, 2, 0.1, 0, "How Long Before Movie Starts"),
        kAVMisc),
    boxed(decimal("FSE_mess",
                  "Message Delay",
                  g::MessageDelay,
                  0.1,
                  9.9,
                  2,
                  0.1,
                  0,
                  "Time duration of multiplayer messages displayed over map"),
          kAVMisc),
    boxed(spin("SE_speak", "Speak Delay", g::SpeakDelay, 1, 9, 0, "Minutes between EVA repeating advice to the player"),
          kAVMisc),
    boxed(spin("SE_gravity", "Gravity", g::Gravity, 1, 10, 0, "Gravity constant for ballistic projectiles"), kAVMisc),
    boxed(spin("SE_flare",
               "Flare Radius",
               g::DropZoneRadius,
               1,
               100,
               0,
               "Distance around drop zone flare that map reveals itself"),
          kAVMisc),
    boxed(spin("SE_red",
               "Red",
               g::ConditionRed,
               1,
               99,
               0,
               "When damaged to this percentage, health bar turns red",
               PercentSuffix),
          kDamagePercent),
    boxed(spin("SE_yellow",
               "Yellow",
               g::ConditionYellow,
               1,
               99,
               0,
               "when damaged to this percentage, health bar turns yellow",
               PercentSuffix),
          kDamagePercent),
};

// Captions of the income editor's two boxes.
constexpr std::string_view kHarvest = "General harvesting and building related settings";
constexpr std::string_view kIncomeMisc = "Miscellaneous settings";
// Gem and gold values go up to 9999 so that the game's own values, 110 and 35, fit. Ore Truck Rate
// is a spin box despite its FSE name, and Survivor Rate is a fraction capped at 1.
constexpr FormControl kIncomeControls[] = {
    // The game's own gem and gold values (110 and 35) lie past the 99 the other values stop at.
    boxed(spin("SE_gemvalue", "Gem Value", g::GemValue, 1, 9999, 0, "Gem credits per 'bail' carried by a harvester"),
          kHarvest),
    boxed(
        spin("SE_goldvalue", "Gold Value", g::GoldValue, 1, 9999, 0, "Gold credits per 'bail' carried by a harvester"),
        kHarvest),
    boxed(spin("SE_growthrate", "Growth Rate", g::GrowthRate, 1, 99, 0, "Minutes between ore growth"), kHarvest),
    // The game reads a whole number.
    boxed(spin("FSE_oretruckrate",
               "Ore Truck Rate",
               g::OreTruckRate,
               1,
               99,
               0,
               "Speed that harvester truck manages ore [larger means slower]"),
          kHarvest),
    boxed(spin("SE_bailcount", "Bail Count", g::BailCount, 1, 99, 0, "Number of 'bails' carried by a harvester"),
          kHarvest),
    boxed(decimal("FSE_builduptime",
                  "Build Up Time",
                  g::BuildupTime,
                  0.01,
                  9.99,
                  2,
                  0.1,
                  0,
                  "Average minutes that building build-up animation runs"),
          kHarvest),
    boxed(decimal("FSE_buildspeed",
                  "Build Speed",
                  g::BuildSpeed,
                  0.01,
                  9.99,
                  2,
                  0.1,
                  0,
                  "General build speed [time (in minutes) to produce a 1000 credit cost item]"),
          kHarvest),
    boxed(decimal("FSE_survivorrate",
                  "Survivor Rate",
                  g::SurvivorRate,
                  0.01,
                  1,
                  2,
                  0.1,
                  0,
                  "Fraction of building cost to be converted to survivors when sold"),
          kHarvest),
    boxed(check("CB_orespreads", "Ore Spreads?", g::OreSpreads, 0, "Does ore spread into adjacent areas?"),
          kIncomeMisc),
    boxed(check("CB_oregrows", "Ore Grows?", g::OreGrows, 0, "Does ore grow denser over time?"), kIncomeMisc),
    boxed(check("CB_sep",
                "Separate Aircraft?",
                g::SeparateAircraft,
                0,
                "Is first helicopter to be purchased separately from helipad?"),
          kIncomeMisc),
};

// Captions for the movement editor's delay and distance boxes.
constexpr std::string_view kDelays = "Delays";
constexpr std::string_view kDistance = "Distance Settings";
// Submerge Delay has a fine step of 0.005 with three decimals. LZScan radius is marked
// NoGameEffect. The bias, priority and awareness controls reuse the audio/visual "Miscellaneous"
// caption.
constexpr FormControl kMovementControls[] = {
    boxed(decimal("FSE_sub",
                  "Submerge Delay",
                  g::SubmergeDelay,
                  0.01,
                  9.99,
                  3,
                  0.005,
                  0,
                  "Forced delay that subs will remain on surface before allowing to submerge"),
          kDelays),
    boxed(decimal("FSE_susdelay",
                  "Suspend Delay",
                  g::SuspendDelay,
                  1,
                  99,
                  2,
                  1,
                  0,
                  "Minutes that suspended teams will remain suspended"),
          kDelays),
    boxed(decimal("FSE_base",
                  "Base Defense Delay",
                  g::BaseDefenceDelay,
                  0.1,
                  9.99,
                  2,
                  0.1,
                  0,
                  "Minutes delay between sending response teams to deal with base threat"),
          kDelays),
    boxed(spin("SE_delay",
               "Damage Delay",
               g::DamageDelay,
               1,
               99,
               0,
               "Minutes between applying trivial structure damage when low on power"),
          kDelays),
    boxed(decimal("FSE_team",
                  "Team Delay",
                  g::TeamDelay,
                  0.01,
                  9.99,
                  3,
                  0.1,
                  0,
                  "Interval between checking for and creating teams"),
          kDelays),
    boxed(decimal("FSE_close",
                  "Close Enough",
                  g::CloseEnough,
                  0.01,
                  9.99,
                  3,
                  0.1,
                  0,
                  "If distance to destination less than this, then abort movement if otherwise blocked."),
          kDistance),
    boxed(decimal("FSE_stray",
                  "Stray",
                  g::Stray,
                  0.1,
                  9.99,
                  2,
                  0.1,
                  0,
                  "Radius distance (cells) that team members may stray without causing regroup action"),
          kDistance),
    boxed(spin("SE_scan",
               "LZScan radius",
               g::LZScanRadius,
               1,
               99,
               0,
               "Maximum radius to scan for alternate landing zone if otherwise occupied",
               NoGameEffect),
          kDistance),
    boxed(decimal("FSE_gamebias",
                  "Game Bias",
                  g::GameSpeedBias,
                  1,
                  99,
                  2,
                  0.1,
                  0,
                  "Multiplier to overall game object movement speed"),
          kAVMisc),
    boxed(decimal("FSE_basebias",
                  "Base Bias",
                  g::BaseBias,
                  1,
                  99,
                  1,
                  0.1,
                  0,
                  "Multiplier to threat target value when enemy is close to friendly base"),
          kAVMisc),
    boxed(spin("SE_suspri",
               "Suspend Priority",
               g::SuspendPriority,
               1,
               99,
               0,
               "Teams with less than this priority will suspend during base defense ops"),
          kAVMisc),
    boxed(check("CB_mine", "Mine Aware", g::MineAware, 0, "Are friendly units smart enough to avoid friendly mines?"),
          kAVMisc),
    boxed(check("CB_curley",
                "Curley Shuffle",
                g::CurleyShuffle,
                0,
                "Should helicopter shuffle position between shots (as in C&C)?"),
          kAVMisc),
};

namespace rc = fields::recharge;
// A single box holds every recharge time.
constexpr std::string_view kRecharge = "Special Weapon Recharge Times (in Minutes)";
// Every recharge control is a two-decimal minute value from lo up to 90 with a step of 0.1. lo
// defaults to 0.05, and the GPS row raises it to 0.07.
constexpr FormControl recharge(std::string_view name,
                               std::string_view label,
                               const Field& f,
                               std::string_view hint,
                               double lo = 0.05,
                               std::uint16_t flags = NoFlags)
{
    return boxed(decimal(name, label, f, lo, 90, 2, 0.1, 0, hint, flags), kRecharge);
}
// The Saboteur row passes its lowest value explicitly only to reach the flags argument that marks
// it NoGameEffect.
constexpr FormControl kRechargeControls[] = {
    recharge("FSE_Chrono", "Chronoshift", rc::Chrono, "The time (minutes) it takes to recharge the ChronoShift."),
    recharge("FSE_GPS", "GPS Satellite", rc::GPS, "The time (minutes) it takes to recharge the GPS.", 0.07),
    recharge("FSE_IronCurtain",
             "Iron Curtain",
             rc::IronCurtain,
             "The time (minutes) it takes to recharge the Iron Curtain."),
    recharge("FSE_Nuke", "Nuke", rc::Nuke, "The time (minutes) it takes to recharge the Nuke."),
    recharge("FSE_ParaBomb", "ParaBomb", rc::ParaBomb, "The time (minutes) it takes to recharge the Parabomb."),
    recharge("FSE_ParaTrooper",
             "Para Trooper",
             rc::Paratrooper,
             "The time (minutes) it takes to recharge the Para Troopers."),
    recharge("FSE_Saboteur",
             "Saboteur",
             rc::Saboteur,
             "The time (minutes) it takes to recharge the Para Saboteur. (We don't know what this is either!!)",
             0.05,
             NoGameEffect),
    recharge("FSE_Sonar", "Sonar", rc::Sonar, "The time (minutes) it takes to recharge the Sonar Pulse."),
    recharge("FSE_SpyPlane", "SpyPlane", rc::SpyPlane, "The time (minutes) it takes to recharge the Spy Plane."),
};

namespace iq = fields::iq;
// IQ levels run from 0 to 10; only the level count starts at 1. There are no headings, so the
// controls sit directly on the single page.
constexpr FormControl kIQControls[] = {
    spin("SE_MaxIQ", "Number of IQ levels", iq::MaxIQLevels, 1, 10, 0, "The maximum number of discrete IQ levels"),
    spin("SE_SuperWeapons",
         "Super Weapons",
         iq::SuperWeapons,
         0,
         10,
         0,
         "Super weapons are automatically fired by computer"),
    spin("SE_Production",
         "Production",
         iq::Production,
         0,
         10,
         0,
         "Building/unit production is automatically controlled by computer"),
    spin("SE_GuardArea", "Guard Area", iq::GuardArea, 0, 10, 0, "Newly produced units start in guard area mode"),
    spin("SE_RepairSell",
         "Repair and Sell",
         iq::RepairSell,
         0,
         10,
         0,
         "Allowed to choose repair or sell of damaged buildings"),
    spin("SE_Sellback", "Sell Back Buildings", iq::SellBack, 0, 10, 0, "Allowed to sell buildings"),
    spin("SE_AutoCrush",
         "Automatically Crush Infantry",
         iq::AutoCrush,
         0,
         10,
         0,
         "Automatically try to crush antogonists if possible"),
    spin("SE_Scatter", "Scatter", iq::Scatter, 0, 10, 0, "Will scatter from incoming threats [grenades and such]"),
    spin("SE_ContentScan",
         "Scan Contents of Transports",
         iq::ContentScan,
         0,
         10,
         0,
         "Will consider contents of transport when picking good target"),
    spin("SE_Aircraft", "Replace Aircraft", iq::Aircraft, 0, 10, 0, "Automatically replace aircraft or helicopters"),
    spin("SE_Harvester", "Replace Harvesters", iq::Harvester, 0, 10, 0, "Automatically replace lost harvesters"),
};

namespace mp = fields::multiplayer;
// The money limits take the full unsigned 16-bit range, from 0 to 65535.
constexpr std::string_view kMoney = "Money Allowed";
constexpr std::string_view kOptions = "Game Options";
// Computer Players keeps LabelToggles alongside NoGameEffect.
constexpr FormControl kMultiplayerControls[] = {
    boxed(spin("SE_Min", "Minimum", mp::Money, 0, 65535, 0, "Minimum amount game starts with"), kMoney),
    boxed(spin("SE_Max", "Maximum", mp::MaxMoney, 0, 65535, 0, "Maximum game starts with"), kMoney),
    boxed(check("Shadowbutton", "Shroud Regrows", mp::ShadowGrow, 0, "Shroud recovers itself"), kOptions),
    boxed(check("basesbutton", "Bases On", mp::Bases, 0, "Use Bases in the game"), kOptions),
    boxed(check("orebutton", "Ore Regrows", mp::OreGrows, 0, "Does the Ore regenerate"), kOptions),
    boxed(check("cratesbutton", "Crates on", mp::Crates, 0, "Are crates generated in the game"), kOptions),
    boxed(check("playersbutton",
                "Computer Players",
                mp::AIPlayers,
                0,
                "Are AI Players used (For skirmish games, this MUST be ticked)",
                LabelToggles | NoGameEffect),
          kOptions),
    boxed(check("flagbutton", "Capture The Flag Game", mp::CaptureTheFlag, 0, "Capture The Flag Game"), kOptions),
};

namespace am = fields::aftermath;
// The last aftermath row uses its own inline caption, "Other Settings", rather than a named
// constant.
constexpr std::string_view kMadTank = "M.A.D. Tank Settings";
// Unit and building damage are percentages with a suffix, while infantry damage is a hit-point
// count of up to 32767.
constexpr FormControl kAftermathControls[] = {
    boxed(spin("SE_UnitDam",
               "Unit Damage",
               am::QuakeUnitDamage,
               0,
               100,
               0,
               "Percent damage that the MAD tank does to Units",
               PercentSuffix),
          kMadTank),
    // The game reads hit points here, not a percentage.
    boxed(spin("SE_InfDam",
               "Infantry Damage (hit points)",
               am::QuakeInfantryDamage,
               0,
               32767,
               0,
               "Hit points of damage that the MAD tank does to Infantry"),
          kMadTank),
    boxed(spin("SE_BuildDam",
               "Building Damage",
               am::QuakeBuildingDamage,
               0,
               100,
               0,
               "Percent damage that the MAD tank does to buildings",
               PercentSuffix),
          kMadTank),
    boxed(spin("SE_DRadius",
               "Damage Area",
               am::MTankDistance,
               0,
               127,
               0,
               "Area around MAD tank that the dentonation affects (in Cells)"),
          kMadTank),
    boxed(spin("SE_DamDelay", "Detonation Delay", am::QuakeDelay, 0, 9999, 0, "Delay before MAD Tank Dentonates"),
          kMadTank),
    boxed(spin("SE_CLD",
               "Carrier Launch Delay",
               am::CarrierLaunchDelay,
               0,
               9999,
               0,
               "Delay between helicopter launches from carrier"),
          "Other Settings"),
};
// ChronoTankDuration has no control; listing it here lets the store keep its working value.
constexpr const Field* kAftermathKept[] = {&am::ChronoTankDuration};

namespace ln = fields::lands;
// Each speed is a percentage of full speed from 0 to 100, where 0 makes the land impassable. The
// buildable box is the only check.
constexpr FormControl kLandControls[] = {
    spin(
        "SE_foot", "Soldiers", ln::Foot, 0, 100, 0, "% of full speed for soldiers [0 means impassable]", PercentSuffix),
    spin("SE_wheel",
         "Wheeled Vehicles",
         ln::Wheel,
         0,
         100,
         0,
         "% of full speed for wheeled [0 means impassable]",
         PercentSuffix),
    spin("SE_track",
         "Tracked Vehicles",
         ln::Track,
         0,
         100,
         0,
         "% of full speed for tracked vehicles [0 means impassable]",
         PercentSuffix),
    spin("SE_float", "Boats", ln::Float, 0, 100, 0, "% of full speed for ships [0 means impassable]", PercentSuffix),
    check("cb_buildable",
          "Can structures be built on this land?",
          ln::Buildable,
          0,
          "Can buildings be built upon this terrain "),
};

namespace co = fields::countries;
// All country multipliers share a range of 0.05 to 9.9, with two decimals and a step of 0.1 on
// page 0.
constexpr FormControl country(std::string_view name, std::string_view label, const Field& f, std::string_view hint)
{
    return decimal(name, label, f, 0.05, 9.9, 2, 0.1, 0, hint);
}
// Each country control is a multiplier; the Armour row scales the damage taken.
constexpr FormControl kCountryControls[] = {
    country("FP", "Fire Power", co::Firepower, "Multiplier to firepower for all weapons [larger means more damage]"),
    country("GS", "Ground Speed", co::Groundspeed, "Multiplier to speed for all ground units [larger means faster]"),
    country("_AS", "Air Speed", co::Airspeed, "Multiplier to speed for all air units [larger means faster]"),
    // The game multiplies the damage the side's objects take by this value.
    country("Arm",
            "Armour (damage taken)",
            co::Armor,
            "Multiplier to the damage all units and buildings take [larger means weaker]"),
    country(
        "RateOfFire", "Rate of Fire", co::ROF, "Multiplier to Rate Of Fire for all weapons [larger means slower ROF]"),
    country("CST", "Cost", co::Cost, "Multiplier to cost for all units and buildings [larger means costlier]"),
    country("BT", "BuildTime", co::BuildTime, "Multiplier to general object build time [larger means longer to build]"),
};

namespace df = fields::difficulty;
// The lowest value follows the decimals: two decimals allow 0.01 and three allow 0.001, and the
// top is always 9.999. Example: the Repair Delay row passes 3, giving a range of 0.001 to 9.999.
constexpr FormControl
level(std::string_view name, std::string_view label, const Field& f, std::string_view hint, std::uint8_t decimals = 2)
{
    return decimal(name, label, f, decimals == 2 ? 0.01 : 0.001, 9.999, decimals, 0.1, 0, hint);
}
// A caption used as a group box heading over the computer-only rows.
constexpr std::string_view kComputerOnly = "The settings below only affect computer opponents";
// The seven multipliers sit outside any box; the checks and the two delays follow under
// kComputerOnly.
constexpr FormControl kDifficultyControls[] = {
    level("FSE_groundspeed", "Ground Speed", df::Groundspeed, "Multiplier to speed for all ground units"),
    level("FSE_airspeed", "AirSpeed", df::Airspeed, "Multiplier to speed for all air units"),
    level("FSE_armor",
          "Armour (damage taken)",
          df::Armor,
          "Multiplier to the damage all units and buildings take [larger means weaker]"),
    level("FSE_cost", "Cost", df::Cost, "Multiplier to cost for all units and buildings"),
    level("FSE_rof", "Rate Of Fire", df::ROF, "Multiplier to Rate Of Fire for all weapons [larger means slower ROF] "),
    level("FSE_firepower", "FirePower", df::Firepower, "Multiplier to the damage all weapons deal"),
    level("FSE_buildtime",
          "Build Time",
          df::BuildTime,
          "Multiplier to Build Time for all Structures and Units [larger means slower Build Time] "),
    boxed(check("CB_destroywalls",
                "Destroy Walls",
                df::DestroyWalls,
                0,
                "Allow scanning for nearby enemy walls and destroy them "),
          kComputerOnly),
    boxed(check("CB_buildslowdown",
                "Slow Down Build",
                df::BuildSlowdown,
                0,
                "Should the computer build slower than the player"),
          kComputerOnly),
    boxed(check("CB_contentscan",
                "Scan Contents",
                df::ContentScan,
                0,
                "Should the contents of a transport be considered when picking best target "),
          kComputerOnly),
    boxed(level("FSE_repairdelay",
                "Repair Delay",
                df::RepairDelay,
                "Average delay (minutes) between initiating building repair",
                3),
          kComputerOnly),
    boxed(level("FSE_builddelay",
                "Build Delay",
                df::BuildDelay,
                "Average delay (minutes) between initiating construction",
                3),
          kComputerOnly),
};

namespace ai = fields::ai;
// AI controls use page 0 for the standard values, and page 1 for the sliders and limits.
constexpr std::array<std::string_view, 2> kAIPages{"Standard", "Advanced (Base Composition Editor)"};
// The caption of the box that gathers all eight structure limits.
constexpr std::string_view kLimits = "Maximum Number Of Structures";
// Each limit names its structure: the eight sit together in one box, away from their sliders.
constexpr FormControl limit(std::string_view name, std::string_view label, const Field& f, std::string_view hint)
{
    // Every limit sits on page 1, in the kLimits box, with a range of 0 to 32767.
    return boxed(spin(name, label, f, 0, 32767, 1, hint), kLimits);
}
// Each slider row is followed by the limit for the same structure. Infantry Base Multi passes its
// flags and a step of 1 explicitly, and its hint contains a line break.
constexpr FormControl kAIControls[] = {
    decimal("fse_PatrolScan", "Patrol Scan", ai::PatrolScan, 0, 99, 3, 0.01, 0, "Range Units Patrol"),
    spin("fse_CreditReserve",
         "Credit Reserve",
         ai::CreditReserve,
         0,
         9999,
         0,
         "Don't Start Repairs Until Cash Is This Low"),
    decimal("fse_PathDelay", "Path Delay", ai::PathDelay, 0, 99, 2, 1, 0, "Delay Between Patrols"),
    spin("se_BaseAddSize", "Base Add Size", ai::BaseSizeAdd, 1, 100, 0, "Max Computer base Size"),
    decimal("fse_AcTime", "AutocreateTime", ai::AutocreateTime, 1, 60, 2, 1, 0, "Time Between Team Creation"),
    decimal("fse_AttackInterval",
            "Attack Interval",
            ai::AttackInterval,
            0,
            kFixedMax,
            2,
            0.5,
            0,
            "Average delay between computer attacks"),
    decimal("fse_AttackDelay",
            "Attack Delay",
            ai::AttackDelay,
            0,
            kFixedMax,
            2,
            0.5,
            0,
            "Average delay time before computer begins first attack"),
    check("cb_Paranoid",
          "Paranoid",
          ai::Paranoid,
          0,
          "Will computer players ally with each other if the situation looks bleak?"),
    decimal("fse_OreNearScan",
            "Ore Near Scan",
            ai::OreNearScan,
            0,
            kFixedMax,
            2,
            0.5,
            0,
            "Cell radius to scan when harvesting a single patch of ore"),
    decimal("fse_OreFarScan",
            "Ore Far Scan",
            ai::OreFarScan,
            0,
            kFixedMax,
            2,
            0.5,
            0,
            "Cell radius to scan when looking for a new ore patch to harvest"),
    spin("se_PowerSurplus",
         "Power Surplus",
         ai::PowerSurplus,
         0,
         9999,
         0,
         "Build power plants until power surplus is at least this amount"),
    // More than 100 makes the computer sell without end.
    spin("se_PwrEmrgPcnt",
         "Power Emergency Percentage",
         ai::PowerEmergency,
         0,
         100,
         0,
         "Sell buildings to raise power level if it falls below this percentage",
         PercentSuffix),
    spin("se_InfReserve",
         "Infantry Reserve",
         ai::InfantryReserve,
         0,
         9999,
         0,
         "Always build infantry if cash reserve is greater than this"),
    spin("fse_InfBaseMulti",
         "Infantry Base Multi",
         ai::InfantryBaseMulti,
         0,
         9999,
         0,
         "Build infantry if building count times this number is less than\ncurrent infantry quantity",
         NoFlags,
         1),
    check("cb_CEB",
          "Computer Easy Bonus",
          ai::CompEasyBonus,
          0,
          "When more than one human in game, computer player goes to \"easy\" mode?"),
    slider("tb_Refineries", "Refineries", ai::RefineryRatio, "Percentage Of Base That Should Be Made Up Of Refineries"),
    limit("SE_RefLimit", "Refineries", ai::RefineryLimit, "Maximum Number Of Refineries"),
    slider("tb_Barracks", "Barracks", ai::BarracksRatio, "Percentage Of Base That Should Be Made Up Of Barracks"),
    limit("SE_BarrLimit", "Barracks", ai::BarracksLimit, "Maximum Number Of Barracks"),
    slider("tb_War", "War Factories", ai::WarRatio, "Percentage Of Base That Should Be Made Up Of War Factories"),
    limit("SE_WarrLimit", "War Factories", ai::WarLimit, "Maximum Number Of War Factories"),
    slider(
        "tb_AA", "Anti Aircraft Batteries", ai::AARatio, "Percentage Of Base That Should Be Made Up Of AA Batteries"),
    limit("SE_AALimit", "AA Batteries", ai::AALimit, "Maximum Number Of AA Batteries"),
    slider("tb_Tesla", "Tesla Coils", ai::TeslaRatio, "Percentage Of Base That Should Be Made Up Of Tesla Coils"),
    limit("SE_TeslaLimit", "Tesla Coils", ai::TeslaLimit, "Maximum Number Of Tesla Coils"),
    slider("tb_HeliPads", "Helipads", ai::HelipadRatio, "Percentage Of Base That Should Be Made Up Of Helipads"),
    limit("SE_HPadLimit", "Helipads", ai::HelipadLimit, "Maximum Number Of Helipads"),
    slider("tb_AirStrips", "Airstrips", ai::AirstripRatio, "Percentage Of Base That Should Be Made Up Of Airstrips"),
    limit("SE_AirLimit", "Airstrips", ai::AirstripLimit, "Maximum Number Of Airstrips"),
    slider("tb_Defense",
           "Defensive",
           ai::DefenseRatio,
           "Percentage Of Base That Should Be Made Up Of Defensive Structures"),
    limit("SE_DefLimit", "Defensive Structures", ai::DefenseLimit, "Maximum Number Of Defensive Structures"),
};

namespace pu = fields::powerups;
// The crate editor has one page and three boxes.
constexpr std::array<std::string_view, 1> kCratePage{"Crates"};
constexpr std::string_view kPowerup = "Crate Powerup Settings";
constexpr std::string_view kCrateGeneral = "General Settings";
constexpr std::string_view kSolo = "Solo Play Crate Options";
// The Data control is written out in full because no builder makes a CrateData control; it has no
// range and sits on page 0 in the power-up box. The general crate settings come from the general
// group through the form's "Crates" general part, and crate counts stop at 256.
constexpr FormControl kCrateControls[] = {
    boxed(spin("SE_SharesNum", "Number of Shares", pu::Shares, 0, 100, 0, "The shares that this crate has"), kPowerup),
    boxed(list("CB_CrateImages", "Image", pu::Image, Ref::CrateAnim, 0, "Image for this crate"), kPowerup),
    {"Txt_Data", "Data", &pu::Data, 0, ControlKind::CrateData, 0, 0, 0, 1, 0, kPowerup, {}, Ref::None, NoFlags, {}},
    // The game keeps at most 256 crates.
    boxed(spin("SE_CrateMin", "Minimum", g::CrateMinimum, 1, 256, 0, "The minimum number of crates to be on the map"),
          kCrateGeneral),
    boxed(spin("SE_CrateMax", "Maximum", g::CrateMaximum, 1, 256, 0, "The maximum number of crates to be on the map"),
          kCrateGeneral),
    boxed(decimal("TXT_CrateRadius",
                  "Radius",
                  g::CrateRadius,
                  0.1,
                  9.9,
                  1,
                  0.1,
                  0,
                  "Radius (in cells) for area effect crate powerup bonuses"),
          kCrateGeneral),
    boxed(decimal("TXT_CrateRegen",
                  "Regen",
                  g::CrateRegen,
                  0.1,
                  99.9,
                  2,
                  0.1,
                  0,
                  "Average minutes between random powerup crate regeneration"),
          kCrateGeneral),
    boxed(list("CB_UnitCrateType",
               "Unit Crate Type",
               g::UnitCrateType,
               Ref::UnitCrate,
               0,
               "Specifies the unit  for the Unit type crate"),
          kCrateGeneral),
    boxed(spin("SE_WaterCrateChance",
               "Water Crate Chance (%)",
               g::WaterCrateChance,
               1,
               100,
               0,
               "Chance that a water crate will be generated rather than land."),
          kCrateGeneral),
    boxed(list("CB_SilverCrate",
               "Silver Crate",
               g::SilverCrate,
               Ref::Powerup,
               0,
               "The type of powerup in a silver crate (Solo only)"),
          kSolo),
    boxed(list("CB_WaterCrate", "Water Crate", g::WaterCrate, Ref::Powerup, 0, "Water crate bonus type"), kSolo),
    boxed(list("CB_WoodCrate", "Wood Crate", g::WoodCrate, Ref::Powerup, 0, "Wood crate bonus type"), kSolo),
    boxed(spin("SE_SoloCrateMoney",
               "Solo Crate Money",
               g::SoloCrateMoney,
               -1000000,
               1000000,
               0,
               "Amount to have in a solo money crate"),
          kSolo),
};
// DataLabel has no control but stays in the working copy. A CrateData box uses it to choose
// between whole and decimal data.
constexpr const Field* kCrateKept[] = {&pu::DataLabel};

// Fields of a record that no control shows. A store leaves them as they are in the working copy.
constexpr const Field* kStructureKept[] = {&st::Invisible};
// Empty spans: a commit keeps no extra fields for these editors.
constexpr std::span<const Field* const> kVehicleKept{};
constexpr std::span<const Field* const> kInfantryKept{};
constexpr std::span<const Field* const> kNoneKept{};

// Shared by every editor whose custom identifier is an image.
constexpr std::string_view kCustomImageMissing = "You have selected Custom Image, but you have not entered an ID.";

// The values follow RecordTexts' member order, from closeQuestion to questionHelp. The trailing
// move question, save hint and select hint stay empty, so the default move question applies and no
// Save or Select hints are shown.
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
// The infantry texts, with question help context 3.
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
// The structure editor's record texts.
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
// An empty resetAllDone means no confirmation after a reset. The custom-identifier message
// concerns the sound, and questionHelp 0 means the record questions have no help context.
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
// The projectile record texts.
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
// The warhead form has no custom group, so its custom-identifier message is empty.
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
// The close question used by editors that have no wording of their own.
constexpr std::string_view kOtherCloseQuestion = "Changes have been made, do you wish to save them ?";
// Editors without records only ask the close question; every reset and navigation text is empty.
constexpr RecordTexts kGroupTexts{kOtherCloseQuestion, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 3};
// The crate texts fill all fifteen members, including the Save and Select button hints.
constexpr RecordTexts kCrateTexts{"Changes have been made to the crate settings, do you want to save changes?",
                                  "&Reset ",
                                  "Reset &All Settings",
                                  "reset Current Record",
                                  "Reset all Crate settings to defualt (recoverable)",
                                  "This will reset all Crate settings in memory, are you sure? (recoverable)",
                                  {},
                                  "Show Previous Powerup",
                                  "Show Next Powerup",
                                  {},
                                  "Crate Settings - [",
                                  3,
                                  {},
                                  "Save the settings for this powerup",
                                  "Click here to select a powerup"};
// The land editor's texts, with navigation wording for land types.
constexpr RecordTexts kLandTexts{kOtherCloseQuestion,
                                 "&Reset ",
                                 "Reset &All ",
                                 "Reset Settings",
                                 "Reset all land settings to default (recoverable)",
                                 "This will reset all land settings in memory, are you sure? (recoverable)",
                                 "All land types reset",
                                 "Show Previous Land Type",
                                 "Show Next Land Type",
                                 {},
                                 "Land Characteristics - [",
                                 3};
// The country editor sets its own move question as well as the Save and Select hints, and it has
// no help context.
constexpr RecordTexts kCountryTexts{kOtherCloseQuestion,
                                    "&Reset ",
                                    "Reset &All",
                                    "Reset currently displayed country to default settings",
                                    "Reset all countries to default (recoverable)",
                                    "This will reset all countries in memory, are you sure? (recoverable)",
                                    {},
                                    "Show Previous Country",
                                    "Show Next Country",
                                    {},
                                    "Country Settings - [",
                                    0,
                                    "Changes have been made, do you wish to save them?",
                                    "Save the settings for this country",
                                    "Click here to select a country"};
// The difficulty editor's texts.
constexpr RecordTexts kDifficultyTexts{kOtherCloseQuestion,
                                       "&Reset ",
                                       "Reset &All ",
                                       "Reset Current Difficulty Setting",
                                       "Reset all difficulty settings to default (recoverable)",
                                       "This will reset all difficulty settings in memory, are you sure? (recoverable)",
                                       {},
                                       "Show Previous Difficulty Level",
                                       "Show Next Difficulty Level",
                                       {},
                                       "Difficulty Settings - [",
                                       3};
// The AI editor offers only Reset All and its question.
constexpr RecordTexts kAITexts{kOtherCloseQuestion,
                               {},
                               "Reset &All A.I. Settings",
                               {},
                               {},
                               "This will reset all AI settings in memory, are you sure? (recoverable)",
                               {},
                               {},
                               {},
                               {},
                               {},
                               3};

using G = GroupId;
// Each row follows EditorForm's member order: class name, caption, window number, save number,
// view menu item and caption, help context, hints topic, close-all name, group, custom group,
// pages, controls, kept fields, texts and general part. The rows ascend by window number, with the
// Aftermath editor last because it has none. Editors of the general group name the part they edit,
// and the crate editor adds the "Crates" part to its own group.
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
     kAIPages,
     kAIControls,
     kNoneKept,
     kAITexts,
     {}},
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
     kOnePage,
     kAudioVisualControls,
     kNoneKept,
     kGroupTexts,
     "Audio/visual map controls"},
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
     kOnePage,
     kCombatControls,
     kNoneKept,
     kGroupTexts,
     "Combat and damage"},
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
     kCratePage,
     kCrateControls,
     kCrateKept,
     kCrateTexts,
     "Crates"},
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
     kOnePage,
     kChronoControls,
     kNoneKept,
     kGroupTexts,
     "Chronoshift side effects"},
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
     kOnePage,
     kDifficultyControls,
     kNoneKept,
     kDifficultyTexts,
     {}},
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
     kOnePage,
     kCountryControls,
     kNoneKept,
     kCountryTexts,
     {}},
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
     kOnePage,
     kIncomeControls,
     kNoneKept,
     kGroupTexts,
     "Income and production"},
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
     kInfantryTexts,
     {}},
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
     kOnePage,
     kIQControls,
     kNoneKept,
     kGroupTexts,
     {}},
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
     kOnePage,
     kLandControls,
     kNoneKept,
     kLandTexts,
     {}},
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
     kOnePage,
     kMovementControls,
     kNoneKept,
     kGroupTexts,
     "Computer and movement controls"},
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
     kOnePage,
     kMultiplayerControls,
     kNoneKept,
     kGroupTexts,
     {}},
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
     kProjectileTexts,
     {}},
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
     kOnePage,
     kRepairControls,
     kNoneKept,
     kGroupTexts,
     "Repair and refit"},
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
     kOnePage,
     kRechargeControls,
     kNoneKept,
     kGroupTexts,
     {}},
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
     kOnePage,
     kSpecialWeaponControls,
     kNoneKept,
     kGroupTexts,
     "Special weapons"},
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
     kStructureTexts,
     {}},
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
     kVehicleTexts,
     {}},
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
     kWeaponTexts,
     {}},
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
     kWarheadTexts,
     {}},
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
     kOnePage,
     kAftermathControls,
     kAftermathKept,
     kGroupTexts,
     {}},
};

}  // namespace

// The span points into the static kForms table, so it stays valid for the whole program.
std::span<const EditorForm> editorForms()
{
    return kForms;
}

// A linear, case-sensitive search that returns the first form whose class name matches.
const EditorForm* findForm(std::string_view className)
{
    for (const EditorForm& f : kForms)
        if (f.className == className)
            return &f;
    return nullptr;
}

// The Aftermath form has no window number; comparing the empty optional with an int is false, so
// it is never returned.
const EditorForm* formForWindow(int number)
{
    for (const EditorForm& f : kForms)
        if (f.windowNumber == number)
            return &f;
    return nullptr;
}

// Three cases. A form of another group gets all of its group's fields, followed by the general
// fields of its part, if it has one. A general-group form with a part gets only that part's
// fields, and a general-group form without a part gets every general field. Example: the crate
// form yields the Powerups fields and then the general fields whose part is named "Crates".
std::vector<const Field*> editedFields(const EditorForm& form)
{
    std::vector<const Field*> out;
    if (form.group != GroupId::General || form.generalPart.empty())
        for (const Field& f : group(form.group).fields)
            out.push_back(&f);
    if (!form.generalPart.empty())
        for (const Field& f : group(GroupId::General).fields)
            if (generalPartOf(f).name == form.generalPart)
                out.push_back(&f);
    return out;
}

// Array groups map the record one to one. Any other group has a single record, so every n maps to
// 1.
int recordOf(const Field& f, int n)
{
    return group(f.group).isArray() ? n : 1;
}

// Unsigned types, Bool8 and any type not listed return 0. For floats, the lowest value is minus
// the largest finite float.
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

// Types not listed, such as text, return 0 as their maximum.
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

// The kind of control decides the answer. Spin boxes count as Percent only with PercentSuffix, and
// Decimal, Slider and CrateData are all read as fixed point. The return after the switch covers a
// value outside the enum.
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
    case ControlKind::Slider:
    case ControlKind::CrateData:
        return GameReading::FixedPoint;
    case ControlKind::Spin:
        return (c.flags & PercentSuffix) ? GameReading::Percent : GameReading::WholeNumber;
    }
    return GameReading::WholeNumber;
}

namespace {

// The shortest text that reads back as `v` ("10", "0.1", "255.996").
std::string shortNumber(double v)
{
    // std::to_chars with no format gives the shortest text that reads back exactly, and 32
    // characters hold the longest such form of a double.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

}  // namespace

// Builds up to three lines: the hint with its trailing blanks removed, then the range (for spin
// and decimal boxes only), then the key and how the game reads it. Example: a verses control gives
// "Damage value verses this armour type (as percentage of full damage)", "Range 0 to 100", then
// "Writes Verses; the game reads a percentage".
std::string toolTip(const FormControl& c)
{
    std::string tip(c.hint);
    while (!tip.empty() && tip.back() == ' ')
        tip.pop_back();
    if (c.kind == ControlKind::Spin || c.kind == ControlKind::Decimal) {
        if (!tip.empty())
            tip += "\n";
        tip += "Range " + shortNumber(c.minimum) + " to " + shortNumber(c.maximum);
    }
    // The key is rulesKey when set, otherwise the field's name; a custom-identifier control has
    // neither, so its tip ends after the hint.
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
    // Appended to the Writes line, so it is only shown when a key is reported.
    if (c.flags & NoGameEffect)
        tip += " (no effect in the game)";
    return tip;
}

// Searches every form in table order and returns the first spin or decimal box for the field that
// is neither read-only nor hidden. For a field with one element the element argument is ignored;
// otherwise it must match the control's element. Fields are compared by value, not by address.
const FormControl* editorControl(const Field& f, int element)
{
    for (const EditorForm& form : editorForms())
        for (const FormControl& c : form.controls)
            if (c.field && *c.field == f && (f.count == 1 || c.element == element)
                && (c.kind == ControlKind::Spin || c.kind == ControlKind::Decimal) && !(c.flags & (ReadOnly | Hidden)))
                return &c;
    return nullptr;
}

// Example: for the vehicle Sight field this gives (0, 10), the range of the first matching box.
// Any field without a visible, editable number box gives nothing.
std::optional<std::pair<double, double>> editorRange(const Field& f, int element)
{
    const FormControl* c = editorControl(f, element);
    if (!c)
        return std::nullopt;
    return std::pair{c->minimum, c->maximum};
}

}  // namespace qrvn::core::editors
