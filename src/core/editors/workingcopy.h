#pragma once
// An editor's private copy of its part of the settings. The window shows a record from it, stores
// what its controls hold back into it, resets records in it, and hands it back in one commit that
// touches only the editor's groups. Nothing reaches the settings block before a commit.

#include "editors/editorform.h"
#include "model/fieldpath.h"
#include "model/settingsblock.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qrvn::core::editors {

/// One entry of a drop-down list: the number stored and the text shown.
struct ListItem
{
    int number;
    std::string text;
};
/// The items of the catalogue list `source` in the order the window shows them: weapons, structures
/// and images sorted by name (a prerequisite's "None" first), the others in catalogue order.
std::vector<ListItem> listItems(Ref source);
/// Whether `number` is one of the list's items (a stored number that is not gets a placeholder).
bool listHas(Ref source, std::int64_t number);

/// What the controls of one record hold, one value per form control, in the form's order. A
/// custom identifier control holds its text, or nothing while its box is unticked.
struct RecordValues
{
    std::vector<FieldValue> values;
    std::optional<std::string> customId;
};

enum class StoreError
{
    None,
    CustomIdMissing,  ///< the box is ticked and the identifier blank
    BadName,          ///< a name holds ";" or a control character
    BadNumber,        ///< a crate power-up's data box holds no number
};

struct StoreResult
{
    StoreError error = StoreError::None;
    std::string message;
    explicit operator bool() const { return error == StoreError::None; }
};

class WorkingCopy
{
public:
    WorkingCopy(const EditorForm& form, const SettingsBlock& source);

    const EditorForm& form() const { return *m_form; }
    const SettingsBlock& block() const { return m_block; }
    int records() const;

    /// Loads every record (and identifier) from `source` again; stores pending are dropped.
    void load(const SettingsBlock& source);

    /// The values the controls show for record `n` (1-based). A list whose stored number is -1
    /// shows 0 (none).
    RecordValues show(int n) const;
    /// The record `n` the controls describe, built on the current working record so fields that no
    /// control edits keep their values. Read-only and hidden controls change nothing.
    SettingsBlock build(int n, const RecordValues& v) const;
    /// The same record in `out`, bytes only: what the checks beside the controls read. The extra
    /// rules are not copied (`out` keeps its own), so this costs no more than the fixed-size
    /// blocks, however long the extra rules are.
    void buildChecked(int n, const RecordValues& v, SettingsBlock& out) const;
    /// Whether the controls differ from working record `n`.
    bool differs(int n, const RecordValues& v) const;
    /// Temporary save: writes the controls into working record `n`. A crate data box that holds no
    /// number (NaN) is refused.
    StoreResult store(int n, const RecordValues& v);

    void resetRecord(int n);
    void resetAll();
    /// Fields of record `n` to their defaults, the rest of the record as it is.
    void resetFields(int n, std::span<const Field* const> fields);

    /// Another window wrote `fields` into the settings (`source`): the working copy takes those
    /// fields over and keeps every other working value, stores pending included. A path's index
    /// -1 takes every element.
    void takeOver(const SettingsBlock& source, std::span<const FieldPath> fields);
    /// `shown` (what the controls of record `n` hold) with every control that shows one of
    /// `fields` set from the working record, the other controls as they are.
    RecordValues merged(int n, const RecordValues& shown, std::span<const FieldPath> fields) const;

    bool storesPending() const { return m_storesPending; }
    /// Copies the editor's groups into `target` and clears stores pending.
    void commitTo(SettingsBlock& target);

    /// Whether `value` lies outside control `c`'s range (a loaded value is shown as it is then).
    static bool outOfRange(const FormControl& c, double value);

private:
    void applyControls(int n, const RecordValues& v, SettingsBlock& out) const;
    bool sameAsStored(const FormControl& c, const FieldValue& value, int record) const;

    const EditorForm* m_form;
    SettingsBlock m_block;
    bool m_storesPending = false;
};

/// How a crate power-up shows its data: its DataLabel "Null" hides the box; otherwise the label is
/// the text after the first character, and a first character "!" asks for whole numbers.
struct CrateDataKind
{
    bool shown = false;
    bool whole = false;
    std::string label;
};
CrateDataKind crateDataKind(std::string_view dataLabel);
/// Whether `text` may stand in the data box of that kind: at most five characters, digits, and
/// for decimal data one point.
bool crateDataAccepts(const CrateDataKind& kind, std::string_view text);

/// The problem with a name a user typed, or an empty text: the game cuts a value at ";" and a
/// control character would break the rules file's line.
std::string nameProblem(std::string_view fieldLabel, std::string_view text);

}  // namespace qrvn::core::editors
