/*
 * Implements the game's 8.8 fixed-point helpers, the kind lookups and Arithmetic. The constructor
 * reads a few things once: the two houses' factors, Verses, the spreads, the general rules and the
 * land factors. Every other query reads per-record values from the block when asked, picking the
 * field set with objectFields. damage feeds versus, which joins hitsToKill, cycleFrames and
 * framesFor into one Hits. cost feeds rawCost, and rawCost feeds refund and repair. The block is
 * held by reference, so it must outlive every Arithmetic built on it.
 */
#include "balance/balance.h"

#include "model/catalogue.h"
#include "rules/gamereader.h"
#include "rules/ruleswriter.h"
#include "text/decimal.h"

#include <algorithm>
#include <cmath>

namespace qrvn::core::balance {
namespace {

namespace ge = fields::general;
namespace we = fields::weapons;
namespace wh = fields::warheads;

// The records whose section names decide their kind within the vehicles group.
constexpr std::string_view kShips[] = {"SS", "DD", "CA", "LST", "PT", "CARR", "MSUB"};
// kindOf matches ids exactly, case included. A vehicles-group record whose id is in neither list
// is a plain vehicle.
constexpr std::string_view kAircraft[] = {"BADR", "U2", "MIG", "YAK", "TRAN", "HELI", "HIND"};

// The fields an object kind keeps its combat values in.
struct ObjectFields
{
    const Field* strength;
    const Field* armour;
    const Field* cost;
    const Field* primary;
    const Field* secondary;
    const Field* speed;  ///< nullptr for structures
};
// Only Structures and Infantry have their own sets. Every other group, Weapons and Warheads
// included, gets the vehicles fields.
ObjectFields objectFields(GroupId g)
{
    using namespace fields;
    switch (g) {
    case GroupId::Structures:
        return {&structures::Strength,
                &structures::Armor,
                &structures::Cost,
                &structures::Primary,
                &structures::Secondary,
                nullptr};
    case GroupId::Infantry:
        return {&infantry::Strength,
                &infantry::Armor,
                &infantry::Cost,
                &infantry::Primary,
                &infantry::Secondary,
                &infantry::Speed};
    default:
        return {&vehicles::Strength,
                &vehicles::Armor,
                &vehicles::Cost,
                &vehicles::Primary,
                &vehicles::Secondary,
                &vehicles::Speed};
    }
}

// A land type's speed factor as the game holds it: just below 1.0 at most, 0 taken as a half.
int landFactor(std::int64_t percent)
{
    // The percentage becomes 8.8 with truncation and is capped below 1.0. For example, 80% gives
    // 204, 60% gives 153, 100% gives 256 capped to 255, and 0 becomes 128.
    const int raw = std::min(percentFixed(percent), 255);
    return raw == 0 ? 128 : raw;
}

}  // namespace

// A negative x is mirrored so that halves round away from zero both ways. x = -3 at raw 128 gives
// -((384 + 128) / 256) = -2, where the plain formula would truncate -256 / 256 to -1.
std::int64_t mulFixed(std::int64_t x, int raw)
{
    if (x < 0)
        return -mulFixed(-x, raw);
    return (x * raw + 128) / 256;
}

// Multiplies in 64 bits, then divides and masks. For example, 230 (about 0.9) times 281 (about
// 1.1) is 64630, and dividing by 256 gives 252. A result of 256.0 or more keeps only its low 16
// bits.
int mulFixedFixed(int a, int b)
{
    return int((std::int64_t(a) * b / 256) & 0xFFFF);
}

// 0 and 256 return x, so nothing divides by zero. Otherwise, x = 100 at raw 128 gives (25600 +
// 128) / 128 = 201.
std::int64_t divFixed(std::int64_t x, int raw)
{
    if (raw == 0 || raw == 256)
        return x;
    return (256 * x + 128) / raw;
}

// Truncates, so 192 (0.75) gives 341, about 1.33.
int invFixed(int raw)
{
    if (raw == 0 || raw == 256)
        return raw;
    return 65536 / raw;
}

// The value goes through its three-decimal text and the game's parser, so the result matches what
// the game reads rather than value times 256.
int gameFixed(float value)
{
    return game::parseFixed(fixedPointText(value, decimalText(value, 3)));
}

// Truncates toward zero: 50 gives 128, and 33 gives 8448 / 100 = 84.
int percentFixed(std::int64_t percent)
{
    return int(percent * 256 / 100);
}

GroupId groupOf(Kind kind)
{
    switch (kind) {
    case Kind::Infantry:
        return GroupId::Infantry;
    case Kind::Vehicles:
    case Kind::Ships:
    case Kind::Aircraft:
        return GroupId::Vehicles;
    case Kind::Structures:
        return GroupId::Structures;
    case Kind::Weapons:
        return GroupId::Weapons;
    case Kind::Warheads:
        return GroupId::Warheads;
    }
    return GroupId::Vehicles;
}

// The array is indexed by the enum's value, so it and kindTitle's must follow the order of Kind.
std::string_view kindKey(Kind kind)
{
    static constexpr std::string_view keys[] = {
        "infantry", "vehicles", "ships", "aircraft", "structures", "weapons", "warheads"};
    return keys[std::size_t(kind)];
}

std::string_view kindTitle(Kind kind)
{
    static constexpr std::string_view titles[] = {
        "Infantry", "Vehicles", "Ships", "Aircraft", "Structures", "Weapons", "Warheads"};
    return titles[std::size_t(kind)];
}

std::optional<Kind> kindNamed(std::string_view key)
{
    for (Kind k : kKinds)
        if (kindKey(k) == key)
            return k;
    return std::nullopt;
}

// Infantry and Structures are decided by group alone. Any other group looks the record up in the
// vehicles list and classifies it by id.
Kind kindOf(GroupId group, int record)
{
    if (group == GroupId::Infantry)
        return Kind::Infantry;
    if (group == GroupId::Structures)
        return Kind::Structures;
    const std::string_view id = recordEntry(GroupId::Vehicles, record).id;
    if (std::ranges::find(kShips, id) != std::end(kShips))
        return Kind::Ships;
    if (std::ranges::find(kAircraft, id) != std::end(kAircraft))
        return Kind::Aircraft;
    return Kind::Vehicles;
}

// Warhead n is stored at index n - 1. Verses percentages become 8.8, so 25% is stored as 64.
Arithmetic::Arithmetic(const SettingsBlock& block, const Options& options)
    : m_block(block)
    , m_options(options)
{
    m_attacker = factors(options.attacker);
    m_defender = factors(options.defender);
    for (int n = 1; n <= 9; ++n) {
        for (int a = 0; a < kArmourClasses; ++a)
            m_verses[std::size_t(n - 1)][std::size_t(a)] = percentFixed(block.getInt(wh::Verses, n, a));
        // Spread is read as a whole number: the text a compile writes, through atoi.
        m_spread[std::size_t(n - 1)] = game::parseInt(decimalText(block.getFloat(wh::Spread, n), 3));
    }
    m_prone = percentFixed(block.getInt(ge::ProneDamage));
    m_minDamage = block.getInt(ge::MinDamage);
    m_maxDamage = block.getInt(ge::MaxDamage);
    m_buildSpeed = gameFixed(block.getFloat(ge::BuildSpeed));
    m_refund = percentFixed(block.getInt(ge::RefundPercent));
    m_repairPercent = percentFixed(block.getInt(ge::RepairPercent));
    m_repairStep = int(block.getInt(ge::RepairStep));
    m_unitRepairPercent = percentFixed(block.getInt(ge::URepairPercent));
    m_unitRepairStep = int(block.getInt(ge::URepairStep));
    m_separateAircraft = block.getInt(ge::SeparateAircraft) != 0;
    m_track = landFactor(block.getInt(fields::lands::Track, 1));
    m_wheel = landFactor(block.getInt(fields::lands::Wheel, 1));
    m_float = landFactor(block.getInt(fields::lands::Float, 4));
}

// Difficulty is clamped to 0..2 and made 1-based, so 5 reads record 3. A country outside 0..7, -1
// included, leaves only the difficulty's factors.
HouseFactors Arithmetic::factors(const House& house) const
{
    namespace di = fields::difficulty;
    namespace co = fields::countries;
    const int d = std::clamp(house.difficulty, 0, 2) + 1;
    HouseFactors f;
    f.firepower = gameFixed(m_block.getFloat(di::Firepower, d));
    f.armor = gameFixed(m_block.getFloat(di::Armor, d));
    f.rof = gameFixed(m_block.getFloat(di::ROF, d));
    f.cost = gameFixed(m_block.getFloat(di::Cost, d));
    f.buildTime = gameFixed(m_block.getFloat(di::BuildTime, d));
    f.groundspeed = gameFixed(m_block.getFloat(di::Groundspeed, d));
    f.airspeed = gameFixed(m_block.getFloat(di::Airspeed, d));
    if (house.country >= 0 && house.country < 8) {
        // A skirmish or multiplayer house: its country's values times the difficulty's, speeds
        // and build time also times the game speed bias.
        const int c = house.country + 1;
        const int bias = gameFixed(m_block.getFloat(ge::GameSpeedBias));
        f.firepower = mulFixedFixed(gameFixed(m_block.getFloat(co::Firepower, c)), f.firepower);
        f.armor = mulFixedFixed(gameFixed(m_block.getFloat(co::Armor, c)), f.armor);
        f.rof = mulFixedFixed(gameFixed(m_block.getFloat(co::ROF, c)), f.rof);
        f.cost = mulFixedFixed(gameFixed(m_block.getFloat(co::Cost, c)), f.cost);
        f.buildTime = mulFixedFixed(mulFixedFixed(gameFixed(m_block.getFloat(co::BuildTime, c)), f.buildTime), bias);
        f.groundspeed =
            mulFixedFixed(mulFixedFixed(gameFixed(m_block.getFloat(co::Groundspeed, c)), f.groundspeed), bias);
        f.airspeed = mulFixedFixed(mulFixedFixed(gameFixed(m_block.getFloat(co::Airspeed, c)), f.airspeed), bias);
    }
    return f;
}

// Applies the lower bound first and then the upper, so when MinDamage exceeds MaxDamage the result
// is MaxDamage.
std::int64_t Arithmetic::minMax(std::int64_t d) const
{
    return std::min(std::max(d, m_minDamage), m_maxDamage);
}

// Each step rounds through mulFixed. Take Damage 100 with firepower and armour at 1.0 and Verses
// 25% (64): firepower gives 100, armour gives 100, and Verses gives (6400 + 128) / 256 = 25.
// MinDamage 1 and MaxDamage 1000 leave it at 25. An out-of-range weapon, warhead or armour class
// gives 0.
std::int64_t Arithmetic::damage(int weapon, int armour, bool prone, bool airborne) const
{
    if (weapon < 1 || weapon > 43)
        return 0;
    std::int64_t d = m_block.getInt(we::Damage, weapon);
    const int warhead = int(m_block.getInt(we::Warhead, weapon));
    if (warhead < 1 || warhead > 9 || armour < 0 || armour >= kArmourClasses)
        return 0;
    if (d < 0)
        return d;  // a negative damage heals, untouched by the multipliers and Verses' bounds
    d = mulFixed(d, m_attacker.firepower);
    if (airborne)
        d /= 2;
    if (prone && d > 0)
        d = mulFixed(d, m_prone);
    if (d > 0)
        d = mulFixed(d, m_defender.armor);
    d = mulFixed(d, verses(warhead, armour));
    // At the impact point: no falloff, and MinDamage only lifts a non-zero damage.
    if (d != 0)
        d = std::max(d, m_minDamage);
    return std::min(d, m_maxDamage);
}

// Only the primary's Burst counts. An out-of-range primary never fires in pairs.
bool Arithmetic::twoShooter(int primary, int secondary) const
{
    if (primary < 1 || primary > 43)
        return false;
    return primary == secondary || m_block.getInt(we::Burst, primary) > 1;
}

// ROF 50 at a bias of 1.0 gives 50 frames. A two-shooter takes 53, and an infantry two-shooter 55.
int Arithmetic::cycleFrames(int weapon, bool twoShooter, bool infantry) const
{
    if (weapon < 1 || weapon > 43)
        return 0;
    int frames = int(mulFixed(m_block.getInt(we::ROF, weapon), m_attacker.rof));
    if (twoShooter)
        frames += kBurstGap;
    if (infantry)
        frames += kInfantryFireLaunch;
    return frames;
}

// The cycle is floored at 1 to avoid dividing by zero. For example, 25 damage per shot with a pair
// every 53 frames at 15 fps gives 2 × 25 × 15 / 53 ≈ 14.2.
double Arithmetic::damagePerSecond(std::int64_t damagePerHit, int weapon, bool twoShooter, bool infantry) const
{
    const int cycle = std::max(cycleFrames(weapon, twoShooter, infantry), 1);
    return double(shotsPerCycle(twoShooter)) * double(damagePerHit) * m_options.fps / cycle;
}

// Take strength 100, a first hit of 40 and later hits of 25. That leaves 60, and 1 + (60 + 24) /
// 25 = 4 hits. A healing first hit counts as 0. Later hits of 0 or less, after a first hit that
// falls short, give 0.
std::int64_t Arithmetic::hitsToKill(std::int64_t strength, std::int64_t first, std::int64_t later)
{
    if (strength <= 0)
        return 1;
    if (first >= strength)
        return 1;
    if (later <= 0)
        return 0;
    // No 1-HP floor: a hit of at least the strength left kills.
    const std::int64_t left = strength - std::max<std::int64_t>(first, 0);
    return 1 + (left + later - 1) / later;
}

// Four hits on a 53-frame cycle: a single shooter takes 3 × 53 = 159 frames. A two-shooter fires
// at 0, 3, 53 and 56, giving 2 × 3 + 1 × 50 = 56.
std::int64_t Arithmetic::framesFor(std::int64_t hits, int cycle, bool twoShooter)
{
    if (hits <= 1)
        return 0;
    const std::int64_t gaps = hits - 1;
    if (!twoShooter)
        return gaps * cycle;
    // Shots come in pairs 3 frames apart; the pairs are a whole cycle apart.
    return (gaps + 1) / 2 * kBurstGap + gaps / 2 * (cycle - kBurstGap);
}

// An infantry target takes the first hit prone only under Prone, and later hits prone under Scared
// or Prone. Aircraft take halved damage. frames stays 0 when the weapon cannot kill.
std::optional<Arithmetic::Hits>
Arithmetic::versus(int weapon, bool twoShooter, bool infantryShooter, bool canine, ObjectRef target) const
{
    if (weapon < 1 || weapon > 43)
        return std::nullopt;
    Hits h;
    const std::int64_t hp = strength(target);
    const int arm = armour(target);
    const Kind targetKind = kindOf(target.group, target.record);
    const bool infantryTarget = targetKind == Kind::Infantry;
    const bool airborne = targetKind == Kind::Aircraft;
    if (canine && infantryTarget) {
        h.first = h.later = hp;  // the dog's target takes its whole strength
    } else {
        const bool pronePhase = infantryTarget && m_options.stance != Stance::Standing;
        const bool proneFirst = infantryTarget && m_options.stance == Stance::Prone;
        h.first = damage(weapon, arm, proneFirst, airborne);
        h.later = damage(weapon, arm, pronePhase, airborne);
    }
    h.count = hitsToKill(hp, h.first, h.later);
    const int cycle = cycleFrames(weapon, twoShooter, infantryShooter);
    h.frames = h.count > 0 ? framesFor(h.count, cycle, twoShooter) : 0;
    h.seconds = double(h.frames) / m_options.fps;
    h.dps = damagePerSecond(h.later, weapon, twoShooter, infantryShooter);
    return h;
}

// The secondary only decides pairing. canine comes from the infantry record's IsCanine flag and
// matters only against infantry.
std::optional<Arithmetic::Hits> Arithmetic::versus(ObjectRef shooter, ObjectRef target) const
{
    const int p = primary(shooter);
    const bool infantry = shooter.group == GroupId::Infantry;
    const bool canine = infantry && m_block.getInt(fields::infantry::IsCanine, shooter.record) != 0;
    return versus(p, twoShooter(p, secondary(shooter)), infantry, canine, target);
}

// Values outside 1..43 become 0, which versus and damage treat as no weapon.
int Arithmetic::primary(ObjectRef o) const
{
    const auto v = m_block.getInt(*objectFields(o.group).primary, o.record);
    return v >= 1 && v <= 43 ? int(v) : 0;
}

int Arithmetic::secondary(ObjectRef o) const
{
    const auto v = m_block.getInt(*objectFields(o.group).secondary, o.record);
    return v >= 1 && v <= 43 ? int(v) : 0;
}

std::int64_t Arithmetic::strength(ObjectRef o) const
{
    return m_block.getInt(*objectFields(o.group).strength, o.record);
}

// Clamped so the class stays a valid Verses column.
int Arithmetic::armour(ObjectRef o) const
{
    return int(std::clamp<std::int64_t>(m_block.getInt(*objectFields(o.group).armour, o.record), 0, 4));
}

std::int64_t Arithmetic::cost(ObjectRef o) const
{
    return m_block.getInt(*objectFields(o.group).cost, o.record);
}

// Only PROC and HPAD are reduced, by the vehicles list's HARV or HIND cost, and by nothing when
// that unit is absent. HPAD is reduced only while SeparateAircraft is 0.
std::int64_t Arithmetic::rawCost(ObjectRef o) const
{
    const std::int64_t c = cost(o);
    if (o.group != GroupId::Structures)
        return c;
    const std::string_view id = recordEntry(GroupId::Structures, o.record).id;
    const auto freeUnit = [this](std::string_view unit) {
        const auto n = findObject(vehicleList(), unit);
        return n ? m_block.getInt(fields::vehicles::Cost, *n) : 0;
    };
    if (id == "PROC")
        return c - freeUnit("HARV");
    if (id == "HPAD" && !m_separateAircraft)
        return c - freeUnit("HIND");
    return c;
}

std::int64_t Arithmetic::price(ObjectRef o) const
{
    return mulFixed(cost(o), m_attacker.cost);
}

// Take cost 800 at BuildSpeed 1.0, full power, one factory and bias 1.0. The time runs 800, then
// 719 after × 230, then stays 719 through the power steps. 719 / 54 gives 13, so 702 frames. At
// 75% power (192) the slowdown gives 958, the second division 1278, and the result is 54 × 23 =
// 1242.
std::int64_t Arithmetic::buildFrames(ObjectRef o) const
{
    const std::int64_t t0 = mulFixed(mulFixed(cost(o), m_buildSpeed), 230);
    const std::int64_t t1 = mulFixed(t0, m_attacker.buildTime);
    // Power maps 0..100% onto 0..256. slowed keeps 128..192 and full power as they are, takes
    // 193..255 as 192 and anything below 128 as 128. Its inverse therefore multiplies the time by
    // 1 to 2.
    const int power = std::clamp(m_options.powerPercent, 0, 100) * 256 / 100;
    int slowed = power;
    if (slowed > 192 && slowed < 256)
        slowed = 192;
    else if (slowed < 128)
        slowed = 128;
    const std::int64_t t2 = mulFixed(t1, invFixed(slowed));
    const std::int64_t t3 = t2 / std::max(m_options.factories, 1);
    // The factory applies the power fraction a second time.
    const std::int64_t rate = std::clamp<std::int64_t>(divFixed(t3, std::clamp(power, 16, 256)) / 54, 1, 255);
    // The rate is clamped to 1..255, so the result is a multiple of 54 from 54 to 13770.
    return 54 * rate;
}

// For example, a raw cost of 800 at bias 1.0 and a refund of 50% (128) gives 400.
std::int64_t Arithmetic::refund(ObjectRef o) const
{
    return mulFixed(mulFixed(rawCost(o), m_attacker.cost), m_refund);
}

// For example, step 7 on strength 800 makes 114 steps. Raw cost 1000 / 114 = 8, and 20% (51) then
// gives (408 + 128) / 256 = 2 credits. The integer divisions come before the percentage.
std::optional<Arithmetic::Repair> Arithmetic::repair(ObjectRef o) const
{
    const bool building = o.group == GroupId::Structures;
    const int step = building ? m_repairStep : m_unitRepairStep;
    const int percent = building ? m_repairPercent : m_unitRepairPercent;
    const std::int64_t hp = strength(o);
    if (step <= 0 || hp / step == 0)
        return std::nullopt;
    return Repair{mulFixed(rawCost(o) / (hp / step), percent), step};
}

// The Speed percent becomes 8.8 capped at 255, is scaled by the house's air or ground speed, and
// is capped again. A wheeled Speed 50 vehicle: 128, then 77 after wheel 153, then × 15 / 240 ≈
// 4.8. Structures give 0.
double Arithmetic::cellsPerSecond(ObjectRef o) const
{
    const ObjectFields f = objectFields(o.group);
    if (!f.speed)
        return 0;
    const std::int64_t v = std::clamp<std::int64_t>(m_block.getInt(*f.speed, o.record), 0, 100);
    const int speed = int(std::min<std::int64_t>(255, v * 256 / 100));
    const Kind kind = kindOf(o.group, o.record);
    const int house = kind == Kind::Aircraft ? m_attacker.airspeed : m_attacker.groundspeed;
    const std::int64_t max = std::min<std::int64_t>(255, mulFixed(speed, house));
    switch (kind) {
    case Kind::Infantry:
        return double(mulFixed(max, 255)) * m_options.fps / 256.0;
    case Kind::Aircraft:
        return double(max) * m_options.fps / 256.0;
    case Kind::Ships:
        return double(mulFixed(max, m_float)) * m_options.fps / 240.0;
    default: {
        const bool tracked = m_block.getInt(fields::vehicles::Tracked, o.record) != 0;
        return double(mulFixed(max, tracked ? m_track : m_wheel)) * m_options.fps / 240.0;
    }
    }
}

// Sight outside 0..10 reveals nothing, so negative values never index the table.
int Arithmetic::cellsRevealed(std::int64_t sight)
{
    static constexpr int cells[] = {0, 9, 21, 37, 61, 89, 121, 161, 205, 253, 309};
    return sight >= 0 && sight <= 10 ? cells[sight] : 0;
}

int Arithmetic::spread(int warhead) const
{
    return warhead >= 1 && warhead <= 9 ? m_spread[std::size_t(warhead - 1)] : 0;
}

// The distance is cut into steps of spread × 5 (2 for spread 0), and damage is divided by the step
// count k, capped at 16. With spread 2 at distance 35, k = 3 and MinDamage still applies. At
// distance 40, k = 4 and no floor applies.
std::int64_t Arithmetic::damageAt(std::int64_t afterVerses, int warhead, int distance) const
{
    std::int64_t d = afterVerses;
    if (d == 0)
        return std::min(d, m_maxDamage);
    const int s = spread(warhead);
    const int divisor = s == 0 ? 2 : s * 5;
    const int k = std::clamp(distance / divisor, 0, 16);
    if (k >= 1)
        d /= k;
    if (k < 4)
        d = std::max(d, m_minDamage);
    return std::min(d, m_maxDamage);
}

}  // namespace qrvn::core::balance
