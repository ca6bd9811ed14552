#pragma once

// The game's own table of sound effects. A weapon's Report= names one of them (any letter case);
// any other name is no sound to the game, and the weapon fires silently. The table also tells the
// file the game plays for a name: <name>.AUD, or for the few spoken names that vary by side a
// variation extension (.V01 for the Allies, .R01 for the Soviets when a weapon fires).

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrvn::core {
class SettingsBlock;
}

namespace qrvn::core::game {

struct GameSound
{
    std::string_view name;  ///< "x" for the table's four empty places
    int priority = 0;
    bool variants = false;       ///< the file extension depends on the side and the variation
    bool aftermathOnly = false;  ///< only the Aftermath edition has this one
};

/// The table in the game's order (165 rows).
std::span<const GameSound> gameSounds();

/// The row the game takes for `name` (letter case ignored), or nothing when the game has no
/// such sound. The table's empty places ("x") are no sounds.
const GameSound* findGameSound(std::string_view name);

/// The file the game plays when a weapon of a player on that side fires `sound`.
std::string gameSoundFile(const GameSound& sound, bool allied = true);

/// Why a weapon whose Report= the table lacks is a problem (the compile's warning, the weapon
/// editor's mark).
inline constexpr std::string_view kSilentReport = "the game's sound table has no such name: this weapon fires silently";

/// The name a compile writes for an entry of the program's firing-sound list: the list's
/// machine-gun entry is MGUNINF1 to the game.
std::string_view writtenSoundName(std::string_view listId);

/// The Report= a compile writes for weapon record `weapon` (from 1): the custom name when one is
/// set, else the list's; empty for none.
std::string reportSoundName(const SettingsBlock& block, int weapon);

}  // namespace qrvn::core::game
