/*
 * Turns the sections of a loaded rules text into settings fields, through tables of KeySpec rows
 * that pair each game key with a field and a reading kind. readKey reads one row through a
 * KeyReader according to its kind, and readKeys, readSingle and readRecords apply a whole table to
 * one section inside a section reader. That reader claims the table's keys, turns a thrown failure
 * into the internal-error block, and adds a success line only when nothing was logged. kSteps
 * lists the 24 conversion steps in running order, and runConversionStep runs one of them inside
 * its log block when its group is selected. fieldOfRulesKey uses the same tables in the other
 * direction, from a section and key to the field and record that hold them. The state all of these
 * share is the StepContext: the settings block, the log, the options and the section index.
 */
#include "rules/importsteps.h"

#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "rules/rulesreader.h"
#include "text/numberparse.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qrvn::core {

namespace {

namespace f = fields;

// How readKey reads a row. Int, Float and List store a parsed value directly. Every other kind
// goes through its own reader or rule, and rows of those kinds may leave the key name empty.
enum class Kind : std::uint8_t
{
    // Read with readInt and stored through storeChecked, which gets the key name and record.
    Int,
    // Read with readFloat and stored as it is, with no further check.
    Float,
    // Read with readList against the row's `list` and stored as an int. Y rows use Ref::ZeroOne
    // for yes/no keys.
    List,
    // Kept as text: refused when fieldTextProblem finds a problem, otherwise cut to the field's
    // capacity.
    Name,
    Prereq1,  ///< both prerequisites: field and custom name the two fields
    // Read by readOwner. The row has no key name, so claim and heldName supply "Owner".
    Owner,
    // Read by readNumberFlag with the row's key and field. The row passes no record number.
    NumberFlag,
    MovieTime,  ///< a compile always writes MovieTime=.06
    // Read as a yes/no list for vehicle records that vesselOrAircraft rejects, and skipped as
    // unread for the rest.
    GroundFlag,
    Unread,
    // Read by readImage with the row's image list and the custom field.
    Image,
    // Read by readWeapon with the key (Primary or Secondary) and the weapon field of the record.
    Weapon,
    // Read by readReport with the sound field and the custom Report field. The row's `list` is set
    // to Ref::Sound but is not passed on.
    Report,
    // Read by readVerses. The row has no key name, so claim and heldName supply "Verses".
    Verses
};

// One table row. Rows are read in table order, so a table's order is the order in which its keys
// are read and logged.
struct KeySpec
{
    // A name and an optional second spelling. claim marks both spellings as read, so neither is
    // listed as left over.
    KeyName key;
    Kind kind;
    // The field that receives the value; readKey passes the record number along with it.
    Field field;
    // Used by List, Image and GroundFlag rows; defaults to the yes/no list.
    Ref list = Ref::ZeroOne;
    // Used only by Prereq1, Image and Report rows; empty for every other kind.
    Field custom = {};
};

// Builders for the common row shapes, so each table stays one row per key.
constexpr KeySpec I(KeyName k, const Field& fd)
{
    return {k, Kind::Int, fd};
}
constexpr KeySpec F(KeyName k, const Field& fd)
{
    return {k, Kind::Float, fd};
}
constexpr KeySpec Y(KeyName k, const Field& fd)
{
    // A yes/no key, read as a List over Ref::ZeroOne.
    return {k, Kind::List, fd, Ref::ZeroOne};
}
constexpr KeySpec L(KeyName k, const Field& fd, Ref l)
{
    return {k, Kind::List, fd, l};
}
constexpr KeySpec K(Kind kind, const Field& fd)
{
    // For kinds whose reader finds its own key (Owner, NumberFlag-like rows aside). The key name
    // stays empty and claim and heldName supply it.
    return {{}, kind, fd};
}
constexpr KeySpec Prereqs(const Field& first, const Field& second)
{
    // The first prerequisite field goes in `field` and the second in `custom`. The key name stays
    // empty, and claim marks "Prerequisite".
    return {{}, Kind::Prereq1, first, Ref::ZeroOne, second};
}
/// A key the game never reads in this section: logged as ignored, never read.
constexpr KeySpec U(KeyName k)
{
    // The field is left empty. heldName returns nullopt for this kind, so fieldOfRulesKey never
    // maps an unread key to a field.
    return {k, Kind::Unread, {}};
}
constexpr KeySpec Img(const Field& fd, Ref l, const Field& custom)
{
    // The key is always "Image". `l` selects the image list and `custom` is the matching field of
    // the custom group, both passed on to readImage.
    return {{"Image"}, Kind::Image, fd, l, custom};
}

// ---- [General], in nine groups --------------------------------------------------------------

namespace g = f::general;
// [General] group 0. kGeneralGroups places each of these nine tables at the index that
// convertGeneral<Part> and kSteps use.
constexpr KeySpec kCrates[] = {I({"CrateMinimum"}, g::CrateMinimum),
                               I({"CrateMaximum"}, g::CrateMaximum),
                               F({"CrateRadius"}, g::CrateRadius),
                               F({"CrateRegen"}, g::CrateRegen),
                               L({"UnitCrateType"}, g::UnitCrateType, Ref::UnitCrate),
                               L({"SilverCrate"}, g::SilverCrate, Ref::Powerup),
                               I({"WaterCrateChance"}, g::WaterCrateChance),
                               I({"SoloCrateMoney"}, g::SoloCrateMoney),
                               L({"WaterCrate"}, g::WaterCrate, Ref::Powerup),
                               L({"WoodCrate"}, g::WoodCrate, Ref::Powerup)};
// [General] group 1. IronCurtain here is a different field from the IronCurtain row of [Recharge].
constexpr KeySpec kSpecialWeapons[] = {F({"ChronoDuration"}, g::ChronoDuration),
                                       Y({"ChronoKillCargo"}, g::ChronoKillCargo),
                                       I({"ChronoTechLevel"}, g::ChronoTechLevel),
                                       I({"GPSTechLevel"}, g::GPSTechLevel),
                                       F({"GapRadius"}, g::GapRadius),
                                       F({"GapRegenInterval"}, g::GapRegenInterval),
                                       F({"IronCurtain"}, g::IronCurtain),
                                       I({"ParaTech"}, g::ParaTech),
                                       I({"ParabombTech"}, g::ParabombTech),
                                       I({"SpyPlaneTech"}, g::SpyPlaneTech),
                                       I({"BadgerBombCount"}, g::BadgerBombCount),
                                       F({"RadarJamRadius"}, g::RadarJamRadius)};
// [General] group 2; every key is a whole number.
constexpr KeySpec kChronoshift[] = {I({"VortexChance"}, g::VortexChance),
                                    I({"QuakeChance"}, g::QuakeChance),
                                    I({"QuakeDamage"}, g::QuakeDamage),
                                    I({"VortexRange"}, g::VortexRange),
                                    I({"VortexSpeed"}, g::VortexSpeed),
                                    I({"VortexDamage"}, g::VortexDamage)};
// [General] group 3.
constexpr KeySpec kRepair[] = {I({"RefundPercent"}, g::RefundPercent),
                               F({"ReloadRate"}, g::ReloadRate),
                               F({"RepairRate"}, g::RepairRate),
                               I({"RepairPercent"}, g::RepairPercent),
                               I({"RepairStep"}, g::RepairStep),
                               I({"URepairPercent"}, g::URepairPercent),
                               I({"URepairStep"}, g::URepairStep)};
// [General] group 4.
constexpr KeySpec kCombat[] = {F({"TurboBoost"}, g::TurboBoost),
                               F({"BallisticScatter"}, g::BallisticScatter),
                               F({"HomingScatter"}, g::HomingScatter),
                               F({"C4Delay"}, g::C4Delay),
                               F({"Crush"}, g::Crush),
                               F({"ExpSpread"}, g::ExpSpread),
                               I({"APMineDamage"}, g::APMineDamage),
                               I({"AVMineDamage"}, g::AVMineDamage),
                               I({"AtomDamage"}, g::AtomDamage),
                               I({"BridgeStrength"}, g::BridgeStrength),
                               I({"FireSupress"}, g::FireSupress),
                               I({"MaxDamage"}, g::MaxDamage),
                               I({"MinDamage"}, g::MinDamage),
                               I({"ProneDamage"}, g::ProneDamage),
                               I({"Incoming"}, g::Incoming),
                               // The game reads OreExplosive as a number: the word yes is 0 to it.
                               {{"OreExplosive"}, Kind::NumberFlag, g::OreExplosive},
                               Y({"PlayerAutoCrush"}, g::PlayerAutoCrush),
                               Y({"PlayerReturnFire"}, g::PlayerReturnFire),
                               Y({"PlayerScatter"}, g::PlayerScatter),
                               Y({"TreeTargeting"}, g::TreeTargeting)};
// [General] group 5. OreGrows here fills g::OreGrows, a different field from the
// [MultiplayerDefaults] OreGrows.
constexpr KeySpec kIncome[] = {F({"OreTruckRate"}, g::OreTruckRate),
                               F({"SurvivorRate"}, g::SurvivorRate),
                               F({"BuildSpeed"}, g::BuildSpeed),
                               F({"BuildupTime"}, g::BuildupTime),
                               I({"BailCount"}, g::BailCount),
                               I({"GemValue"}, g::GemValue),
                               I({"GoldValue"}, g::GoldValue),
                               I({"GrowthRate"}, g::GrowthRate),
                               Y({"OreGrows"}, g::OreGrows),
                               Y({"OreSpreads"}, g::OreSpreads),
                               Y({"SeparateAircraft"}, g::SeparateAircraft)};
// [General] group 6. MovieTime has its own kind because a compile writes a fixed value for it.
constexpr KeySpec kAudioVisual[] = {F({"IdleActionFrequency"}, g::IdleActionFrequency),
                                    F({"MessageDelay"}, g::MessageDelay),
                                    {{"MovieTime"}, Kind::MovieTime, g::MovieTime},
                                    F({"SavourDelay"}, g::SavourDelay),
                                    F({"ShroudRate"}, g::ShroudRate),
                                    F({"TimerWarning"}, g::TimerWarning),
                                    I({"ConditionRed"}, g::ConditionRed),
                                    I({"ConditionYellow"}, g::ConditionYellow),
                                    Y({"AllyReveal"}, g::AllyReveal),
                                    I({"DropZoneRadius"}, g::DropZoneRadius),
                                    Y({"EnemyHealth"}, g::EnemyHealth),
                                    I({"Gravity"}, g::Gravity),
                                    Y({"NamedCivilians"}, g::NamedCivilians),
                                    Y({"FlashLowPower"}, g::FlashLowPower),
                                    I({"SpeakDelay"}, g::SpeakDelay)};
// [General] group 7. BaseDefenseDelay also accepts the spelling BaseDefenceDelay, and LZScanRadius
// is only logged as ignored.
constexpr KeySpec kComputerMovement[] = {F({"TeamDelay"}, g::TeamDelay),
                                         F({"Stray"}, g::Stray),
                                         F({"BaseBias"}, g::BaseBias),
                                         F({"BaseDefenseDelay", "BaseDefenceDelay"}, g::BaseDefenceDelay),
                                         F({"CloseEnough"}, g::CloseEnough),
                                         F({"GameSpeedBias"}, g::GameSpeedBias),
                                         F({"SubmergeDelay"}, g::SubmergeDelay),
                                         F({"SuspendDelay"}, g::SuspendDelay),
                                         Y({"CurleyShuffle"}, g::CurleyShuffle),
                                         Y({"MineAware"}, g::MineAware),
                                         I({"DamageDelay"}, g::DamageDelay),
                                         U({"LZScanRadius"}),
                                         I({"SuspendPriority"}, g::SuspendPriority)};
// [General] group 8, the smallest group.
constexpr KeySpec kMiscellaneous[] = {Y({"FineDiffControl"}, g::FineDiffControl), Y({"MCVUndeploy"}, g::MCVUndeploy)};

// ---- the other general sections ------------------------------------------------------------

namespace rc = f::recharge;
// The [Recharge] times are all floats; Saboteur is logged as unread.
constexpr KeySpec kRecharge[] = {F({"Chrono"}, rc::Chrono),
                                 F({"GPS"}, rc::GPS),
                                 F({"IronCurtain"}, rc::IronCurtain),
                                 F({"Nuke"}, rc::Nuke),
                                 F({"ParaBomb"}, rc::ParaBomb),
                                 F({"Paratrooper"}, rc::Paratrooper),
                                 U({"Saboteur"}),
                                 F({"Sonar"}, rc::Sonar),
                                 F({"SpyPlane"}, rc::SpyPlane)};
namespace ai = f::ai;
// [AI]. InfantryBaseMult also accepts InfantryBaseMulti, and both spellings are claimed.
constexpr KeySpec kAI[] = {F({"AttackInterval"}, ai::AttackInterval),
                           F({"AttackDelay"}, ai::AttackDelay),
                           F({"PatrolScan"}, ai::PatrolScan),
                           F({"PathDelay"}, ai::PathDelay),
                           F({"OreNearScan"}, ai::OreNearScan),
                           F({"OreFarScan"}, ai::OreFarScan),
                           F({"AutocreateTime"}, ai::AutocreateTime),
                           F({"InfantryBaseMult", "InfantryBaseMulti"}, ai::InfantryBaseMulti),
                           I({"PowerSurplus"}, ai::PowerSurplus),
                           I({"BaseSizeAdd"}, ai::BaseSizeAdd),
                           F({"RefineryRatio"}, ai::RefineryRatio),
                           I({"RefineryLimit"}, ai::RefineryLimit),
                           F({"BarracksRatio"}, ai::BarracksRatio),
                           I({"BarracksLimit"}, ai::BarracksLimit),
                           F({"WarRatio"}, ai::WarRatio),
                           I({"WarLimit"}, ai::WarLimit),
                           F({"DefenseRatio"}, ai::DefenseRatio),
                           I({"DefenseLimit"}, ai::DefenseLimit),
                           F({"AARatio"}, ai::AARatio),
                           I({"AALimit"}, ai::AALimit),
                           F({"TeslaRatio"}, ai::TeslaRatio),
                           I({"TeslaLimit"}, ai::TeslaLimit),
                           F({"HelipadRatio"}, ai::HelipadRatio),
                           I({"HelipadLimit"}, ai::HelipadLimit),
                           F({"AirstripRatio"}, ai::AirstripRatio),
                           I({"AirstripLimit"}, ai::AirstripLimit),
                           I({"PowerEmergency"}, ai::PowerEmergency),
                           I({"InfantryReserve"}, ai::InfantryReserve),
                           I({"CreditReserve"}, ai::CreditReserve),
                           Y({"CompEasyBonus"}, ai::CompEasyBonus),
                           Y({"Paranoid"}, ai::Paranoid)};
namespace iq = f::iq;
// [IQ]; every key is a whole number.
constexpr KeySpec kIQ[] = {I({"MaxIQLevels"}, iq::MaxIQLevels),
                           I({"SuperWeapons"}, iq::SuperWeapons),
                           I({"Production"}, iq::Production),
                           I({"GuardArea"}, iq::GuardArea),
                           I({"RepairSell"}, iq::RepairSell),
                           I({"AutoCrush"}, iq::AutoCrush),
                           I({"Scatter"}, iq::Scatter),
                           I({"ContentScan"}, iq::ContentScan),
                           I({"Aircraft"}, iq::Aircraft),
                           I({"Harvester"}, iq::Harvester),
                           I({"SellBack"}, iq::SellBack)};
namespace mp = f::multiplayer;
// The yes/no keys of [MultiplayerDefaults]. MaxMoney and Money are not rows here: readMoney reads
// them and convertMulti claims them.
constexpr KeySpec kMultiplayerFlags[] = {Y({"ShadowGrow"}, mp::ShadowGrow),
                                         Y({"Bases"}, mp::Bases),
                                         Y({"OreGrows"}, mp::OreGrows),
                                         Y({"Crates"}, mp::Crates),
                                         U({"AIPlayers"}),
                                         Y({"CaptureTheFlag"}, mp::CaptureTheFlag)};
namespace am = f::aftermath;
// [Aftermath]; every key is a whole number.
constexpr KeySpec kAftermath[] = {I({"MTankDistance"}, am::MTankDistance),
                                  I({"QuakeUnitDamage"}, am::QuakeUnitDamage),
                                  I({"QuakeBuildingDamage"}, am::QuakeBuildingDamage),
                                  I({"QuakeInfantryDamage"}, am::QuakeInfantryDamage),
                                  I({"QuakeDelay"}, am::QuakeDelay),
                                  I({"CarrierLaunchDelay"}, am::CarrierLaunchDelay),
                                  I({"ChronoTankDuration"}, am::ChronoTankDuration)};
namespace co = f::countries;
// One country section. readRecords applies this table once per country record.
constexpr KeySpec kCountry[] = {F({"Firepower"}, co::Firepower),
                                F({"Groundspeed"}, co::Groundspeed),
                                F({"Airspeed"}, co::Airspeed),
                                F({"Armor"}, co::Armor),
                                F({"ROF"}, co::ROF),
                                F({"Cost"}, co::Cost),
                                F({"BuildTime"}, co::BuildTime)};
namespace di = f::difficulty;
// One difficulty section. Its first key is spelt FirePower, unlike the country row's Firepower.
constexpr KeySpec kDifficulty[] = {F({"FirePower"}, di::Firepower),
                                   F({"Groundspeed"}, di::Groundspeed),
                                   F({"Airspeed"}, di::Airspeed),
                                   F({"Armor"}, di::Armor),
                                   F({"ROF"}, di::ROF),
                                   F({"Cost"}, di::Cost),
                                   F({"BuildTime"}, di::BuildTime),
                                   F({"RepairDelay"}, di::RepairDelay),
                                   F({"BuildDelay"}, di::BuildDelay),
                                   Y({"ContentScan"}, di::ContentScan),
                                   Y({"BuildSlowdown"}, di::BuildSlowdown),
                                   Y({"DestroyWalls"}, di::DestroyWalls)};
namespace la = f::lands;
// One land-type section.
constexpr KeySpec kLand[] = {I({"Foot"}, la::Foot),
                             I({"Track"}, la::Track),
                             I({"Wheel"}, la::Wheel),
                             I({"Float"}, la::Float),
                             Y({"Buildable"}, la::Buildable)};

// ---- objects -------------------------------------------------------------------------------

namespace ve = f::vehicles;
// One vehicle section. NoMovingFire and Tracked are GroundFlag rows, so ships and aircraft skip
// them.
constexpr KeySpec kVehicle[] = {Prereqs(ve::Prerequisite1, ve::Prerequisite2),
                                I({"Strength"}, ve::Strength),
                                L({"Armor"}, ve::Armor, Ref::Armor),
                                I({"Sight"}, ve::Sight),
                                I({"Speed"}, ve::Speed),
                                K(Kind::Owner, ve::Owner),
                                I({"Cost"}, ve::Cost),
                                I({"Points"}, ve::Points),
                                I({"Passengers"}, ve::Passengers),
                                I({"ROT"}, ve::ROT),
                                I({"Ammo"}, ve::Ammo),
                                Img(ve::Image, Ref::VehicleImage, f::customVehicles::Image),
                                {{"Primary"}, Kind::Weapon, ve::Primary},
                                {{"Secondary"}, Kind::Weapon, ve::Secondary},
                                U({"Reload"}),
                                Y({"SelfHealing"}, ve::SelfHealing),
                                Y({"Crewed"}, ve::Crewed),
                                Y({"Cloakable"}, ve::Cloakable),
                                Y({"Sensors"}, ve::Sensors),
                                {{"NoMovingFire"}, Kind::GroundFlag, ve::NoMovingFire},
                                Y({"Explodes"}, ve::Explodes),
                                {{"Tracked"}, Kind::GroundFlag, ve::Tracked},
                                // GuardRange: no vehicle field holds it (the compile writes the game's own
                                // lines); a mod's other value stays as extra rules.
                                {{"Name"}, Kind::Name, ve::Name},
                                I({"TechLevel"}, ve::TechLevel)};
namespace st = f::structures;
// One structure section. It has no Speed, Passengers or ground flags, and it adds the power and
// placement keys.
constexpr KeySpec kStructure[] = {Prereqs(st::Prerequisite1, st::Prerequisite2),
                                  I({"Strength"}, st::Strength),
                                  L({"Armor"}, st::Armor, Ref::Armor),
                                  I({"Sight"}, st::Sight),
                                  K(Kind::Owner, st::Owner),
                                  I({"Cost"}, st::Cost),
                                  I({"Points"}, st::Points),
                                  I({"ROT"}, st::ROT),
                                  I({"Ammo"}, st::Ammo),
                                  Img(st::Image, Ref::StructureImage, f::customStructures::Image),
                                  {{"Primary"}, Kind::Weapon, st::Primary},
                                  {{"Secondary"}, Kind::Weapon, st::Secondary},
                                  U({"Reload"}),
                                  Y({"SelfHealing"}, st::SelfHealing),
                                  Y({"Crewed"}, st::Crewed),
                                  Y({"Cloakable"}, st::Cloakable),
                                  Y({"Sensors"}, st::Sensors),
                                  Y({"Explodes"}, st::Explodes),
                                  I({"Storage"}, st::Storage),
                                  I({"Adjacent"}, st::Adjacent),
                                  I({"Power"}, st::Power),
                                  Y({"Powered"}, st::Powered),
                                  Y({"Capturable"}, st::Capturable),
                                  Y({"Bib"}, st::Bib),
                                  Y({"BaseNormal"}, st::BaseNormal),
                                  Y({"WaterBound"}, st::WaterBound),
                                  Y({"Repairable"}, st::Repairable),
                                  Y({"Unsellable"}, st::Unsellable),
                                  Y({"Invisible"}, st::Invisible),
                                  {{"Name"}, Kind::Name, st::Name},
                                  I({"TechLevel"}, st::TechLevel)};
namespace in = f::infantry;
// One infantry section. Unlike the vehicle table, it reads GuardRange into a field.
constexpr KeySpec kInfantry[] = {
    Prereqs(in::Prerequisite1, in::Prerequisite2),
    I({"Strength"}, in::Strength),
    L({"Armor"}, in::Armor, Ref::Armor),
    I({"Sight"}, in::Sight),
    I({"Speed"}, in::Speed),
    K(Kind::Owner, in::Owner),
    I({"Cost"}, in::Cost),
    I({"Points"}, in::Points),
    I({"Ammo"}, in::Ammo),
    Img(in::Image, Ref::InfantryImage, f::customInfantry::Image),
    {{"Primary"}, Kind::Weapon, in::Primary},
    {{"Secondary"}, Kind::Weapon, in::Secondary},
    U({"Reload"}),
    Y({"SelfHealing"}, in::SelfHealing),
    Y({"Cloakable"}, in::Cloakable),
    Y({"Sensors"}, in::Sensors),
    U({"NoMovingFire"}),  // read for ground vehicles only
    Y({"Explodes"}, in::Explodes),
    I({"GuardRange"}, in::GuardRange),
    Y({"IsCanine"}, in::IsCanine),
    Y({"DoubleOwned"}, in::DoubleOwned),
    // The game, its stock file and our writer spell it Infiltrate; the game ignores Infiltrates.
    Y({"Infiltrate", "Infiltrates"}, in::Infiltrate),
    Y({"Fraidycat"}, in::Fraidycat),
    Y({"Crushable"}, in::Crushable),
    Y({"C4"}, in::C4),
    {{"Name"}, Kind::Name, in::Name},
    I({"TechLevel"}, in::TechLevel)};
namespace we = f::weapons;
// One weapon section. Report reads into the sound field or its custom field.
constexpr KeySpec kWeapon[] = {L({"Anim"}, we::Anim, Ref::WeaponAnim),
                               I({"Burst"}, we::Burst),
                               Y({"Camera"}, we::Camera),
                               Y({"Charges"}, we::Charges),
                               I({"Damage"}, we::Damage),
                               L({"Projectile"}, we::Projectile, Ref::Projectile),
                               I({"ROF"}, we::ROF),
                               F({"Range"}, we::Range),
                               {{"Report"}, Kind::Report, we::Report, Ref::Sound, f::customWeapons::Report},
                               I({"Speed"}, we::Speed),
                               L({"Warhead"}, we::Warhead, Ref::Warhead),
                               Y({"Supress"}, we::Supress),
                               Y({"TurboBoost"}, we::TurboBoost)};
namespace pr = f::projectiles;
// One projectile section. RangeLimit is only logged as unread.
constexpr KeySpec kProjectile[] = {
    I({"Arm"}, pr::Arm),
    I({"Frames"}, pr::Frames),
    U({"RangeLimit"}),
    I({"ROT"}, pr::ROT),
    Y({"AA"}, pr::AA),
    Y({"AG"}, pr::AG),
    Y({"ASW"}, pr::ASW),
    Y({"Animates"}, pr::Animates),
    Y({"Arcing"}, pr::Arcing),
    Y({"Degenerates"}, pr::Degenerates),
    Y({"Dropping"}, pr::Dropping),
    Y({"Gigundo"}, pr::Gigundo),
    Y({"High"}, pr::High),
    Img(pr::Image, Ref::ProjectileImage, f::customProjectiles::Image),
    // The game reads the misspelt Inaccuate (our writer writes it) and ignores Inaccurate.
    Y({"Inaccuate", "Inaccurate"}, pr::Inaccurate),
    Y({"Inviso"}, pr::Inviso),
    Y({"Parachuted"}, pr::Parachuted),
    Y({"Proximity"}, pr::Proximity),
    Y({"Ranged"}, pr::Ranged),
    Y({"Rotates"}, pr::Rotates),
    Y({"Shadow"}, pr::Shadow),
    Y({"Translucent"}, pr::Translucent),
    Y({"UnderWater"}, pr::UnderWater)};
namespace wh = f::warheads;
// One warhead section. Verses has its own reader and comes last.
constexpr KeySpec kWarhead[] = {F({"Spread"}, wh::Spread),
                                Y({"Wall"}, wh::Wall),
                                Y({"Wood"}, wh::Wood),
                                Y({"Ore"}, wh::Ore),
                                I({"Explosion"}, wh::Explosion),
                                I({"InfDeath"}, wh::InfDeath),
                                K(Kind::Verses, wh::Verses)};

// ---- the section reader frame --------------------------------------------------------------

bool vesselOrAircraft(int vehicle)
{
    // The vehicle ids that count as ships or aircraft.
    static constexpr std::string_view kIds[] = {
        "SS", "DD", "CA", "LST", "PT", "MSUB", "CARR", "BADR", "U2", "MIG", "YAK", "TRAN", "HELI", "HIND"};
    // `vehicle` is a 1-based record number, so record 1 reads vehicleList()[0]. It must lie
    // between 1 and the list size.
    const std::string_view id = vehicleList()[std::size_t(vehicle - 1)].id;
    return std::ranges::find(kIds, id) != std::end(kIds);
}

// Reads one row's key for `record` into `b`. When the reader returns no value, the field keeps
// what it held before the import step.
void readKey(KeyReader& r, SettingsBlock& b, const KeySpec& k, int record)
{
    switch (k.kind) {
    case Kind::Int:
        if (const auto v = r.readInt(k.key))
            storeChecked(r, k.key.name, b, k.field, *v, record);
        break;
    case Kind::Float:
        if (const auto v = r.readFloat(k.key))
            b.setFloat(k.field, *v, record);
        break;
    case Kind::List:
        if (const auto v = r.readList(k.key, k.list))
            b.setInt(k.field, *v, record);
        break;
    case Kind::Name:
        if (const auto v = r.readText(k.key)) {
            // A refused text is only logged; the field keeps its previous value.
            if (fieldTextProblem(k.field, *v, {})) {
                r.logNotValid(k.key.name, *v);  // a text that would break its line in a rules file
            } else {
                // The kept text is at most the field's capacity. For example, a 10-character name
                // in a field of capacity 8 keeps its first 8 characters, and the whole text is
                // logged as not held.
                const std::string_view kept = v->substr(0, k.field.capacity);
                b.setString(k.field, kept, record);
                if (kept.size() < v->size())
                    r.logNotHeld(k.key.name, kept, *v);
            }
        }
        break;
    case Kind::Prereq1:
        readPrerequisites(r, b, k.field, k.custom, record);
        break;
    case Kind::Owner:
        readOwner(r, b, k.field, record);
        break;
    case Kind::MovieTime:
        // Any readable value sets the field to .06. For example, MovieTime=.1 stores .06 and logs
        // the value as written in the file, which r.find gives, as not held.
        if (const auto v = r.readFloat(k.key)) {
            // The compile writes the fixed line MovieTime=.06, so that is the value the settings
            // can give the game.
            b.setFloat(k.field, 0.06f, record);
            // A file value of .06 reads as the same float as 0.06f, so it logs nothing.
            if (*v != 0.06f)
                r.logNotHeld(k.key.name, ".06 (a compile always writes MovieTime=.06)", r.find(k.key)->second);
        }
        break;
    case Kind::NumberFlag:
        readNumberFlag(r, b, k.key, k.field);
        break;
    case Kind::GroundFlag:
        // Ships and aircraft are no ground units: the game reads neither key for them.
        if (vesselOrAircraft(record))
            r.skipUnread(k.key.name);
        else if (const auto v = r.readList(k.key, Ref::ZeroOne))
            b.setInt(k.field, *v, record);
        break;
    case Kind::Unread:
        r.skipUnread(k.key.name);
        break;
    case Kind::Image:
        readImage(r, b, k.field, k.list, k.custom, record);
        break;
    case Kind::Weapon:
        readWeapon(r, b, k.key, k.field, record);
        break;
    case Kind::Report:
        readReport(r, b, k.field, k.custom, record);
        break;
    case Kind::Verses:
        readVerses(r, b, k.field, record);
        break;
    }
}

/// Marks the key a table row reads as read in `s`, so that the closing block does not list it.
void claim(const Section& s, const KeySpec& k)
{
    // Rows with an empty key name are claimed under the key their reader reads, matching the names
    // heldName gives.
    std::string_view name = k.key.name;
    switch (k.kind) {
    case Kind::Prereq1:
        name = "Prerequisite";
        break;
    case Kind::Owner:
        name = "Owner";
        break;
    case Kind::Verses:
        name = "Verses";
        break;
    default:
        break;
    }
    s.key(name);
    // A row with two spellings claims both, so the spelling not read is not reported as left over.
    if (!k.key.alternative.empty())
        s.key(k.key.alternative);
}

/// A section reader's success line in its three parts, joined only when it is logged.
struct SuccessLine
{
    std::string_view before;
    std::string_view what{};
    std::string_view after{};

    // Joined only when logSuccesses lets the line be logged.
    std::string text() const { return std::string(before).append(what).append(after); }
};

/// Runs `body` as one section reader: a failure stops it with the internal-error block, and a
/// section read without any log line gets its success line, made only then.
template <typename Body> void sectionReader(StepContext& c, const SuccessLine& successLine, Body&& body)
{
    // The log size before the body runs; any line added since then means the section is not
    // reported as a success.
    const std::size_t before = c.log.size();
    try {
        // Values stored before a failure stay in the block. Only the rest of the section is
        // skipped.
        body();
    } catch (const std::exception& e) {
        // After the internal-error block there is no success line, whatever the options say.
        c.log.internalError(e.what(), c.stepText);
        return;
    }
    // One line logged by the body, even a warning, removes the success line for the whole section.
    if (c.log.size() == before && c.options.logSuccesses)
        c.log.add(successLine.text());
}

/// The section's lines, or nullptr when it is missing (logged) or has no lines.
const Section* extract(StepContext& c, std::string_view header)
{
    // The game finds a section by its exact spelling only.
    const std::vector<std::string_view> others = c.sections.otherSpellings(header);
    for (const std::string_view spelt : others) {
        c.sections.markHandled(spelt);
        ++c.log.counts().ignoredByGame;
        if (c.options.logIncorrectKeys)
            c.log.add("    *   Section " + std::string(spelt) + " is ignored by the game: it reads "
                      + std::string(header) + ".");
    }
    const Section* s = c.sections.find(header);
    if (s == nullptr) {
        // When only other spellings exist, they were already logged as ignored, so the section is
        // not also counted as missing.
        if (!others.empty())
            return nullptr;
        // missingSections is a set, so a section missing for several groups or records is listed
        // once.
        c.log.counts().missingSections.insert(std::string(header));
        if (c.options.logMissingSections)
            c.log.add("    Section " + std::string(header) + " Not Found.");
        return nullptr;
    }
    // An empty section returns nullptr. No reader runs, so it gets neither a success line nor a
    // missing count.
    return s->empty() ? nullptr : s;
}

void readKeys(StepContext& c,
              const Section* s,
              std::string label,
              std::span<const KeySpec> keys,
              int record,
              const SuccessLine& successLine)
{
    // Every key of the list counts as carried, also when a failure stops the reader early.
    if (s != nullptr)
        for (const KeySpec& k : keys)
            claim(*s, k);
    // The label names the section or group in the reader's log lines.
    KeyReader r(s, c.log, c.options, std::move(label));
    sectionReader(c, successLine, [&] {
        for (const KeySpec& k : keys)
            readKey(r, c.block, k, record);
    });
}

void readSingle(StepContext& c,
                std::string_view header,
                std::string_view label,
                std::span<const KeySpec> keys,
                std::string_view success)
{
    // A single section is always record 1. Its success line reads "    <success> section was
    // converted sucessfully".
    if (const Section* s = extract(c, header))
        readKeys(c, s, std::string(label), keys, 1, {"    ", success, " section was converted sucessfully"});
}

// ---- the nine [General] groups -------------------------------------------------------------

struct GeneralGroup
{
    // The label the KeyReader puts in log lines.
    std::string_view label;
    std::string_view success;  ///< the success line's words before " section was converted sucessfully"
    // The table of [General] keys this group reads.
    std::span<const KeySpec> keys;
};
// The position here is the Part index of convertGeneral. fieldOfRulesKey indexes these groups in
// this order, and the first group holding a key wins.
const std::array<GeneralGroup, kGeneralPartCount> kGeneralGroups{{
    {"Crates", "Crates", kCrates},
    {"Special Weapons", "Special Weapons", kSpecialWeapons},
    {"Chrono Shift Side Effects", "Chronoshift side effects", kChronoshift},
    {"Repair and Refit Settings", "Repair and refit", kRepair},
    {"Combat and Damage Settings", "Combat and Damage", kCombat},
    {"Income and Production Settings", "Income and production", kIncome},
    {"Audio / Visual Settings", "Audio/Visual map control", kAudioVisual},
    {"Computer Movement Settings", "Computer Movement", kComputerMovement},
    {"Miscellaneous Settings", "Miscellaneous", kMiscellaneous},
}};

// Part is fixed at compile time for each of the nine steps. generalPart filters within the General
// group, after runConversionStep has checked that group.
template <std::size_t Part> void convertGeneral(StepContext& c)
{
    // An unselected part reads nothing and logs nothing, not even a missing [General].
    if (!c.options.selection.generalPart(Part))
        return;
    const GeneralGroup& g = kGeneralGroups[Part];
    readSingle(c, "[General]", g.label, g.keys, g.success);
}

// ---- [MultiplayerDefaults] -----------------------------------------------------------------

void readMoney(StepContext& c, KeyReader& r)
{
    const bool logIncorrect = c.options.logIncorrectKeys;
    const bool logWarnings = c.options.logWarnings;
    // The cap is 65535. For example, MaxMoney=100000 stores 65535, counts one not-held value and
    // logs under logIncorrectKeys, while Money's cap logs under logWarnings.
    if (const auto v = r.readInt({"MaxMoney"})) {
        if (*v > 65535) {
            c.block.setInt(mp::MaxMoney, 65535);
            ++c.log.counts().notHeld;
            if (logIncorrect)
                c.log.add("    *   MaxMoney key in MultiPlayer Settings was too high for Quorvane value set to 65535. ("
                          + std::to_string(*v) + ").");
        } else {
            // Values at or below the cap go through the same storeChecked as any Int row.
            storeChecked(r, "MaxMoney", c.block, mp::MaxMoney, *v);
        }
    }
    const auto money = r.readInt({"Money"});
    if (money) {
        if (*money > 65535) {
            c.block.setInt(mp::Money, 65535);
            ++c.log.counts().notHeld;
            if (logWarnings)
                c.log.add(
                    "    *   MinMoney key in MultiPlayer Settings was too high for Quorvane; value set to 65535. ("
                    + std::to_string(*money) + ").");
        } else {
            storeChecked(r, "Money", c.block, mp::Money, *money);
        }
    }
    // The comparison uses the held values, so a value kept from before the import step also takes
    // part when the file sets only one of the two keys.
    if (c.block.getInt(mp::Money) > c.block.getInt(mp::MaxMoney)) {
        // Shows the value the file gave when there is one. For example, MaxMoney=5000 with
        // Money=8000 sets Money to 0 and logs 8000, and Money=70000 with MaxMoney=5000 is capped
        // to 65535, then set to 0, and logs 70000.
        const std::int64_t shown = money ? *money : c.block.getInt(mp::Money);
        c.block.setInt(mp::Money, 0);
        ++c.log.counts().notHeld;
        if (logWarnings)
            c.log.add("    *   MinMoney key in MultiPlayer Settings is greater than MaxMoney; value set to 0. ("
                      + std::to_string(shown) + ").");
    }
}

// Built by hand rather than with readKeys, because the two money keys are not table rows.
void convertMulti(StepContext& c)
{
    const Section* s = extract(c, "[MultiplayerDefaults]");
    if (s == nullptr)
        return;
    // Claimed explicitly, since readMoney is not in kMultiplayerFlags.
    s->key("MaxMoney");
    s->key("Money");
    for (const KeySpec& k : kMultiplayerFlags)
        claim(*s, k);
    KeyReader r(s, c.log, c.options, "MultiPlayer Settings");
    // The money keys and the flags share one section reader, so a failure in readMoney also skips
    // the flags.
    sectionReader(c, {"    MultiPlayer section was converted sucessfully"}, [&] {
        readMoney(c, r);
        for (const KeySpec& k : kMultiplayerFlags)
            readKey(r, c.block, k, 1);
    });
}

// ---- the single sections ------------------------------------------------------------------

void convertRecharge(StepContext& c)
{
    // The four single sections share readSingle and differ only in header, label, table and
    // success words.
    readSingle(c, "[Recharge]", "Special Weapons Recharge Settings", kRecharge, "Special Weapons Recharge");
}
void convertAI(StepContext& c)
{
    readSingle(c, "[AI]", "AI Settings", kAI, "AI");
}
void convertIQ(StepContext& c)
{
    readSingle(c, "[IQ]", "IQ Settings", kIQ, "IQ");
}
void convertAftermath(StepContext& c)
{
    readSingle(c, "[Aftermath]", "Aftermath Settings", kAftermath, "Aftermath");
}

// ---- record sections: countries, difficulty levels, objects, land types --------------------

enum class SuccessForm : std::uint8_t
{
    // Success line "    [ID] section was converted sucessfully".
    LabelSection,
    // Success line "    Section [ID] was converted sucessfully".
    SectionLabel
};

// Applies `keys` to every selected record of `list`. Each record's section is named "[" + its id +
// "]" and read as that record.
template <typename List>
void readRecords(StepContext& c, ImportGroup group, List list, std::span<const KeySpec> keys, SuccessForm form)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Records are 1-based, matching the selection and the block's record numbers.
        const int record = static_cast<int>(i) + 1;
        if (!c.options.selection.record(group, record))
            continue;
        const std::string label = "[" + std::string(list[i].id) + "]";
        // Each record is looked up separately, so every absent record logs its own Not Found line.
        const Section* s = extract(c, label);
        if (s == nullptr)
            continue;
        // Countries, difficulty levels, weapons, projectiles and warheads use the "Section [ID]"
        // form; vehicles, structures, infantry and lands use the other.
        const SuccessLine success = form == SuccessForm::LabelSection
                                        ? SuccessLine{"    ", label, " section was converted sucessfully"}
                                        : SuccessLine{"    Section ", label, " was converted sucessfully"};
        readKeys(c, s, label, keys, record, success);
    }
}

void convertCountries(StepContext& c)
{
    readRecords(c, ImportGroup::Countries, countryList(), kCountry, SuccessForm::SectionLabel);
}
void convertDifficulty(StepContext& c)
{
    readRecords(c, ImportGroup::Difficulty, difficultyList(), kDifficulty, SuccessForm::SectionLabel);
}
void convertVehicles(StepContext& c)
{
    readRecords(c, ImportGroup::Vehicles, vehicleList(), kVehicle, SuccessForm::LabelSection);
}
void convertStructures(StepContext& c)
{
    readRecords(c, ImportGroup::Structures, structureList(), kStructure, SuccessForm::LabelSection);
}
void convertInfantry(StepContext& c)
{
    readRecords(c, ImportGroup::Infantry, infantryList(), kInfantry, SuccessForm::LabelSection);
}
void convertWeapons(StepContext& c)
{
    readRecords(c, ImportGroup::Weapons, weaponList(), kWeapon, SuccessForm::SectionLabel);
}
void convertProjectiles(StepContext& c)
{
    readRecords(c, ImportGroup::Projectiles, projectileList(), kProjectile, SuccessForm::SectionLabel);
}
void convertWarheads(StepContext& c)
{
    readRecords(c, ImportGroup::Warheads, warheadList(), kWarhead, SuccessForm::SectionLabel);
}
void convertLands(StepContext& c)
{
    readRecords(c, ImportGroup::Lands, landList(), kLand, SuccessForm::LabelSection);
}

// ---- [Powerups] ----------------------------------------------------------------------------

// The [Powerups] keys in reading order; they fill power-up records 1 to 17.
constexpr std::array<std::string_view, 17> kPowerupKeys{"Armor",
                                                        "Cloak",
                                                        "Darkness",
                                                        "Explosion",
                                                        "Firepower",
                                                        "HealBase",
                                                        "ICBM",
                                                        "Money",
                                                        "Napalm",
                                                        "Parabomb",
                                                        "Reveal",
                                                        "Sonar",
                                                        "Speed",
                                                        "Squad",
                                                        "Unit",
                                                        "Invulnerability",
                                                        "TimeQuake"};
// Only these log a line that has fewer than three parts.
bool wantsAllParts(std::string_view name)
{
    // Only these names count and log missing parts; the others skip a missing part without a word.
    for (std::string_view n : {"Armor", "Explosion", "Firepower", "Money", "Napalm", "Speed", "Invulnerability"})
        if (n == name)
            return true;
    return false;
}

// Reads one powerup value as up to three comma-separated parts: shares, crate image and data.
// Parts after the third are ignored, so "1,MONEY,2,9" never reads the 9.
void readPowerupParts(StepContext& c, std::string_view name, std::string_view value, int record)
{
    namespace pu = f::powerups;
    const bool log = c.options.logIncorrectKeys;
    const std::string prefix = "    *   Powerup key (" + std::string(name) + ")";
    // The value is upper-cased and given a trailing comma, so every present part ends in a comma.
    // For example, "10,money,2" becomes "10,MONEY,2," and yields three parts.
    const std::string text = upperCase(value) + ",";
    std::string_view remaining = text;
    for (int part = 1; part <= 3; ++part) {
        const std::size_t comma = remaining.find(',');
        // Without a comma, the part and every later one are missing. `remaining` does not move, so
        // "10" under Armor counts parts 2 and 3 as invalid and logs the line twice.
        if (comma == std::string_view::npos) {
            if (wantsAllParts(name))
                ++c.log.counts().invalid;
            if (log && wantsAllParts(name))
                c.log.add(prefix + " was not in the valid format (Shares,Image,Data) -Last is optional. ().");
            continue;
        }
        // A part is trimmed and one trailing % is dropped, so " 50% " reads as 50.
        std::string_view p = text::trimmed(remaining.substr(0, comma));
        remaining.remove_prefix(comma + 1);
        if (!p.empty() && p.back() == '%')
            p.remove_suffix(1);
        bool ok = false;
        if (part == 1) {
            const auto n = text::parseWholeNumber(p);
            // Shares must fit a signed 16-bit range: 32767 is kept, while 32768 is invalid and
            // leaves the field unchanged.
            ok = n && *n >= -32768 && *n <= 32767;
            if (ok)
                c.block.setInt(pu::Shares, *n, record);
        } else if (part == 2) {
            // The image part must name an entry of the crate animation list.
            const auto n = lookUp(Ref::CrateAnim, p);
            ok = n.has_value();
            if (ok)
                c.block.setInt(pu::Image, *n, record);
        } else {
            const auto d = text::parseDecimal(p);
            // The bound keeps the decimal within float range before the cast.
            ok = d && std::abs(*d) <= 3.4028234663852886e38;
            if (ok)
                c.block.setFloat(pu::Data, static_cast<float>(*d), record);
        }
        // Each bad part counts once, and only a bad part is left out: the good parts of the same
        // value are still stored.
        if (!ok)
            ++c.log.counts().invalid;
        if (!ok && log) {
            c.log.add(prefix
                      + (part == 2 ? " contains an error at the Image position . ("
                                   : " contains an error at the position " + std::to_string(part) + ". (")
                      + std::string(p) + ").");
        }
    }
}

// Each of the 17 keys gets its own KeyReader and section reader, so each has its own success line
// and a failure stops only that key.
void convertPowerups(StepContext& c)
{
    const Section* s = extract(c, "[Powerups]");
    if (s == nullptr)
        return;
    for (std::size_t i = 0; i < kPowerupKeys.size(); ++i) {
        const std::string_view name = kPowerupKeys[i];
        const int record = static_cast<int>(i) + 1;
        // The label names the key in the reader's log lines.
        KeyReader r(s, c.log, c.options, "Crate Powerups (" + std::string(name) + ")");
        sectionReader(c, {"    ", name, " line was converted sucessfully"}, [&] {
            // The game's key is ParaBomb; the log lines keep the spelling Parabomb.
            const auto value = r.readText({powerupList()[i].id});
            // A key the reader reports as ignored logs nothing more here.
            if (!value && r.wasIgnored())
                return;
            // A missing or empty value is logged under logMissingKeys and leaves the three fields
            // unchanged.
            if (!value || value->empty()) {
                if (c.options.logMissingKeys)
                    c.log.add("        " + std::string(name) + " key not found in Powerup Settings.");
                return;
            }
            readPowerupParts(c, name, *value, record);
        });
    }
}

using enum ImportGroup;
// The steps in running order. Each row holds a number, two texts, the dash count for its log
// block, its import group and its converter. The nine General rows share one group, which gates
// them all.
constexpr ConversionStep kSteps[] = {
    {2, "Crate Settings", "Crates Section.", 16, General, convertGeneral<0>},
    {3, "Special Weapon Settings", "Special Weapons Section.", 16, General, convertGeneral<1>},
    {4, "Chrono Side Effects Settings", "Chrono Side Effects Section.", 16, General, convertGeneral<2>},
    {5, "Repair and Refit Settings", "Repair and Refit Section.", 25, General, convertGeneral<3>},
    {6, "Combat and Damage Settings", "Combat and Damage Section.", 26, General, convertGeneral<4>},
    {7, "Income and Production Settings", "Income and Production Section.", 30, General, convertGeneral<5>},
    {8, "Audio / Visual Map Control Settings", "Audio/Visual Section.", 21, General, convertGeneral<6>},
    {9, "Computer and movement Control Settings", "Computer Movement Section.", 26, General, convertGeneral<7>},
    {10, "Misc Settings", "Miscellaneous Section.", 21, General, convertGeneral<8>},
    {11, "Multiplayer Settings", "Multiplayer Section.", 19, Multiplayer, convertMulti},
    {12, "Special Weapons Charge Times", "Special Weapons Recharge Section.", 33, Recharge, convertRecharge},
    {13, "Artifical Intellegence Settings", "Artifical Intelligence Section.", 31, AI, convertAI},
    {14, "Computer IQ Settings", "IQ Section.", 11, IQ, convertIQ},
    {15, "Country Settings", "Countries Section.", 18, Countries, convertCountries},
    {16, "Difficulty Settings", "Difficulty Section.", 18, Difficulty, convertDifficulty},
    {17, "Vehicle Settings", "Vehicles Section.", 17, Vehicles, convertVehicles},
    {18, "Structures Settings", "Structures Section.", 19, Structures, convertStructures},
    {19, "Infantry Settings", "Infantry Section.", 17, Infantry, convertInfantry},
    {20, "Weapon Statistics", "Weapon Statistics Section.", 26, Weapons, convertWeapons},
    {21, "Projectile Statistics", "Projectile Section.", 19, Projectiles, convertProjectiles},
    {22, "WarHead Characteristics", "Warhead Section.", 16, Warheads, convertWarheads},
    {23, "Land Settings", "Land Section.", 13, Lands, convertLands},
    {24, "Crate Powerup Settings", "Crate Powerup Section.", 22, Powerups, convertPowerups},
    {25, "Aftermath Settings", "Aftermath Settings Section.", 22, Aftermath, convertAftermath},
};
// The import's progress counts conversion steps out of 24.
static_assert(std::size(kSteps) == 24);

/// The field a table row reads `key` into, or nullptr.
/// The key a table entry is read from, or nothing when the game reads it from none.
std::optional<std::string_view> heldName(const KeySpec& k, bool groundUnit)
{
    // Gives the same substituted names that claim uses, so a key is held exactly where it is read.
    switch (k.kind) {
    case Kind::Prereq1:
        return "Prerequisite";
    case Kind::Owner:
        return "Owner";
    case Kind::Verses:
        return "Verses";
    case Kind::Unread:
        return std::nullopt;
    case Kind::GroundFlag:
        // Ships and aircraft never read NoMovingFire or Tracked, so for them these rows hold
        // nothing.
        if (!groundUnit)
            return std::nullopt;
        break;
    default:
        break;
    }
    // A row's first spelling is the one matched. An alternative spelling such as Infiltrates maps
    // to no field here.
    return k.key.name;
}

// The first row whose held name equals `key`. Unread rows give nullopt, which equals no key.
const Field* heldBy(std::span<const KeySpec> keys, std::string_view key, bool groundUnit)
{
    for (const KeySpec& k : keys)
        if (heldName(k, groundUnit) == key)
            return &k.field;
    return nullptr;
}

// 0 means no record has that id; records are 1-based, so 0 is free to mean none.
template <typename List> int recordIn(List list, std::string_view section)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].id == section)
            return int(i) + 1;
    return 0;
}

}  // namespace

// `section` is the name without brackets. The result is the field and record a key is read into,
// or nullopt for keys no table reads or the game ignores.
std::optional<HeldKey> fieldOfRulesKey(std::string_view section, std::string_view key)
{
    // Turns a table lookup into a result with the given record number.
    const auto found = [](const Field* f, int record) -> std::optional<HeldKey> {
        if (f == nullptr)
            return std::nullopt;
        return HeldKey{f, record};
    };
    if (section == "General") {
        // Asked for every key of a [General] that may hold millions of extra keys: the groups'
        // keys are indexed once, the first group holding a key keeping it.
        static const auto general = [] {
            std::unordered_map<std::string_view, const Field*> index;
            for (const GeneralGroup& g : kGeneralGroups)
                for (const KeySpec& k : g.keys)
                    if (const auto name = heldName(k, true))
                        index.try_emplace(*name, &k.field);
            return index;
        }();
        const auto f = general.find(key);
        return f == general.end() ? std::nullopt : found(f->second, 1);
    }
    if (section == "MultiplayerDefaults") {
        // The money keys are not table rows, so they are mapped here as readMoney reads them.
        if (key == "Money")
            return HeldKey{&mp::Money, 1};
        if (key == "MaxMoney")
            return HeldKey{&mp::MaxMoney, 1};
        return found(heldBy(kMultiplayerFlags, key, true), 1);
    }
    if (section == "Recharge")
        return found(heldBy(kRecharge, key, true), 1);
    if (section == "AI")
        return found(heldBy(kAI, key, true), 1);
    if (section == "IQ")
        return found(heldBy(kIQ, key, true), 1);
    if (section == "Aftermath")
        return found(heldBy(kAftermath, key, true), 1);
    if (section == "Powerups") {
        // A powerup key maps to the Shares field of its record, the first of its three parts. A
        // key outside powerupList gives nullopt.
        if (const int n = recordIn(powerupList(), key))
            return HeldKey{&f::powerups::Shares, n};
        return std::nullopt;
    }
    // The lists whose records the section may be, in the order they are asked; asked for every
    // key of every extra section, so found by name instead of walking the lists.
    struct Candidate
    {
        // The table that reads such a section.
        std::span<const KeySpec> keys;
        // The 1-based record the section name is in its list.
        int record;
        // Whether the record is a vehicle, so the ship and aircraft rule applies to it.
        bool vehicles;
    };
    // Maps each list id to the tables whose records carry that id, in the order of the add calls
    // below.
    static const auto bySection = [] {
        std::unordered_map<std::string_view, std::vector<Candidate>> m;
        const auto add = [&m](auto list, std::span<const KeySpec> keys, bool vehicles) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                std::vector<Candidate>& c = m[list[i].id];
                // The first record of that name in a list is the one found.
                if (std::ranges::none_of(c, [&keys](const Candidate& e) { return e.keys.data() == keys.data(); }))
                    c.push_back({keys, int(i) + 1, vehicles});
            }
        };
        add(countryList(), kCountry, false);
        add(difficultyList(), kDifficulty, false);
        add(vehicleList(), kVehicle, true);
        add(structureList(), kStructure, false);
        add(infantryList(), kInfantry, false);
        add(weaponList(), kWeapon, false);
        add(projectileList(), kProjectile, false);
        add(warheadList(), kWarhead, false);
        add(landList(), kLand, false);
        return m;
    }();
    const auto it = bySection.find(section);
    if (it == bySection.end())
        return std::nullopt;
    for (const Candidate& c : it->second)
        if (const Field* f = heldBy(c.keys, key, !c.vehicles || !vesselOrAircraft(c.record)))
            return HeldKey{f, c.record};
    return std::nullopt;
}

// The editor that shows a field's group. General and any other group fall to the default.
std::string_view editorOf(const Field& field)
{
    switch (field.group) {
    case GroupId::Vehicles:
        return "vehicle editor";
    case GroupId::Structures:
        return "structure editor";
    case GroupId::Infantry:
        return "infantry editor";
    case GroupId::Weapons:
        return "weapon editor";
    case GroupId::Projectiles:
        return "projectile editor";
    case GroupId::Warheads:
        return "warhead editor";
    case GroupId::Countries:
        return "country editor";
    case GroupId::Difficulty:
        return "difficulty editor";
    case GroupId::Lands:
        return "land editor";
    case GroupId::Powerups:
        return "crate power-up editor";
    case GroupId::Recharge:
        return "special weapons recharge editor";
    case GroupId::AI:
        return "computer editor";
    case GroupId::IQ:
        return "computer IQ editor";
    case GroupId::Multiplayer:
        return "multiplayer editor";
    case GroupId::Aftermath:
        return "Aftermath editor";
    default:
        return "general settings editor";
    }
}

std::span<const ConversionStep> conversionSteps()
{
    // The same 24 rows, in the order the import runs them.
    return kSteps;
}

void runConversionStep(const ConversionStep& step, StepContext& context)
{
    // An unselected group opens no log block and runs nothing.
    if (!context.options.selection.group(step.group))
        return;
    // The mark that beginBlock returns is passed to endBlock after the converter has run.
    const std::size_t mark = context.log.beginBlock(step.title, step.dashes);
    step.run(context);
    context.log.endBlock(mark);
}

}  // namespace qrvn::core
