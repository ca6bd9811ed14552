#pragma once
// The default of every field: what the game uses when its rules file does not change a value.
// One routine per general group and per object kind; Reset all runs them in a fixed order.
// Reserved bytes are never touched.

#include "model/settingsblock.h"

#include <string_view>

namespace qrvn::core {

inline constexpr std::string_view kDefaultAuthor = "Anonymous Shareware User";
inline constexpr std::string_view kDefaultTemplateName = "Default";

namespace defaults {

/// FileVersion 9, template "Default", AddOnFlags 4, empty description, the default author,
/// DateCreated `now` (an OLE date), DateLastCompiled 0.
void resetHeader(SettingsBlock& b, double now);

void resetCrates(SettingsBlock& b);
void resetSpecialWeapons(SettingsBlock& b);
void resetChronoshift(SettingsBlock& b);
void resetRepair(SettingsBlock& b);
void resetCombat(SettingsBlock& b);
void resetIncome(SettingsBlock& b);
void resetAudioVisual(SettingsBlock& b);
void resetComputerMovement(SettingsBlock& b);
/// FineDiffControl and MCVUndeploy to 0 (also the Settings menu's Reset Misc. Settings).
void resetMiscellaneous(SettingsBlock& b);
void resetRecharge(SettingsBlock& b);
void resetAI(SettingsBlock& b);
void resetIQ(SettingsBlock& b);
void resetMultiplayer(SettingsBlock& b);
void resetAftermath(SettingsBlock& b);

void resetDifficulty(SettingsBlock& b, int level);  ///< 1..3
void resetPowerup(SettingsBlock& b, int n);         ///< 1..17, 0 = all seventeen
void resetStructure(SettingsBlock& b, int n);       ///< 1..50
void resetVehicle(SettingsBlock& b, int n);         ///< 1..36
void resetInfantry(SettingsBlock& b, int n);        ///< 1..26
void resetWeapon(SettingsBlock& b, int n);          ///< 1..43
void resetProjectile(SettingsBlock& b, int n);      ///< 1..18
void resetWarhead(SettingsBlock& b, int n);         ///< 1..9
void resetCountry(SettingsBlock& b, int n);         ///< 1..8
void resetLand(SettingsBlock& b, int n);            ///< 1..9

/// Every entry of the custom names block empty (all 1 109 bytes zero).
void clearCustomNames(SettingsBlock& b);

/// Record `n` of an array group to its default (the editors' Reset buttons); singleton groups
/// (and the general settings as a whole) ignore `n`.
void resetRecord(SettingsBlock& b, GroupId g, int n);
/// Every record of a group (the editors' Reset All buttons).
void resetGroup(SettingsBlock& b, GroupId g);

}  // namespace defaults

/// Reset all: header, then every group in the fixed order, then the custom names block and the
/// extra rules cleared.
void resetAll(SettingsBlock& b, double now);

/// A block holding the defaults, as a fresh New would make it (DateCreated `now`).
SettingsBlock defaultBlock(double now = 0);

}  // namespace qrvn::core
