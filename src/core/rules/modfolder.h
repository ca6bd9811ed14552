#pragma once
// What a compile for the Remastered Collection or for CnCNet's online play writes besides the
// rules text: a mod folder with its manifest, or the online-play file names.
//
// A Remastered mod is a folder DIR/<Mod>/ holding ccmod.json (the manifest the launcher lists
// under Options > Mods) and the rules files. Whether the game's mod path is <Mod>/ or <Mod>/Data/
// is not known for certain, so RULES.INI (and AFTRMATH.INI when the settings write one) go into
// both as identical copies. A Workshop-ready folder puts the mod one level deeper, inside a
// folder of its own that is uploaded whole: DIR/<Mod>_Workshop/<Mod>/.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrvn::core {

inline constexpr std::string_view kModManifestName = "ccmod.json";
inline constexpr std::string_view kModDataFolder = "Data";
inline constexpr std::string_view kModRulesName = "RULES.INI";
inline constexpr std::string_view kModAftermathName = "AFTRMATH.INI";
inline constexpr std::string_view kWorkshopSuffix = "_Workshop";
/// The folder under the user's documents where the Remastered Collection looks for local Red Alert
/// mods (on Windows: Documents\CnCRemastered\Mods\Red_Alert).
inline constexpr std::string_view kRemasteredModsFolder = "CnCRemastered/Mods/Red_Alert";
/// The files CnCNet's executable reads in online play (started with -SPAWN) instead of RULES.INI
/// and AFTRMATH.INI.
inline constexpr std::string_view kSpawnRulesName = "SPAWN.XDP";
inline constexpr std::string_view kSpawnAftermathName = "SPAWNAM.XDP";

/// The manifest of a Remastered mod.
struct ModManifest
{
    std::string name;  ///< UTF-8, like the other texts; shown in the mods list and, through
                       ///< modFolderName, the mod folder's name
    std::string description;
    std::string author;
    int loadOrder = 1;
    int versionHigh = 1;  ///< at least 1: the launcher refuses 0
    int versionLow = 0;
};

/// "X.Y" (or "X") as version_high X and version_low Y: whole numbers, X at least 1, both at most
/// 2147483647. nullopt for anything else.
std::optional<std::pair<int, int>> parseModVersion(std::string_view text);

/// ccmod.json of `manifest`: the seven keys (name, description, author, load_order, version_high,
/// version_low, game_type "RA"), strings (UTF-8) escaped as JSON, lines ending CR LF.
std::string modManifestJson(const ModManifest& manifest);

/// The folder name of a mod called `name`: characters a Windows file name cannot hold and
/// control characters become "_", spaces and dots at the end are cut; empty when nothing is left.
std::string modFolderName(std::string_view name);

/// Where a mod goes and how it is laid out.
struct ModFolderRequest
{
    std::filesystem::path folder;  ///< DIR: the mods folder (or the Workshop upload's parent)
    ModManifest manifest;
    bool workshop = false;  ///< DIR/<Mod>_Workshop/<Mod>/ instead of DIR/<Mod>/

    /// The mod's own folder: DIR/<Mod>/ or DIR/<Mod>_Workshop/<Mod>/.
    std::filesystem::path modFolder() const;
    /// Every file the mod folder gets, in writing order: ccmod.json, RULES.INI, Data/RULES.INI,
    /// and with `withAftermath` AFTRMATH.INI and Data/AFTRMATH.INI.
    std::vector<std::filesystem::path> files(bool withAftermath) const;
};

/// Why `request` cannot be written (an empty mod name, a version_high below 1); nothing when it can.
std::optional<std::string> modFolderProblem(const ModFolderRequest& request);

/// The Remastered Collection's local mods folder under `documents` (the user's documents folder),
/// when it exists there.
std::optional<std::filesystem::path> defaultRemasteredModsFolder(const std::filesystem::path& documents);

}  // namespace qrvn::core
