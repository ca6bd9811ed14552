#include "files/mapsettings.h"

#include "io/safewrite.h"
#include "files/session.h"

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

// A private folder for the compile's own output, removed on every way out.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qrvn-map-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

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
    ScratchFolder scratch;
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
