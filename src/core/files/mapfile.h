#pragma once
// Settings stored in map files: multiplayer maps (.mpr) and single-player missions (.ini).
//
// A map file's own data lives in six sections (Basic, Map, Waypoints, MapPack, TERRAIN,
// OverlayPack), read as the game's private-profile reader reads them: comments dropped, each
// section through a 32 767-character buffer. Attaching writes those six sections, then every
// other section of the map the rules text does not write (a mission's units, teams, triggers),
// then the rules text. A section both hold (a mission's [USSR] house settings beside our [USSR]
// multipliers) is written once, inside the rules text, with the map's own keys added.
// Removing takes out exactly the sections and keys a compile writes.
// A [Digest] section (a checksum over the file written by the map editor) no longer matches
// once the content changes, so both operations drop it; the .BAK copy keeps it.

#include "files/settingsfile.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

inline constexpr std::size_t kProfileSectionBuffer = 32767;

struct IniSection
{
    std::string name;                ///< as written in the header
    std::vector<std::string> lines;  ///< trimmed, comments and empty lines dropped
};

/// Every section of an INI text, in file order, lines as the private-profile reader returns them.
std::vector<IniSection> readIniSections(std::string_view text);

/// The six map sections in their order under their written headers, each followed by an empty
/// line (a section without lines gives the empty line alone).
std::vector<std::string> mapText(const std::vector<IniSection>& sections);

/// Section name (upper case) to the keys (upper case) a compile writes there; an empty key set
/// means the whole section belongs to the rules.
using RulesFootprint = std::map<std::string, std::set<std::string>>;
/// The footprint of rules text lines: every section they hold and every key set in it.
RulesFootprint footprintOf(const std::vector<std::string>& rulesLines);

struct MapEdit
{
    std::vector<std::string> lines;  ///< the new content of the map file
    bool digestDropped = false;
};

/// The map file with its settings taken out: map text, then every section and key the footprint
/// does not claim.
MapEdit removeSettingsText(std::string_view mapFile, const RulesFootprint& footprint);
/// The map file with `rulesLines` attached; settings attached earlier are replaced.
MapEdit attachSettingsText(std::string_view mapFile,
                           const std::vector<std::string>& rulesLines,
                           const RulesFootprint& footprint);

inline constexpr std::string_view kAttachedMessage = "Settings have been succesfully attached to map file.";
inline constexpr std::string_view kRemovedMessage = "Settings have been succesfully removed from map file.";
inline constexpr std::string_view kRemoveQuestion =
    "This will delete the rules.ini settings from the map file, are you sure that you want to do this?";
inline constexpr std::string_view kDigestDroppedNote =
    "\nThe map's [Digest] section was removed because it no longer matches the map; the previous file was kept as "
    ".BAK.";

/// The backup name of a file: the same name with the extension .BAK.
std::filesystem::path backupPathFor(const std::filesystem::path& file);

struct MapFileResult
{
    std::optional<FileError> error;  ///< nothing written when set
    std::string message;             ///< the success message (with the [Digest] note when one was dropped)
};
/// Keeps the map file as .BAK, then writes `edit` over it (temporary file and rename).
MapFileResult writeMapFile(const std::filesystem::path& file, const MapEdit& edit, std::string_view successMessage);
/// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace qrvn::core
