#pragma once
// Writing files the user names, so that no command destroys a file the user did not ask to
// replace, and a failure never leaves a half-written file where a good one stood.
//
// Every writer first asks checkOutput(): an output must be a regular file or a name that does not
// exist yet; a folder, device, named pipe or socket is refused, and so is an output that is the
// same file (device and inode, through symbolic and hard links) as an input of the same command.
// A symbolic link is followed: the file it points to is written and the link stays.
// The bytes then go to a fresh temporary file beside the target (an unpredictable name, created
// exclusively, flushed to disk), and only a complete file is moved into place.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// The outcome of checking one output before anything is written.
struct OutputCheck
{
    /// Where the bytes go: the output itself, or the file its symbolic links lead to.
    std::filesystem::path target;
    bool exists = false;    ///< a regular file stands at `target` (it may be replaced, or kept as .BAK)
    bool readOnly = false;  ///< that file is marked read-only: replacing it needs the user's word
    /// Why the output is refused ("is a folder, not a file"); empty when it may be written.
    std::string reason;
    /// The whole refusal, naming the output: "\"out\" is a folder, not a file; nothing was written."
    std::string message;

    bool refused() const { return !reason.empty(); }
};

/// Checks `output` against what a writer may replace and against the `inputs` of the same
/// command (files that do not exist and empty paths are passed over).
OutputCheck checkOutput(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs = {});

/// True when both paths name one existing file (same device and inode), whatever the links.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

struct TemporaryWrite
{
    std::filesystem::path path;  ///< the temporary file; empty when it could not be created
    int error = 0;               ///< errno of the failure, 0 on success
    bool created = false;        ///< false: the folder would not take a new file at all
};

/// Writes up to `size` bytes to `fd`; returns the count written or -1 with errno set (::write).
using WriteFunction = std::function<long(int fd, const char* data, std::size_t size)>;

/// Writes `bytes` to a new temporary file in the folder of `target`, with the usual permissions
/// of a document (0644). On failure the temporary file is removed again. `write` stands in for
/// ::write (tests inject failures that no permission bit could cause for root). Until
/// forgetTemporary() is called, the temporary is removed if SIGTERM, SIGHUP or SIGINT ends the
/// process.
TemporaryWrite
writeTemporaryBeside(const std::filesystem::path& target, std::string_view bytes, const WriteFunction& write = {});
/// The temporary was moved into place or removed: a signal need no longer remove it.
void forgetTemporary(const std::filesystem::path& temporary);

}  // namespace qrvn::core
