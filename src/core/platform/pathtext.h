#pragma once
// Paths to and from the text the program handles, which is UTF-8 everywhere: file names given on
// the command line, written into messages, logs and settings. The narrow forms of
// std::filesystem::path (string(), c_str(), a path made from a std::string) use the system's code
// page on Windows, so the core and qrvn-cli convert through these two functions. On POSIX systems
// both are a plain copy of the bytes, so a file name that is no valid UTF-8 still round-trips.

#include <filesystem>
#include <string>
#include <string_view>

namespace qrvn::core {

/// The path named by UTF-8 `text`.
inline std::filesystem::path pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

/// The UTF-8 text of `path`, for messages and for paths stored as text.
inline std::string utf8Text(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace qrvn::core
