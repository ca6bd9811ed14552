/*
 * Loads a whole file or stream into one string under a byte limit. readInputFile rejects missing
 * paths and folders, opens the file in binary mode, refuses a regular file whose reported size is
 * already over the limit, and reserves that size. It then hands the stream to readInputStream,
 * which reads 64 KiB chunks and stops as soon as the total would pass the limit. On a refusal or
 * read error there, the string is emptied and its memory released.
 */
#include "io/inputread.h"

#include "platform/pathtext.h"

#include <fstream>
#include <system_error>

namespace qrvn::core {

std::optional<FileError> readInputFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit)
{
    bytes.clear();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
        return FileError{FileError::Kind::NotFound, path, 0, {}, {}};
    if (std::filesystem::is_directory(status))
        return FileError{FileError::Kind::Unreadable, path, 0, {}, {}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileError{FileError::Kind::Unreadable, path, 0, {}, {}};
    if (std::filesystem::is_regular_file(status)) {
        // A regular file is measured first, so that one read of the right size does it.
        const auto size = std::filesystem::file_size(path, ec);
        // When the size cannot be read (ec set), this early refusal is skipped; the streaming
        // check still enforces the limit.
        if (!ec && size > limit)
            return FileError{FileError::Kind::TooLarge, path, 0, {}, {}};
        if (!ec)
            bytes.reserve(std::size_t(size));
    }
    return readInputStream(in, bytes, utf8Text(path), limit);
}

std::optional<FileError> readInputStream(std::istream& in, std::string& bytes, std::string_view name, std::size_t limit)
{
    // The capacity reserved by readInputFile survives the clear, so a measured file is read
    // without the string growing again.
    const std::size_t kept = bytes.capacity();
    bytes.clear();
    bytes.reserve(kept);
    constexpr std::size_t kChunk = std::size_t(1) << 16;
    char chunk[kChunk];
    while (in) {
        in.read(chunk, std::streamsize(kChunk));
        const auto got = std::size_t(in.gcount());
        // Written as a subtraction so the test cannot overflow, since bytes.size() never exceeds
        // limit here; with limit 10 and 8 bytes kept, a chunk of 3 is refused.
        if (got > limit - bytes.size()) {
            std::string().swap(bytes);
            return FileError{FileError::Kind::TooLarge, std::filesystem::path(name), 0, {}, {}};
        }
        bytes.append(chunk, got);
    }
    if (in.bad()) {
        std::string().swap(bytes);
        return FileError{FileError::Kind::Unreadable, std::filesystem::path(name), 0, {}, {}};
    }
    return std::nullopt;
}

std::string inputTooLargeMessage(std::string_view name)
{
    return std::string(name) + " is larger than " + std::string(kInputLimitText)
           + ", the most an input may hold; nothing was read.";
}

}  // namespace qrvn::core
