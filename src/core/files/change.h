#pragma once
// One change of the settings as data: what made it, a label for people, the settings before and
// after, and the fields whose stored bytes differ. Undo puts `before` back and redo `after`, byte
// for byte. The snapshots are shared and never written: a change and the one after it hold the
// same block, so a history costs one block (16 KB plus the extra rules) per step.

#include "model/fieldpath.h"
#include "model/settingsblock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

enum class ChangeKind : std::uint8_t
{
    EditorCommit,    ///< an editor's OK, Save and Continue or Save and Close
    QuickChange,     ///< Quick Change Apply or OK
    Import,          ///< an import (replace or merge) of a rules, Red Alchemist or map file
    Template,        ///< New Based on Template
    Reset,           ///< Settings, Reset Settings
    ExtraRulesEdit,  ///< the extra rules window's Apply
    TextTransfer,    ///< the rules text editor's Transfer back into the settings
    SetByPath,       ///< fields set by their paths (qrvn-cli set)
    CompileStamp,    ///< the compile's date and its second-prerequisite normalisation
    Miscellaneous,   ///< a switch of the Miscellaneous menu
    FileProperties,  ///< the file properties window's OK
    NewSettings,     ///< New, or the defaults after a load that failed halfway
    Load,            ///< Open, Reopen or a file named on the command line
    LoadCorrection,  ///< the invalid prerequisites a load corrected
    Workbench,       ///< an edit or a relative change in the balance workbench
    TargetChoice,    ///< the game edition the settings are for (Options window, qrvn-cli set target=)
};

/// New, Open, Reopen and a template replace the settings wholesale: they start a new history
/// (there is no undo of them), and the settings count as unmodified after them.
bool startsNewHistory(ChangeKind kind);

/// The settings at one moment; never written once made.
using Snapshot = std::shared_ptr<const SettingsBlock>;

struct Change
{
    ChangeKind kind = ChangeKind::EditorCommit;
    std::string label;  ///< "Vehicle Settings: 1TNK", "Quick Change: 14 objects", "Import RULES.INI"
    Snapshot before;
    Snapshot after;
    std::vector<FieldPath> fields;  ///< the fields whose stored bytes differ, in block order
    bool extraRulesChanged = false;
    bool targetChanged = false;  ///< the game edition the settings are for
    /// Any byte differs, reserved bytes that no field names included.
    bool bytesChanged = false;
    /// A later change with the same non-empty key, made within kMergeSeconds, merges into this one
    /// (typing digits into one box); empty for every change a button press makes.
    std::string mergeKey;
    double time = 0;  ///< when the change was made, in seconds (any clock the caller keeps)

    /// Nothing differs: applying it would change nothing.
    bool empty() const { return !bytesChanged && !extraRulesChanged && !targetChanged; }
    /// Whether a field of group `g` changed.
    bool touches(GroupId g) const;
    /// The memory the change keeps alive beyond its neighbours: its `after` block with its extra
    /// rules, and the field list.
    std::size_t bytes() const;
};

/// Repeated small edits of one control within this many seconds merge into one step.
inline constexpr double kMergeSeconds = 1.0;

/// The change from `before` to `after`, its fields found by comparing the two.
Change makeChange(ChangeKind kind, std::string label, Snapshot before, Snapshot after);

/// The fields whose stored bytes differ between `a` and `b`: a path with index -1 for a field of
/// one element, one path per differing element of a multi-element field (Verses, the owner flags).
std::vector<FieldPath> changedFields(const SettingsBlock& a, const SettingsBlock& b);

/// The label of a change to records of `g`: "TITLE: 1TNK" for one record, "TITLE: 1TNK, 2TNK" for
/// two, "TITLE: 5 objects" for more, TITLE alone for a group of one record or no record of `g`.
std::string recordsLabel(std::string_view title, GroupId g, const std::vector<FieldPath>& fields);

/// Whether `later` may merge into `earlier`: the same non-empty merge key and kind, made at most
/// kMergeSeconds after it, and starting where `earlier` ended.
bool canMerge(const Change& earlier, const Change& later);
/// One change from `earlier`'s before to `later`'s after, labelled as `later`.
Change mergeChanges(const Change& earlier, const Change& later);

}  // namespace qrvn::core
