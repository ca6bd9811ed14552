#include "files/mapsettings.h"

#include "files/session.h"
#include "io/safewrite.h"
#include "io/scratchfolder.h"

#include <cstdlib>
#include <unistd.h>

namespace qrvn::core {
namespace {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::string fileErrorText(const FileError& e)
{
    return e.kind == FileError::Kind::WriteFailed ? saveErrorMessage(e.path.string(), e.systemText)
                                                  : loadErrorMessage(e.path.string());
}

}  // namespace

MapCommandResult attachSettingsToMap(SettingsBlock& b,
                                     const std::filesystem::path& map,
                                     CompileRequest request,
                                     Progress& progress,
                                     const RetryPrompt& retry)
{
    MapCommandResult result;
    if (const OutputCheck check = checkOutput(map, request.inputs); check.refused()) {
        result.message = check.message;
        return result;
    }
    const auto original = readWholeFile(map);
    if (!original) {
        result.message = loadErrorMessage(map.string());
        return result;
    }
    // The rules text comes from an ordinary compile into a file of its own, read back.
    const ScratchFolder scratch("qrvn-map");
    if (scratch.path().empty()) {
        result.message = saveErrorMessage(map.string(), "no temporary folder");
        return result;
    }
    request.gameFolder.clear();
    request.targetFile = scratch.path() / map.filename();
    const CompileResult compiled = compileSettings(b, request, progress, retry);
    result.warnings = compiled.warnings;
    if (compiled.status != CompileStatus::Success) {
        result.message = compiled.message;
        return result;
    }
    const auto rules = readWholeFile(request.targetFile);
    if (!rules) {
        result.message = loadErrorMessage(request.targetFile.string());
        return result;
    }
    const MapEdit edit = attachSettingsText(*original, splitLines(*rules));
    const MapFileResult written = writeMapFile(map, edit, kAttachedMessage);
    result.ok = !written.error;
    result.message = written.error ? fileErrorText(*written.error) : written.message;
    return result;
}

MapCommandResult removeSettingsFromMap(const std::filesystem::path& map)
{
    MapCommandResult result;
    if (const OutputCheck check = checkOutput(map); check.refused()) {
        result.message = check.message;
        return result;
    }
    const auto original = readWholeFile(map);
    if (!original) {
        result.message = loadErrorMessage(map.string());
        return result;
    }
    const MapFileResult written = writeMapFile(map, removeSettingsText(*original), kRemovedMessage);
    result.ok = !written.error;
    result.message = written.error ? fileErrorText(*written.error) : written.message;
    return result;
}

}  // namespace qrvn::core
