#pragma once
// Facts about a game folder that a compile needs. The game runs on case-insensitive file systems
// (Windows, or Wine on Linux), so every game file is looked up regardless of letter case, and an
// existing file is replaced under its own name rather than beside a second spelling.

#include <filesystem>
#include <optional>
#include <string_view>

namespace qrvn::core {

inline constexpr std::string_view kRulesFileName = "Rules.INI";
inline constexpr std::string_view kAftermathFileName = "Aftrmath.INI";
inline constexpr std::string_view kCounterstrikeMix = "Expand.mix";
inline constexpr std::string_view kAftermathMix = "Expand2.mix";
inline constexpr std::string_view kWindowsExecutable = "RA95.EXE";
inline constexpr std::string_view kDosExecutable = "RA.EXE";

/// The entry of `folder` whose name equals `name` ignoring ASCII letter case: an exact match
/// first, else the first such entry in name order (so the choice does not depend on directory
/// order). nullopt when there is none or the folder cannot be read.
std::optional<std::filesystem::path> findGameFile(const std::filesystem::path& folder, std::string_view name);

/// `findGameFile`, or `folder / name` when no spelling of it exists yet.
std::filesystem::path gameFilePath(const std::filesystem::path& folder, std::string_view name);

/// The backup name of a file: the same name with its extension replaced by ".BAK" ("Rules.BAK").
std::filesystem::path backupName(const std::filesystem::path& file);

struct InstalledPacks
{
    bool counterstrike = false;
    bool aftermath = false;
    friend bool operator==(const InstalledPacks&, const InstalledPacks&) = default;
};
/// Counterstrike when Expand.mix is there, Aftermath when Expand2.mix is there; Aftermath installed
/// implies Counterstrike installed.
InstalledPacks detectAddOns(const std::filesystem::path& folder);

}  // namespace qrvn::core
