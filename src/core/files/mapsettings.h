#pragma once
// The Map Files commands: attach the settings to a map file (compiled as one target, then put
// after the map's own sections), and remove them again. Reading settings back from a map file
// is an ordinary import.

#include "files/mapfile.h"
#include "rules/compiledriver.h"

#include <filesystem>
#include <utility>

namespace qrvn::core {

struct MapCommandResult
{
    bool ok = false;
    std::string message;  ///< the success message, or the compile's or the file's error
    std::vector<CompileWarning> warnings;
    CompileStamp stamp;  ///< what the compile stamps into the settings (the caller applies it)
};

/// Compiles `b` as one target in memory and writes the map file as its own sections followed by
/// the rules text, keeping the previous file as .BAK. `request.targetFile` and `gameFolder` are
/// ignored; `b` is only read.
MapCommandResult attachSettingsToMap(const SettingsBlock& b,
                                     const std::filesystem::path& map,
                                     const CompileRequest& request,
                                     Progress& progress);

/// Writes the map file with its own sections and keys alone, keeping the previous file as .BAK.
MapCommandResult removeSettingsFromMap(const std::filesystem::path& map);

/// One map of an attach to many maps, and what became of it.
struct BatchMapOutcome
{
    std::filesystem::path map;     ///< the map as named or found
    std::filesystem::path output;  ///< its copy in the output folder
    bool ok = false;
    std::string message;                           ///< the attach's message, or why nothing was written for this map
    std::vector<std::filesystem::path> sideFiles;  ///< the side files copied along (their copies)
    /// Files of the output folder kept as .BAK before they were replaced: (file, its backup).
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> backups;
};

struct BatchAttachResult
{
    bool compiled = false;  ///< false: nothing was written (the compile failed, or the folder is refused)
    std::string message;    ///< why nothing was written
    std::vector<CompileWarning> warnings;
    CompileStamp stamp;  ///< what the compile stamps into the settings (the caller applies it)
    std::vector<BatchMapOutcome> maps;
};

/// The map files `paths` name: a file as it stands, and in a folder (not its subfolders) every
/// file ending .mpr and every .ini file that has a [Basic] section, in name order. A path that
/// does not exist is listed in `missing`. A file named or found twice is listed once.
std::vector<std::filesystem::path> mapsNamedBy(const std::vector<std::filesystem::path>& paths,
                                               std::vector<std::filesystem::path>& missing);

/// The files beside `map` with the same base name (letter case aside), such as a preview picture
/// or a description, but not its .BAK.
std::vector<std::filesystem::path> sideFilesOf(const std::filesystem::path& map);

/// Compiles `b` once as one target and attaches it to a copy of each map in `folder` (made when
/// missing), as a single attach does; the maps themselves are not changed. Side files of the
/// same base name are copied along. A copy that would be one of the maps, their side files or
/// `request.inputs`, or that a map before it in the list already wrote, is refused and that map
/// skipped. A copy (map or side file) that exists already is kept as .BAK first and named in the
/// outcome; one whose backup would replace a backup made for an earlier file is refused. A map
/// named twice is attached once (mapsNamedBy). Extra rules that set a map's own sections are
/// refused before anything is written.
BatchAttachResult attachSettingsToMaps(const SettingsBlock& b,
                                       const std::vector<std::filesystem::path>& maps,
                                       const std::filesystem::path& folder,
                                       const CompileRequest& request,
                                       Progress& progress);

/// The summary of a batch attach: one line per map, "NAME: message".
std::string batchSummary(const BatchAttachResult& result);

}  // namespace qrvn::core
