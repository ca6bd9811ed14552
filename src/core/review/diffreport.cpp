/*
 * Builds a row-by-row report of how the current settings block differs from a reference block, and
 * formats it as a boxed text table. Static tables of Sections and Rows give, for each group, which
 * fields to compare, in what order, and how to show them. ReportBuilder walks every section, and
 * every record of an array group, emitting a ReportRow only where the values differ. Headings are
 * held back until a row comes under them. The extra rules are compared last, key by key; a key
 * that a field holds adds a note to that field's row instead of a row of its own. textReport lays
 * the rows out in four fixed columns, and joinCrLf joins the lines.
 */
#include "review/diffreport.h"

#include "files/session.h"
#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "rules/extrarules.h"
#include "rules/importsteps.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <compare>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>

namespace qrvn::core {
namespace {

using namespace fields;

// The kind chooses the branch in ReportBuilder::compare. It also sets how many rows maxFieldRows
// counts for a row: 13 for Owners, 5 for Verses, 2 for Image and Report, and 1 for any other kind.
enum class Kind
{
    Integer,
    Real,
    YesNo,
    Percent,      // an integer shown with "%", relation "changed"
    Name,         // a number shown by the name it selects
    Text,         // the object's stored name, compared as text
    Owners,       // the thirteen owner rows
    Image,        // "Custom Image" or "Image"
    Report,       // "Custom Report" or "Report"
    Verses,       // five "Versus ..." rows
    PowerupData,  // labelled by the current record's DataLabel
};

// The label is empty for the kinds that make their own labels (Owners, Verses, PowerupData). names
// is used only by the kinds that look a number up through nameOf.
struct Row
{
    std::string_view label;
    Field field;
    Kind kind;
    Ref names = Ref::None;
};

// The title is both the section's heading row and the key reportSectionGroup searches. The group's
// isArray decides whether rows are compared once or once per record.
struct Section
{
    std::string_view title;
    GroupId group;  // where the fields live
    std::span<const Row> rows;
    std::uint16_t firstOffset = 0;  // general settings: the part of the group this section covers
};

// clang-format off
constexpr Row kCrates[] = {
    {"Crate Minimum", general::CrateMinimum, Kind::Integer},
    {"Crate Maximum", general::CrateMaximum, Kind::Integer},
    {"Crate Effect Radius", general::CrateRadius, Kind::Real},
    {"Crate Regen Period", general::CrateRegen, Kind::Real},
    {"Unit Crate Type", general::UnitCrateType, Kind::Name, Ref::UnitCrate},
    {"Water Crate Chance", general::WaterCrateChance, Kind::Integer},
    {"Solo Crate Money", general::SoloCrateMoney, Kind::Integer},
    {"Silver Crate", general::SilverCrate, Kind::Name, Ref::Powerup},
    {"Wood Crate", general::WoodCrate, Kind::Name, Ref::Powerup},
    {"Water Crate", general::WaterCrate, Kind::Name, Ref::Powerup},
};
constexpr Row kSpecialWeapons[] = {
    {"Chronoshift Duration", general::ChronoDuration, Kind::Real},
    {"Chronoshift Kill Cargo", general::ChronoKillCargo, Kind::YesNo},
    {"Chronoshift Tech Level", general::ChronoTechLevel, Kind::Integer},
    {"GPS Tech Level", general::GPSTechLevel, Kind::Integer},
    {"Gap Radius", general::GapRadius, Kind::Real},
    {"Gap Regenegration Interval", general::GapRegenInterval, Kind::Real},
    {"Iron Curtain Duration", general::IronCurtain, Kind::Real},
    {"Paratrooper Tech Level", general::ParaTech, Kind::Integer},
    {"Parabomb Tech Level", general::ParabombTech, Kind::Integer},
    {"Radar Jammer Radius", general::RadarJamRadius, Kind::Real},
    {"Spy Plane Tech Level", general::SpyPlaneTech, Kind::Integer},
    {"Badger Bomber Count", general::BadgerBombCount, Kind::Integer},
};
constexpr Row kChronoshift[] = {
    {"Quake Chance", general::QuakeChance, Kind::Integer},
    {"Quake Damage", general::QuakeDamage, Kind::Integer},
    {"Vortex Chance", general::VortexChance, Kind::Integer},
    {"Vortex Damage", general::VortexDamage, Kind::Integer},
    {"Vortex Range", general::VortexRange, Kind::Integer},
    {"Vortex Speed", general::VortexSpeed, Kind::Integer},
};
constexpr Row kRepair[] = {
    {"Refund Percenatage", general::RefundPercent, Kind::Integer},
    {"Reload Rate", general::ReloadRate, Kind::Real},
    {"Repair Percenatage", general::RepairPercent, Kind::Integer},
    {"Repair Rate", general::RepairRate, Kind::Real},
    {"Repair Step", general::RepairStep, Kind::Integer},
    {"Unit Repair Percent", general::URepairPercent, Kind::Integer},
    {"Unit Repair Step", general::URepairStep, Kind::Integer},
};
constexpr Row kCombat[] = {
    {"Turbo Boost", general::TurboBoost, Kind::Real},
    {"Anti-Personnel Mine Damage", general::APMineDamage, Kind::Integer},
    {"Anti-Vehicle Mine Damage", general::AVMineDamage, Kind::Integer},
    {"Atom Bomb Damage", general::AtomDamage, Kind::Integer},
    {"Ballistic Scatter", general::BallisticScatter, Kind::Real},
    {"Bridge Strength", general::BridgeStrength, Kind::Integer},
    {"C4 Delay", general::C4Delay, Kind::Real},
    {"Crush Radius", general::Crush, Kind::Real},
    {"Explosion Spread", general::ExpSpread, Kind::Real},
    {"Fire Supress", general::FireSupress, Kind::Integer},
    {"Homing Scatter", general::HomingScatter, Kind::Real},
    {"Maximum Damage", general::MaxDamage, Kind::Integer},
    {"Minimum Damage", general::MinDamage, Kind::Integer},
    {"Ore Explosive", general::OreExplosive, Kind::YesNo},
    {"Player Auto Crush", general::PlayerAutoCrush, Kind::YesNo},
    {"Player Return Fire", general::PlayerReturnFire, Kind::YesNo},
    {"Player Scatter", general::PlayerScatter, Kind::YesNo},
    {"Prone Damage", general::ProneDamage, Kind::Percent},
    {"Tree Targeting", general::TreeTargeting, Kind::YesNo},
    {"Incoming", general::Incoming, Kind::Integer},
};
constexpr Row kIncome[] = {
    {"Bail Count", general::BailCount, Kind::Integer},
    {"Build Speed", general::BuildSpeed, Kind::Real},
    {"Build Up Time", general::BuildupTime, Kind::Real},
    {"Gem Value", general::GemValue, Kind::Integer},
    {"Gold (Ore) Value", general::GoldValue, Kind::Integer},
    {"Growth Rate", general::GrowthRate, Kind::Integer},
    {"Ore Grows", general::OreGrows, Kind::YesNo},
    {"Ore Spreads", general::OreSpreads, Kind::YesNo},
    {"Ore Truck Rate", general::OreTruckRate, Kind::Real},
    {"Separate Aircraft", general::SeparateAircraft, Kind::YesNo},
    {"Survivor Rate", general::SurvivorRate, Kind::Real},
};
constexpr Row kAudioVisual[] = {
    {"Ally Reveal", general::AllyReveal, Kind::YesNo},
    {"Condition Red", general::ConditionRed, Kind::Integer},
    {"Condition Yellow", general::ConditionYellow, Kind::Integer},
    {"Drop Zone Radius", general::DropZoneRadius, Kind::Integer},
    {"Show Enemy Health", general::EnemyHealth, Kind::YesNo},
    {"Gravity", general::Gravity, Kind::Integer},
    {"Idle Action Frequency", general::IdleActionFrequency, Kind::Real},
    {"Message Delay", general::MessageDelay, Kind::Real},
    {"Movie Time", general::MovieTime, Kind::Real},
    {"Named Civilians", general::NamedCivilians, Kind::YesNo},
    {"Savour Delay", general::SavourDelay, Kind::Real},
    {"Shroud Rate", general::ShroudRate, Kind::Real},
    {"SpeakDelay", general::SpeakDelay, Kind::Integer},
    {"Timer Warning", general::TimerWarning, Kind::Real},
    {"Flash Low Power", general::FlashLowPower, Kind::YesNo},
};
constexpr Row kComputerMovement[] = {
    {"Curley Shuffle", general::CurleyShuffle, Kind::YesNo},
    {"Base Bias", general::BaseBias, Kind::Real},
    {"Base Defence Delay", general::BaseDefenceDelay, Kind::Real},
    {"Close Enough", general::CloseEnough, Kind::Real},
    {"Damage Delay", general::DamageDelay, Kind::Integer},
    {"Game Speed Bias", general::GameSpeedBias, Kind::Real},
    {"Landing Zone Scan Radius", general::LZScanRadius, Kind::Integer},
    {"Mine Aware", general::MineAware, Kind::YesNo},
    {"Stray", general::Stray, Kind::Real},
    {"Submerge Delay", general::SubmergeDelay, Kind::Real},
    {"Suspend Delay", general::SuspendDelay, Kind::Real},
    {"Suspend Priority", general::SuspendPriority, Kind::Integer},
    {"Team Delay", general::TeamDelay, Kind::Real},
};
constexpr Row kMiscellaneous[] = {
    {"Fine Difficulty Control", general::FineDiffControl, Kind::YesNo},
    {"MCV Undeploy", general::MCVUndeploy, Kind::YesNo},
};
constexpr Row kRecharge[] = {
    {"Chronoshift", recharge::Chrono, Kind::Real},
    {"GPS", recharge::GPS, Kind::Real},
    {"Iron Curtain", recharge::IronCurtain, Kind::Real},
    {"Atom Bomb", recharge::Nuke, Kind::Real},
    {"Para Bomb", recharge::ParaBomb, Kind::Real},
    {"Para Trooper", recharge::Paratrooper, Kind::Real},
    {"Saboteur", recharge::Saboteur, Kind::Real},
    {"Sonar Pulse", recharge::Sonar, Kind::Real},
    {"Spy Plane", recharge::SpyPlane, Kind::Real},
};
constexpr Row kAI[] = {
    {"Attack Interval", ai::AttackInterval, Kind::Real},
    {"Attack Delay", ai::AttackDelay, Kind::Real},
    {"Patrol Scan", ai::PatrolScan, Kind::Real},
    {"Path Delay", ai::PathDelay, Kind::Real},
    {"Ore Near Scan", ai::OreNearScan, Kind::Real},
    {"Ore Far Scan", ai::OreFarScan, Kind::Real},
    {"Auto Create Time", ai::AutocreateTime, Kind::Real},
    {"Infantry Base Multiplyer", ai::InfantryBaseMulti, Kind::Real},
    {"Power Surplus", ai::PowerSurplus, Kind::Integer},
    {"Base Add Size", ai::BaseSizeAdd, Kind::Integer},
    {"Refinery Ratio", ai::RefineryRatio, Kind::Real},
    {"Refinery Limit", ai::RefineryLimit, Kind::Integer},
    {"Barracks Ratio", ai::BarracksRatio, Kind::Real},
    {"Barracks Limit", ai::BarracksLimit, Kind::Integer},
    {"War Factory Ratio", ai::WarRatio, Kind::Real},
    {"War Factory Limit", ai::WarLimit, Kind::Integer},
    {"Defense Ratio", ai::DefenseRatio, Kind::Real},
    {"Defense Limit", ai::DefenseLimit, Kind::Integer},
    {"AA Ratio", ai::AARatio, Kind::Real},
    {"AA Limit", ai::AALimit, Kind::Integer},
    {"Tesla Ratio", ai::TeslaRatio, Kind::Real},
    {"Tesla Limit", ai::TeslaLimit, Kind::Integer},
    {"Helipad Ratio", ai::HelipadRatio, Kind::Real},
    {"Helipad Limit", ai::HelipadLimit, Kind::Integer},
    {"Airstrip Ratio", ai::AirstripRatio, Kind::Real},
    {"Airstrip Limit", ai::AirstripLimit, Kind::Integer},
    {"Power Emergency Percentage", ai::PowerEmergency, Kind::Integer},
    {"Infantry Reserve", ai::InfantryReserve, Kind::Integer},
    {"Credit Reserve", ai::CreditReserve, Kind::Integer},
    {"Comp Easy Bonus", ai::CompEasyBonus, Kind::YesNo},
    {"Pananoid", ai::Paranoid, Kind::YesNo},
};
constexpr Row kIQ[] = {
    {"Number of IQ Levels", iq::MaxIQLevels, Kind::Integer},
    {"Super Weapons", iq::SuperWeapons, Kind::Integer},
    {"Production", iq::Production, Kind::Integer},
    {"Guard Area", iq::GuardArea, Kind::Integer},
    {"Repair Sell", iq::RepairSell, Kind::Integer},
    {"Auto Crush", iq::AutoCrush, Kind::Integer},
    {"Scatter", iq::Scatter, Kind::Integer},
    {"Content Scan", iq::ContentScan, Kind::Integer},
    {"Aircraft", iq::Aircraft, Kind::Integer},
    {"Harvester", iq::Harvester, Kind::Integer},
    {"Sell Back", iq::SellBack, Kind::Integer},
};
constexpr Row kDifficulty[] = {
    {"Fire Power", difficulty::Firepower, Kind::Real},
    {"Ground Speed", difficulty::Groundspeed, Kind::Real},
    {"Air Speed", difficulty::Airspeed, Kind::Real},
    {"Build Time Speed", difficulty::BuildTime, Kind::Real},
    {"Armour", difficulty::Armor, Kind::Real},
    {"Rate of Fire", difficulty::ROF, Kind::Real},
    {"Cost", difficulty::Cost, Kind::Real},
    {"Repair Delay", difficulty::RepairDelay, Kind::Real},
    {"Build Delay", difficulty::BuildDelay, Kind::Real},
    {"Build Slow Down", difficulty::BuildSlowdown, Kind::YesNo},
    {"Destroy Walls", difficulty::DestroyWalls, Kind::YesNo},
    {"Content Scan", difficulty::ContentScan, Kind::YesNo},
};
constexpr Row kMultiplayer[] = {
    {"Minimum Money", multiplayer::Money, Kind::Integer},
    {"Maximum Money", multiplayer::MaxMoney, Kind::Integer},
    {"Shadow Grow", multiplayer::ShadowGrow, Kind::YesNo},
    {"Bases", multiplayer::Bases, Kind::YesNo},
    {"Ore Grows", multiplayer::OreGrows, Kind::YesNo},
    {"Crates", multiplayer::Crates, Kind::YesNo},
    {"AI Players", multiplayer::AIPlayers, Kind::YesNo},
    {"CaptureTheFlag", multiplayer::CaptureTheFlag, Kind::YesNo},
};
constexpr Row kCountries[] = {
    {"Fire Power", countries::Firepower, Kind::Real},
    {"Ground Speed", countries::Groundspeed, Kind::Real},
    {"Air Speed", countries::Airspeed, Kind::Real},
    {"Build Time Speed", countries::BuildTime, Kind::Real},
    {"Armour", countries::Armor, Kind::Real},
    {"Rate of Fire", countries::ROF, Kind::Real},
    {"Cost", countries::Cost, Kind::Real},
};
// A data error in any of these rows stops the remaining rows of that infantry record; see
// compareRows.
constexpr Row kInfantry[] = {
    {"Name", infantry::Name, Kind::Text},
    {"Tech Level", infantry::TechLevel, Kind::Integer},
    {"Prerequisite A", infantry::Prerequisite1, Kind::Name, Ref::Structure},
    {"Prerequisite B", infantry::Prerequisite2, Kind::Name, Ref::Structure},
    {"Primary Weapon", infantry::Primary, Kind::Name, Ref::Weapon},
    {"Secondary Weapon", infantry::Secondary, Kind::Name, Ref::Weapon},
    {"Strength", infantry::Strength, Kind::Integer},
    {"Armour Type", infantry::Armor, Kind::Name, Ref::Armor},
    {"Sight", infantry::Sight, Kind::Integer},
    {"Speed", infantry::Speed, Kind::Integer},
    {"", infantry::Owner, Kind::Owners},
    {"Cost", infantry::Cost, Kind::Integer},
    {"Is Canine", infantry::IsCanine, Kind::YesNo},
    {"Points", infantry::Points, Kind::Integer},
    {"Explodes", infantry::Explodes, Kind::YesNo},
    {"Double Owned", infantry::DoubleOwned, Kind::YesNo},
    {"Infiltrates", infantry::Infiltrate, Kind::YesNo},
    {"Ammo", infantry::Ammo, Kind::Integer},
    {"FraidyCat", infantry::Fraidycat, Kind::YesNo},
    {"Image", infantry::Image, Kind::Image, Ref::InfantryImage},
    {"Self Healing", infantry::SelfHealing, Kind::YesNo},
    {"Crushable", infantry::Crushable, Kind::YesNo},
    {"Uses C4", infantry::C4, Kind::YesNo},
    {"Reload", infantry::Reload, Kind::Real},
    {"Stop Before Fire", infantry::NoMovingFire, Kind::YesNo},
    {"Sensors", infantry::Sensors, Kind::YesNo},
    {"Cloakable", infantry::Cloakable, Kind::YesNo},
};
constexpr Row kStructures[] = {
    {"Name", structures::Name, Kind::Text},
    {"Tech Level", structures::TechLevel, Kind::Integer},
    {"Prerequisite 1", structures::Prerequisite1, Kind::Name, Ref::Structure},
    {"Prerequisite 2", structures::Prerequisite2, Kind::Name, Ref::Structure},
    {"Primary Weapon", structures::Primary, Kind::Name, Ref::Weapon},
    {"Secondary Weapon", structures::Secondary, Kind::Name, Ref::Weapon},
    {"Strength", structures::Strength, Kind::Integer},
    {"Armour Type", structures::Armor, Kind::Name, Ref::Armor},
    {"Sight", structures::Sight, Kind::Integer},
    {"Rate Of Turn", structures::ROT, Kind::Integer},
    {"", structures::Owner, Kind::Owners},
    {"Cost", structures::Cost, Kind::Integer},
    {"Points", structures::Points, Kind::Integer},
    {"Explodes", structures::Explodes, Kind::YesNo},
    {"Ammo", structures::Ammo, Kind::Integer},
    {"Image", structures::Image, Kind::Image, Ref::StructureImage},
    {"Self Healing", structures::SelfHealing, Kind::YesNo},
    {"Requires Power", structures::Powered, Kind::YesNo},
    {"Power", structures::Power, Kind::Integer},
    {"Capturable", structures::Capturable, Kind::YesNo},
    {"Crewed", structures::Crewed, Kind::YesNo},
    {"Bib Attached", structures::Bib, Kind::YesNo},
    {"Base Normal", structures::BaseNormal, Kind::YesNo},
    {"Adjacent", structures::Adjacent, Kind::Integer},
    {"Waterbound", structures::WaterBound, Kind::YesNo},
    {"Sensors", structures::Sensors, Kind::YesNo},
    {"Repairable", structures::Repairable, Kind::YesNo},
    {"Unsellable", structures::Unsellable, Kind::YesNo},
    {"Invisible", structures::Invisible, Kind::YesNo},
    {"Cloakable", structures::Cloakable, Kind::YesNo},
    {"Storage", structures::Storage, Kind::Integer},
    {"Reload", structures::Reload, Kind::Real},
};
constexpr Row kVehicles[] = {
    {"Name", vehicles::Name, Kind::Text},
    {"Tech Level", vehicles::TechLevel, Kind::Integer},
    {"Prerequisite 1", vehicles::Prerequisite1, Kind::Name, Ref::Structure},
    {"Prerequisite 2", vehicles::Prerequisite2, Kind::Name, Ref::Structure},
    {"Primary Weapon", vehicles::Primary, Kind::Name, Ref::Weapon},
    {"Secondary Weapon", vehicles::Secondary, Kind::Name, Ref::Weapon},
    {"Strength", vehicles::Strength, Kind::Integer},
    {"Armour Type", vehicles::Armor, Kind::Name, Ref::Armor},
    {"Sight", vehicles::Sight, Kind::Integer},
    {"", vehicles::Owner, Kind::Owners},
    {"Cost", vehicles::Cost, Kind::Integer},
    {"Speed", vehicles::Speed, Kind::Integer},
    {"Rate Of Turn", vehicles::ROT, Kind::Integer},
    {"Points", vehicles::Points, Kind::Integer},
    {"Explodes", vehicles::Explodes, Kind::YesNo},
    {"Ammo", vehicles::Ammo, Kind::Integer},
    {"Image", vehicles::Image, Kind::Image, Ref::VehicleImage},
    {"Self Healing", vehicles::SelfHealing, Kind::YesNo},
    {"Crewed", vehicles::Crewed, Kind::YesNo},
    {"Sensors", vehicles::Sensors, Kind::YesNo},
    {"Passengers", vehicles::Passengers, Kind::Integer},
    {"Cloakable", vehicles::Cloakable, Kind::YesNo},
    {"No Moving Fire", vehicles::NoMovingFire, Kind::YesNo},
    {"Tracked", vehicles::Tracked, Kind::YesNo},
    {"Reload", vehicles::Reload, Kind::Real},
};
constexpr Row kWeapons[] = {
    {"Animation", weapons::Anim, Kind::Name, Ref::WeaponAnim},
    {"Burst", weapons::Burst, Kind::Integer},
    {"Camera", weapons::Camera, Kind::YesNo},
    {"Charges", weapons::Charges, Kind::YesNo},
    {"Damage", weapons::Damage, Kind::Integer},
    {"Projectile", weapons::Projectile, Kind::Name, Ref::Projectile},
    {"Rate of Fire", weapons::ROF, Kind::Integer},
    {"Range", weapons::Range, Kind::Real},
    {"Report", weapons::Report, Kind::Report, Ref::Sound},
    {"Speed", weapons::Speed, Kind::Integer},
    {"Warhead", weapons::Warhead, Kind::Name, Ref::Warhead},
    {"Supress", weapons::Supress, Kind::YesNo},
    {"TurboBoost", weapons::TurboBoost, Kind::YesNo},
};
constexpr Row kProjectiles[] = {
    {"Anti Air", projectiles::AA, Kind::YesNo},
    {"Anti Ground", projectiles::AG, Kind::YesNo},
    {"Anti Sub", projectiles::ASW, Kind::YesNo},
    {"Animates", projectiles::Animates, Kind::YesNo},
    {"Arcing", projectiles::Arcing, Kind::YesNo},
    {"Arming Delay", projectiles::Arm, Kind::Integer},
    {"Degenerates", projectiles::Degenerates, Kind::YesNo},
    {"Dropping", projectiles::Dropping, Kind::YesNo},
    {"Frames", projectiles::Frames, Kind::Integer},
    {"Gigundo", projectiles::Gigundo, Kind::YesNo},
    {"High", projectiles::High, Kind::YesNo},
    {"Image", projectiles::Image, Kind::Image, Ref::ProjectileImage},
    {"Inaccurate", projectiles::Inaccurate, Kind::YesNo},
    {"Inviso", projectiles::Inviso, Kind::YesNo},
    {"Parachuted", projectiles::Parachuted, Kind::YesNo},
    {"Proximity", projectiles::Proximity, Kind::YesNo},
    {"Rate Of Turn", projectiles::ROT, Kind::Integer},
    {"Ranged", projectiles::Ranged, Kind::YesNo},
    {"Rotates", projectiles::Rotates, Kind::YesNo},
    {"Shadow", projectiles::Shadow, Kind::YesNo},
    {"Translucent", projectiles::Translucent, Kind::YesNo},
    {"Underwater", projectiles::UnderWater, Kind::YesNo},
};
// The empty-labelled Verses row expands into five rows, labelled from armourList.
constexpr Row kWarheads[] = {
    {"Spread", warheads::Spread, Kind::Real},
    {"Damages Walls", warheads::Wall, Kind::YesNo},
    {"Damages Wood", warheads::Wood, Kind::YesNo},
    {"Damages Ore", warheads::Ore, Kind::YesNo},
    {"", warheads::Verses, Kind::Verses},
    {"Explosion Anim", warheads::Explosion, Kind::Name, Ref::Explosion},
    {"Infantry Death Anim", warheads::InfDeath, Kind::Name, Ref::InfDeath},
};
constexpr Row kLands[] = {
    {"Foot %", lands::Foot, Kind::Integer},
    {"Tracked %", lands::Track, Kind::Integer},
    {"Wheel %", lands::Wheel, Kind::Integer},
    {"Float %", lands::Float, Kind::Integer},
    {"Can Build on Land?", lands::Buildable, Kind::YesNo},
};
// The last row takes its label from the current block's DataLabel for the record, not from this
// table.
constexpr Row kPowerups[] = {
    {"Number of Shares", powerups::Shares, Kind::Integer},
    {"Image", powerups::Image, Kind::Name, Ref::CrateAnim},
    {"", powerups::Data, Kind::PowerupData},
};
constexpr Row kAftermath[] = {
    {"M.A.D. Tank Damage Radius", aftermath::MTankDistance, Kind::Integer},
    {"M.A.D. Unit Damage", aftermath::QuakeUnitDamage, Kind::Integer},
    {"M.A.D. Building Damage", aftermath::QuakeBuildingDamage, Kind::Integer},
    {"M.A.D. Infantry Damage", aftermath::QuakeInfantryDamage, Kind::Integer},
    {"M.A.D. Detonation Delay", aftermath::QuakeDelay, Kind::Integer},
    {"Carrier Launch Delay", aftermath::CarrierLaunchDelay, Kind::Integer},
};

// The report follows this order. Nine sections share GroupId::General, and each compares only its
// own rows. reportSectionGroup returns the group of the first entry whose title matches.
constexpr Section kSections[] = {
    {"General Crate Settings", GroupId::General, kCrates},
    {"Special Weapons Settings", GroupId::General, kSpecialWeapons},
    {"ChronoShift Side Effects", GroupId::General, kChronoshift},
    {"Repair and Refit Settings", GroupId::General, kRepair},
    {"Combat and Damage Settings", GroupId::General, kCombat},
    {"Income and Production Settings", GroupId::General, kIncome},
    {"Audio Visual Settings", GroupId::General, kAudioVisual},
    {"Computer Movement and Control Settings", GroupId::General, kComputerMovement},
    {"Miscellaneous Settings", GroupId::General, kMiscellaneous},
    {"Recharge Times Settings", GroupId::Recharge, kRecharge},
    {"Artifical Intelligence Settings", GroupId::AI, kAI},
    {"IQ Settings", GroupId::IQ, kIQ},
    {"Difficulty Settings", GroupId::Difficulty, kDifficulty},
    {"Multiplayer Settings", GroupId::Multiplayer, kMultiplayer},
    {"Country Settings", GroupId::Countries, kCountries},
    {"Infantry Settings", GroupId::Infantry, kInfantry},
    {"Structure Settings", GroupId::Structures, kStructures},
    {"Vehicle Settings", GroupId::Vehicles, kVehicles},
    {"Weapon Settings", GroupId::Weapons, kWeapons},
    {"Projectile Settings", GroupId::Projectiles, kProjectiles},
    {"Warhead Settings", GroupId::Warheads, kWarheads},
    {"Land Types Settings", GroupId::Lands, kLands},
    {"Crate Powerup Settings", GroupId::Powerups, kPowerups},
    {"AfterMath Settings", GroupId::Aftermath, kAftermath},
};

// clang-format on

constexpr std::string_view kDataError = "**DATA ERROR**";

// A number as the name it selects; nullopt for a number outside its list (a data error).
std::optional<std::string> nameOf(Ref names, std::int64_t n)
{
    // An entry refEntry cannot find becomes nullopt, which the callers show as kDataError.
    const auto display = [](std::optional<ListEntry> e) -> std::optional<std::string> {
        return e ? std::optional<std::string>(std::string(e->name)) : std::nullopt;
    };
    // Some numbers are named without a lookup. For a weapon or a structure, 0 and -1 show "None".
    // For an infantry image, 15 and 16 are named here, and any number outside 1..14 is an error
    // before any lookup; for example, 16 gives "Civilian Woman" and 0 gives a data error.
    // Ref::None and Ref::ZeroOne always give nullopt.
    switch (names) {
    case Ref::Weapon:
        if (n == 0 || n == -1)  // a secondary weapon of -1 means none
            return "None";
        return display(refEntry(Ref::Weapon, n));
    case Ref::Structure:
        if (n == 0 || n == -1)
            return "None";
        return display(refEntry(Ref::Structure, n));
    case Ref::StructureImage:
        return display(refEntry(Ref::StructureImage, n));
    case Ref::VehicleImage:
        return display(refEntry(Ref::VehicleImage, n));
    case Ref::InfantryImage:
        if (n == 15)
            return "Civilian Man";
        if (n == 16)
            return "Civilian Woman";
        if (n < 1 || n > 14)
            return std::nullopt;
        return display(refEntry(Ref::InfantryImage, n));
    case Ref::Armor:
        return display(refEntry(Ref::Armor, n));
    case Ref::UnitCrate:
        return display(refEntry(Ref::UnitCrate, n));
    case Ref::Powerup:
        return display(refEntry(Ref::Powerup, n));
    case Ref::Projectile:
        return display(refEntry(Ref::Projectile, n));
    case Ref::Warhead:
        return display(refEntry(Ref::Warhead, n));
    case Ref::Sound:
        return display(refEntry(Ref::Sound, n));
    case Ref::WeaponAnim:
        return display(refEntry(Ref::WeaponAnim, n));
    case Ref::ProjectileImage:
        return display(refEntry(Ref::ProjectileImage, n));
    case Ref::CrateAnim:
        return display(refEntry(Ref::CrateAnim, n));
    case Ref::Explosion:
        return display(refEntry(Ref::Explosion, n));
    case Ref::InfDeath:
        return display(refEntry(Ref::InfDeath, n));
    case Ref::None:
    case Ref::ZeroOne:
        break;
    }
    return std::nullopt;
}

}  // namespace

// Linear search over kSections. A title that is not in the table, such as the extra rules heading,
// gives nullopt.
std::optional<GroupId> reportSectionGroup(std::string_view title)
{
    for (const auto& s : kSections)
        if (s.title == title)
            return s.group;
    return std::nullopt;
}

namespace {

// Holds references to both blocks, so both must outlive it. It is used once: build moves the rows
// out.
class ReportBuilder
{
public:
    ReportBuilder(const SettingsBlock& reference, const SettingsBlock& current, RelationStyle style)
        : m_ref(reference)
        , m_cur(current)
        , m_style(style)
    {}

    std::vector<ReportRow> build()
    {
        // The rows are reserved once, for every row the fields can make and one for each extra
        // key: a report of thousands of rows is never moved as it grows.
        if (m_cur.extraRules() != m_ref.extraRules()) {
            m_curExtra = viewExtraRules(m_cur.extraRules());
            m_refExtra = viewExtraRules(m_ref.extraRules());
        }
        // The extra 1 is for the extra rules heading.
        m_rows.reserve(maxFieldRows() + 1 + m_curExtra.keys.size() + m_refExtra.keys.size());
        for (const Section& s : kSections) {
            // The context is reset for each section. Rows and headings copy it, and a singleton's
            // rows keep record 0.
            m_group = s.title;
            m_object = {};
            m_record = 0;
            heading("!", s.title);
            const Group& g = group(s.group);
            // Array groups go record by record, from 1 to records. A singleton is compared once as
            // record 1.
            if (g.isArray()) {
                for (int n = 1; n <= g.records; ++n)
                    object(s, n);
            } else {
                compareRows(s.rows, 1);
            }
            // A row written anywhere under the section clears every pending heading, and each
            // object pops its own heading when it wrote nothing. So only a section that wrote no
            // rows still has its heading pending here, and it is dropped.
            dropHeadingIfAlone();
        }
        // Runs after all field rows exist, because overridesFieldRow indexes the rows already
        // written.
        extraRules();
        return std::move(m_rows);
    }

private:
    std::string relationText(Relation r) const
    {
        // A non-verbose text is exactly a space, an arrow code and a space. readableRelation
        // recognises a relation by that three-character shape.
        if (m_style == RelationStyle::Verbose)
            return r == Relation::Up ? " up from " : r == Relation::Down ? " down from " : " changed from ";
        const char code = r == Relation::Up ? kArrowUp : r == Relation::Down ? kArrowDown : kArrowChanged;
        return std::string{' ', code, ' '};
    }

    // The most rows the fields can make: each section's heading, and for each object its heading,
    // a row for each value compared and a data error row.
    static std::size_t maxFieldRows()
    {
        // Computed on the first call and kept for later calls. For example, a singleton section of
        // 10 one-row entries adds 11. An array group of 3 records whose rows count 30 adds 1 + 3 ×
        // 32 = 97, where the 2 per record are the object heading and a data error row.
        static const std::size_t count = [] {
            std::size_t total = 0;
            for (const Section& s : kSections) {
                std::size_t perRecord = 0;
                for (const Row& r : s.rows)
                    perRecord += r.kind == Kind::Owners                            ? 13
                                 : r.kind == Kind::Verses                          ? 5
                                 : r.kind == Kind::Image || r.kind == Kind::Report ? 2
                                                                                   : 1;
                const Group& g = group(s.group);
                total += 1 + (g.isArray() ? std::size_t(g.records) * (perRecord + 2) : perRecord);
            }
            return total;
        }();
        return count;
    }

    // A heading waits until the first row under it: most objects have none, and a heading made
    // and taken away again for each of them cost more than the whole comparison.
    struct PendingHeading
    {
        std::string_view prefix;  // "!" for a group, "!- " for an object
        std::string_view name;
        std::string_view group;
        std::string_view object;
        int record = 0;
    };
    void heading(std::string_view prefix, std::string_view name)
    {
        // The heading keeps the context at the time it was made, so a heading written later still
        // carries its own group, object and record.
        m_pending.push_back(PendingHeading{prefix, name, m_group, m_object, m_record});
    }
    // Takes the last heading away when no row came under it.
    void dropHeadingIfAlone()
    {
        if (!m_pending.empty())
            m_pending.pop_back();
    }
    void writePendingHeadings()
    {
        // Pending headings are written outermost first: the section heading, then the object
        // heading.
        for (const PendingHeading& h : m_pending) {
            ReportRow& r = m_rows.emplace_back();
            r.setting.reserve(h.prefix.size() + h.name.size());
            r.setting.append(h.prefix).append(h.name);
            r.group = h.group;
            r.object = h.object;
            r.record = h.record;
        }
        m_pending.clear();
    }
    void row(std::string_view label,
             std::string newValue,
             Relation r,
             std::string oldValue,
             const Field* field = nullptr,
             int element = 0)
    {
        // Headings go in before the first row under them.
        writePendingHeadings();
        ReportRow& out = m_rows.emplace_back();
        out.setting.reserve(4 + label.size());
        out.setting.append("    ").append(label);
        out.newValue = std::move(newValue);
        // m_relations holds the texts in the order of Relation's values, with an empty text first.
        out.relation = m_relations[std::size_t(r)];
        out.oldValue = std::move(oldValue);
        out.kind = r;
        out.group = m_group;
        out.object = m_object;
        out.record = m_record;
        // The field and element are kept so that overridesFieldRow can find this row again.
        out.field = field;
        out.element = element;
    }

    // The extra rules, key by key: "[Section] Key" rows for keys added, changed or taken away.
    void extraRules()
    {
        // This is the same test that decided in build whether the views were parsed.
        if (m_cur.extraRules() == m_ref.extraRules())
            return;
        const ExtraRulesView& cur = m_curExtra;
        const ExtraRulesView& ref = m_refExtra;
        // (section, key) -> value, for look-ups that stay fast however long the texts are; views
        // into the texts, so that no key is copied. Against settings without extra rules (the
        // defaults) nothing needs indexing at all.
        using Where = std::pair<std::string_view, std::string_view>;
        struct WhereHash
        {
            std::size_t operator()(const Where& w) const
            {
                const std::hash<std::string_view> h;
                // Combines the two string hashes, so the same key name under different sections
                // lands on different entries.
                return h(w.first) * 31 + h(w.second);
            }
        };
        using Index = std::unordered_map<Where, std::string_view, WhereHash>;
        // A map comes out empty only when the other side has no keys. In that case the loop that
        // would search it has nothing to look up, so no lookup misses wrongly.
        const auto index = [](const ExtraRulesView& rules, const ExtraRulesView& other) {
            Index values;
            if (other.keys.empty())
                return values;
            values.reserve(rules.keys.size());
            for (const ExtraRulesView::Section& s : rules.sections)
                for (const ExtraRulesView::Key& k : rules.keysOf(s))
                    values.try_emplace(Where{s.name, k.name}, k.value);
            return values;
        };
        const Index curValues = index(cur, ref), refValues = index(ref, cur);
        const auto find = [](const Index& values, std::string_view section, std::string_view key) {
            const auto it = values.find(Where{section, key});
            return it == values.end() ? std::optional<std::string_view>() : it->second;
        };
        m_group = kExtraRulesGroup;
        m_object = {};
        m_record = 0;
        heading("!", kExtraRulesGroup);
        // Keys in the current rules come first. An unchanged value is skipped; a key the reference
        // lacks shows kNotSet as its old value.
        for (const ExtraRulesView::Section& s : cur.sections)
            for (const ExtraRulesView::Key& k : cur.keysOf(s)) {
                const auto old = find(refValues, s.name, k.name);
                if (old && *old == k.value)
                    continue;
                // A key a field holds has one row: the field's, which says the line overrides it.
                if (!k.value.empty() && overridesFieldRow(s.name, k.name, k.value))
                    continue;
                extraRow(s.name, k.name, k.value, old ? *old : kNotSet);
            }
        // Keys found only in the reference are reported as taken away, with kNotSet as the new
        // value.
        for (const ExtraRulesView::Section& s : ref.sections)
            for (const ExtraRulesView::Key& k : ref.keysOf(s))
                if (!find(curValues, s.name, k.name))
                    extraRow(s.name, k.name, kNotSet, k.value);
        dropHeadingIfAlone();
    }

    // A "[Section] Key" row, built in its place.
    void extraRow(std::string_view section, std::string_view key, std::string_view newValue, std::string_view oldValue)
    {
        writePendingHeadings();
        ReportRow& out = m_rows.emplace_back();
        // "    [" is the 4 + 1 characters, and "] " is the 2.
        out.setting.reserve(4 + 1 + section.size() + 2 + key.size());
        out.setting.append("    [").append(section).append("] ").append(key);
        out.newValue.assign(newValue);
        out.relation = m_relations[std::size_t(Relation::Changed)];
        out.oldValue.assign(oldValue);
        out.kind = Relation::Changed;
        // Extra rule rows carry no object, record or field, so the index in overridesFieldRow
        // never lists them.
        out.group = m_group;
    }

    // Notes on the row of the field that holds `key` of `section` that the extra rules override it;
    // false when the report has no row for that field.
    bool overridesFieldRow(std::string_view section, std::string_view key, std::string_view value)
    {
        // fieldOfRulesKey gives the field and the record the key stands for. When it gives
        // nothing, the key gets its own row.
        const auto held = fieldOfRulesKey(section, key);
        if (!held)
            return false;
        // The rows of each field and record, indexed at the first such key, so that extra rules
        // overriding many fields cost one pass over the rows and not one each. A singleton's rows
        // have record 0 and stand for record 1.
        if (!m_fieldRowsIndexed) {
            // Indices rather than references are stored. Rows added afterwards are extra rule
            // rows, which have no field, so the index stays complete.
            for (std::size_t i = 0; i < m_rows.size(); ++i)
                if (const ReportRow& r = m_rows[i]; r.field != nullptr)
                    m_fieldRows[FieldRecord{r.field->group, r.field->offset, r.record == 0 ? 1 : r.record}].push_back(
                        i);
            m_fieldRowsIndexed = true;
        }
        const auto it = m_fieldRows.find(FieldRecord{held->field->group, held->field->offset, held->record});
        if (it == m_fieldRows.end())
            return false;
        // Every row of that field and record gets the note; for example, several owner flags of
        // one object can each have a row.
        for (const std::size_t i : it->second)
            m_rows[i].newValue.append(" (overridden by extra rules: ").append(value).append(")");
        return true;
    }
    // The defaulted comparison orders the keys for std::map: by group, then offset, then record.
    struct FieldRecord
    {
        GroupId group;
        std::uint16_t offset;
        int record;
        auto operator<=>(const FieldRecord&) const = default;
    };
    std::map<FieldRecord, std::vector<std::size_t>> m_fieldRows;
    bool m_fieldRowsIndexed = false;

    void object(const Section& s, int n)
    {
        // Records are numbered from 1. The object heading is pending, and it is dropped when no
        // row of this record differs.
        m_object = objectName(s.group, n);
        m_record = n;
        heading("!- ", m_object);
        compareRows(s.rows, n);
        dropHeadingIfAlone();
    }

    static std::string_view objectName(GroupId g, int n)
    {
        // A kind with an object list takes its name from there, at n - 1. Any other kind takes the
        // name of its record entry.
        const auto objects = objectList(g);
        if (!objects.empty())
            return objects[std::size_t(n - 1)].name;
        return recordEntry(g, n).name;
    }

    void compareRows(std::span<const Row> rows, int n)
    {
        // Only infantry stops on a data error. Other groups ignore a false result and go on to
        // their next row.
        for (const Row& r : rows)
            if (!compare(r, n) && r.field.group == GroupId::Infantry) {
                // A data error ends this infantry type's rows; the report goes on with the next one.
                row("Error in",
                    m_cur.getString(fields::infantry::Name, n),
                    Relation::Changed,
                    std::string(kDataError),
                    &fields::infantry::Name);
                return;
            }
    }

    // Writes the rows of one entry; false on a data error.
    bool compare(const Row& r, int n)
    {
        const Field& f = r.field;
        switch (r.kind) {
        case Kind::Integer:
            return compareInteger(r.label, f, n, 0);
        case Kind::Real:
            return compareReal(r.label, f, n);
        case Kind::YesNo:
            return compareYesNo(r.label, f, n, 0);
        case Kind::Percent: {
            // The relation is always Changed, never Up or Down. Both values show with "%".
            const auto a = m_cur.getInt(f, n), b = m_ref.getInt(f, n);
            if (a != b)
                row(r.label, std::to_string(a) + "%", Relation::Changed, std::to_string(b) + "%", &f);
            return true;
        }
        case Kind::Name:
            return compareName(r.label, f, n, r.names);
        case Kind::Text: {
            const auto a = m_cur.getString(f, n), b = m_ref.getString(f, n);
            if (a != b)
                row(r.label, a, Relation::Changed, b, &f);
            return true;
        }
        case Kind::Owners: {
            // The labels are made once: every record of every object compares its flags.
            static const auto labels = [] {
                std::array<std::string, 13> out;
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] = "Owner - " + std::string(kOwnerFlags[i].label);
                return out;
            }();
            // Stops at the first flag whose value is a data error, so later flags of that record
            // are not compared.
            for (int i = 0; i < 13; ++i)
                if (!compareYesNo(labels[std::size_t(i)], f, n, i))
                    return false;
            return true;
        }
        case Kind::Verses: {
            static const auto labels = [] {
                std::array<std::string, 5> out;
                for (std::size_t i = 0; i < out.size(); ++i)
                    out[i] = "Versus " + std::string(armourList()[i].name);
                return out;
            }();
            // The result is ignored, because compareInteger returns true in every case.
            for (int i = 0; i < 5; ++i)
                compareInteger(labels[std::size_t(i)], f, n, i);
            return true;
        }
        case Kind::Image:
            return compareImage(r, n);
        case Kind::Report:
            return compareReport(r, n);
        case Kind::PowerupData: {
            // Uses the current block's label without its first character. An empty label, a
            // one-character label or "Null" gives "Data" instead; for example, "xSpeed" becomes
            // "Speed".
            const std::string label = m_cur.getString(fields::powerups::DataLabel, n);
            return compareReal(label.size() > 1 && label != "Null" ? std::string_view(label).substr(1) : "Data", f, n);
        }
        }
        // Reached only for a Kind value outside its enumerators.
        return true;
    }

    bool compareInteger(std::string_view label, const Field& f, int n, int i)
    {
        const auto a = m_cur.getInt(f, n, i), b = m_ref.getInt(f, n, i);
        // Up when the current value is larger; for example, current 5 against 3 gives "5", Up,
        // "3".
        if (a != b)
            row(label, std::to_string(a), a > b ? Relation::Up : Relation::Down, std::to_string(b), &f, i);
        return true;
    }

    bool compareReal(std::string_view label, const Field& f, int n)
    {
        const float a = m_cur.getFloat(f, n), b = m_ref.getFloat(f, n);
        // Bit patterns are compared rather than values, so 0.0 and -0.0 count as different and
        // identical NaNs count as equal. A NaN, or a tie such as -0.0 against 0.0, fails a > b and
        // shows Down; both sides then read "0".
        if (std::bit_cast<std::uint32_t>(a) != std::bit_cast<std::uint32_t>(b))
            row(label, reportRealText(a), a > b ? Relation::Up : Relation::Down, reportRealText(b), &f);
        return true;
    }

    bool compareYesNo(std::string_view label, const Field& f, int n, int i)
    {
        const auto a = m_cur.getInt(f, n, i), b = m_ref.getInt(f, n, i);
        if (a == b)
            return true;
        // Only values above 1 are data errors. Any other non-zero value reads "Yes", a negative
        // one included.
        if (a > 1 || b > 1) {
            row(label,
                a > 1 ? std::string(kDataError) : yesNo(a),
                Relation::Changed,
                b > 1 ? std::string(kDataError) : yesNo(b),
                &f,
                i);
            return false;
        }
        row(label, yesNo(a), Relation::Changed, yesNo(b), &f, i);
        return true;
    }

    static std::string yesNo(std::int64_t v) { return v ? "Yes" : "No"; }

    bool compareName(std::string_view label, const Field& f, int n, Ref names)
    {
        const auto a = m_cur.getInt(f, n), b = m_ref.getInt(f, n);
        if (a == b)
            return true;
        // The row is written even when a name is missing, with kDataError in its place. The false
        // result then tells compareRows to stop.
        const auto na = nameOf(names, a), nb = nameOf(names, b);
        row(label, na.value_or(std::string(kDataError)), Relation::Changed, nb.value_or(std::string(kDataError)), &f);
        return na && nb;
    }

    // A custom identifier stands for the standard one on either side: the current block's for the
    // new value, the reference's for the old one. A custom identifier in the current block is
    // always reported, whatever the reference holds.
    bool compareImage(const Row& r, int n)
    {
        const Field* custom = customField(r.field.group);
        const std::string mine = custom ? m_cur.getString(*custom, n) : std::string();
        const std::string theirs = custom ? m_ref.getString(*custom, n) : std::string();
        const std::string standard(recordEntry(r.field.group, n).id);
        // A Custom Image row appears when either side has a custom identifier. An empty side shows
        // the record's standard id, which is the same on both sides. A kind without a custom field
        // has empty strings here and never gets this row.
        if (!mine.empty() || !theirs.empty())
            row("Custom Image",
                mine.empty() ? standard : mine,
                Relation::Changed,
                theirs.empty() ? standard : theirs,
                custom);
        // While the current block has a custom identifier, the image number is not compared. When
        // only the reference has one, both rows can appear.
        if (!mine.empty())
            return true;
        return compareName(r.label, r.field, n, r.names);
    }

    bool compareReport(const Row& r, int n)
    {
        const Field& custom = fields::customWeapons::Report;
        const std::string mine = m_cur.getString(custom, n);
        const std::string theirs = m_ref.getString(custom, n);
        // Follows the same pattern as compareImage, for the weapon's Report sound. The short name
        // is the id of the sound entry for the block's Report number, or kDataError.
        if (!mine.empty() || !theirs.empty()) {
            const auto shortName = [&](const SettingsBlock& b) {
                const auto sound = refEntry(Ref::Sound, b.getInt(r.field, n));
                return sound ? std::string(sound->id) : std::string(kDataError);
            };
            row("Custom Report",
                mine.empty() ? shortName(m_cur) : mine,
                Relation::Changed,
                theirs.empty() ? shortName(m_cur) : theirs,
                &custom);
        }
        if (!mine.empty())
            return true;
        return compareName(r.label, r.field, n, r.names);
    }

    // The custom image identifier of a kind whose Image a custom identifier can replace.
    static const Field* customField(GroupId g)
    {
        const ObjectKind* k = objectKind(g);
        // Only a kind whose customized field is named "Image" has a custom field here. It is the
        // first field of the custom group.
        if (!k || k->customized->name != "Image")
            return nullptr;
        return &group(k->custom).fields.front();
    }

    const SettingsBlock& m_ref;
    const SettingsBlock& m_cur;
    RelationStyle m_style;
    // The relation texts by Relation, made once.
    std::array<std::string, 4> m_relations{
        std::string(), relationText(Relation::Up), relationText(Relation::Down), relationText(Relation::Changed)};
    // These stay empty unless build found that the extra rules texts differ.
    ExtraRulesView m_curExtra;
    ExtraRulesView m_refExtra;
    std::vector<ReportRow> m_rows;
    std::vector<PendingHeading> m_pending;
    // The current context, copied into every heading and row. m_record stays 0 outside array
    // groups.
    std::string_view m_group;
    std::string_view m_object;
    int m_record = 0;
};

std::string padded(std::string_view text, std::size_t width)
{
    // Pads with spaces but never cuts; a longer text widens its column.
    std::string s(text);
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

// Arrow codes turned into marks that read in any font.
std::string readableRelation(const std::string& relation)
{
    // Only the exact shape made by relationText for the non-verbose style is translated. Verbose
    // words and empty relations pass through unchanged. The changed mark is four characters wide.
    if (relation.size() == 3 && relation[0] == ' ' && relation[2] == ' ') {
        switch (relation[1]) {
        case kArrowUp:
            return " ^ ";
        case kArrowDown:
            return " v ";
        case kArrowChanged:
            return " <> ";
        default:
            break;
        }
    }
    return relation;
}

}  // namespace

std::string_view ReportRow::label() const
{
    // Strips the object prefix "!- ", the section prefix "!", or the leading spaces of a value
    // row; for example, "    Cost" gives "Cost".
    std::string_view s = setting;
    if (s.starts_with("!- "))
        return s.substr(3);
    if (s.starts_with("!"))
        return s.substr(1);
    while (s.starts_with(' '))
        s.remove_prefix(1);
    return s;
}

std::vector<ReportRow>
buildDiffReport(const SettingsBlock& reference, const SettingsBlock& current, RelationStyle style)
{
    return ReportBuilder(reference, current, style).build();
}

std::string reportRealText(double value)
{
    // A non-finite value gives a fixed error text instead of a number.
    if (!std::isfinite(value))
        return "Error : No decimal point in string!";
    // Nine significant digits first, then five decimals at most.
    char sig[64];
    // The value is rounded to nine significant digits (8 after the point in scientific form), then
    // printed with five decimals, then trailing zeros and the point are trimmed. For example, 0.1f
    // widens to 0.100000001490116, rounds to 0.100000001, prints as "0.10000" and ends as "0.1";
    // 3.0 gives "3.00000", then "3".
    auto res = std::to_chars(sig, sig + sizeof sig, value, std::chars_format::scientific, 8);
    double rounded = 0;
    std::from_chars(sig, res.ptr, rounded);
    // The buffer is large because fixed notation of a very large double can run to hundreds of
    // digits.
    char buf[512];
    res = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 5);
    std::string text(buf, res.ptr);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value, such as -0.000001, prints as "-0.00000" and trims to "-0", which is
    // shown as "0".
    if (text == "-0")
        text = "0";
    return text;
}

std::string reportTitle(ReportSource source, std::string_view currentFile)
{
    // An empty name and kUntitledFileName both show as "Untitled.Qvs"; any other name shows
    // without its directory.
    const std::string name = currentFile == kUntitledFileName || currentFile.empty()
                                 ? std::string("Untitled.Qvs")
                                 : std::string(fileNameOnly(currentFile));
    return source == ReportSource::Defaults ? "Changes made from defaults for " + name + " are :"
                                            : "Changes Since Last Save for " + name + " are :";
}

std::vector<std::string> textReport(const std::vector<ReportRow>& rows,
                                    ReportSource source,
                                    std::string_view currentFile,
                                    std::string_view description,
                                    std::string_view applicationTitle)
{
    std::vector<std::string> lines;
    lines.push_back(reportTitle(source, currentFile));
    // Texts the user typed (description, names, labels) stay on their line of the report.
    lines.push_back("File description : " + oneLineText(description, false));
    lines.emplace_back(" ");
    // The columns are 31, 31, 16 and 31 characters wide: setting, new value, relation, old value.
    const std::string bar31(31, '-'), bar16(16, '-');
    lines.push_back("/" + bar31 + "," + bar31 + "," + bar16 + "," + bar31 + "\\");
    lines.push_back("|            Setting            |            New Value          |    Relation    |            Old "
                    "Value          |");
    lines.push_back("|" + bar31 + "|" + bar31 + "|" + bar16 + "|" + bar31 + "|");
    const std::string emptyLine = "|" + std::string(31, ' ') + "|" + std::string(31, ' ') + "|" + std::string(16, ' ')
                                  + "|" + std::string(31, ' ') + "|";
    for (const ReportRow& r : rows) {
        std::string setting = r.setting;
        // A heading gets a blank table line before it and loses its first character. A section's
        // "!" goes entirely, while an object's "!- Name" shows as "- Name".
        if (r.isHeading()) {
            lines.push_back(emptyLine);
            setting.erase(0, 1);
        }
        // Each cell is made one line, then padded to its column width. A cell longer than its
        // width pushes the rest of the line to the right.
        lines.push_back("|" + padded(oneLineText(setting, false), 31) + "|" + padded(oneLineText(r.newValue, false), 31)
                        + "|" + padded(readableRelation(r.relation), 16) + "|"
                        + padded(oneLineText(r.oldValue, false), 31) + "|");
    }
    lines.push_back("\\" + bar31 + "^" + bar31 + "^" + bar16 + "^" + bar31 + "/");
    lines.emplace_back(" ");
    lines.push_back("Report generated by " + std::string(applicationTitle));
    lines.push_back("Quorvane 98 is published by Pellmoor Software; see the program's help for where to obtain it.");
    return lines;
}

// Every line, the last one included, ends with CR LF. No lines give an empty string.
std::string joinCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

}  // namespace qrvn::core
