#pragma once
// The differences report: every setting in which the current settings differ from a reference
// (the defaults, or the last saved file), group by group, as rows of four texts.

#include "model/settingsblock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// How a property row's new value stands to its old one (none for headings).
enum class Relation : std::uint8_t
{
    None,
    Up,
    Down,
    Changed
};

struct ReportRow
{
    std::string setting;  ///< "!title" for a group heading, "!- name" for an object heading, else 4 blanks + label
    std::string newValue;
    std::string relation;
    std::string oldValue;

    // Where the row comes from; not shown, used by the filter, the exports and to open the editor.
    Relation kind = Relation::None;
    std::string_view group;        ///< the group's title
    std::string_view object;       ///< the object's display name; empty outside groups of objects
    int record = 0;                ///< the object's record (from 1); 0 outside groups of objects
    const Field* field = nullptr;  ///< the field compared; none for headings and data error rows
    int element = 0;               ///< the element of a multi-element field (owner flag, armour type)

    bool isHeading() const { return !setting.empty() && setting.front() == '!'; }
    bool isGroupHeading() const { return isHeading() && !setting.starts_with("!- "); }
    /// The label without its indent (a heading without its "!" or "!- ").
    std::string_view label() const;
    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

/// The group behind the report section titled `title` (a row's `group`); nothing for the extra
/// rules.
std::optional<GroupId> reportSectionGroup(std::string_view title);

/// The relation texts: words (verbose) or a blank, a symbol-font code and a blank.
enum class RelationStyle
{
    Verbose,
    Arrows
};

/// The arrow codes of RelationStyle::Arrows, drawn in a symbol font.
inline constexpr char kArrowUp = '\xF1';
inline constexpr char kArrowDown = '\xF2';
inline constexpr char kArrowChanged = '\xF4';

inline constexpr std::string_view kNoChangesMessage = "There are no changes to display";
/// The group of the extra rules rows ("[Section] Key"), and the value of a key one side lacks.
inline constexpr std::string_view kExtraRulesGroup = "Extra Rules";
inline constexpr std::string_view kNotSet = "(not set)";

/// Builds the data rows (the column titles are not part of them). Custom image and report
/// identifiers of the new values are read from `current`'s custom names block, those of the old
/// values from `reference`'s.
std::vector<ReportRow> buildDiffReport(const SettingsBlock& reference,
                                       const SettingsBlock& current,
                                       RelationStyle style = RelationStyle::Verbose);

/// A real value as the report shows it: 9 significant digits, at most 5 decimals, trailing zeros
/// and a trailing point removed, always "." as the separator.
std::string reportRealText(double value);

/// Where the text report comes from.
enum class ReportSource
{
    Defaults,
    LastSaved
};

/// The report's first line: "Changes made from defaults for NAME are :" or "Changes Since Last Save
/// for NAME are :", NAME being the file's name without its folder, or "Untitled.Qvs".
std::string reportTitle(ReportSource source, std::string_view currentFile);

/// The boxed plain-text report (export and print): lines in the code page, without line ends.
/// Arrow codes become "^" (up), "v" (down) and "<>" (changed) so the text reads without a symbol font.
std::vector<std::string> textReport(const std::vector<ReportRow>& rows,
                                    ReportSource source,
                                    std::string_view currentFile,
                                    std::string_view description,
                                    std::string_view applicationTitle);
/// The lines joined with CR LF, each line ended.
std::string joinCrLf(const std::vector<std::string>& lines);

}  // namespace qrvn::core
