#pragma once
// Writing files so that a failure never leaves a half-written file where a good one stood: the
// bytes go to a fresh temporary file beside the target first (an unpredictable name, created
// exclusively, flushed to disk), and only a complete file is moved into place.

#include <filesystem>
#include <string_view>

namespace qrvn::core {

struct TemporaryWrite
{
    std::filesystem::path path;  ///< the temporary file; empty when it could not be created
    int error = 0;               ///< errno of the failure, 0 on success
    bool created = false;        ///< false: the folder would not take a new file at all
};

/// Writes `bytes` to a new temporary file in the folder of `target`, with the usual permissions
/// of a document (0644). On failure the temporary file is removed again.
TemporaryWrite writeTemporaryBeside(const std::filesystem::path& target, std::string_view bytes);

}  // namespace qrvn::core
