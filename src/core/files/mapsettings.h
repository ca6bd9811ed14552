#pragma once
// The Map Files commands: attach the settings to a map file (compiled as one target, then put
// after the map's own sections), and remove them again. Reading settings back from a map file
// is an ordinary import.

#include "files/mapfile.h"
#include "rules/compiledriver.h"

#include <filesystem>

namespace qrvn::core {

struct MapCommandResult
{
    bool ok = false;
    std::string message;  ///< the success message, or the compile's or the file's error
    std::vector<CompileWarning> warnings;
};

/// Compiles `b` as one target and writes the map file as its own sections followed by the rules
/// text, keeping the previous file as .BAK. `request.targetFile` and `gameFolder` are ignored.
MapCommandResult attachSettingsToMap(SettingsBlock& b,
                                     const std::filesystem::path& map,
                                     CompileRequest request,
                                     Progress& progress,
                                     const RetryPrompt& retry);

/// Writes the map file with its own sections and keys alone, keeping the previous file as .BAK.
MapCommandResult removeSettingsFromMap(const std::filesystem::path& map);

}  // namespace qrvn::core
