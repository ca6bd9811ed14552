#pragma once
// What went wrong with a file the program reads or writes, for every part of the core.

#include <cstddef>
#include <filesystem>
#include <string>

namespace qrvn::core {

struct FileError
{
    enum class Kind
    {
        NotFound,
        Unreadable,
        WrongVersion,
        Truncated,
        WriteFailed,
        TooLarge  ///< more bytes than an input may hold (see inputread.h)
    } kind;
    std::filesystem::path path;
    std::size_t offset = 0;  ///< where a truncated file ended
    std::string field;       ///< the part that could not be read ("main block", "custom names block")
    std::string systemText;  ///< the operating system's wording, for write failures
};

}  // namespace qrvn::core
