#pragma once
// Reading a whole input (a rules text, map, mission or settings file, or standard input) into
// memory, up to one size limit for every command: a larger input is refused before it fills the
// memory, with a message that names the limit.

#include "io/fileerror.h"

#include <cstddef>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

/// The most bytes any input may hold.
inline constexpr std::size_t kInputLimit = std::size_t(128) << 20;
/// The limit as messages and help texts state it.
inline constexpr std::string_view kInputLimitText = "128 MiB";

/// Reads the whole file into `bytes`; NotFound, Unreadable (a folder, a read error) or TooLarge
/// (more than `limit` bytes: nothing is kept).
std::optional<FileError>
readInputFile(const std::filesystem::path& path, std::string& bytes, std::size_t limit = kInputLimit);

/// Reads `in` to its end into `bytes`; TooLarge as soon as more than `limit` bytes came (the rest
/// is not read, nothing is kept), Unreadable on a read error. `name` goes into the error.
std::optional<FileError>
readInputStream(std::istream& in, std::string& bytes, std::string_view name, std::size_t limit = kInputLimit);

/// "NAME is larger than 128 MiB, the most an input may hold; nothing was read."
std::string inputTooLargeMessage(std::string_view name);

}  // namespace qrvn::core
