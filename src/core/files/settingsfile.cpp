#include "files/settingsfile.h"

#include "io/safewrite.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace qrvn::core {
namespace {

using namespace fields;

std::int16_t versionOf(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string systemErrorText(int code)
{
    return std::system_category().message(code);
}

}  // namespace

ReadOutcome
readSettingsImage(const std::vector<std::uint8_t>& bytes, SettingsBlock& target, const std::filesystem::path& path)
{
    if (bytes.size() < 2)
        return FileError{FileError::Kind::Unreadable, path, bytes.size(), "FileVersion", {}};
    if (versionOf(bytes) != kFileVersion)
        return FileError{FileError::Kind::WrongVersion, path, 0, "FileVersion", {}};
    if (bytes.size() < kMainBlockSize)
        return FileError{FileError::Kind::Truncated, path, bytes.size(), "main block", {}};
    const bool hasCustom = (bytes[group(GroupId::Header).offsetOf(header::AddOnFlags)] & kHasCustomNames) != 0;
    if (hasCustom && bytes.size() < kSettingsFileSize)
        return FileError{FileError::Kind::Truncated, path, bytes.size(), "custom names block", {}};

    std::copy_n(bytes.begin(), kMainBlockSize, target.mainBytes().begin());
    if (hasCustom) {
        std::copy_n(bytes.begin() + kCustomOffset, kCustomBlockSize, target.customBytes().begin());
    } else {
        target.setInt(header::AddOnFlags, target.getInt(header::AddOnFlags) | kHasCustomNames);
        target.customBytes().fill(0);
    }
    return std::nullopt;
}

ReadOutcome readSettingsFile(const std::filesystem::path& path, SettingsBlock& target)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return FileError{FileError::Kind::NotFound, path, 0, {}, {}};
    auto bytes = readAll(path, kSettingsFileSize);
    if (!bytes)
        return FileError{FileError::Kind::Unreadable, path, 0, "FileVersion", {}};
    return readSettingsImage(*bytes, target, path);
}

std::vector<std::uint8_t> settingsImage(const SettingsBlock& block)
{
    std::vector<std::uint8_t> image(kSettingsFileSize, 0);
    std::copy(block.mainBytes().begin(), block.mainBytes().end(), image.begin());
    std::copy(block.customBytes().begin(), block.customBytes().end(), image.begin() + kCustomOffset);
    return image;
}

std::optional<FileError>
writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, const WriteFunction& write)
{
    // A folder, device or pipe is never replaced; a symbolic link keeps pointing at the new file.
    const OutputCheck check = checkOutput(path);
    if (check.refused())
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, check.reason};
    const TemporaryWrite tmp = writeTemporaryBeside(check.target, bytes, write);
    int error = tmp.error;
    if (error == 0 && std::rename(tmp.path.c_str(), check.target.c_str()) != 0) {
        error = errno;
        std::remove(tmp.path.c_str());
    }
    if (error != 0)
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, systemErrorText(error)};
    return std::nullopt;
}

std::optional<FileError> writeSettingsFile(const std::filesystem::path& path, const SettingsBlock& block)
{
    const std::vector<std::uint8_t> image = settingsImage(block);
    return writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

int correctPrerequisites(SettingsBlock& block)
{
    int changed = 0;
    const auto fix = [&](const Field& pre1, const Field& pre2) {
        for (int n = 1; n <= group(pre1.group).records; ++n)
            for (const Field* f : {&pre1, &pre2})
                if (block.getInt(*f, n) == -1) {
                    block.setInt(*f, 0, n);
                    ++changed;
                }
    };
    fix(vehicles::Prerequisite1, vehicles::Prerequisite2);
    fix(structures::Prerequisite1, structures::Prerequisite2);
    fix(infantry::Prerequisite1, infantry::Prerequisite2);
    return changed;
}

bool readHeaderInfo(const std::filesystem::path& path, HeaderInfo& info)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    const auto bytes = readAll(path, kMainBlockSize);
    if (!bytes || bytes->size() < 788)
        return false;
    SettingsBlock scratch;
    std::copy(bytes->begin(), bytes->end(), scratch.mainBytes().begin());
    HeaderInfo result;
    result.fileVersion = int(scratch.getInt(header::FileVersion));
    result.description = scratch.getString(header::Description);
    result.author = scratch.getString(header::Author);
    result.dateCreated = scratch.getDate(header::DateCreated);
    if (result.fileVersion == 5)
        result.templateName = "Default (is a version 5 file)";
    else if (result.fileVersion < 5)
        result.templateName = "INVALID FILE";
    else if (bytes->size() >= kMainBlockSize)
        result.templateName = scratch.getString(templ::TemplateName);
    else
        result.templateName = "INVALID FILE";  // a newer header too short to hold its template name
    info = std::move(result);
    return true;
}

std::string notFoundMessage(std::string_view nameAsGiven)
{
    return "The file \"" + std::string(nameAsGiven) + "\" was not found.";
}

std::string loadErrorMessage(std::string_view fileName)
{
    return "An error occured when loading a file.\n" + std::string(fileName);
}

std::string saveErrorMessage(std::string_view fileName, std::string_view systemText)
{
    return "An error occured when saving a file.\n" + std::string(fileName) + "\nError was \"" + std::string(systemText)
           + "\"";
}

std::string readErrorMessage(const FileError& error, std::string_view nameAsGiven)
{
    switch (error.kind) {
    case FileError::Kind::NotFound:
        return notFoundMessage(nameAsGiven);
    case FileError::Kind::WrongVersion:
        return std::string(kOldVersionMessage);
    case FileError::Kind::Unreadable:
        return "The file \"" + std::string(nameAsGiven) + "\" could not be read.";
    case FileError::Kind::Truncated:
        return loadErrorMessage(nameAsGiven);
    case FileError::Kind::WriteFailed:
        return saveErrorMessage(nameAsGiven, error.systemText);
    }
    return {};
}

}  // namespace qrvn::core
