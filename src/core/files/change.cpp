/*
 * Builds undo steps by comparing two snapshots. changedFields walks every catalogue group, record
 * by record, and collects field paths in block order. makeChange records those paths and the
 * change flags. recordsLabel names the records affected, and canMerge and mergeChanges fold quick
 * successive edits of one control into a single step whose fields are computed again from end to
 * end.
 */
#include "files/change.h"

#include "model/catalogue.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace qrvn::core {
namespace {

// Each group lives either in the main bytes or in the custom bytes. The group's base and field
// offsets index into that part.
const std::uint8_t* partOf(const SettingsBlock& b, BlockPart part)
{
    return part == BlockPart::Main ? b.mainBytes().data() : b.customBytes().data();
}

bool sameBytes(const SettingsBlock& a, const SettingsBlock& b)
{
    return a.mainBytes() == b.mainBytes() && a.customBytes() == b.customBytes();
}

}  // namespace

bool startsNewHistory(ChangeKind kind)
{
    return kind == ChangeKind::NewSettings || kind == ChangeKind::Load || kind == ChangeKind::Template;
}

bool Change::touches(GroupId g) const
{
    return std::any_of(fields.begin(), fields.end(), [g](const FieldPath& p) { return p.field->group == g; });
}

// `before` is not counted because it is the same block as the previous change's `after`.
std::size_t Change::bytes() const
{
    std::size_t size = sizeof(Change) + label.capacity() + fields.capacity() * sizeof(FieldPath);
    if (after)
        size += sizeof(SettingsBlock) + after->extraRules().capacity();
    return size;
}

std::vector<FieldPath> changedFields(const SettingsBlock& a, const SettingsBlock& b)
{
    std::vector<FieldPath> out;
    // Identical blocks return no paths without walking any group.
    if (sameBytes(a, b))
        return out;
    for (const Group& g : groups()) {
        const std::uint8_t* pa = partOf(a, g.part);
        const std::uint8_t* pb = partOf(b, g.part);
        for (int n = 1; n <= g.records; ++n) {
            const std::size_t start = g.base + std::size_t(n - 1) * g.recordSize;
            // Records whose bytes are equal are skipped whole. Bytes of a record that no field
            // covers still give no path.
            if (std::memcmp(pa + start, pb + start, g.recordSize) == 0)
                continue;
            for (const Field& f : g.fields) {
                const std::size_t width = f.width();
                const std::size_t at = g.offsetOf(f, n);
                if (std::memcmp(pa + at, pb + at, width * f.count) == 0)
                    continue;
                if (f.count == 1) {
                    out.push_back({&f, n, -1});
                    continue;
                }
                // Only differing elements are listed. For example, a field of 8 elements whose
                // elements 2 and 5 differ gives the paths (field, n, 2) and (field, n, 5).
                for (int e = 0; e < f.count; ++e)
                    if (std::memcmp(pa + at + std::size_t(e) * width, pb + at + std::size_t(e) * width, width) != 0)
                        out.push_back({&f, n, e});
            }
        }
    }
    return out;
}

Change makeChange(ChangeKind kind, std::string label, Snapshot before, Snapshot after)
{
    Change c;
    c.kind = kind;
    c.label = std::move(label);
    // The fields and flags are computed before the snapshots are moved into the change, since the
    // moved-from pointers are empty afterwards.
    c.fields = changedFields(*before, *after);
    c.bytesChanged = !sameBytes(*before, *after);
    c.extraRulesChanged = before->extraRules() != after->extraRules();
    c.targetChanged = before->target() != after->target();
    c.before = std::move(before);
    c.after = std::move(after);
    return c;
}

std::string recordsLabel(std::string_view title, GroupId g, const std::vector<FieldPath>& fields)
{
    std::set<int> records;
    // Records are counted only for array groups, from fields of any group with the same record
    // count. The set removes duplicates and sorts the records, so changes to records 3 and 1 label
    // as "id1, id3", and three records label as "3 objects".
    if (group(g).isArray())
        for (const FieldPath& p : fields)
            if (group(p.field->group).records == group(g).records)
                records.insert(p.record);
    std::string label(title);
    if (records.empty())
        return label;
    if (records.size() > 2)
        return label + ": " + std::to_string(records.size()) + " objects";
    label += ": ";
    for (int n : records)
        label += std::string(recordEntry(g, n).id) + (n == *records.rbegin() ? "" : ", ");
    return label;
}

bool canMerge(const Change& earlier, const Change& later)
{
    // The blocks are compared by content, not by pointer. With a merge window of 1 s, a change at
    // 10.0 s merges with one at 10.8 s but not with one at 11.2 s, and never with one made
    // earlier.
    return !earlier.mergeKey.empty() && earlier.mergeKey == later.mergeKey && earlier.kind == later.kind
           && later.time >= earlier.time && later.time - earlier.time <= kMergeSeconds
           && *earlier.after == *later.before;
}

Change mergeChanges(const Change& earlier, const Change& later)
{
    // The fields are recomputed from the first `before`, so typing a value and then typing the old
    // value back yields an empty change.
    Change c = makeChange(later.kind, later.label, earlier.before, later.after);
    c.mergeKey = later.mergeKey;
    c.time = later.time;
    return c;
}

}  // namespace qrvn::core
