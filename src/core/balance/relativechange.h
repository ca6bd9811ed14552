#pragma once
// Relative changes over many records at once: "+10 %", "×1.2", "−50", "= 300" on one number
// column for a selection. Planning says what each record's value becomes, or refuses the whole
// change when a result is outside the range the field's editor allows.

#include "model/fieldpath.h"
#include "model/settingsblock.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qrvn::core::balance {

struct RelativeOp
{
    enum class Kind
    {
        Percent,  ///< add a percentage of the value
        Times,    ///< multiply
        Add,      ///< add (a negative amount subtracts)
        Set,      ///< the same value for all
    } kind = Kind::Set;
    double amount = 0;
    friend bool operator==(const RelativeOp&, const RelativeOp&) = default;
};

/// Reads "+10 %", "-5%", "×1.2", "x1.2", "*1.2", "+50", "−50", "-50", "= 300", "300"; blanks are
/// ignored, "." is the decimal point. An error message when the text is none of these.
std::variant<RelativeOp, std::string> parseRelativeOp(std::string_view utf8Text);

/// The value `op` makes of `value`.
double applyOp(const RelativeOp& op, double value);

struct RelativeWrite
{
    FieldPath where;  ///< index 0 for single fields, the element for multi-element ones
    double before = 0;
    double after = 0;
};

struct RelativePlan
{
    std::vector<RelativeWrite> writes;  ///< one per record, in the order given
    std::vector<std::string> problems;  ///< any problem: nothing is written
    bool ok() const { return problems.empty(); }
    bool changesSomething() const;
    /// "Balance Workbench: Cost +10 % of 2TNK" style label for the history.
    std::string label;
};

/// What `op` does to element `element` of `field` in `records`: whole-number fields round to
/// the nearest (halves away from zero); any result outside the editor's range refuses the change.
RelativePlan planRelativeChange(
    const SettingsBlock& block, const Field& field, int element, const std::vector<int>& records, const RelativeOp& op);
/// Writes a plan without problems.
void applyRelativePlan(SettingsBlock& block, const RelativePlan& plan);

/// The title changes made in the workbench carry in the history.
inline constexpr std::string_view kWorkbenchTitle = "Balance Workbench";

}  // namespace qrvn::core::balance
