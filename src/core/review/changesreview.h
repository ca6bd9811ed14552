#pragma once
// What the changes browser needs besides the report itself: the block it compares against, built
// apart from the live settings, and its display options as the registry keeps them.

#include "prefs/colorref.h"
#include "prefs/preferences.h"
#include "review/diffreport.h"

#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

inline constexpr std::string_view kNoPreviousFile = "There is no previous file to compare against.";

struct ComparisonBlock
{
    std::optional<SettingsBlock> block;  ///< main block and custom names block of the reference
    std::string error;                   ///< why there is none
};

/// The reference of the report, built on its own: the defaults, or the file last saved read
/// afresh (prerequisites corrected as a load corrects them). Never touches the live settings.
/// Last saved without a file, or with one that cannot be read: kNoPreviousFile.
ComparisonBlock comparisonBlock(ReportSource source, std::string_view currentFile);
/// "Compare against last saved" is offered whenever the settings came from a file.
bool canCompareAgainstSaved(std::string_view currentFile);

/// The changes browser's options. Colours are COLORREF values.
struct ChangesBrowserOptions
{
    ColorRef increased = 0xFF0000;  ///< "Inc", blue
    ColorRef decreased = 0x0000FF;  ///< "Dec", red
    ColorRef changed = 0x008000;    ///< "Chg", green
    ColorRef newValue = 0;          ///< "New"
    ColorRef firstRow = 0;          ///< "Fst", the column titles
    ColorRef oldValue = 0;          ///< "Old"
    ColorRef setting = 0;           ///< "Set", the setting labels
    ColorRef heading = 0;           ///< "Hdr"
    bool verbose = true;
    bool againstDefaults = true;  ///< "CompAgainst" = "Defs"
    bool onlyTitles = false;
    bool titleSameAsRelation = false;

    /// The colour of a relation (none and changed: "Chg").
    ColorRef relationColour(Relation r) const
    {
        return r == Relation::Up ? increased : r == Relation::Down ? decreased : changed;
    }
    friend bool operator==(const ChangesBrowserOptions&, const ChangesBrowserOptions&) = default;
};

/// The store's sub key of the options.
inline constexpr std::string_view kBrowserOptionsKey = "Changes Browser Options";

/// Missing, empty and unreadable values read as their defaults.
ChangesBrowserOptions loadBrowserOptions(const PreferencesStore& store);
void saveBrowserOptions(const ChangesBrowserOptions& options, PreferencesStore& store);

}  // namespace qrvn::core
