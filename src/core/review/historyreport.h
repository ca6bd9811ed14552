#pragma once
// The history of changes as people read it: each change's fields in the differences report's
// wording (setting, old value, new value), and the whole history as Markdown release notes.

#include "files/change.h"
#include "review/diffreport.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// One field a change wrote, in the report's wording (code page).
struct ChangeDetail
{
    std::string_view group;   ///< the group's title
    std::string_view object;  ///< the object's display name; empty outside groups of objects
    std::string setting;      ///< the setting's label, or "[Section] Key" of the extra rules
    std::string oldValue;
    std::string newValue;
};

/// What `change` wrote, one detail per setting the differences report shows, in its order.
std::vector<ChangeDetail> changeDetails(const Change& change);
/// "Vehicles / Light Tank / Cost: 700 → 800" in UTF-8.
std::string detailText(const ChangeDetail& detail);

/// One step of the history for the Markdown notes.
struct HistoryStep
{
    const Change* change = nullptr;
    std::string time;  ///< when it was made, as the window shows it
};

/// Release notes of a mod: a heading per change, in order, with what it wrote. `start` is what
/// began the history ("Open MINE.QVS"); `letGo` the older steps no longer kept. UTF-8.
std::string historyMarkdown(const std::vector<HistoryStep>& steps, std::string_view start, int letGo);

}  // namespace qrvn::core
