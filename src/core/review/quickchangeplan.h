#pragma once
// Quick change: one value for each chosen property of many structures, vehicles or infantry types
// at once. A change names the selected records and, for each ticked property that has a value,
// that value; planning it says exactly which fields it would write, and refuses it as a whole when
// a value is out of range or a structure would require itself.

#include "model/fieldpath.h"
#include "model/settingsblock.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrvn::core {

/// The three object groups in the order the window's tabs show and apply them.
enum class QuickGroup : std::uint8_t
{
    Structures,
    Vehicles,
    Infantry
};
inline constexpr std::array<QuickGroup, 3> kQuickGroups{
    QuickGroup::Structures, QuickGroup::Vehicles, QuickGroup::Infantry};
GroupId groupOf(QuickGroup g);

/// The properties a quick change can set besides the owner flags, in the order they are written.
enum class QuickProperty : std::uint8_t
{
    Speed,
    Bib,
    Crushable,
    Cost,
    Armor,
    Strength,
    Primary,
    Secondary,  ///< 0 = none (a stored -1 also reads as none, but is never written)
    Prerequisite1,
    Prerequisite2,
    TechLevel,  ///< -1 = cannot be built; 0 is a valid level
};
inline constexpr std::size_t kQuickPropertyCount = 11;

/// The field `p` writes in group `g`, or nullptr when that tab does not offer it (Bib is the
/// structures' only, Crushable the infantry's, Speed not the structures', the second prerequisite
/// not the infantry's).
const Field* quickField(QuickGroup g, QuickProperty p);

/// The values the window's control for `p` offers on the tab of `g`.
struct QuickRange
{
    std::int64_t min;
    std::int64_t max;
};
QuickRange quickRange(QuickGroup g, QuickProperty p);

/// An owner box. Grey leaves that flag as it is in every selected object.
enum class OwnerBox : std::uint8_t
{
    Grey,
    Unchecked,
    Checked
};
using OwnerBoxes = std::array<OwnerBox, 13>;  ///< in the records' storage order (kOwnerFlags)

/// What one tab applies.
struct QuickChange
{
    QuickGroup group = QuickGroup::Structures;
    std::vector<int> records;  ///< the selected objects, 1-based
    /// A value for each ticked property that has one; a property left empty is not written.
    std::array<std::optional<std::int64_t>, kQuickPropertyCount> values{};
    /// Set while "Ownership" is ticked.
    std::optional<OwnerBoxes> owners;

    std::optional<std::int64_t>& operator[](QuickProperty p) { return values[std::size_t(p)]; }
    const std::optional<std::int64_t>& operator[](QuickProperty p) const { return values[std::size_t(p)]; }
};

/// One field of one record a change writes (index 0 for single fields, the flag for Owner).
struct QuickWrite
{
    FieldPath where;
    std::int64_t before;
    std::int64_t value;
    bool changes() const { return before != value; }
};

struct QuickProblem
{
    enum class Kind
    {
        NoSuchRecord,    ///< a selected record outside the group
        NotOffered,      ///< a property the group's tab does not have
        OutOfRange,      ///< a value outside the control's range
        OwnPrerequisite  ///< a structure chosen as its own prerequisite
    } kind;
    int record = 0;                         ///< the record concerned, 0 for none
    std::optional<QuickProperty> property;  ///< the property concerned, if any
    std::string message;                    ///< for the user, in the code page
    friend bool operator==(const QuickProblem&, const QuickProblem&) = default;
};

struct QuickPlan
{
    std::vector<QuickProblem> problems;  ///< any problem: nothing is written
    std::vector<QuickWrite> writes;      ///< record by record, each in the order of the properties

    bool ok() const { return problems.empty(); }
    /// Whether any write stores a value other than the one there.
    bool changesSomething() const;
    /// The records a write changes, ascending.
    std::vector<int> changedRecords() const;
    /// Every field written, whether or not its value changes (what an open editor takes over).
    std::vector<FieldPath> fields() const;
};

/// What `change` would write into `block`, or the problems that stop it.
QuickPlan planQuickChange(const SettingsBlock& block, const QuickChange& change);
/// Writes a plan that has no problems into `block`.
void applyQuickPlan(SettingsBlock& block, const QuickPlan& plan);
/// Plans and writes in one step; the block is untouched when the plan has problems.
QuickPlan applyQuickChange(SettingsBlock& block, const QuickChange& change);

/// What a tab's value controls show after a click in its list: the values of the one selected
/// object, or, for several objects or none, the reset values with every owner box grey. A value
/// left empty shows no entry in its drop-down.
struct QuickShown
{
    std::array<std::optional<std::int64_t>, kQuickPropertyCount> values{};
    OwnerBoxes owners{};

    const std::optional<std::int64_t>& operator[](QuickProperty p) const { return values[std::size_t(p)]; }
};
QuickShown quickSelectionStep(const SettingsBlock& block, QuickGroup g, std::span<const int> selected);

}  // namespace qrvn::core
