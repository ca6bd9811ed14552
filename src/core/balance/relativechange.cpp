/*
 * Reads and applies relative changes such as "+10 %" or "x1.2" to one number column across many
 * records. parseRelativeOp first cleans the text with plain(), then picks the kind of change from
 * its first or last character. planRelativeChange works out every record's new value without
 * writing anything, and it collects problems for missing records and out-of-range results.
 * applyRelativePlan writes the planned values only when there are no problems, so a change is
 * applied to every record or to none.
 */
#include "balance/relativechange.h"

#include "editors/editorform.h"
#include "editors/targetrange.h"
#include "files/change.h"
#include "model/catalogue.h"
#include "text/decimal.h"
#include "text/numberparse.h"

#include <cmath>

namespace qrvn::core::balance {
namespace {

// The text without blanks, with the typographic signs as their ASCII forms.
std::string plain(std::string_view utf8Text)
{
    std::string out;
    // A match takes in the whole multi-byte sign: the loop's own ++i steps past the last byte, so
    // a two-byte sign adds 1 and a three-byte sign adds 2.
    for (std::size_t i = 0; i < utf8Text.size(); ++i) {
        const std::string_view rest = utf8Text.substr(i);
        if (rest.starts_with("\xC3\x97")) {  // ×
            out += '*';
            ++i;
        } else if (rest.starts_with("\xE2\x88\x92")) {  // −
            out += '-';
            i += 2;
        } else if (rest.starts_with("\xC2\xA0")) {  // no-break space
            ++i;
        } else if (!text::isBlank(utf8Text[i])) {
            out += utf8Text[i];
        }
    }
    return out;
}

// Formats values in the range problem messages, using decimalText with precision 7.
std::string number(double v)
{
    return decimalText(v, 7);
}

}  // namespace

std::variant<RelativeOp, std::string> parseRelativeOp(std::string_view utf8Text)
{
    std::string t = plain(utf8Text);
    // The message is built from the caller's original text, so the user sees what they typed
    // rather than the cleaned form.
    const std::string bad = "\"" + std::string(utf8Text) + "\" is not a change (try +10 %, x1.2, -50 or = 300)";
    if (t.empty())
        return bad;
    RelativeOp op;
    // The order of the checks decides the kind. A leading '*', 'x' or 'X' (plain() has already
    // turned the typographic times sign into '*') means Times, and '=' means Set. A trailing '%'
    // means Percent only when there is a leading sign, so "10%" is refused. A bare sign means Add,
    // and the sign stays in the text so that "-50" is read as -50. Anything else, such as "300",
    // means Set.
    if (t.front() == '*' || t.front() == 'x' || t.front() == 'X') {
        op.kind = RelativeOp::Kind::Times;
        t.erase(0, 1);
    } else if (t.front() == '=') {
        op.kind = RelativeOp::Kind::Set;
        t.erase(0, 1);
    } else if (t.back() == '%') {
        if (t.front() != '+' && t.front() != '-')
            return bad;
        op.kind = RelativeOp::Kind::Percent;
        t.pop_back();
    } else if (t.front() == '+' || t.front() == '-') {
        op.kind = RelativeOp::Kind::Add;
    } else {
        op.kind = RelativeOp::Kind::Set;
    }
    // A text with an exponent, such as "1e3", is refused here, whatever parseDecimal would make of
    // it.
    if (t.empty() || t.find_first_of("eE") != std::string::npos)
        return bad;
    const auto v = text::parseDecimal(t);
    if (!v)
        return bad;
    op.amount = *v;
    return op;
}

double applyOp(const RelativeOp& op, double value)
{
    // Example: for a value of 200, "+10 %" gives 200 + 200*10/100 = 220, "x1.2" gives 240, "-50"
    // gives 150 and "= 300" gives 300.
    switch (op.kind) {
    case RelativeOp::Kind::Percent:
        return value + value * op.amount / 100.0;
    case RelativeOp::Kind::Times:
        return value * op.amount;
    case RelativeOp::Kind::Add:
        return value + op.amount;
    case RelativeOp::Kind::Set:
        return op.amount;
    }
    return value;
}

bool RelativePlan::changesSomething() const
{
    for (const RelativeWrite& w : writes)
        if (w.before != w.after)
            return true;
    return false;
}

RelativePlan planRelativeChange(
    const SettingsBlock& block, const Field& field, int element, const std::vector<int>& records, const RelativeOp& op)
{
    RelativePlan plan;
    // Text, yes/no and list-reference fields are refused as a whole, with no writes at all.
    if (field.type == FieldType::String || field.type == FieldType::Bool8 || field.ref != Ref::None) {
        plan.problems.push_back(std::string(field.name) + " is not a number a relative change can apply to");
        return plan;
    }
    const Group& g = group(field.group);
    const auto editor = editors::editorRange(field, element, block.target());
    const ValueRange type = fieldRange(field);
    // The editor's box range is used where the editor shows the field; otherwise the bounds are
    // the limits of the field's type.
    const double lowest = editor ? editor->first : type.min;
    const double highest = editor ? editor->second : type.max;
    for (int n : records) {
        // A record that does not exist adds a problem and is skipped, so it gets no write entry.
        if (n < 1 || n > g.records) {
            plan.problems.push_back("record " + std::to_string(n) + " does not exist");
            continue;
        }
        RelativeWrite w;
        w.where = FieldPath{&field, n, field.count > 1 ? element : 0};
        w.before = block.number(field, n, element);
        double after = applyOp(op, w.before);
        // Example: a Cost of 150 with "+5 %" gives 157.5, which rounds to 158. Non-integer fields
        // pass through float, so an unchanged value compares equal to the stored float.
        if (field.isInteger())
            after = std::round(after);  // halves away from zero
        else
            after = double(float(after));
        w.after = after;
        // An out-of-range write is still kept, so the plan shows every result, but the problem
        // makes ok() false and blocks the apply.
        if (!std::isfinite(after) || after < lowest || after > highest)
            plan.problems.push_back(std::string(recordEntry(field.group, n).id) + ": " + std::string(field.name)
                                    + " would be " + number(after) + ", outside " + number(lowest) + ".."
                                    + number(highest));
        plan.writes.push_back(w);
    }
    std::vector<FieldPath> changed;
    for (const RelativeWrite& w : plan.writes)
        if (w.before != w.after)
            changed.push_back(w.where);
    // The history label names only the records whose value actually changes.
    plan.label = recordsLabel(kWorkbenchTitle, field.group, changed);
    return plan;
}

void applyRelativePlan(SettingsBlock& block, const RelativePlan& plan)
{
    if (!plan.ok())
        return;
    for (const RelativeWrite& w : plan.writes)
        block.setNumber(*w.where.field, w.after, w.where.record, w.where.index);
}

}  // namespace qrvn::core::balance
