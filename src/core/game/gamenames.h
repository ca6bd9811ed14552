#pragma once
// The names the game knows when a value names something: its structure types in the game's own
// order (which decides the bit a prerequisite takes), weapons, projectiles, warheads, armour,
// crates, ground units and sounds. Every comparison ignores letter case, as the game's does.

#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core::game {

/// The game's number of structure type `name` (0 ATEK .. 31 TSLA, then fakes, walls, mines,
/// V01..V37, barrels, the queen and larvae: 87 in all), or nullopt.
std::optional<int> structureNumber(std::string_view name);

/// The name of structure type number `n`, or "".
std::string_view structureName(int n);

/// Prerequisites are a 32-bit set: only the first 32 structure types have a bit of their own.
inline constexpr int kPrerequisiteBits = 32;

/// The identifier (as the game spells it) of `name` in the table a "name-ref:WHAT" parser looks
/// in (weapon, projectile, warhead, armor, crate, unit, sound), or nullopt when the game does
/// not know it. Tables the game's list is not fully known for (anim) give nullopt for every
/// name; `knowsNames` tells them apart.
std::optional<std::string> knownName(std::string_view what, std::string_view name);
/// Whether the table of `what` is complete, so that a name missing from it is unknown to the game.
bool knowsNames(std::string_view what);

}  // namespace qrvn::core::game
