/*
 * Builds the workbench's balance tables: each kind's columns, its rows of records, and every
 * cell's value. Stored columns read fields from the block, and computed ones ask Arithmetic.
 * computeTable sets up columns and rows and calls recompute, which can run again with another
 * Arithmetic or target to refresh the values alone. Values are doubles with NaN for a blank cell.
 * cellText turns them into text, and formatCells lays the grid out as text, CSV, Markdown or JSON.
 * Matchups pair attackers with defenders through Arithmetic::versus and render the same way.
 */
#include "balance/balancetable.h"

#include "model/catalogue.h"
#include "review/reportformats.h"
#include "text/asciitext.h"
#include "text/codepage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace qrvn::core::balance {
namespace {

// NaN marks a blank cell. number and cellText make it an empty string, which a numeric JSON column
// writes as null.
constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return text::lowerAscii(a) == text::lowerAscii(b);
}

// Listed in armour class order 0..4, matching armourList, so index a names class a.
constexpr std::string_view kArmourKeys[] = {"none", "wood", "light", "heavy", "concrete"};

// Key and title are both the field's name. decimals is the precision cellText uses for a plain
// number.
Column stored(const Field& f, int decimals = 0)
{
    Column c;
    c.key = std::string(f.name);
    c.title = std::string(f.name);
    c.field = &f;
    c.decimals = decimals;
    return c;
}

Column computed(Computed what, std::string key, std::string title, int decimals, int armour = 0)
{
    Column c;
    c.key = std::move(key);
    c.title = std::move(title);
    c.computed = what;
    c.decimals = decimals;
    c.armour = armour;
    return c;
}

// Adds one column per class, keyed like "damage.heavy" and titled with the catalogue's armour
// name. Each column carries its class in armour.
void addArmourColumns(
    std::vector<Column>& cols, Computed what, std::string_view key, std::string_view title, int decimals)
{
    for (int a = 0; a < kArmourClasses; ++a)
        cols.push_back(computed(what,
                                std::string(key) + "." + std::string(kArmourKeys[a]),
                                std::string(title) + " " + std::string(armourList()[std::size_t(a)].name),
                                decimals,
                                a));
}

// Weapons get a shots-per-second column, and objects get a DPS-per-1000-credits column instead.
// The armour keys ("dps.heavy") stay distinct from the plain "dps" that findColumn matches.
void addFightColumns(std::vector<Column>& cols, bool object)
{
    if (!object)
        cols.push_back(computed(Computed::ShotsPerSecond, "shots_per_s", "Shots/s", 2));
    cols.push_back(computed(Computed::TwoShooter, "pairs", "Pairs", 0));
    addArmourColumns(cols, Computed::DamageVs, "damage", "Damage", 0);
    addArmourColumns(cols, Computed::DpsVs, "dps", "DPS", 1);
    cols.push_back(computed(Computed::Damage, "hit_damage", "Damage/hit", 0));
    cols.push_back(computed(Computed::Dps, "dps", "DPS", 1));
    if (object)
        cols.push_back(computed(Computed::DpsPer1000, "dps_per_1000", "DPS/1000 cr", 2));
    cols.push_back(computed(Computed::HitsToKill, "hits", "Hits to kill", 0));
    cols.push_back(computed(Computed::TimeToKill, "time_s", "Time to kill (s)", 1));
}

// The lambda picks the field for g, and any group other than Structures or Vehicles takes the
// infantry one. Push order is the order formatTable writes columns in.
std::vector<Column> objectColumns(GroupId g)
{
    using namespace fields;
    const bool building = g == GroupId::Structures;
    std::vector<Column> cols;
    const auto add = [&](const Field& st, const Field& ve, const Field& in) {
        cols.push_back(stored(building ? st : g == GroupId::Vehicles ? ve : in));
    };
    add(structures::Cost, vehicles::Cost, infantry::Cost);
    add(structures::Strength, vehicles::Strength, infantry::Strength);
    add(structures::Armor, vehicles::Armor, infantry::Armor);
    if (!building)
        cols.push_back(stored(g == GroupId::Vehicles ? vehicles::Speed : infantry::Speed));
    add(structures::Sight, vehicles::Sight, infantry::Sight);
    add(structures::Primary, vehicles::Primary, infantry::Primary);
    add(structures::Secondary, vehicles::Secondary, infantry::Secondary);
    add(structures::Ammo, vehicles::Ammo, infantry::Ammo);
    add(structures::TechLevel, vehicles::TechLevel, infantry::TechLevel);
    add(structures::Points, vehicles::Points, infantry::Points);
    if (building)
        cols.push_back(stored(structures::Power));
    else if (g == GroupId::Vehicles)
        cols.push_back(stored(vehicles::ROT));
    cols.push_back(computed(Computed::CreditsPerHp, "credits_per_hp", "Credits/HP", 2));
    cols.push_back(computed(Computed::BuildSeconds, "build_s", "Build (s)", 1));
    cols.push_back(computed(Computed::Price, "price", "Price", 0));
    cols.push_back(computed(Computed::Refund, "refund", "Refund", 0));
    cols.push_back(computed(Computed::RepairPerStep, "repair_step", "Repair/step", 0));
    if (!building)
        cols.push_back(computed(Computed::SpeedCells, "speed_cells", "Cells/s", 2));
    cols.push_back(computed(Computed::SightCells, "sight_cells", "Cells seen", 0));
    addFightColumns(cols, true);
    return cols;
}

std::vector<Column> weaponColumns()
{
    using namespace fields::weapons;
    std::vector<Column> cols{stored(Damage),
                             stored(ROF),
                             stored(Burst),
                             stored(Range, 2),
                             stored(Speed),
                             stored(Warhead),
                             stored(Projectile)};
    addFightColumns(cols, false);
    return cols;
}

std::vector<Column> warheadColumns()
{
    using namespace fields::warheads;
    std::vector<Column> cols{stored(Spread, 2)};
    // One Verses column per armour class, each reading element a of the same field.
    for (int a = 0; a < kArmourClasses; ++a) {
        Column c = stored(Verses);
        c.element = a;
        c.key = "Verses." + std::string(kArmourKeys[a]);
        c.title = "Verses " + std::string(armourList()[std::size_t(a)].name) + " %";
        cols.push_back(c);
    }
    cols.push_back(stored(Wall));
    cols.push_back(stored(Wood));
    cols.push_back(stored(Ore));
    cols.push_back(computed(Computed::GameSpread, "game_spread", "Spread (game)", 0));
    cols.push_back(computed(Computed::FullDamageTo, "full_damage_to", "Full damage to (leptons)", 0));
    return cols;
}

double value(std::int64_t v)
{
    return double(v);
}

// The fight values of one shooter: the weapon, how it fires, and what it costs.
struct Shooter
{
    // 0 means no weapon, which blanks every fight column.
    int weapon = 0;
    bool pairs = false;
    bool infantry = false;
    bool canine = false;
    std::int64_t cost = 0;
};

// The first switch answers the columns that need no target. The rest use versus when a target is
// given; otherwise they use damage against Options::versus's armour class. With a target, Damage
// shows the first hit. Hits and time to kill appear only with a target the weapon can kill.
double fightValue(const Arithmetic& math, const Column& c, const Shooter& s, std::optional<ObjectRef> target)
{
    if (s.weapon == 0)
        return kBlank;
    switch (c.computed) {
    case Computed::TwoShooter:
        return s.pairs ? 1 : 0;
    case Computed::ShotsPerSecond:
        // A pair every 53 frames at 15 fps gives 2 × 15 / 53 ≈ 0.57.
        return double(Arithmetic::shotsPerCycle(s.pairs)) * math.options().fps
               / std::max(math.cycleFrames(s.weapon, s.pairs, s.infantry), 1);
    case Computed::DamageVs:
        return value(math.damage(s.weapon, c.armour));
    case Computed::DpsVs:
        return math.damagePerSecond(math.damage(s.weapon, c.armour), s.weapon, s.pairs, s.infantry);
    default:
        break;
    }
    std::int64_t damage = 0;
    double dps = 0;
    std::optional<Arithmetic::Hits> hits;
    if (target) {
        hits = math.versus(s.weapon, s.pairs, s.infantry, s.canine, *target);
        // versus gives nothing only for a weapon outside 1..43.
        if (!hits)
            return kBlank;
        damage = hits->later;
        dps = hits->dps;
    } else {
        damage = math.damage(s.weapon, math.options().versus);
        dps = math.damagePerSecond(damage, s.weapon, s.pairs, s.infantry);
    }
    switch (c.computed) {
    case Computed::Damage:
        return value(hits ? hits->first : damage);
    case Computed::Dps:
        return dps;
    case Computed::DpsPer1000:
        // A shooter with no cost gives a blank instead of dividing by zero.
        return s.cost > 0 ? dps * 1000.0 / double(s.cost) : kBlank;
    case Computed::HitsToKill:
        return hits && hits->count > 0 ? value(hits->count) : kBlank;
    case Computed::TimeToKill:
        return hits && hits->count > 0 ? hits->seconds : kBlank;
    default:
        return kBlank;
    }
}

// Object-only columns are answered from the record. The rest describe the primary weapon, paired
// when the secondary matches it or its Burst exceeds 1.
double objectValue(const Arithmetic& math, const Column& c, ObjectRef o, std::optional<ObjectRef> target)
{
    switch (c.computed) {
    case Computed::CreditsPerHp: {
        const auto hp = math.strength(o);
        return hp > 0 ? double(math.cost(o)) / double(hp) : kBlank;
    }
    case Computed::BuildSeconds:
        return double(math.buildFrames(o)) / math.options().fps;
    case Computed::Price:
        return value(math.price(o));
    case Computed::Refund:
        return value(math.refund(o));
    case Computed::RepairPerStep: {
        const auto r = math.repair(o);
        return r ? value(r->cost) : kBlank;
    }
    case Computed::SpeedCells:
        return math.cellsPerSecond(o);
    case Computed::SightCells: {
        const Field& sight = o.group == GroupId::Structures ? fields::structures::Sight
                             : o.group == GroupId::Vehicles ? fields::vehicles::Sight
                                                            : fields::infantry::Sight;
        return Arithmetic::cellsRevealed(math.block().getInt(sight, o.record));
    }
    default:
        break;
    }
    Shooter s;
    s.weapon = math.primary(o);
    s.pairs = math.twoShooter(s.weapon, math.secondary(o));
    s.infantry = o.group == GroupId::Infantry;
    s.canine = s.infantry && math.block().getInt(fields::infantry::IsCanine, o.record) != 0;
    s.cost = math.cost(o);
    return fightValue(math, c, s, target);
}

// With a secondary of 0, only a Burst over 1 makes pairs. The row counts as a non-infantry shooter
// with no cost.
double weaponValue(const Arithmetic& math, const Column& c, int weapon, std::optional<ObjectRef> target)
{
    Shooter s;
    s.weapon = weapon;
    s.pairs = math.twoShooter(weapon, 0);
    return fightValue(math, c, s, target);
}

double warheadValue(const Arithmetic& math, const Column& c, int warhead)
{
    const int spread = math.spread(warhead);
    if (c.computed == Computed::GameSpread)
        return spread;
    if (c.computed == Computed::FullDamageTo) {
        // Full damage while the distance divided by the spread's step is at most 1.
        if (spread < 0)
            return 384;  // no falloff over the whole radius
        // The step matches damageAt's. Spread 2 gives a step of 10 and full damage to 19 leptons;
        // spread 0 gives a step of 2 and full damage to 3.
        const int divisor = spread == 0 ? 2 : spread * 5;
        return std::min(2 * divisor - 1, 384);
    }
    return kBlank;
}

// A blank gives an empty string. Other values are printed with exactly decimals places.
std::string number(double v, int decimals)
{
    if (std::isnan(v))
        return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

// True only for a stored field that is not text, a Bool8 or a list reference. Computed columns are
// false here.
bool Column::numeric() const
{
    return field && field->type != FieldType::String && field->type != FieldType::Bool8 && field->ref == Ref::None;
}

// Ships and aircraft share the vehicles columns through groupOf.
std::vector<Column> columns(Kind kind)
{
    switch (kind) {
    case Kind::Weapons:
        return weaponColumns();
    case Kind::Warheads:
        return warheadColumns();
    default:
        return objectColumns(groupOf(kind));
    }
}

const Column* findColumn(const std::vector<Column>& cols, std::string_view key)
{
    for (const Column& c : cols)
        if (equalsIgnoringCase(c.key, key))
            return &c;
    return nullptr;
}

// Weapons are numbered 1..43 and warheads 1..9. Object kinds walk their group's 1-based list and
// keep the records kindOf assigns to this kind, which splits the vehicles list three ways.
std::vector<int> recordsOf(Kind kind)
{
    std::vector<int> records;
    switch (kind) {
    case Kind::Weapons:
        for (int n = 1; n <= 43; ++n)
            records.push_back(n);
        break;
    case Kind::Warheads:
        for (int n = 1; n <= 9; ++n)
            records.push_back(n);
        break;
    default: {
        const GroupId g = groupOf(kind);
        const int count = int(objectList(g).size());
        for (int n = 1; n <= count; ++n)
            if (kindOf(g, n) == kind)
                records.push_back(n);
    }
    }
    return records;
}

// Row names come from the block's name field when the group has one, else from the catalogue. The
// Arithmetic is a temporary over block and lives only through this recompute.
Table computeTable(const SettingsBlock& block, Kind kind, const Options& options, std::optional<ObjectRef> target)
{
    Table t;
    t.kind = kind;
    t.columns = columns(kind);
    const GroupId g = groupOf(kind);
    const ObjectKind* objects = objectKind(g);
    for (int n : recordsOf(kind)) {
        Row r;
        r.record = n;
        const ListEntry e = recordEntry(g, n);
        r.id = std::string(e.id);
        r.name = objects && objects->name ? block.getString(*objects->name, n) : std::string(e.name);
        t.rows.push_back(std::move(r));
    }
    recompute(t, Arithmetic(block, options), target);
    return t;
}

// Sizes each row to the column count and fills each cell. A stored column reads the block's number
// for the record and element. A computed one goes by table kind, and weapons and warheads use the
// record as their number.
void recompute(Table& table, const Arithmetic& math, std::optional<ObjectRef> target)
{
    const GroupId g = groupOf(table.kind);
    for (Row& r : table.rows) {
        r.values.resize(table.columns.size());
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const Column& c = table.columns[i];
            if (c.field) {
                r.values[i] = math.block().number(*c.field, r.record, c.element);
                continue;
            }
            switch (table.kind) {
            case Kind::Weapons:
                r.values[i] = weaponValue(math, c, r.record, target);
                break;
            case Kind::Warheads:
                r.values[i] = warheadValue(math, c, r.record);
                break;
            default:
                r.values[i] = objectValue(math, c, ObjectRef{g, r.record}, target);
            }
        }
    }
}

// A Bool8 shows yes or no. A list reference shows its catalogue id, "none" for 0 or -1, else the
// number. A Float32 drops trailing zeros and a bare point, so 2.500 shows "2.5" and 3.000 shows
// "3". Computed columns use the column's decimals.
std::string cellText(const SettingsBlock& block, const Column& column, double v)
{
    (void)block;
    if (std::isnan(v))
        return {};
    if (column.field) {
        if (column.field->type == FieldType::Bool8)
            return v != 0 ? "yes" : "no";
        if (column.field->ref != Ref::None) {
            if (const auto e = refEntry(column.field->ref, std::int64_t(v)))
                return std::string(e->id);
            return v == 0 || v == -1 ? "none" : number(v, 0);
        }
        if (column.field->type == FieldType::Float32) {
            std::string s = number(v, 3);
            while (s.size() > 1 && s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
            return s;
        }
    }
    if (column.computed == Computed::TwoShooter)
        return v != 0 ? "yes" : "no";
    return number(v, column.decimals);
}

// Cells are pushed attacker by attacker, each over every defender in order. An unarmed attacker's
// cells stay unarmed with zero values.
Matchup computeMatchup(const Arithmetic& math, std::vector<ObjectRef> attackers, std::vector<ObjectRef> defenders)
{
    Matchup m;
    m.attackers = std::move(attackers);
    m.defenders = std::move(defenders);
    m.cells.reserve(m.attackers.size() * m.defenders.size());
    for (const ObjectRef& a : m.attackers)
        for (const ObjectRef& d : m.defenders) {
            MatchupCell cell;
            if (const auto h = math.versus(a, d)) {
                cell.armed = true;
                cell.damage = h->first;
                cell.hits = h->count;
                cell.seconds = h->seconds;
                cell.dps = h->dps;
            }
            m.cells.push_back(cell);
        }
    return m;
}

std::string_view objectId(ObjectRef o)
{
    return recordEntry(o.group, o.record).id;
}

// Ids are tried first across vehicles, infantry and structures in that order, then the block's
// stored names ignoring ASCII case. The first match wins, so an id shadows a same-named object.
std::optional<ObjectRef> findObjectNamed(const SettingsBlock& block, std::string_view name)
{
    for (GroupId g : {GroupId::Vehicles, GroupId::Infantry, GroupId::Structures}) {
        if (const auto n = findObject(objectList(g), name, true))
            return ObjectRef{g, *n};
    }
    for (GroupId g : {GroupId::Vehicles, GroupId::Infantry, GroupId::Structures}) {
        const ObjectKind* k = objectKind(g);
        const int count = int(objectList(g).size());
        for (int n = 1; n <= count; ++n)
            if (equalsIgnoringCase(block.getString(*k->name, n), name))
                return ObjectRef{g, n};
    }
    return std::nullopt;
}

std::optional<TableFormat> tableFormatNamed(std::string_view name)
{
    if (name == "text")
        return TableFormat::Text;
    if (name == "csv")
        return TableFormat::Csv;
    if (name == "md")
        return TableFormat::Markdown;
    if (name == "json")
        return TableFormat::Json;
    return std::nullopt;
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives the code points
// that text layout pads by.
std::size_t utf8Length(std::string_view text)
{
    return std::size_t(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Rows of cells (UTF-8), the first row the header, in one of the forms.
std::string formatCells(const std::vector<std::vector<std::string>>& cells,
                        TableFormat format,
                        const std::vector<bool>& numericColumn)
{
    std::string out;
    const std::size_t columns = cells.empty() ? 0 : cells.front().size();
    switch (format) {
    // Cells pass through csvCell, and rows end with CRLF.
    case TableFormat::Csv:
        for (const auto& row : cells) {
            for (std::size_t i = 0; i < row.size(); ++i)
                out += (i ? "," : "") + csvCell(row[i]);
            out += "\r\n";
        }
        return out;
    // A separator row follows the header, and "---:" right-aligns numeric columns.
    case TableFormat::Markdown:
        for (std::size_t r = 0; r < cells.size(); ++r) {
            out += "|";
            for (const std::string& c : cells[r])
                out += " " + markdownEscape(c) + " |";
            out += "\n";
            if (r == 0) {
                out += "|";
                for (std::size_t i = 0; i < columns; ++i)
                    out += numericColumn[i] ? " ---: |" : " --- |";
                out += "\n";
            }
        }
        return out;
    // Each row after the header becomes an object keyed by the header cells. Numeric columns are
    // written bare, with an empty cell as null. Every row must have as many cells as the header.
    case TableFormat::Json: {
        out = "[\n";
        for (std::size_t r = 1; r < cells.size(); ++r) {
            out += "  {";
            for (std::size_t i = 0; i < columns; ++i) {
                const std::string& c = cells[r][i];
                out += (i ? ", " : "") + jsonString(cells[0][i]) + ": ";
                out += numericColumn[i] ? (c.empty() ? "null" : c) : jsonString(c);
            }
            out += r + 1 < cells.size() ? "},\n" : "}\n";
        }
        return out + "]\n";
    }
    // Each column is as wide as its widest cell in code points. Numbers are padded on the left and
    // text on the right. Columns are two spaces apart, and trailing spaces are cut from each line.
    case TableFormat::Text: {
        std::vector<std::size_t> width(columns, 0);
        for (const auto& row : cells)
            for (std::size_t i = 0; i < columns; ++i)
                width[i] = std::max(width[i], utf8Length(row[i]));
        for (const auto& row : cells) {
            std::string line;
            for (std::size_t i = 0; i < columns; ++i) {
                const std::string pad(width[i] - utf8Length(row[i]), ' ');
                line += (i ? "  " : "") + (numericColumn[i] ? pad + row[i] : row[i] + pad);
            }
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out += line + "\n";
        }
        return out;
    }
    }
    return out;
}

}  // namespace

// Keys choose columns ignoring ASCII case, and no keys means all. The table's column order is
// kept, and unknown keys are skipped. JSON headers use keys and lowercase id and name; other forms
// use titles.
std::string
formatTable(const SettingsBlock& block, const Table& table, TableFormat format, const std::vector<std::string>& keys)
{
    std::vector<std::size_t> picked;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (keys.empty() || std::ranges::any_of(keys, [&](const std::string& k) {
                return equalsIgnoringCase(k, table.columns[i].key);
            }))
            picked.push_back(i);
    const bool json = format == TableFormat::Json;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{json ? "id" : "Id", json ? "name" : "Name"};
    std::vector<bool> numeric{false, false};
    for (std::size_t i : picked) {
        const Column& c = table.columns[i];
        header.push_back(json ? c.key : c.title);
        // A list choice or a yes/no is text; everything else a number.
        numeric.push_back(!(c.field && (c.field->ref != Ref::None || c.field->type == FieldType::Bool8))
                          && c.computed != Computed::TwoShooter);
    }
    cells.push_back(std::move(header));
    for (const Row& r : table.rows) {
        std::vector<std::string> row{r.id, codePageToUtf8(r.name)};
        for (std::size_t i : picked)
            row.push_back(cellText(block, table.columns[i], r.values[i]));
        cells.push_back(std::move(row));
    }
    return formatCells(cells, format, numeric);
}

// JSON gives one object per pair. The other forms give a grid with defenders across: "-" means no
// weapon and "never" means no kill. fps feeds only the text note, since the seconds already follow
// the Arithmetic's rate.
std::string formatMatchup(const Matchup& m, TableFormat format, int fps)
{
    if (format == TableFormat::Json) {
        // One object per pair, with numbers; an unarmed attacker's pairs carry nulls.
        std::string out = "[\n";
        for (std::size_t a = 0; a < m.attackers.size(); ++a)
            for (std::size_t d = 0; d < m.defenders.size(); ++d) {
                const MatchupCell& c = m.at(a, d);
                const bool kills = c.armed && c.hits > 0;
                out += "  {\"attacker\": " + jsonString(objectId(m.attackers[a]))
                       + ", \"defender\": " + jsonString(objectId(m.defenders[d]))
                       + ", \"damage\": " + (c.armed ? std::to_string(c.damage) : "null")
                       + ", \"hits\": " + (kills ? std::to_string(c.hits) : "null")
                       + ", \"seconds\": " + (kills ? number(c.seconds, 2) : "null")
                       + ", \"dps\": " + (c.armed ? number(c.dps, 2) : "null") + "}";
                // Writes no comma after the last pair, so the array stays valid JSON.
                out += a + 1 == m.attackers.size() && d + 1 == m.defenders.size() ? "\n" : ",\n";
            }
        return out + "]\n";
    }
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> header{"Attacker"};
    for (const ObjectRef& d : m.defenders)
        header.emplace_back(objectId(d));
    cells.push_back(std::move(header));
    for (std::size_t a = 0; a < m.attackers.size(); ++a) {
        std::vector<std::string> row{std::string(objectId(m.attackers[a]))};
        for (std::size_t d = 0; d < m.defenders.size(); ++d) {
            const MatchupCell& c = m.at(a, d);
            if (!c.armed)
                row.emplace_back("-");
            else if (c.hits == 0)
                row.emplace_back("never");
            else
                row.push_back(std::to_string(c.hits) + " hits " + number(c.seconds, 1) + " s");
        }
        cells.push_back(std::move(row));
    }
    // Every cell here is text, so all columns are left-aligned.
    std::vector<bool> numeric(cells.front().size(), false);
    std::string out = formatCells(cells, format, numeric);
    if (format == TableFormat::Text)
        out += "Each cell: hits to kill with the primary weapon, and seconds from the first shot to the last at "
               + std::to_string(fps) + " frames per second.\n";
    return out;
}

}  // namespace qrvn::core::balance
