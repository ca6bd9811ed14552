#pragma once
// The game's combat, production and movement arithmetic over a settings block: what each weapon
// does to each armour class and to any object, how fast it fires at a chosen frame rate, how long
// an object takes to build, what it refunds and what its repair costs. Every number is the one the
// game computes from the rules text a compile writes, in its 8.8 fixed point with its rounding.

#include "model/settingsblock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrvn::core::balance {

// --- 8.8 fixed point as the game computes it (256 = 1.0) ---

/// int × fixed: (x·raw + 128) div 256, rounding halves up.
std::int64_t mulFixed(std::int64_t x, int raw);
/// fixed · fixed: raw·raw div 256, truncated and wrapped to 16 bits.
int mulFixedFixed(int a, int b);
/// int / fixed: (256·x + 128) div raw; x unchanged when raw is 0 or 1.0.
std::int64_t divFixed(std::int64_t x, int raw);
/// 1/fixed: 65536 div raw; raw unchanged when it is 0 or 1.0.
int invFixed(int raw);

/// The 8.8 value the game reads from the text a compile writes for the decimal `value`.
int gameFixed(float value);
/// The 8.8 value of a stored percentage (written "N%").
int percentFixed(std::int64_t percent);

inline constexpr int kArmourClasses = 5;  ///< none, wood, light, heavy, concrete

/// A house's side of a fight: its country (-1 for none, the campaign rule) and its difficulty.
struct House
{
    int country = -1;    ///< 0..7 in countryList() order, -1 none
    int difficulty = 1;  ///< 0 Easy, 1 Normal, 2 Difficult
    friend bool operator==(const House&, const House&) = default;
};

/// How infantry that is hit lies: standing throughout, scared by the first hit and prone from
/// then on (what the game does), or prone throughout.
enum class Stance : std::uint8_t
{
    Standing,
    Scared,
    Prone
};

/// The choices the arithmetic does not take from the settings.
struct Options
{
    House attacker;
    House defender;
    int fps = 15;  ///< frames per second: 15 is the design rate, 20 the default speed
    Stance stance = Stance::Scared;
    int powerPercent = 100;  ///< power over drain, 0..100
    int factories = 1;       ///< factories of the object's kind
    int versus = 3;          ///< the armour class the per-object columns use without a target
    friend bool operator==(const Options&, const Options&) = default;
};

/// A house's multipliers as 8.8 values.
struct HouseFactors
{
    int firepower = 256;
    int armor = 256;
    int rof = 256;
    int cost = 256;
    int buildTime = 256;
    int groundspeed = 256;
    int airspeed = 256;
};

/// The kinds of object the workbench tells apart (vehicles, ships and aircraft share one group).
enum class Kind : std::uint8_t
{
    Infantry,
    Vehicles,
    Ships,
    Aircraft,
    Structures,
    Weapons,
    Warheads
};
inline constexpr std::array<Kind, 7> kKinds{
    Kind::Infantry, Kind::Vehicles, Kind::Ships, Kind::Aircraft, Kind::Structures, Kind::Weapons, Kind::Warheads};
GroupId groupOf(Kind kind);
std::string_view kindKey(Kind kind);    ///< "infantry", "vehicles", ...
std::string_view kindTitle(Kind kind);  ///< "Infantry", "Vehicles", ...
std::optional<Kind> kindNamed(std::string_view key);
/// The kind of record `record` of the structures, vehicles or infantry group.
Kind kindOf(GroupId group, int record);

/// One object as the game holds it.
struct ObjectRef
{
    GroupId group = GroupId::Vehicles;
    int record = 1;
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

/// The game's values of one settings block, read once, and the arithmetic over them.
class Arithmetic
{
public:
    Arithmetic(const SettingsBlock& block, const Options& options);

    const SettingsBlock& block() const { return m_block; }
    const Options& options() const { return m_options; }
    const HouseFactors& attackerFactors() const { return m_attacker; }
    const HouseFactors& defenderFactors() const { return m_defender; }

    // --- weapons (1..43) ---
    /// Damage of one direct hit of `weapon` on a stationary ground object of armour class
    /// `armour` (0..4): firepower, the target house's armour, Verses, MinDamage and MaxDamage.
    /// `prone` applies ProneDamage, `airborne` halves it as a flying aircraft takes it.
    std::int64_t damage(int weapon, int armour, bool prone = false, bool airborne = false) const;
    /// Whether a shooter with these weapons fires in pairs (Primary == Secondary, or a Primary
    /// Burst over 1; Burst 5 fires exactly as Burst 2).
    bool twoShooter(int primary, int secondary) const;
    /// Frames of one firing cycle: ROF through the attacker's ROF bias, 3 more for a two-shooter
    /// (which fires twice per cycle), and the launch stage for infantry.
    int cycleFrames(int weapon, bool twoShooter, bool infantry) const;
    /// Shots per cycle: 2 for a two-shooter, else 1.
    static int shotsPerCycle(bool twoShooter) { return twoShooter ? 2 : 1; }
    /// Sustained damage per second: shots·damage·fps / cycle frames (a cycle of 0 frames fires
    /// every frame).
    double damagePerSecond(std::int64_t damagePerHit, int weapon, bool twoShooter, bool infantry) const;

    /// Damage per hit of a shooter's primary weapon on a target object, with the target's
    /// stance (infantry) and flight (aircraft): the first hit and the hits after it.
    struct Hits
    {
        std::int64_t first = 0;   ///< damage of the first hit
        std::int64_t later = 0;   ///< damage of every later hit (prone once scared)
        std::int64_t count = 0;   ///< hits to kill; 0 when the weapon cannot kill
        std::int64_t frames = 0;  ///< frames from the first shot to the killing one
        double seconds = 0;
        double dps = 0;  ///< sustained damage per second with the later hits' damage
    };
    /// `weapon` fired by a shooter of the given kind at `target`; nothing when it has no weapon.
    std::optional<Hits> versus(int weapon, bool twoShooter, bool infantryShooter, bool canine, ObjectRef target) const;
    /// An object's primary weapon at a target.
    std::optional<Hits> versus(ObjectRef shooter, ObjectRef target) const;
    /// Hits to kill `strength` at `first` then `later` damage per hit; 0 when no hit does damage.
    static std::int64_t hitsToKill(std::int64_t strength, std::int64_t first, std::int64_t later);
    /// Frames from the first of `hits` shots to the last: a single shooter waits `cycle` between
    /// shots, a two-shooter alternates 3 frames and `cycle` − 3.
    static std::int64_t framesFor(std::int64_t hits, int cycle, bool twoShooter);

    // --- objects ---
    int primary(ObjectRef o) const;    ///< 0 = none
    int secondary(ObjectRef o) const;  ///< 0 = none
    std::int64_t strength(ObjectRef o) const;
    int armour(ObjectRef o) const;
    std::int64_t cost(ObjectRef o) const;
    /// Cost without the free unit that comes with it (the refinery's harvester, the helipad's
    /// helicopter while aircraft are not sold separately).
    std::int64_t rawCost(ObjectRef o) const;
    /// Price a human house pays: cost through its cost bias.
    std::int64_t price(ObjectRef o) const;
    /// Build time in frames at the chosen power and number of factories.
    std::int64_t buildFrames(ObjectRef o) const;
    /// Credits a human house gets back on selling.
    std::int64_t refund(ObjectRef o) const;
    /// Credits per repair step and the hit points of a step; nothing when the game would divide
    /// by zero (strength below the step, or a step of 0).
    struct Repair
    {
        std::int64_t cost = 0;
        int step = 0;
    };
    std::optional<Repair> repair(ObjectRef o) const;
    /// Cells per second at full health on clear land (water for ships).
    double cellsPerSecond(ObjectRef o) const;
    /// Cells the object reveals around it (sight over 10 and 0 reveal nothing).
    static int cellsRevealed(std::int64_t sight);

    // --- warheads (1..9) ---
    /// The spread the game reads (a whole number: 0.5 reads as 0).
    int spread(int warhead) const;
    /// Damage `afterVerses` (already through Verses) at `distance` leptons from the impact.
    std::int64_t damageAt(std::int64_t afterVerses, int warhead, int distance) const;
    int verses(int warhead, int armour) const { return m_verses[std::size_t(warhead - 1)][std::size_t(armour)]; }

private:
    HouseFactors factors(const House& house) const;
    std::int64_t minMax(std::int64_t d) const;

    const SettingsBlock& m_block;
    Options m_options;
    HouseFactors m_attacker;
    HouseFactors m_defender;
    std::array<std::array<int, kArmourClasses>, 9> m_verses{};
    std::array<int, 9> m_spread{};
    int m_prone = 128;
    std::int64_t m_minDamage = 1;
    std::int64_t m_maxDamage = 1000;
    int m_buildSpeed = 256;
    int m_refund = 128;
    int m_repairPercent = 0;
    int m_repairStep = 0;
    int m_unitRepairPercent = 0;
    int m_unitRepairStep = 0;
    bool m_separateAircraft = true;
    int m_track = 204;
    int m_wheel = 153;
    int m_float = 255;
};

/// Frames an infantry shot waits for its launch stage after the weapon is ready.
inline constexpr int kInfantryFireLaunch = 2;
/// Frames between the two shots of a two-shooter.
inline constexpr int kBurstGap = 3;

}  // namespace qrvn::core::balance
