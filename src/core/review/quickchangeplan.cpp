/*
 * Plans and applies a quick change, which writes one value per ticked property, plus owner flags,
 * into many records of one object group. One table gives, for each property and each of the three
 * groups, the field written and the range allowed. quickField, quickRange, the checks, the planner
 * and the selection display all read that table. planQuickChange sorts and deduplicates the
 * records and collects problems in stages, returning early when a stage finds any; otherwise it
 * records each write with its current value. applyQuickPlan writes only a plan with no problems,
 * and quickSelectionStep goes the other way, reading one record back into the controls.
 */
#include "review/quickchangeplan.h"

#include "model/catalogue.h"

#include <algorithm>

namespace qrvn::core {
namespace {

using P = QuickProperty;
namespace st = fields::structures;
namespace ve = fields::vehicles;
namespace in = fields::infantry;

// The field of each property per group, in QuickProperty order: structures, vehicles, infantry.
struct PropertyRow
{
    // Lookups index the table by the property's enum value instead of searching it, so each row
    // must sit at the position of its property.
    P property;
    // Indexed by QuickGroup value; nullptr where that group's tab lacks the property, which
    // checkValues reports as NotOffered and quickSelectionStep skips.
    std::array<const Field*, 3> field;
    // Inclusive bounds per group, indexed like `field`.
    std::array<QuickRange, 3> range;
};
// Paired only with nullptr fields, so checkValues rejects such a value as NotOffered before this
// range could apply.
constexpr QuickRange kNone{0, 0};
// Spin-edit amounts start at 1, the same value quickSelectionStep shows for Cost and Strength when
// several objects are selected.
constexpr QuickRange kAmount{1, 9999};
constexpr QuickRange kYesNo{0, 1};
constexpr QuickRange kArmour{0, 4};
constexpr QuickRange kWeapon{0, 43};
constexpr QuickRange kStructure{0, 50};
// Starts at -1, the "cannot be built" level, so 0 stays an ordinary level.
constexpr QuickRange kTech{-1, 15};
// clang-format off
constexpr std::array<PropertyRow, kQuickPropertyCount> kProperties{{
    {P::Speed,         {nullptr, &ve::Speed, &in::Speed},                      {kNone, QuickRange{1, 100}, QuickRange{0, 20}}},
    {P::Bib,           {&st::Bib, nullptr, nullptr},                          {kYesNo, kNone, kNone}},
    {P::Crushable,     {nullptr, nullptr, &in::Crushable},                    {kNone, kNone, kYesNo}},
    {P::Cost,          {&st::Cost, &ve::Cost, &in::Cost},                     {kAmount, kAmount, kAmount}},
    {P::Armor,         {&st::Armor, &ve::Armor, &in::Armor},                  {kArmour, kArmour, kArmour}},
    {P::Strength,      {&st::Strength, &ve::Strength, &in::Strength},         {kAmount, kAmount, kAmount}},
    {P::Primary,       {&st::Primary, &ve::Primary, &in::Primary},            {kWeapon, kWeapon, kWeapon}},
    {P::Secondary,     {&st::Secondary, &ve::Secondary, &in::Secondary},      {kWeapon, kWeapon, kWeapon}},
    {P::Prerequisite1, {&st::Prerequisite1, &ve::Prerequisite1, &in::Prerequisite1}, {kStructure, kStructure, kStructure}},
    {P::Prerequisite2, {&st::Prerequisite2, &ve::Prerequisite2, nullptr},     {kStructure, kStructure, kNone}},
    {P::TechLevel,     {&st::TechLevel, &ve::TechLevel, &in::TechLevel},      {kTech, kTech, kTech}},
}};
// clang-format on

// Drop-downs show a stored number as their entry at that position; spin edits show any number.
bool isDropDown(P p)
{
    // These four are spin edits; quickSelectionStep uses this to blank only drop-downs whose
    // stored value falls outside their range.
    return p != P::Speed && p != P::Cost && p != P::Strength && p != P::TechLevel;
}

// Names a record for a message.
std::string recordName(const SettingsBlock& block, QuickGroup g, int record)
{
    // Uses the block's own text for the record when the group's object kind has a name field;
    // otherwise it falls back to the catalogue entry's name.
    const ObjectKind* kind = objectKind(groupOf(g));
    return kind && kind->name ? block.getString(*kind->name, record)
                              : std::string(recordEntry(groupOf(g), record).name);
}

std::string propertyName(P p)
{
    // Indexed by the property's enum value, so the order must follow QuickProperty.
    static constexpr std::array<std::string_view, kQuickPropertyCount> names{"Speed",
                                                                             "Bib",
                                                                             "Crushable",
                                                                             "Cost",
                                                                             "Armor",
                                                                             "Strength",
                                                                             "Primary weapon",
                                                                             "Secondary weapon",
                                                                             "Prerequisite",
                                                                             "Second prerequisite",
                                                                             "Tech Level"};
    return std::string(names[std::size_t(p)]);
}

// Each property that has a value is checked on its own, so one call can report several problems;
// record stays 0 because the problem is with the value.
void checkValues(const QuickChange& change, std::vector<QuickProblem>& problems)
{
    for (const PropertyRow& row : kProperties) {
        const auto& value = change[row.property];
        if (!value)
            continue;
        // Checked before the range so an absent field never meets the 0-to-0 placeholder range.
        if (!quickField(change.group, row.property)) {
            problems.push_back({QuickProblem::Kind::NotOffered,
                                0,
                                row.property,
                                propertyName(row.property) + " cannot be changed for this kind of object"});
            continue;
        }
        const QuickRange r = quickRange(change.group, row.property);
        // Example: Armor 5 on vehicles has a field, kArmour is 0 to 4, and 5 > 4 gives "Armor must
        // be from 0 to 4".
        if (*value < r.min || *value > r.max)
            problems.push_back({QuickProblem::Kind::OutOfRange,
                                0,
                                row.property,
                                propertyName(row.property) + " must be from " + std::to_string(r.min) + " to "
                                    + std::to_string(r.max)});
    }
}

// A structure that requires itself can never be built.
void checkOwnPrerequisite(const SettingsBlock& block,
                          const QuickChange& change,
                          std::span<const int> records,
                          std::vector<QuickProblem>& problems)
{
    // Only structures have prerequisites that can point back at a selected record.
    if (change.group != QuickGroup::Structures)
        return;
    for (P p : {P::Prerequisite1, P::Prerequisite2}) {
        const auto& value = change[p];
        // binary_search needs `records` sorted and unique, which planQuickChange ensures. Example:
        // with structures 3 and 7 selected, Prerequisite1 = 7 is reported against record 7.
        if (value && *value > 0 && std::binary_search(records.begin(), records.end(), int(*value)))
            problems.push_back({QuickProblem::Kind::OwnPrerequisite,
                                int(*value),
                                p,
                                "You cannot assign a required building for this structure to itself!! ("
                                    + recordName(block, change.group, int(*value)) + ")"});
    }
}

}  // namespace

GroupId groupOf(QuickGroup g)
{
    switch (g) {
    case QuickGroup::Structures:
        return GroupId::Structures;
    case QuickGroup::Vehicles:
        return GroupId::Vehicles;
    case QuickGroup::Infantry:
        return GroupId::Infantry;
    }
    // Reached only for a value outside the three enumerators.
    return GroupId::Structures;
}

const Field* quickField(QuickGroup g, QuickProperty p)
{
    // No bounds check: `p` and `g` must be valid enumerators.
    return kProperties[std::size_t(p)].field[std::size_t(g)];
}

QuickRange quickRange(QuickGroup g, QuickProperty p)
{
    return kProperties[std::size_t(p)].range[std::size_t(g)];
}

bool QuickPlan::changesSomething() const
{
    return std::any_of(writes.begin(), writes.end(), [](const QuickWrite& w) { return w.changes(); });
}

std::vector<int> QuickPlan::changedRecords() const
{
    std::vector<int> records;
    // Writes come record by record in ascending order, so comparing with the last record pushed
    // drops repeats. Example: writes to 2 (same value), 2 (changed) and 5 (changed) give {2, 5}.
    for (const QuickWrite& w : writes)
        if (w.changes() && (records.empty() || records.back() != w.where.record))
            records.push_back(w.where.record);
    return records;
}

std::vector<FieldPath> QuickPlan::fields() const
{
    // Unlike changedRecords, this keeps writes whose value stays the same.
    std::vector<FieldPath> out;
    out.reserve(writes.size());
    for (const QuickWrite& w : writes)
        out.push_back(w.where);
    return out;
}

QuickPlan planQuickChange(const SettingsBlock& block, const QuickChange& change)
{
    QuickPlan plan;
    // Valid record numbers run from 1 to this count.
    const int count = group(groupOf(change.group)).records;
    std::vector<int> records = change.records;
    std::sort(records.begin(), records.end());
    // Deduplicating writes a twice-selected record once. Example: {5, 2, 5} becomes {2, 5}.
    records.erase(std::unique(records.begin(), records.end()), records.end());
    for (int r : records)
        if (r < 1 || r > count)
            plan.problems.push_back(
                {QuickProblem::Kind::NoSuchRecord, r, std::nullopt, "There is no object " + std::to_string(r)});
    checkValues(change, plan.problems);
    // Record and value problems are reported together; the prerequisite check runs only after both
    // pass.
    if (!plan.problems.empty())
        return plan;
    checkOwnPrerequisite(block, change, records, plan.problems);
    if (!plan.problems.empty())
        return plan;

    // The group's owner-flag field, written at one index per OwnerBox.
    const Field& owner = *objectKind(groupOf(change.group))->owner;
    for (int r : records) {
        const auto write = [&](const Field& f, int index, std::int64_t value) {
            // The current value is read at the same index, so the plan can tell which writes
            // change something.
            plan.writes.push_back({FieldPath{&f, r, index}, block.getInt(f, r, index), value});
        };
        // Walking the table instead of the values keeps each record's writes in property order.
        for (const PropertyRow& row : kProperties) {
            if (const auto& value = change[row.property])
                write(*row.field[std::size_t(change.group)], 0, *value);
            // Example: boxes {Checked, Grey, Unchecked, ...} write index 0 = 1 and index 2 = 0,
            // and leave index 1 untouched.
            if (row.property == P::Bib && change.owners)  // the owner flags come after Speed and Bib
                for (int i = 0; i < int(change.owners->size()); ++i)
                    if (const OwnerBox box = (*change.owners)[std::size_t(i)]; box != OwnerBox::Grey)
                        write(owner, i, box == OwnerBox::Checked ? 1 : 0);
        }
    }
    return plan;
}

void applyQuickPlan(SettingsBlock& block, const QuickPlan& plan)
{
    // A plan with problems writes nothing, so the block is never partly changed.
    if (!plan.ok())
        return;
    for (const QuickWrite& w : plan.writes)
        block.setInt(*w.where.field, w.value, w.where.record, w.where.index);
}

QuickPlan applyQuickChange(SettingsBlock& block, const QuickChange& change)
{
    QuickPlan plan = planQuickChange(block, change);
    applyQuickPlan(block, plan);
    return plan;
}

QuickShown quickSelectionStep(const SettingsBlock& block, QuickGroup g, std::span<const int> selected)
{
    QuickShown shown;
    // Covers both no selection and several selected objects.
    if (selected.size() != 1) {
        // The reset values: no entry in the drop-downs, the spin edits at their smallest amounts.
        for (P p : {P::Cost, P::Strength})
            shown.values[std::size_t(p)] = 1;
        shown.values[std::size_t(P::TechLevel)] = 0;
        if (g == QuickGroup::Vehicles)
            shown.values[std::size_t(P::Speed)] = 1;
        if (g == QuickGroup::Infantry) {
            shown.values[std::size_t(P::Speed)] = 0;
            shown.values[std::size_t(P::Crushable)] = 1;
        }
        // Grey leaves every owner flag as it is if the change is applied.
        shown.owners.fill(OwnerBox::Grey);
        return shown;
    }
    const int r = selected.front();
    for (const PropertyRow& row : kProperties) {
        const Field* f = row.field[std::size_t(g)];
        if (!f)
            continue;
        std::int64_t value = block.getInt(*f, r);
        // Folds any non-zero flag byte to 1 so it fits kYesNo.
        if (f->type == FieldType::Bool8)
            value = value != 0 ? 1 : 0;
        if (row.property == P::Secondary && value == -1)
            value = 0;  // -1 is how older files said none
        const QuickRange range = row.range[std::size_t(g)];
        // Example: a stored Primary of 50 is above kWeapon's 43, so its drop-down stays empty; a
        // Cost above 9999 is a spin edit and is still shown.
        if (!isDropDown(row.property) || (value >= range.min && value <= range.max))
            shown.values[std::size_t(row.property)] = value;
    }
    const Field& owner = *objectKind(groupOf(g))->owner;
    for (std::size_t i = 0; i < shown.owners.size(); ++i)
        shown.owners[i] = block.getInt(owner, r, int(i)) != 0 ? OwnerBox::Checked : OwnerBox::Unchecked;
    return shown;
}

}  // namespace qrvn::core
