#pragma once
// The toolbar configuration and the window numbers' button texts.
//
// The configuration is a comma-separated list of window numbers in toolbar order; 0 stands for
// a separator. Button n shows caption string 1000 + n and hint string 2000 + n.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

inline constexpr std::string_view kDefaultToolbarConfig = "18,26,0,5,25,3,0,29,30,11,32";
/// The highest window number that can sit on the toolbar.
inline constexpr int kLastToolbarCommand = 33;

/// What the preference holds until a layout has been stored: it builds the default layout.
inline constexpr std::string_view kUnsetToolbarConfig = " ";

/// The layout a configuration string builds, and the string to store afterwards. Any other
/// string is a list split at commas, so "5" is a one-button toolbar and "" an empty one.
/// Entries that are not whole numbers from 0 to kLastToolbarCommand are skipped.
struct ToolbarLayout
{
    std::vector<int> buttons;  ///< window numbers, 0 = separator
    std::string config;        ///< what the preference holds from now on
};
ToolbarLayout toolbarLayout(std::string_view config);
/// The numbers joined with commas: what the toolbar editor stores ("" for no buttons).
std::string toolbarConfig(const std::vector<int>& buttons);

/// The text of string resource `id` (1001..1033 captions, 2001..2033 hints), or nothing.
std::optional<std::string_view> stringResource(int id);
/// The resource text, or "String ID <id> Not Found".
std::string stringResourceText(int id);

}  // namespace qrvn::core
