/*
 * Holds each toolbar command's caption and hint, and turns the stored toolbar config, a
 * comma-separated list of command numbers, into a list of buttons and back. stringResource maps
 * numeric ids onto the table: ids from 1001 give captions and ids from 2001 give hints, both
 * starting at command 1.
 */
#include "prefs/toolbar.h"

#include "prefs/preferences.h"

#include <algorithm>
#include <array>

namespace qrvn::core {

namespace {

struct ButtonTexts
{
    std::string_view caption;
    std::string_view hint;
};

// Indexed by window number - 1.
constexpr std::array<ButtonTexts, kLastToolbarCommand> kButtons = {{
    {"A.I", "Show the Artifical Intelliegence Window"},
    {"A/V", "Show the Audio / Visual Window"},
    {"Browser", "Show the Changes Browser Window"},
    {"C & D", "Show the Combat and Damage Window"},
    {"Compile", "Compile Settings for use with Red Alert"},
    {"Crates", "Show the Crate Settings Window"},
    {"Cs FX", "Show the Chronoshift Special Effects Window"},
    {"Diffs", "Show the Difficulty Settings Window"},
    {"Country", "Show the Country Settings Window"},
    {"Income", "Show the Income Settings Window"},
    {"Infantry", "Show the Infantry Settings Window"},
    {"IQ", "Show the IQ Settings Window"},
    {"Land", "Show the Land Characteristics Window"},
    {"Info", "Get Latest Info from a Quorvane web site"},
    {"Movement", "Show the Movement Controls Window"},
    {"M.Player", "Show the Multiplayer Settings Window"},
    {"New", "Reset all settings and start from scratch"},
    {"Open", "Open a file from Disk"},
    {"Options", "Show the Options Window"},
    {"Projectile", "Show the Projectile Settings Window"},
    {"Q. Change", "Show the Quick Change Window"},
    {"Q. Index", "Show the Quick Index Window"},
    {"R & R", "Show the Repair and Refit Settings Window"},
    {"Recharge", "Show the Recharge Times Window"},
    {"Run R.A", "Run Red Alert"},
    {"Save", "Save Settings to a File"},
    {"Spec Weaps", "Show the Special Weapons Settings Window"},
    {"Structures", "Show the Structure Settings Window"},
    {"Vehicles", "Show the Vehicle Settings Window"},
    {"Weapons", "Show the Weapon Settings Window"},
    {"Warheads", "Show the Warhead Settings Window"},
    {"Help", "Consult the On-Line Help Manual"},
    {"Hints", "Show the Hints Window"},
}};

}  // namespace

ToolbarLayout toolbarLayout(std::string_view config)
{
    ToolbarLayout layout;
    // The unset config is replaced by the default before parsing, and layout.config keeps the text
    // actually used.
    if (config == kUnsetToolbarConfig)
        config = kDefaultToolbarConfig;
    layout.config = std::string(config);
    if (trimmed(config).empty())
        return layout;
    std::size_t start = 0;
    // `<=` reads the part after the last comma, even an empty one; the loop ends when start
    // reaches size + 1. "5,x,-1" keeps only 5, because parts that are not numbers or are outside 0
    // to kLastToolbarCommand are skipped.
    while (start <= config.size()) {
        const auto comma = std::min(config.find(',', start), config.size());
        const auto number = parseWholeNumber(config.substr(start, comma - start));
        if (number && *number >= 0 && *number <= kLastToolbarCommand)
            layout.buttons.push_back(*number);
        start = comma + 1;
    }
    return layout;
}

// Joins with commas and no trailing comma; an empty list gives empty text.
std::string toolbarConfig(const std::vector<int>& buttons)
{
    std::string text;
    for (const int n : buttons)
        text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

std::optional<std::string_view> stringResource(int id)
{
    // Id 1001 gives kButtons[0].caption, and 2001 gives the hint of the same command.
    if (id > 1000 && id <= 1000 + kLastToolbarCommand)
        return kButtons[std::size_t(id - 1001)].caption;
    if (id > 2000 && id <= 2000 + kLastToolbarCommand)
        return kButtons[std::size_t(id - 2001)].hint;
    return std::nullopt;
}

std::string stringResourceText(int id)
{
    if (const auto text = stringResource(id))
        return std::string(*text);
    // An unknown id such as 5 gives "String ID 5 Not Found".
    return "String ID " + std::to_string(id) + " Not Found";
}

}  // namespace qrvn::core
