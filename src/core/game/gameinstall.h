#pragma once
// The game's folder: finding its executables and add-on packs, putting back its own rules
// (Restore) and swapping the rules files with their backups (Rollback).
//
// The game names its files in upper case but the file system may be case-sensitive, so every
// lookup goes through findGameFile, which ignores case.

#include "game/gamefolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

/// The installed add-on packs (see gamefolder.h for the detection).
using AddOns = InstalledPacks;

/// What the locate dialog reports for a chosen folder: the information box text, or nothing
/// when no pack was found. Counterstrike counts as found only through Expand.mix here.
std::optional<std::string> addOnFoundMessage(bool counterstrikeFound, bool aftermathFound);

/// The executable of the chosen edition: RA95.EXE (Windows) or RA.EXE (MS-DOS).
std::string_view gameExecutableName(bool windowsEdition);
/// "Found Windows 95 version", "Found dos version" or "Not Found".
std::string_view searchStatusText(bool windowsEdition, bool found);

/// Rules.ini is present, so the rules text editor can open it.
bool hasRulesIni(const std::filesystem::path& folder);
/// RULES.INI with RULES.BAK, or AFTRMATH.INI with AFTRMATH.BAK, is present.
bool canRollback(const std::filesystem::path& folder);

inline constexpr std::string_view kRestoredMessage = "Red Alert defaults restored.";
inline constexpr std::string_view kRollbackMessage =
    "Previous settings restored.\n** N B ** The settings in Quorvane 98 may not now match the settings for RedAlert.";

/// Moves RULES.INI and AFTRMATH.INI over their .BAK files, so the game runs on its built-in
/// rules. Failures are ignored: the caller shows its message either way.
void restoreGameDefaults(const std::filesystem::path& folder);
/// Swaps each .INI with its .BAK where both exist (through a .TMP file).
void rollbackRules(const std::filesystem::path& folder);

}  // namespace qrvn::core
