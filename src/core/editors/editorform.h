#pragma once
// The editor windows as data: which controls each editor shows, the field each one edits, its
// label, range, hint and page, and the editor's own numbers and texts. One form builder in the
// windows turns a form into widgets; the tests check the tables against the field registry.

#include "model/fields.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrvn::core::editors {

enum class ControlKind : std::uint8_t
{
    Text,       ///< line edit: the record's name
    Spin,       ///< whole number
    Decimal,    ///< number with decimals
    Check,      ///< yes/no
    List,       ///< drop-down list of a catalogue list (see Ref)
    CustomId,   ///< "use custom identifier" box with its text, stored in the custom names block
    Slider,     ///< a fraction 0 to 1 shown as a whole percent 0 to 100
    CrateData,  ///< a power-up's data: five characters, whole or decimal by the record's DataLabel
};

/// How the game reads the key a control writes; ends the control's tool tip.
enum class GameReading : std::uint8_t
{
    WholeNumber,
    FixedPoint,  ///< 0 to 255.996 in steps of 1/256
    YesNo,       ///< by its first letter
    Name,        ///< a name from a list
    Percent,
    Text,
};

enum ControlFlag : std::uint16_t
{
    NoFlags = 0,
    ReadOnly = 1 << 0,       ///< shown, not editable (the single-country owner boxes)
    Hidden = 1 << 1,         ///< not shown; its stored value is kept
    NoGameEffect = 1 << 2,   ///< the game never reads this key for this kind: marked beside the control
    LabelToggles = 1 << 3,   ///< clicking the label toggles the box
    PercentSuffix = 1 << 4,  ///< shown with "%"
    PropertyButton = 1 << 5  ///< a button beside the list opens that object's editor
};

struct FormControl
{
    std::string_view objectName;
    std::string_view label;
    const Field* field;        ///< nullptr for the custom identifier (the form's custom group)
    std::uint8_t element = 0;  ///< element of a multi-element field (owner flag, armour type)
    ControlKind kind = ControlKind::Spin;
    double minimum = 0;
    double maximum = 0;
    std::uint8_t decimals = 0;
    double step = 1;
    std::uint8_t page = 0;     ///< index into the form's pages
    std::string_view heading;  ///< group box the control sits in, empty for none
    std::string_view hint;
    Ref list = Ref::None;
    std::uint16_t flags = NoFlags;
    std::string_view rulesKey;  ///< the key the compile writes (the field name when empty)
};

/// The texts a record editor shows around navigation, reset and closing.
struct RecordTexts
{
    std::string_view closeQuestion;
    std::string_view resetThis;  ///< Reset menu entry
    std::string_view resetAll;
    std::string_view resetThisHint;
    std::string_view resetAllHint;
    std::string_view resetAllQuestion;
    std::string_view resetAllDone;  ///< empty: no confirmation
    std::string_view previousHint;  ///< "Select Previous Vehicle - "
    std::string_view nextHint;
    std::string_view customIdMissing;  ///< blank custom identifier message
    std::string_view captionPrefix;    ///< "Vehicle Settings - [" comes before the object's name
    int questionHelp = 3;              ///< help context of the record questions, 0 for none
    /// Asked before another record is shown while the shown one has changed; empty for
    /// "Changes have been made, do you wish to temporarily save them?".
    std::string_view moveQuestion = {};
    /// The hint of the "&Save" button that stores the shown record; empty: no such button.
    std::string_view saveHint = {};
    std::string_view selectHint = {};  ///< the Select button's hint, empty for none
};

struct EditorForm
{
    std::string_view className;
    std::string_view caption;
    std::optional<int> windowNumber;  ///< none for the Aftermath editor
    int saveNumber;
    std::string_view viewItem;
    std::string_view viewCaption;
    int helpContext;  ///< 0: none
    int hintsTopic;
    std::string_view closeAllName;
    GroupId group;
    std::optional<GroupId> customGroup;
    std::span<const std::string_view> pages;
    std::span<const FormControl> controls;
    /// Fields of the group that no control shows; a store keeps their working values.
    std::span<const Field* const> kept;
    RecordTexts texts;
    /// The part of the general settings the editor edits (generalParts()), empty for none. An
    /// editor of the general group edits that part only; another group's editor edits it besides.
    std::string_view generalPart;
};

/// Every editor form, in window-number order.
std::span<const EditorForm> editorForms();
/// The form of the editor whose class name is `className`, or nullptr.
const EditorForm* findForm(std::string_view className);
/// The form opened by window number `number`, or nullptr.
const EditorForm* formForWindow(int number);

/// The fields an editor edits: every field of its group (of the group's part, for the general
/// group), and of its general part. A commit copies only these fields' bytes.
std::vector<const Field*> editedFields(const EditorForm& form);
/// The record of `f` that record `n` of the editor shows (singleton groups have one).
int recordOf(const Field& f, int n);

/// The largest and smallest value a field's type can hold.
double typeMinimum(const Field& f);
double typeMaximum(const Field& f);

/// The smallest and largest value the editor's box for element `element` of `f` offers; nothing
/// when no editor shows the field in a number box.
std::optional<std::pair<double, double>> editorRange(const Field& f, int element);
/// The number box that shows element `element` of `f` in an editor, or nullptr.
const FormControl* editorControl(const Field& f, int element);

/// The tool tip of a control: its hint, then the key it writes and how the game reads it.
std::string toolTip(const FormControl& c);
GameReading gameReading(const FormControl& c);

}  // namespace qrvn::core::editors
