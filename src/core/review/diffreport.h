#pragma once
// The differences report: every setting in which the current settings differ from a reference
// (the defaults, or the last saved file), group by group, as rows of four texts.

#include "model/settingsblock.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

struct ReportRow
{
    std::string setting;  ///< "!title" for a group heading, "!- name" for an object heading, else 4 blanks + label
    std::string newValue;
    std::string relation;
    std::string oldValue;

    bool isHeading() const { return !setting.empty() && setting.front() == '!'; }
    friend bool operator==(const ReportRow&, const ReportRow&) = default;
};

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

/// Builds the data rows (the column titles are not part of them). Custom image and report
/// identifiers are read from `current`'s custom names block.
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
