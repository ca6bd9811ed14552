#pragma once
// Settings stored in map files: multiplayer maps (.mpr) and single-player missions (.ini).
//
// A map file's own data lives in six sections (Basic, Map, Waypoints, MapPack, TERRAIN,
// OverlayPack), read whole with comments dropped, however long. Attaching writes those six
// sections, then every other section of the map the rules text does not write (a mission's units,
// teams, triggers), then the rules text. The rules text starts with its "; Created With ..."
// header line, and everything from that line to the end of the file is ours, except what follows
// an own-keys comment line inside a section: a section both hold (a mission's [USSR] house
// settings beside our [USSR] multipliers, or a map's [BADR] TechLevel) is written once, inside
// the rules text, with the map's own lines after that comment. A map line whose key the rules
// text sets in that section stays there as a comment, so that removing the settings or attaching
// other ones gives it back. The game and the import both skip comments, so they read the map keys
// the rules leave unset and our values for the rest.
//
// Removing writes the map's own sections and keys alone. A [Digest] section (a checksum over the
// file written by the map editor) no longer matches once the content changes, so both operations
// drop it; the .BAK copy keeps it.

#include "files/settingsfile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

struct IniSection
{
    std::string name;                ///< as written in the header
    std::vector<std::string> lines;  ///< trimmed, comments and empty lines dropped
};

/// The lines of a text: LF, CR LF and a CR alone each end a line.
std::vector<std::string_view> textLines(std::string_view text);

/// Every section of an INI text, in file order, with its lines trimmed and comments dropped.
std::vector<IniSection> readIniSections(std::string_view text);

/// The six map sections in their order under their written headers, each followed by an empty
/// line (a section without lines gives the empty line alone). Sections of the same map name
/// (BASIC and Basic) count as one.
std::vector<std::string> mapText(const std::vector<IniSection>& sections);

/// The line that starts the rules text we attach; what follows it belongs to the settings.
inline constexpr std::string_view kRulesTextStart = "; Created With ";
/// The comment line after which a section of the rules text holds the map's own lines.
inline constexpr std::string_view kMapOwnKeysLine =
    "; The map's own keys (commented out where the settings above set them):";

/// The map's own content of a map file: its sections in file order (the six map sections
/// included, a section written twice joined into one), without the settings attached to it.
struct MapContent
{
    std::vector<IniSection> sections;
    bool digestDropped = false;  ///< the file had a [Digest] section, which is not part of the content
};
MapContent mapOwnContent(std::string_view mapFile);

/// The map's own sections ([Basic], [Map], [Waypoints], [MapPack], [TERRAIN], [OverlayPack]) and
/// [Digest] that a rules text sets, as "[Name]", each once: extra rules holding them must not be
/// attached to a map.
std::vector<std::string> mapSectionsSetBy(std::string_view rulesText);
/// Why the settings are not attached when their extra rules set those sections.
std::string mapSectionsRefusal(const std::vector<std::string>& headers);

/// Whether the text carries settings we attached.
bool carriesSettings(std::string_view mapFile);

struct MapEdit
{
    std::vector<std::string> lines;  ///< the new content of the map file
    bool digestDropped = false;
};

/// The map file with its settings taken out: the map text, then the map's other sections.
MapEdit removeSettingsText(std::string_view mapFile);
/// The map file with `rulesLines` (a compile's text, starting with its header comments) attached;
/// settings attached earlier are replaced.
MapEdit attachSettingsText(std::string_view mapFile, const std::vector<std::string>& rulesLines);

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
/// Keeps the map file as .BAK, then writes `edit` over it (temporary file and rename). A map that
/// already carries our settings leaves an existing .BAK alone: that one holds the map as it was
/// before settings were first attached.
MapFileResult writeMapFile(const std::filesystem::path& file, const MapEdit& edit, std::string_view successMessage);
/// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace qrvn::core
