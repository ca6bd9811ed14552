/*
 * Holds the default value of the settings and writes them into a SettingsBlock. Flat tables pair
 * single fields with values for the one-record groups. Per-record rows (difficulty, countries,
 * lands, warheads, powerups, weapons, projectiles, structures, vehicles, infantry) are written
 * column by column, and their flag bitmasks are spread over separate fields by applyFlags.
 * resetRecord sends one record of a group to its routine, and resetGroup runs that over the
 * group's records. resetAll does not rerun the routines: on first use it learns which bytes a full
 * reset writes and what they hold, then copies only those runs and stamps the creation date.
 */
#include "model/defaults.h"

#include "model/catalogue.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

namespace qrvn::core::defaults {
namespace {

using namespace fields;

// One field of a one-record group and its default. apply writes it through setNumber with no
// record number, so these tables are only used for groups that resetRecord handles without looking
// at n.
struct FieldDefault
{
    Field field;
    // A double, so whole numbers (2000) and fractions (0.016, 0.75) can sit in the same table and
    // reach setNumber unchanged.
    double value;
};

// Writes the pairs in table order. Every reset routine for a one-record group is a single call of
// this with its table.
void apply(SettingsBlock& b, std::span<const FieldDefault> list)
{
    for (const FieldDefault& d : list)
        b.setNumber(d.field, d.value);
}

// clang-format off
constexpr FieldDefault kCrates[] = {
    {general::CrateMinimum, 1},
    {general::CrateMaximum, 255},
    {general::CrateRadius, 3},
    {general::CrateRegen, 3},
    {general::UnitCrateType, 0},
    {general::WaterCrateChance, 20},
    {general::SoloCrateMoney, 2000},
    {general::SilverCrate, 6},
    {general::WaterCrate, 8},
    {general::WoodCrate, 8},
};
// This table and the others from kCrates through kMiscellaneous all hold fields of the general
// namespace. resetRecord applies all nine for GroupId::General. resetEveryGroup applies them in a
// different order, with other groups in between.
constexpr FieldDefault kSpecialWeapons[] = {
    {general::ChronoDuration, 3},
    {general::ChronoKillCargo, 1},
    {general::ChronoTechLevel, 12},
    {general::GPSTechLevel, 8},
    {general::GapRadius, 10},
    {general::GapRegenInterval, 0.1},
    {general::IronCurtain, 0.75},
    {general::ParaTech, 5},
    {general::ParabombTech, 8},
    {general::RadarJamRadius, 15},
    {general::SpyPlaneTech, 5},
    {general::BadgerBombCount, 1},
};
// Applied by resetChronoshift. It belongs to the general group even though the values sit apart
// from kSpecialWeapons.
constexpr FieldDefault kChronoshift[] = {
    {general::QuakeChance, 20},
    {general::QuakeDamage, 33},
    {general::VortexChance, 20},
    {general::VortexRange, 10},
    {general::VortexSpeed, 10},
    {general::VortexDamage, 200},
};
// Applied by resetRepair. The small fractions (0.04, 0.016) are written as doubles, so they keep
// their decimal value rather than being rounded through float.
constexpr FieldDefault kRepair[] = {
    {general::RefundPercent, 50},
    {general::ReloadRate, 0.04},
    {general::RepairPercent, 20},
    {general::RepairRate, 0.016},
    {general::RepairStep, 7},
    {general::URepairPercent, 20},
    {general::URepairStep, 10},
};
// Applied by resetCombat. Zero entries are listed on purpose: apply writes them, so a reset clears
// any value the block held there.
constexpr FieldDefault kCombat[] = {
    {general::TurboBoost, 1.5},
    {general::APMineDamage, 1000},
    {general::AVMineDamage, 1200},
    {general::AtomDamage, 1000},
    {general::BallisticScatter, 1},
    {general::BridgeStrength, 1000},
    {general::C4Delay, 0.03},
    {general::Crush, 1.5},
    {general::ExpSpread, 0.3},
    {general::FireSupress, 1},
    {general::HomingScatter, 2},
    {general::MaxDamage, 1000},
    {general::MinDamage, 1},
    {general::OreExplosive, 0},
    {general::PlayerAutoCrush, 0},
    {general::PlayerReturnFire, 0},
    {general::PlayerScatter, 0},
    {general::ProneDamage, 50},
    {general::TreeTargeting, 0},
    {general::Incoming, 10},
};
// Applied by resetIncome. This general::OreGrows is a different field from multiplayer::OreGrows
// in kMultiplayer, and each table resets only its own.
constexpr FieldDefault kIncome[] = {
    {general::BailCount, 28},
    {general::BuildSpeed, 0.8},
    {general::BuildupTime, 0.06},
    {general::GemValue, 50},
    {general::GoldValue, 25},
    {general::GrowthRate, 2},
    {general::OreGrows, 1},
    {general::OreSpreads, 1},
    {general::OreTruckRate, 1},
    {general::SeparateAircraft, 0},
    {general::SurvivorRate, 0.4},
};
// Applied by resetAudioVisual, the seventh of the nine general tables run for GroupId::General.
constexpr FieldDefault kAudioVisual[] = {
    {general::AllyReveal, 1},
    {general::ConditionRed, 25},
    {general::ConditionYellow, 50},
    {general::DropZoneRadius, 4},
    {general::EnemyHealth, 1},
    {general::Gravity, 3},
    {general::IdleActionFrequency, 0.1},
    {general::MessageDelay, 0.6},
    {general::MovieTime, 0.06},
    {general::NamedCivilians, 0},
    {general::SavourDelay, 0.03},
    {general::ShroudRate, 4},
    {general::SpeakDelay, 2},
    {general::TimerWarning, 2},
    {general::FlashLowPower, 1},
};
// Applied by resetComputerMovement, which resetRecord runs for GroupId::General along with the
// other general tables.
constexpr FieldDefault kComputerMovement[] = {
    {general::CurleyShuffle, 0},
    {general::BaseBias, 2},
    {general::BaseDefenceDelay, 0.25},
    {general::CloseEnough, 2.75},
    {general::DamageDelay, 1},
    {general::GameSpeedBias, 1},
    {general::LZScanRadius, 16},
    {general::MineAware, 1},
    {general::Stray, 2},
    {general::SubmergeDelay, 0.02},
    {general::SuspendDelay, 2},
    {general::SuspendPriority, 20},
    {general::TeamDelay, 0.6},
};
// Applied by resetMiscellaneous. Both defaults are 0 and are still written, so a reset overwrites
// what the block held.
constexpr FieldDefault kMiscellaneous[] = {
    {general::FineDiffControl, 0},
    {general::MCVUndeploy, 0},
};
// Applied by resetRecharge, which resetRecord runs for GroupId::Recharge. These fields come from
// the recharge namespace, so they do not clash with the general::IronCurtain value 0.75 in
// kSpecialWeapons.
constexpr FieldDefault kRecharge[] = {
    {recharge::Chrono, 7},
    {recharge::GPS, 8},
    {recharge::IronCurtain, 11},
    {recharge::Nuke, 13},
    {recharge::ParaBomb, 14},
    {recharge::Paratrooper, 7},
    {recharge::Saboteur, 14},
    {recharge::Sonar, 10},
    {recharge::SpyPlane, 3},
};
// Applied by resetAI for GroupId::AI. It mixes fractional ratios (0.16) with whole limits (40),
// which is why FieldDefault holds a double.
constexpr FieldDefault kAI[] = {
    {ai::AttackInterval, 3},
    {ai::AttackDelay, 5},
    {ai::PatrolScan, 0.016},
    {ai::PathDelay, 0.01},
    {ai::OreNearScan, 6},
    {ai::OreFarScan, 48},
    {ai::AutocreateTime, 5},
    {ai::RefineryRatio, 0.16},
    {ai::BarracksRatio, 0.16},
    {ai::AARatio, 0.14},
    {ai::WarRatio, 0.1},
    {ai::HelipadRatio, 0.12},
    {ai::AirstripRatio, 0.12},
    {ai::TeslaRatio, 0.16},
    {ai::InfantryBaseMulti, 1},
    {ai::DefenseRatio, 0.4},
    {ai::RefineryLimit, 4},
    {ai::BarracksLimit, 2},
    {ai::WarLimit, 2},
    {ai::DefenseLimit, 40},
    {ai::AALimit, 10},
    {ai::TeslaLimit, 10},
    {ai::HelipadLimit, 5},
    {ai::AirstripLimit, 5},
    {ai::PowerSurplus, 50},
    {ai::BaseSizeAdd, 3},
    {ai::PowerEmergency, 75},
    {ai::InfantryReserve, 3000},
    {ai::CreditReserve, 100},
    {ai::CompEasyBonus, 1},
    {ai::Paranoid, 1},
};
// Applied by resetIQ for GroupId::IQ.
constexpr FieldDefault kIQ[] = {
    {iq::MaxIQLevels, 5},
    {iq::SuperWeapons, 4},
    {iq::Production, 5},
    {iq::GuardArea, 4},
    {iq::RepairSell, 1},
    {iq::AutoCrush, 2},
    {iq::Scatter, 3},
    {iq::ContentScan, 4},
    {iq::Aircraft, 4},
    {iq::Harvester, 2},
    {iq::SellBack, 2},
};
// Applied by resetMultiplayer for GroupId::Multiplayer. Money and MaxMoney start equal at 10000.
constexpr FieldDefault kMultiplayer[] = {
    {multiplayer::Money, 10000},
    {multiplayer::MaxMoney, 10000},
    {multiplayer::ShadowGrow, 0},
    {multiplayer::Bases, 1},
    {multiplayer::OreGrows, 1},
    {multiplayer::Crates, 1},
    {multiplayer::AIPlayers, 0},
    {multiplayer::CaptureTheFlag, 0},
};
// Applied by resetAftermath, which resetRecord runs for GroupId::Aftermath and resetEveryGroup
// runs next to last.
constexpr FieldDefault kAftermathDefaults[] = {
    {aftermath::MTankDistance, 20},
    {aftermath::QuakeUnitDamage, 45},
    {aftermath::QuakeBuildingDamage, 40},
    {aftermath::QuakeInfantryDamage, 0},
    {aftermath::QuakeDelay, 120},
    {aftermath::CarrierLaunchDelay, 30},
    {aftermath::ChronoTankDuration, 2},
};

// The defaults of one Powerups record. Row k of kPowerups is record k+1, and resetPowerup writes
// the four members to fields of record n from row n-1.
struct PowerupDefault
{
    // Written with setInt as the record's Shares.
    std::int16_t shares;
    // Written with setInt. The values used (0..13) stay inside the 0..13 range the catalogue gives
    // crateAnimList.
    std::int16_t image;
    // Written with setFloat, so the table stores it as a float (1.7f) rather than a double.
    float data;
    // Copied to DataLabel by setString exactly as spelled here, including the leading character.
    std::string_view label;
};
// Shares, Image (crate animation), Data, DataLabel.
constexpr PowerupDefault kPowerups[] = {
    {10, 13, 2, "$Multipler"},
    {0, 12, 0, "Null"},
    {1, 11, 0, "Null"},
    {5, 0, 500, "!Strength of explosion"},
    {10, 10, 2, "$Multiplier"},
    {1, 9, 0, "Null"},
    {1, 8, 0, "Null"},
    {50, 7, 2000, "!Amount contained in crate"},
    {5, 0, 600, "!Strength of Explosion"},
    {3, 6, 0, "Null"},
    {1, 5, 0, "Null"},
    {3, 4, 0, "Null"},
    {10, 3, 1.7f, "$Multiplier"},
    {20, 0, 0, "Null"},
    {20, 0, 0, "Null"},
    {3, 2, 1, "$Length of Invulnerability"},
    {3, 1, 0, "Null"},
};

// A default row: the values of a kind's columns in order, as the tables list them.
template <std::size_t N>
using Values = std::array<float, N>;
/// Weapons and projectiles: the columns, then the flag letters.
template <std::size_t N>
struct FlaggedRow
{
    // Float values, widened to double by applyColumns. A row entry of 0.3f therefore arrives as
    // the float nearest 0.3, not as the double 0.3.
    Values<N> values;
    // Bit i set means the kind's flag-field array entry i is written as 1; every clear bit below
    // the array's length is written as 0.
    unsigned flags;
};
/// Structures, vehicles and infantry: the columns, the image (0 = the object's own number), the flags.
template <std::size_t N>
struct ObjectRow
{
    // Holds the columns only. The Image and flags follow as separate members, so the row
    // initialisers list N values, then the image, then the flags.
    Values<N> values;
    // 0 makes resetObject write the record's own number. For example, structure 43 (commented
    // FACF) has 14 and so gets Image 14, the number of the row commented FACT, while structure 1
    // gets Image 1.
    std::int16_t image;
    // Bitmask read by applyFlags against the kind's flag array, with bit i matching entry i.
    unsigned flags;
};

// Column i of each kDifficulties row goes to field i here, so both must keep the same order. The
// shared size 12 is checked at compile time by applyColumns.
constexpr std::array<Field, 12> kDifficultyColumns{
    difficulty::Firepower, difficulty::Groundspeed, difficulty::Airspeed, difficulty::BuildTime,
    difficulty::Armor, difficulty::ROF, difficulty::Cost, difficulty::RepairDelay, difficulty::BuildDelay,
    difficulty::BuildSlowdown, difficulty::DestroyWalls, difficulty::ContentScan};
// Row level-1 is written to Difficulty record level, so only levels 1..3 have a row.
constexpr Values<12> kDifficulties[] = {
    {1, 1.2f, 1.2f, 0.8f, 1.2f, 0.8f, 0.8f, 0.001f, 0.001f, 0, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 0.02f, 0.03f, 1, 1, 1},
    {1, 0.8f, 0.8f, 1, 0.8f, 1.2f, 1, 0.05f, 0.1f, 1, 0, 0},
};

// Pairs column by column with the rows of kCountries. Record n takes row n-1, and n goes from 1 to
// 8.
constexpr std::array<Field, 7> kCountryColumns{countries::Firepower, countries::Groundspeed, countries::Airspeed,
                                                countries::Armor, countries::ROF, countries::Cost, countries::BuildTime};
constexpr Values<7> kCountries[] = {
    {1, 1, 1, 1.1f, 1, 1, 1},
    {1.1f, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1.1f, 1, 1},
    {1, 1.1f, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 0.9f, 1},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1},
};

// Matched by position with kLands rows. Buildable is written through setNumber like the other
// columns, with values 0 or 1.
constexpr std::array<Field, 5> kLandColumns{lands::Foot, lands::Track, lands::Wheel, lands::Float, lands::Buildable};
// Nine rows, record n from row n-1. resetEveryGroup loops n over 1..9 to match.
constexpr Values<5> kLands[] = {
    {90, 80, 60, 0, 1},
    {80, 70, 40, 0, 0},
    {100, 100, 100, 0, 1},
    {0, 0, 0, 100, 0},
    {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},
    {90, 70, 50, 0, 0},
    {80, 70, 40, 0, 0},
    {0, 0, 0, 0, 0},
};

// The defaults of one warhead record. Row n-1 goes to record n, and resetWarhead writes each
// member to its own field.
struct WarheadDefault
{
    // The only float member, written with setFloat. The rest go through setInt.
    float spread;
    std::uint8_t wall, wood, ore;
    // Verses element i of record n gets verses[i], for i from 0 to 4.
    std::array<std::uint8_t, 5> verses;  // None, Wood, Light, Heavy, Concrete
    // The values used stay inside 0..6 and 0..5, the ranges the catalogue gives explosionList and
    // infDeathList.
    std::int8_t explosion, infDeath;
};
constexpr WarheadDefault kWarheads[] = {
    {3, 0, 0, 0, {100,50,60,25,25}, 2, 1},
    {6, 1, 1, 0, {90,75,60,25,100}, 5, 2},
    {3, 1, 1, 0, {30,75,75,100,50}, 4, 3},
    {8, 0, 1, 0, {90,100,60,25,50}, 3, 4},
    {1, 0, 0, 0, {100,5,5,5,5}, 1, 1},
    {1, 0, 0, 0, {100,100,100,100,100}, 0, 5},
    {0, 0, 0, 0, {100,0,0,0,0}, 0, 0},
    {6, 1, 1, 1, {90,100,60,25,50}, 6, 4},
    {0, 0, 0, 0, {100,100,100,100,100}, 0, 0},
};

// Flag letters as the defaults tables abbreviate them; each names one bool8 field of the kind.
enum WeaponFlag : unsigned { Cam = 1u << 0, Sup = 1u << 1, TB = 1u << 2, Chg = 1u << 3 };
// Entry i must match bit i of WeaponFlag: Chg is bit 3, so it sets weapons::Charges at index 3.
// Reordering one without the other would move defaults onto the wrong field.
constexpr Field kWeaponFlags[] = {weapons::Camera, weapons::Supress, weapons::TurboBoost, weapons::Charges};

// Projectile, Warhead and Report hold numbers of other entries. In the rows they stay within
// 1..18, 1..9 and 0..148, the ranges the catalogue gives the projectile, warhead and sound lists.
constexpr std::array<Field, 9> kWeaponColumns{weapons::Damage, weapons::ROF, weapons::Range,
                                               weapons::Projectile, weapons::Warhead, weapons::Speed,
                                               weapons::Report, weapons::Burst, weapons::Anim};
// Damage, ROF, Range, Projectile, Warhead, Speed, Report, Burst, Anim, flags.
constexpr FlaggedRow<9> kWeapons[] = {
    {50, 5, 5.75f, 1, 5, 100, 54, 1, 0, 0},  // Colt45
    {25, 10, 6, 4, 3, 100, 1, 1, 1, 0},  // ZSU-23
    {40, 40, 5, 1, 1, 100, 52, 1, 2, 0},  // Vulcan
    {50, 3, 6, 7, 3, 30, 81, 1, 0, 0},  // Maverick
    {0, 10, 2.75f, 1, 6, 100, 0, 1, 0, Cam},  // Camera
    {125, 50, 4, 18, 4, 12, 0, 1, 0, 0},  // FireballLauncher
    {70, 50, 3.5f, 18, 4, 12, 0, 1, 0, 0},  // Flamer
    {100, 5, 3.75f, 1, 5, 100, 102, 1, 0, 0},  // Sniper
    {40, 3, 5, 1, 1, 100, 52, 1, 2, 0},  // ChainGun
    {1, 7, 1.75f, 1, 1, 100, 53, 1, 0, 0},  // Pistol
    {15, 20, 3, 1, 1, 100, 51, 1, 0, 0},  // M1Carbine
    {35, 50, 5, 7, 3, 25, 80, 1, 0, 0},  // Dragon
    {40, 60, 4, 7, 3, 30, 80, 1, 0, 0},  // Hellfire
    {50, 60, 4, 10, 2, 5, 0, 1, 0, 0},  // Grenade
    {25, 40, 4, 3, 3, 40, 14, 1, 1, 0},  // 75mm
    {30, 50, 4.75f, 3, 3, 40, 13, 1, 1, 0},  // 90mm
    {30, 70, 4.75f, 3, 3, 40, 13, 1, 1, 0},  // 105mm
    {40, 80, 4.75f, 3, 3, 40, 13, 2, 1, 0},  // 120mm
    {40, 50, 6, 3, 3, 40, 122, 1, 1, 0},  // TurretGun
    {75, 80, 5, 7, 2, 30, 80, 2, 0, 0},  // MammothTusk
    {150, 65, 6, 13, 2, 12, 116, 1, 1, 0},  // 155mm
    {15, 20, 4, 1, 1, 100, 91, 1, 2, 0},  // M60mg
    {100, 20, 4.5f, 12, 4, 5, 0, 1, 0, 0},  // Napalm
    {100, 120, 8.5f, 1, 6, 100, 118, 1, 0, Chg},  // TeslaZap
    {50, 20, 7.5f, 9, 3, 50, 79, 1, 3, 0},  // Nike
    {50, 50, 7.5f, 9, 3, 50, 79, 1, 3, 0},  // RedEye
    {500, 160, 22, 13, 2, 6, 122, 1, 1, Sup},  // 8Inch
    {30, 60, 9, 8, 3, 20, 80, 2, 0, TB},  // Stinger
    {90, 60, 9, 5, 3, 15, 119, 1, 0, 0},  // TorpTube
    {25, 60, 5.5f, 3, 3, 25, 14, 1, 1, 0},  // 2Inch
    {80, 60, 5, 11, 3, 5, 0, 1, 0, 0},  // DepthCharge
    {300, 4, 4.5f, 14, 2, 5, 20, 1, 0, 0},  // ParaBomb
    {100, 10, 2.2f, 2, 7, 20, 33, 1, 0, 0},  // DogJaw
    {-50, 80, 1.83f, 1, 7, 100, 58, 1, 0, 0},  // Heal
    {600, 400, 10, 6, 2, 25, 79, 1, 0, 0},  // SCUD
    {50, 15, 1.5f, 1, 6, 100, 127, 1, 0, 0},  // Mandible
    {0, 60, 127, 1, 6, 100, 0, 1, 0, 0},  // AirAssault
    {45, 70, 3.5f, 1, 6, 100, 143, 1, 0, Chg},  // PortaTesla
    {100, 120, 7, 1, 6, 100, 118, 1, 0, Chg},  // TTankZap
    {-100, 80, 1.83f, 1, 9, 100, 148, 1, 0, 0},  // GoodWrench
    {400, 120, 14, 7, 2, 20, 80, 2, 0, 0},  // SubSCUD
    {75, 80, 5, 7, 3, 30, 80, 2, 0, 0},  // APTusk
    {500, 80, 1.75f, 1, 8, 100, 0, 1, 0, 0},  // Democharge
};

// Eighteen bits, 0..17, one for each entry of kProjectileFlags in the same order. The enumerators
// are unscoped, so they share the namespace with the other flag enums, and the letters must not
// repeat across kinds.
enum ProjectileFlag : unsigned {
    AA = 1u << 0, AG = 1u << 1, ASW = 1u << 2, An = 1u << 3, Ar = 1u << 4, Dg = 1u << 5, Dr = 1u << 6,
    Gg = 1u << 7, Hi = 1u << 8, In = 1u << 9, Iv = 1u << 10, Pa = 1u << 11, Px = 1u << 12, Rg = 1u << 13,
    Ro = 1u << 14, Sh = 1u << 15, Tl = 1u << 16, UW = 1u << 17
};
// Matched to ProjectileFlag by index. Row 1 (AG | Iv | Sh) sets bits 1, 10 and 15, so AG, Inviso
// and Shadow become 1 and the other fifteen fields become 0.
constexpr Field kProjectileFlags[] = {
    projectiles::AA, projectiles::AG, projectiles::ASW, projectiles::Animates, projectiles::Arcing,
    projectiles::Degenerates, projectiles::Dropping, projectiles::Gigundo, projectiles::High,
    projectiles::Inaccurate, projectiles::Inviso, projectiles::Parachuted, projectiles::Proximity,
    projectiles::Ranged, projectiles::Rotates, projectiles::Shadow, projectiles::Translucent,
    projectiles::UnderWater};

// Image is the last column; the row values for it (0..11) match the 0..11 range of
// projectileImageList.
constexpr std::array<Field, 5> kProjectileColumns{projectiles::Arm, projectiles::Frames, projectiles::RangeLimit,
                                                   projectiles::ROT, projectiles::Image};
// Arm, Frames, RangeLimit, ROT, Image, flags.
constexpr FlaggedRow<5> kProjectiles[] = {
    {0, 0, 0, 0, 0, AG | Iv | Sh},  // Invisible
    {0, 0, 0, 20, 1, AG | Px | Ro | Sh | Tl},  // LeapDog
    {0, 0, 0, 0, 2, AG | Sh},  // Cannon
    {0, 0, 0, 0, 0, AA | Iv | Sh},  // Ack
    {0, 0, 0, 0, 3, AG | ASW | Ro | Sh | UW},  // Torpedo
    {10, 0, 0, 0, 4, AG | An | Hi | Px | Rg | Ro},  // FROG
    {2, 0, 0, 5, 5, AA | AG | An | Hi | Px | Rg | Ro | Tl},  // HeatSeeker
    {3, 0, 0, 20, 5, AA | AG | An | Hi | Px | Rg | Ro | Tl},  // LaserGuided
    {3, 0, 0, 20, 3, AA | An | Hi | Px | Rg | Ro | Tl},  // AAMissile
    {0, 8, 0, 0, 6, AG | Ar | Hi | Sh | Tl},  // Lobbed
    {0, 8, 0, 0, 6, ASW | Ar | Hi | Sh | Tl},  // Catapult
    {24, 6, 24, 0, 7, AG | Dr | Hi | Sh | Tl},  // Bomblet
    {0, 0, 0, 0, 2, AG | Ar | Hi | Sh},  // Ballistic
    {24, 0, 24, 0, 0, AG | Dr | Hi | Pa | Sh},  // Parachute
    {0, 4, 0, 0, 8, AG | Gg | Hi | Sh},  // GPSSatellite
    {0, 4, 0, 0, 9, AG | Gg | Hi | Sh},  // NukeUp
    {0, 4, 0, 0, 10, AG | Gg | Hi | Sh},  // NukeDown
    {0, 8, 0, 0, 11, AG | An | Sh},  // Fireball
};

enum StructureFlag : unsigned {
    Pw = 1u << 0, Cp = 1u << 1, Cr = 1u << 2, Bb = 1u << 3, BN = 1u << 4, WB = 1u << 5, Sn = 1u << 6,
    Rp = 1u << 7, Us = 1u << 8, SIv = 1u << 9, SH = 1u << 10, Ck = 1u << 11, Ex = 1u << 12
};
// Index order matches StructureFlag bit order, from Powered at bit 0 to Explodes at bit 12.
constexpr Field kStructureFlags[] = {
    structures::Powered, structures::Capturable, structures::Crewed, structures::Bib, structures::BaseNormal,
    structures::WaterBound, structures::Sensors, structures::Repairable, structures::Unsellable,
    structures::Invisible, structures::SelfHealing, structures::Cloakable, structures::Explodes};

// Primary and Secondary hold weapon numbers. Row 10 (TSLA) has Primary 24, the row of kWeapons
// commented TeslaZap, and row 11 (GUN) has 19, commented TurretGun.
constexpr std::array<Field, 13> kStructureColumns{
    structures::Strength, structures::Armor, structures::Sight, structures::Cost, structures::Points,
    structures::Power, structures::Adjacent, structures::Ammo, structures::ROT, structures::Primary,
    structures::Secondary, structures::Storage, structures::Reload};
// Strength, Armor, Sight, Cost, Points, Power, Adjacent, Ammo, ROT, Primary, Secondary, Storage,
// Reload, Image, flags.
constexpr ObjectRow<13> kStructures[] = {
    {400, 1, 10, 2800, 100, -200, 1, -1, 0, 0, 0, 0, 0, 0, Pw | Cp | Cr | BN | Rp},  // IRON
    {400, 1, 10, 0, 40, -200, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // FCOM
    {400, 1, 10, 1500, 85, -200, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // ATEK
    {400, 1, 10, 2800, 100, -200, 1, -1, 0, 0, 0, 0, 0, 0, Pw | Cp | Cr | BN | Rp},  // PDOX
    {1000, 2, 4, 2000, 80, -30, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // WEAP
    {1000, 2, 4, 650, 80, -30, 8, -1, 0, 0, 0, 0, 0, 0, Cp | WB | Rp},  // SYRD
    {1000, 2, 4, 650, 80, -30, 8, -1, 0, 0, 0, 0, 0, 0, Cp | WB | Rp},  // SPEN
    {400, 1, 5, 400, 50, -15, 1, -1, 0, 3, 0, 0, 0, 0, Cr | BN | Sn | Rp},  // PBOX
    {600, 1, 5, 600, 60, -15, 1, -1, 0, 3, 0, 0, 0, 0, Cr | BN | Sn | Rp},  // HBOX
    {400, 3, 8, 1500, 80, -150, 1, 3, 0, 24, 0, 0, 0, 0, Pw | Cr | BN | Sn | Rp},  // TSLA
    {400, 3, 6, 600, 50, -40, 1, -1, 12, 19, 0, 0, 0, 0, Cr | BN | Sn | Rp},  // GUN
    {400, 3, 6, 600, 50, -50, 1, -1, 15, 2, 2, 0, 0, 0, Pw | Cr | BN | Rp},  // AGUN
    {400, 3, 6, 600, 65, -20, 1, -1, 0, 6, 0, 0, 0, 0, Cr | BN | Sn | Rp},  // FTUR
    {1000, 3, 5, 2500, 80, 0, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // FACT
    {900, 1, 6, 2000, 80, -30, 1, -1, 0, 0, 0, 2000, 0, 0, Cp | Cr | Bb | BN | Rp},  // PROC
    {300, 1, 4, 150, 25, -10, 1, -1, 0, 0, 0, 1500, 0, 0, Cp | BN | Rp},  // SILO
    {800, 1, 5, 1500, 70, -10, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // HPAD
    {1000, 1, 10, 1000, 60, -40, 1, -1, 0, 0, 0, 0, 0, 0, Pw | Cp | Cr | Bb | BN | Sn | Rp},  // DOME
    {1000, 1, 10, 500, 35, -60, 1, -1, 0, 0, 0, 0, 0, 0, Pw | Cp | Cr | BN | Rp},  // GAP
    {400, 3, 5, 750, 50, -20, 1, -1, 30, 25, 0, 0, 0, 0, Cr | BN | Rp},  // SAM
    {400, 3, 5, 2500, 90, -100, 1, -1, 0, 0, 0, 0, 0, 0, Cr | BN | Rp},  // MSLO
    {1000, 3, 7, 600, 70, -30, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | BN | Rp},  // AFLD
    {400, 1, 4, 300, 40, 100, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // POWR
    {700, 1, 4, 500, 50, 200, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // APWR
    {600, 1, 4, 1500, 85, -100, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // STEK
    {800, 1, 5, 300, 30, -20, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // BARR
    {400, 1, 4, 0, 20, -20, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // HOSP
    {600, 1, 4, 0, 30, -40, 1, -1, 0, 0, 0, 0, 0, 0, Cr | Bb | BN | Rp},  // BIO
    {800, 1, 5, 300, 30, -20, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | Bb | BN | Rp},  // TENT
    {400, 1, 4, 200, 25, -10, 1, -1, 0, 0, 0, 0, 0, 0, BN | Rp},  // KENN
    {800, 1, 5, 1200, 80, -30, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Cr | BN | Rp},  // FIX
    {1, 0, 0, 25, 1, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN},  // SBAG
    {1, 0, 0, 100, 5, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN},  // BRIK
    {1, 0, 0, 25, 1, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN},  // FENC
    {400, 1, 0, 0, 5, 0, 1, -1, 0, 0, 0, 0, 0, 0, Cp | Bb | BN | Rp},  // MISS
    {1, 0, 0, 75, 1, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN | Rp},  // CYCL
    {1, 1, 0, 25, 1, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN | Rp},  // BARB
    {1, 0, 0, 0, 1, 0, 1, -1, 0, 0, 0, 0, 0, 0, BN | Rp},  // WOOD
    {10, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0},  // BARL
    {10, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0},  // BRL3
    {1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, Us | SIv},  // MINV
    {1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, Us | SIv},  // MINP
    {30, 0, 4, 50, 15, -2, 1, -1, 0, 0, 0, 0, 0, 14, Cp | Bb | Rp},  // FACF
    {30, 0, 4, 50, 15, -2, 1, -1, 0, 0, 0, 0, 0, 5, Cp | Bb | Rp},  // WEAF
    {30, 0, 4, 50, 15, -2, 8, -1, 0, 0, 0, 0, 0, 6, Cp | WB | Rp},  // SYRF
    {30, 0, 4, 50, 15, -2, 8, -1, 0, 0, 0, 0, 0, 7, Cp | WB | Rp},  // SPEF
    {30, 0, 4, 50, 15, -2, 1, -1, 0, 0, 0, 0, 0, 18, Cp | Bb | Rp},  // DOMF
    {800, 1, 5, 300, 100, 0, 1, -1, 0, 24, 0, 0, 0, 0, BN | Rp | SH},  // QUEE
    {25, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0},  // LAR1
    {50, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0},  // LAR2
};

// Seven bits matched by index to kVehicleFlags. VTr is bit 6 and sets vehicles::Tracked.
enum VehicleFlag : unsigned {
    VSH = 1u << 0, VCr = 1u << 1, VCk = 1u << 2, VSn = 1u << 3, VNM = 1u << 4, VEx = 1u << 5, VTr = 1u << 6
};
constexpr Field kVehicleFlags[] = {vehicles::SelfHealing, vehicles::Crewed, vehicles::Cloakable, vehicles::Sensors,
                                   vehicles::NoMovingFire, vehicles::Explodes, vehicles::Tracked};

// Twelve columns, so each kVehicles row starts with twelve values before Image and flags.
constexpr std::array<Field, 12> kVehicleColumns{
    vehicles::Strength, vehicles::Armor, vehicles::Sight, vehicles::Speed, vehicles::Cost, vehicles::Points,
    vehicles::Passengers, vehicles::ROT, vehicles::Ammo, vehicles::Primary, vehicles::Secondary, vehicles::Reload};
// Strength, Armor, Sight, Speed, Cost, Points, Passengers, ROT, Ammo, Primary, Secondary, Reload,
// Image, flags.
constexpr ObjectRow<12> kVehicles[] = {
    {150, 2, 5, 7, 700, 40, 0, 5, 1, 35, 0, 0, 0, VCr | VNM | VTr},  // V2RL
    {300, 3, 4, 9, 700, 30, 0, 5, -1, 15, 0, 0, 0, VCr | VTr},  // 1TNK
    {400, 3, 5, 7, 950, 50, 0, 5, -1, 17, 17, 0, 0, VCr | VTr},  // 3TNK
    {400, 3, 5, 8, 800, 40, 0, 5, -1, 16, 0, 0, 0, VCr | VTr},  // 2TNK
    {600, 3, 6, 4, 1700, 60, 0, 5, -1, 18, 20, 0, 0, VSH | VCr | VTr},  // 4TNK
    {110, 2, 7, 9, 600, 30, 0, 5, -1, 0, 0, 0, 0, VCr | VTr},  // MRJ
    {110, 2, 4, 9, 600, 40, 0, 5, -1, 0, 0, 0, 0, VCr},  // MGG
    {75, 2, 5, 6, 600, 35, 0, 2, -1, 21, 0, 0, 0, VCr | VNM | VTr},  // ARTY
    {600, 3, 4, 6, 1400, 55, 0, 5, -1, 0, 0, 0, 0, VSH | VCr | VTr},  // HARV
    {600, 2, 4, 6, 2500, 60, 0, 5, -1, 0, 0, 0, 0, VCr},  // MCV
    {150, 2, 6, 10, 600, 20, 0, 10, -1, 22, 0, 0, 0, VCr},  // JEEP
    {200, 3, 5, 10, 800, 25, 5, 5, -1, 22, 0, 0, 0, VTr},  // APC
    {100, 3, 5, 9, 800, 50, 0, 5, 5, 0, 0, 0, 0, VCr | VTr},  // MNLY
    {110, 2, 3, 10, 500, 5, 1, 5, -1, 0, 0, 0, 0, 0},  // TRUK
    {120, 2, 6, 6, 950, 45, 0, 7, -1, 29, 0, 0, 0, VCk},  // SS
    {400, 3, 6, 6, 1000, 50, 0, 7, -1, 28, 31, 0, 0, VSn},  // DD
    {700, 3, 7, 4, 2000, 60, 0, 5, -1, 27, 27, 0, 0, VSn},  // CA
    {350, 3, 6, 14, 700, 25, 5, 10, -1, 0, 0, 0, 0, 0},  // LST
    {200, 3, 7, 9, 500, 30, 0, 7, -1, 30, 31, 0, 0, VSn},  // PT
    {60, 2, 0, 16, 10, 20, 5, 5, 5, 32, 0, 0, 0, 0},  // BADR
    {2000, 3, 0, 40, 10, 5, 0, 7, 1, 5, 0, 0, 0, 0},  // U2
    {50, 2, 0, 20, 1200, 50, 0, 5, 3, 4, 4, 0, 0, 0},  // MIG
    {60, 2, 0, 16, 800, 25, 0, 5, 15, 9, 9, 0, 0, VCr},  // YAK
    {90, 2, 0, 12, 1200, 35, 5, 5, -1, 0, 0, 0, 0, 0},  // TRAN
    {225, 3, 0, 16, 1200, 50, 0, 4, 6, 13, 13, 0, 0, VCr},  // HELI
    {225, 3, 0, 12, 1200, 40, 0, 4, 12, 9, 0, 0, 0, VCr},  // HIND
    {125, 3, 3, 8, 700, 40, 0, 8, -1, 36, 0, 0, 0, VNM | VTr},  // ANT1
    {75, 3, 3, 8, 700, 40, 0, 6, -1, 6, 0, 0, 0, VNM | VTr},  // ANT2
    {85, 2, 3, 7, 700, 40, 0, 9, -1, 24, 0, 0, 0, VNM | VTr},  // ANT3
    {200, 3, 5, 10, 800, 25, 1, 5, -1, 42, 0, 0, 0, VCk | VTr},  // STNK
    {350, 3, 6, 6, 1200, 25, 5, 7, -1, 37, 0, 0, 0, 0},  // CARR
    {350, 2, 5, 5, 2400, 25, 0, 5, -1, 42, 0, 0, 0, VTr},  // CTNK
    {110, 2, 7, 8, 1500, 30, 0, 5, -1, 39, 0, 0, 0, VCr | VNM | VTr},  // TTNK
    {110, 2, 3, 8, 2400, 5, 0, 5, -1, 43, 0, 0, 0, VEx},  // DTRK
    {300, 3, 6, 3, 2300, 60, 0, 5, -1, 0, 0, 0, 0, VTr},  // QTNK
    {150, 2, 6, 5, 1650, 45, 0, 7, -1, 41, 0, 0, 0, VCk},  // MSUB
};

// Eleven bits matched by index to kInfantryFlags. Dog, bit 10, lines up with infantry::IsCanine,
// the last entry.
enum InfantryFlag : unsigned {
    IEx = 1u << 0, DO = 1u << 1, If = 1u << 2, FC = 1u << 3, ISH = 1u << 4, Cu = 1u << 5, IC4 = 1u << 6,
    INM = 1u << 7, ISn = 1u << 8, ICk = 1u << 9, Dog = 1u << 10
};
// Dog sets the int16 IsCanine to 1.
constexpr Field kInfantryFlags[] = {infantry::Explodes, infantry::DoubleOwned, infantry::Infiltrate,
                                    infantry::Fraidycat, infantry::SelfHealing, infantry::Crushable,
                                    infantry::C4, infantry::NoMovingFire, infantry::Sensors, infantry::Cloakable,
                                    infantry::IsCanine};

// GuardRange stands where vehicles have Passengers and ROT, so infantry rows carry only eleven
// values.
constexpr std::array<Field, 11> kInfantryColumns{
    infantry::Strength, infantry::Armor, infantry::Sight, infantry::Speed, infantry::Cost, infantry::Points,
    infantry::GuardRange, infantry::Ammo, infantry::Primary, infantry::Secondary, infantry::Reload};
// Strength, Armor, Sight, Speed, Cost, Points, GuardRange, Ammo, Primary, Secondary, Reload, Image,
// flags.
constexpr ObjectRow<11> kInfantry[] = {
    {12, 0, 5, 4, 200, 5, 7, -1, 33, 0, 0, 0, Cu | Dog | ISn},  // DOG
    {50, 0, 4, 4, 100, 5, 0, -1, 11, 0, 0, 0, Cu | ISn},  // E1
    {50, 0, 4, 5, 160, 10, 0, -1, 14, 0, 0, 0, IEx | Cu | ISn},  // E2
    {45, 0, 4, 3, 300, 10, 0, -1, 26, 12, 0, 0, DO | Cu | ISn},  // E3
    {40, 0, 4, 3, 300, 15, 0, -1, 7, 0, 0, 0, IEx | Cu | ISn},  // E4
    {25, 0, 4, 4, 500, 20, 0, -1, 0, 0, 0, 0, If | Cu | ISn},  // E6
    {25, 0, 5, 4, 500, 15, 0, -1, 0, 0, 0, 0, If | Cu | ISn},  // SPY
    {25, 0, 5, 4, 500, 10, 0, -1, 0, 0, 0, 0, If | Cu | ISn},  // THF
    {100, 0, 6, 5, 1200, 25, 0, -1, 1, 1, 0, 0, DO | If | Cu | IC4 | ISn},  // E7
    {80, 0, 3, 4, 800, 15, 0, -1, 34, 0, 0, 0, Cu | ISn},  // MEDI
    {25, 0, 2, 5, 10, 1, 0, 10, 10, 0, 0, 0, Cu | ISn},  // DELPHI
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 0, Cu | ISn},  // CHAN
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 0, FC | Cu | ISn},  // EINSTEIN
    {80, 0, 3, 5, 0, 15, 0, -1, 10, 0, 0, 0, If | Cu | ISn},  // GNRL
    {25, 0, 2, 5, 10, 1, 0, 10, 10, 0, 0, 0, FC | Cu | ISn},  // C1
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 15, FC | Cu | ISn},  // C2
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 16, FC | Cu | ISn},  // C3
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 16, FC | Cu | ISn},  // C4
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 16, FC | Cu | ISn},  // C5
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 15, FC | Cu | ISn},  // C6
    {25, 0, 2, 5, 10, 1, 0, 10, 10, 0, 0, 15, FC | Cu | ISn},  // C7
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 15, FC | Cu | ISn},  // C8
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 15, FC | Cu | ISn},  // C9
    {25, 0, 2, 5, 10, 1, 0, -1, 0, 0, 0, 15, FC | Cu | ISn},  // C10
    {80, 0, 4, 3, 900, 15, 0, -1, 38, 0, 0, 0, ISn},  // SHOK
    {60, 0, 3, 4, 950, 15, 0, -1, 40, 0, 0, 0, Cu | ISn},  // MECH
};
// clang-format on

static_assert(std::size(kPowerups) == 17 && std::size(kWeapons) == 43 && std::size(kProjectiles) == 18);
// resetObject indexes both the catalogue list and these tables by n-1, so the row counts must
// equal the catalogue sizes (50, 36, 26). The loops in resetEveryGroup also hard-code these
// counts.
static_assert(std::size(kStructures) == 50 && std::size(kVehicles) == 36 && std::size(kInfantry) == 26);

// The same N ties the column list to the row width, so a row with a missing or extra value fails
// to compile.
template <std::size_t N>
void applyColumns(SettingsBlock& b, const std::array<Field, N>& columns, const Values<N>& values, int n)
{
    // Each value is widened from float to double and written to record n with setNumber.
    for (std::size_t i = 0; i < N; ++i)
        b.setNumber(columns[i], double(values[i]), n);
}

// Spreads mask over the N flag fields with setInt, bit i to flags[i]. Clear bits write 0, so every
// flag of the record is overwritten. Bits at or above N are ignored.
template <std::size_t N> void applyFlags(SettingsBlock& b, const Field (&flags)[N], unsigned mask, int n)
{
    // (mask >> i) & 1 gives 0 or 1. For kWeapons row 24 (Chg, value 8), only i == 3 gives 1.
    for (std::size_t i = 0; i < N; ++i)
        b.setInt(flags[i], (mask >> i) & 1u, n);
}

// An object record: the build rules of the catalogue (name, tech level, prerequisites, owners),
// the row's columns, its image and its flags.
template <std::size_t N, std::size_t F>
void resetObject(SettingsBlock& b,
                 GroupId kind,
                 const std::array<Field, N>& columns,
                 const ObjectRow<N>& row,
                 const Field (&flags)[F],
                 int n)
{
    // Each field here is looked up by name and dereferenced, so every kind passed in must have a
    // Name, TechLevel, Prerequisite1, Prerequisite2, Owner and Image field.
    const Group& g = group(kind);
    // The catalogue entry for record n, with n counting from 1. It supplies the build rules, which
    // the default rows do not hold.
    const ObjectEntry& e = objectList(kind)[std::size_t(n - 1)];
    // The catalogue's display name becomes the record's Name, as catalogue.h describes.
    b.setString(*findField(g, "Name"), e.name, n);
    // Written as stored in the catalogue, including the -1 that marks an object that cannot be
    // built.
    b.setInt(*findField(g, "TechLevel"), e.techLevel, n);
    // Structure numbers, where 0 means none, copied straight from the catalogue.
    b.setInt(*findField(g, "Prerequisite1"), e.prerequisite1, n);
    b.setInt(*findField(g, "Prerequisite2"), e.prerequisite2, n);
    // Owner is an array field. Element i gets bit i of the catalogue's owners mask, in the same
    // storage order as kOwnerFlags.
    const Field& owner = *findField(g, "Owner");
    for (int i = 0; i < owner.count; ++i)
        b.setInt(owner, (e.owners >> i) & 1u, n, i);
    // The row's columns come after the build rules. None of the column lists repeat those fields,
    // so the order only matters if a column and a build rule share storage.
    applyColumns(b, columns, row.values, n);
    // An image of 0 in the row means the record's own number. For example, structure 44 (WEAF) has
    // 5 and gets Image 5, the number of WEAP.
    b.setInt(*findField(g, "Image"), row.image ? row.image : n, n);
    // Every flag field of the kind is rewritten, clear ones as 0.
    applyFlags(b, flags, row.flags, n);
}

}  // namespace

// now becomes DateCreated. DateLastCompiled is set to 0 and Description to empty, so a reset
// header looks never compiled. AddOnFlags is replaced with kHasCustomNames alone.
void resetHeader(SettingsBlock& b, double now)
{
    b.setInt(header::FileVersion, kFileVersion);
    b.setString(templ::TemplateName, kDefaultTemplateName);
    b.setInt(header::AddOnFlags, kHasCustomNames);
    b.setString(header::Description, "");
    b.setString(header::Author, kDefaultAuthor);
    b.setDate(header::DateCreated, now);
    b.setDate(header::DateLastCompiled, 0);
}

void resetCrates(SettingsBlock& b)
{
    apply(b, kCrates);
}
void resetSpecialWeapons(SettingsBlock& b)
{
    apply(b, kSpecialWeapons);
}
void resetChronoshift(SettingsBlock& b)
{
    apply(b, kChronoshift);
}
void resetRepair(SettingsBlock& b)
{
    apply(b, kRepair);
}
void resetCombat(SettingsBlock& b)
{
    apply(b, kCombat);
}
void resetIncome(SettingsBlock& b)
{
    apply(b, kIncome);
}
void resetAudioVisual(SettingsBlock& b)
{
    apply(b, kAudioVisual);
}
void resetComputerMovement(SettingsBlock& b)
{
    apply(b, kComputerMovement);
}
void resetMiscellaneous(SettingsBlock& b)
{
    apply(b, kMiscellaneous);
}
void resetRecharge(SettingsBlock& b)
{
    apply(b, kRecharge);
}
void resetAI(SettingsBlock& b)
{
    apply(b, kAI);
}
void resetIQ(SettingsBlock& b)
{
    apply(b, kIQ);
}
void resetMultiplayer(SettingsBlock& b)
{
    apply(b, kMultiplayer);
}
void resetAftermath(SettingsBlock& b)
{
    apply(b, kAftermathDefaults);
}

// level must be 1..3. It picks row level-1 and writes the twelve difficulty columns of record
// level.
void resetDifficulty(SettingsBlock& b, int level)
{
    applyColumns(b, kDifficultyColumns, kDifficulties[level - 1], level);
}

// n == 0 resets all seventeen records. Otherwise n must be 1..17 and selects row n-1.
// resetEveryGroup uses the 0 form, while resetGroup calls it once per record number.
void resetPowerup(SettingsBlock& b, int n)
{
    if (n == 0) {
        for (int i = 1; i <= 17; ++i)
            resetPowerup(b, i);
        return;
    }
    // No range check: values of n outside 0..17 index past the table.
    const PowerupDefault& d = kPowerups[n - 1];
    b.setInt(powerups::Shares, d.shares, n);
    b.setInt(powerups::Image, d.image, n);
    b.setFloat(powerups::Data, d.data, n);
    b.setString(powerups::DataLabel, d.label, n);
}

// The record number n serves both as the catalogue index and as the row index, and must be 1..50.
void resetStructure(SettingsBlock& b, int n)
{
    resetObject(b, GroupId::Structures, kStructureColumns, kStructures[n - 1], kStructureFlags, n);
}

// n must be 1..36; the vehicle rows and vehicleList() are indexed together.
void resetVehicle(SettingsBlock& b, int n)
{
    resetObject(b, GroupId::Vehicles, kVehicleColumns, kVehicles[n - 1], kVehicleFlags, n);
}

// n must be 1..26.
void resetInfantry(SettingsBlock& b, int n)
{
    resetObject(b, GroupId::Infantry, kInfantryColumns, kInfantry[n - 1], kInfantryFlags, n);
}

// Weapons carry no catalogue build rules, so only the nine columns and four flags are written;
// nothing here touches a name.
void resetWeapon(SettingsBlock& b, int n)
{
    applyColumns(b, kWeaponColumns, kWeapons[n - 1].values, n);
    applyFlags(b, kWeaponFlags, kWeapons[n - 1].flags, n);
}

// Projectile record n gets the five columns and all eighteen flag fields of row n-1.
void resetProjectile(SettingsBlock& b, int n)
{
    applyColumns(b, kProjectileColumns, kProjectiles[n - 1].values, n);
    applyFlags(b, kProjectileFlags, kProjectiles[n - 1].flags, n);
}

// n must be 1..9, and row n-1 supplies all of the warhead's fields.
void resetWarhead(SettingsBlock& b, int n)
{
    using namespace warheads;
    const WarheadDefault& d = kWarheads[n - 1];
    b.setFloat(Spread, d.spread, n);
    b.setInt(Wall, d.wall, n);
    b.setInt(Wood, d.wood, n);
    b.setInt(Ore, d.ore, n);
    // Verses is an array field, so each of the five values goes to its own element of record n.
    for (int i = 0; i < 5; ++i)
        b.setInt(Verses, d.verses[std::size_t(i)], n, i);
    b.setInt(Explosion, d.explosion, n);
    b.setInt(InfDeath, d.infDeath, n);
}

// n must be 1..8.
void resetCountry(SettingsBlock& b, int n)
{
    applyColumns(b, kCountryColumns, kCountries[n - 1], n);
}

// n must be 1..9.
void resetLand(SettingsBlock& b, int n)
{
    applyColumns(b, kLandColumns, kLands[n - 1], n);
}

// Zeroes the whole custom-names area at once, not record by record.
void clearCustomNames(SettingsBlock& b)
{
    b.customBytes().fill(0);
}

// For one-record groups (Header, General, Recharge, AI, IQ, Multiplayer, Aftermath, Template) n is
// ignored. For array groups it selects the record.
void resetRecord(SettingsBlock& b, GroupId g, int n)
{
    switch (g) {
    case GroupId::Header:
        // Passes the block's own DateCreated, so resetting just the header keeps the creation
        // date, while resetAll sets a fresh one.
        resetHeader(b, b.getDate(header::DateCreated));
        break;
    // The n == 0 form of resetPowerup also applies through this path, resetting all seventeen
    // records.
    case GroupId::Powerups:
        resetPowerup(b, n);
        break;
    // General is split into the nine tables from kCrates to kMiscellaneous, and all of them are
    // applied here.
    case GroupId::General:
        resetCrates(b);
        resetSpecialWeapons(b);
        resetChronoshift(b);
        resetRepair(b);
        resetCombat(b);
        resetIncome(b);
        resetAudioVisual(b);
        resetComputerMovement(b);
        resetMiscellaneous(b);
        break;
    case GroupId::Recharge:
        resetRecharge(b);
        break;
    case GroupId::AI:
        resetAI(b);
        break;
    case GroupId::IQ:
        resetIQ(b);
        break;
    case GroupId::Difficulty:
        resetDifficulty(b, n);
        break;
    case GroupId::Multiplayer:
        resetMultiplayer(b);
        break;
    case GroupId::Countries:
        resetCountry(b, n);
        break;
    case GroupId::Weapons:
        resetWeapon(b, n);
        break;
    case GroupId::Projectiles:
        resetProjectile(b, n);
        break;
    case GroupId::Warheads:
        resetWarhead(b, n);
        break;
    case GroupId::Structures:
        resetStructure(b, n);
        break;
    case GroupId::Vehicles:
        resetVehicle(b, n);
        break;
    case GroupId::Infantry:
        resetInfantry(b, n);
        break;
    case GroupId::Lands:
        resetLand(b, n);
        break;
    case GroupId::Aftermath:
        resetAftermath(b);
        break;
    // Only the template name is reset. Other template fields keep what the block held.
    case GroupId::Template:
        b.setString(templ::TemplateName, kDefaultTemplateName);
        break;
    case GroupId::CustomVehicles:
    case GroupId::CustomStructures:
    case GroupId::CustomInfantry:
    case GroupId::CustomProjectiles:
    case GroupId::CustomWeapons:
        // Blanks only the first field of record n in the custom names group, unlike
        // clearCustomNames, which zeroes the whole area.
        b.setString(group(g).fields[0], "", n);
        break;
    }
}

// Visits records 1 up to the group's record count, so a one-record group gets a single call.
void resetGroup(SettingsBlock& b, GroupId g)
{
    for (int n = 1; n <= group(g).records; ++n)
        resetRecord(b, g, n);
}

}  // namespace qrvn::core::defaults

namespace qrvn::core {

namespace {

// Reset all, one routine after another.
void resetEveryGroup(SettingsBlock& b, double now)
{
    using namespace defaults;
    // resetImage calls this with now = 0. The real creation date is set later by resetAll.
    resetHeader(b, now);
    // The order here differs from resetRecord's General case. The result is the same only as long
    // as no two routines write the same bytes with different values.
    resetAI(b);
    resetSpecialWeapons(b);
    resetChronoshift(b);
    resetRepair(b);
    resetCombat(b);
    resetIncome(b);
    resetAudioVisual(b);
    resetComputerMovement(b);
    resetMiscellaneous(b);
    resetRecharge(b);
    // One call for each of the three kDifficulties rows.
    for (int level = 1; level <= 3; ++level)
        resetDifficulty(b, level);
    // 43 matches the size of kWeapons that the static_assert checks.
    for (int n = 1; n <= 43; ++n)
        resetWeapon(b, n);
    for (int n = 1; n <= 8; ++n)
        resetCountry(b, n);
    resetCrates(b);
    // 0 resets all seventeen powerups in one call.
    resetPowerup(b, 0);
    for (int n = 1; n <= 36; ++n)
        resetVehicle(b, n);
    for (int n = 1; n <= 18; ++n)
        resetProjectile(b, n);
    for (int n = 1; n <= 50; ++n)
        resetStructure(b, n);
    for (int n = 1; n <= 26; ++n)
        resetInfantry(b, n);
    resetMultiplayer(b);
    resetIQ(b);
    // Nine warheads, matching kWarheads; no static_assert covers this count.
    for (int n = 1; n <= 9; ++n)
        resetWarhead(b, n);
    for (int n = 1; n <= 9; ++n)
        resetLand(b, n);
    resetAftermath(b);
    // Last, so the custom-names area ends all zero whatever the earlier routines wrote there.
    clearCustomNames(b);
}

// The result of resetting every group, worked out once: the bytes of a reset block, and which
// bytes the reset writes at all (a byte it leaves alone, such as a reserved one, keeps what the
// block held). A reset that writes a byte gives it the same value whatever the block held, so
// resetting a block of zeros and one of ones tells the written bytes apart.
template <typename Bytes> struct ResetBytes
{
    // A stretch of bytes the reset writes: first is the offset, size the length.
    struct Run
    {
        std::size_t first;
        std::size_t size;
    };
    // The bytes a reset leaves in a block that started as zeros. Only the parts inside written
    // runs are ever copied out.
    Bytes value{};
    // Runs that touch each other are merged, so apply makes one memcpy per stretch.
    std::vector<Run> written;  ///< the runs of bytes the reset writes, in order

    // A byte counts as written when both resets agree on it. Bytes 0..3 equal, byte 4 different,
    // and bytes 5..6 equal give the runs {0,4} and {5,2}.
    void learn(const Bytes& fromZeros, const Bytes& fromOnes)
    {
        value = fromZeros;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (fromZeros[i] != fromOnes[i])
                continue;
            // Extends the last run when it ends exactly at i; otherwise it starts a new run.
            if (!written.empty() && written.back().first + written.back().size == i)
                ++written.back().size;
            else
                written.push_back({i, 1});
        }
    }
    // Copies only the written runs. Every other byte of the target keeps its current content.
    void apply(Bytes& bytes) const
    {
        for (const Run& r : written)
            std::memcpy(bytes.data() + r.first, value.data() + r.first, r.size);
    }
};

// Learned separately for the main and custom byte areas, since the block exposes them as separate
// arrays.
struct ResetImage
{
    ResetBytes<SettingsBlock::MainBytes> main;
    ResetBytes<SettingsBlock::CustomBytes> custom;
};

// The lambda runs once, on first call. A function-local static is initialised once even when
// threads race to it. Later calls return the same image.
const ResetImage& resetImage()
{
    static const ResetImage image = [] {
        // The default-constructed block is the zero side of the comparison. ones is filled with
        // 0xFF in both areas, so untouched bytes differ between the two.
        SettingsBlock zeros;
        SettingsBlock ones;
        ones.mainBytes().fill(0xFF);
        ones.customBytes().fill(0xFF);
        // Both use now = 0, so the DateCreated bytes agree and count as written; resetAll
        // overwrites them afterwards.
        resetEveryGroup(zeros, 0);
        resetEveryGroup(ones, 0);
        ResetImage r;
        r.main.learn(zeros.mainBytes(), ones.mainBytes());
        r.custom.learn(zeros.customBytes(), ones.customBytes());
        return r;
    }();
    return image;
}

}  // namespace

// Copies the learned bytes instead of running every routine again. Extra rules are not part of the
// byte areas, so they are cleared separately, and DateCreated gets the caller's time.
void resetAll(SettingsBlock& b, double now)
{
    const ResetImage& image = resetImage();
    image.main.apply(b.mainBytes());
    image.custom.apply(b.customBytes());
    // Empties the extra rules, which the byte image does not cover.
    b.setExtraRules({});
    b.setDate(fields::header::DateCreated, now);
}

// A fresh block with every reset byte applied. Bytes the reset never writes keep whatever the
// default constructor gave them.
SettingsBlock defaultBlock(double now)
{
    SettingsBlock b;
    resetAll(b, now);
    return b;
}

}  // namespace qrvn::core
