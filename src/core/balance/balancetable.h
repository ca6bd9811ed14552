#pragma once
// The workbench's tables: for each kind, one row per record with its stored values and the
// computed ones, the matchup grid of attackers against defenders, and the table as text, CSV,
// Markdown or JSON.

#include "balance/balance.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::balance {

/// What a computed column shows.
enum class Computed : std::uint8_t
{
    None,          ///< a stored column
    SpeedCells,    ///< cells per second
    BuildSeconds,  ///< build time in seconds
    Price,         ///< cost through the house's cost bias
    Refund,
    RepairPerStep,  ///< credits per repair step
    CreditsPerHp,   ///< cost over strength
    SightCells,     ///< cells revealed
    TwoShooter,     ///< 1 when the shooter fires in pairs
    ShotsPerSecond,
    DamageVs,      ///< damage per hit against armour class `armour`
    DpsVs,         ///< damage per second against armour class `armour`
    Damage,        ///< damage per hit against the target (or the chosen armour class)
    Dps,           ///< damage per second against the target
    DpsPer1000,    ///< damage per second per 1 000 credits
    HitsToKill,    ///< against the target
    TimeToKill,    ///< seconds, against the target
    GameSpread,    ///< the spread the game reads
    FullDamageTo,  ///< leptons from the impact that take full damage
};

struct Column
{
    std::string key;               ///< "Cost", "Verses.heavy", "dps_per_1000": unique ignoring case
    std::string title;             ///< what a table header shows
    const Field* field = nullptr;  ///< the stored field, nullptr for a computed column
    int element = 0;               ///< element of a multi-element field
    Computed computed = Computed::None;
    int armour = 0;  ///< for DamageVs and DpsVs
    int decimals = 0;

    bool stored() const { return field != nullptr; }
    /// Stored, a number (not a name) and not a list choice: a relative change may apply.
    bool numeric() const;
};

/// The columns of a kind: the stored ones, then the computed ones.
std::vector<Column> columns(Kind kind);
/// The column of `kind` whose key is `key` (ignoring case), or nullptr.
const Column* findColumn(const std::vector<Column>& cols, std::string_view key);

struct Row
{
    int record = 0;
    std::string id;              ///< rules identifier
    std::string name;            ///< display name, in the code page
    std::vector<double> values;  ///< one per column; NaN where the column does not apply
};

struct Table
{
    Kind kind = Kind::Vehicles;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

/// The records of a kind, in catalogue order.
std::vector<int> recordsOf(Kind kind);

/// The whole table of `kind`; the per-object fight columns are against `target` when given,
/// else against the armour class options.versus.
Table computeTable(const SettingsBlock& block,
                   Kind kind,
                   const Options& options,
                   std::optional<ObjectRef> target = std::nullopt);
/// Recomputes the values of `table` (the same kind and rows) in place.
void recompute(Table& table, const Arithmetic& math, std::optional<ObjectRef> target);

/// A cell's value as a table shows it: a list choice by its name, a number with the column's
/// decimals, empty for NaN.
std::string cellText(const SettingsBlock& block, const Column& column, double value);

/// One cell of a matchup grid: the attacker's primary weapon against the defender.
struct MatchupCell
{
    bool armed = false;  ///< the attacker has a weapon
    std::int64_t damage = 0;
    std::int64_t hits = 0;  ///< 0: it cannot kill
    double seconds = 0;
    double dps = 0;
};
struct Matchup
{
    std::vector<ObjectRef> attackers;
    std::vector<ObjectRef> defenders;
    std::vector<MatchupCell> cells;  ///< row by row: attackers × defenders
    const MatchupCell& at(std::size_t attacker, std::size_t defender) const
    {
        return cells[attacker * defenders.size() + defender];
    }
};
Matchup computeMatchup(const Arithmetic& math, std::vector<ObjectRef> attackers, std::vector<ObjectRef> defenders);

/// The object a name stands for: a structure, vehicle or infantry identifier or display name
/// (ignoring case), or nothing.
std::optional<ObjectRef> findObjectNamed(const SettingsBlock& block, std::string_view name);
/// The identifier of an object.
std::string_view objectId(ObjectRef o);

enum class TableFormat
{
    Text,
    Csv,
    Markdown,
    Json
};
std::optional<TableFormat> tableFormatNamed(std::string_view name);
/// The table with its identifier and name columns first; `keys` picks columns (all when empty).
std::string formatTable(const SettingsBlock& block,
                        const Table& table,
                        TableFormat format,
                        const std::vector<std::string>& keys = {});
/// The matchup grid: hits to kill and seconds in each cell.
std::string formatMatchup(const Matchup& matchup, TableFormat format, int fps);

}  // namespace qrvn::core::balance
