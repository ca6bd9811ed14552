#pragma once
// The few calls the core needs from the operating system, behind one small interface: what
// stands at a path, exclusive temporary files and folders, and removing a temporary file when the
// process is interrupted. One source file per system implements it; the build picks one.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qrvn::core::os {

enum class EntryKind
{
    Regular,
    Folder,
    Device,
    Pipe,
    Socket,
    Other
};

/// What stands at a path (symbolic links followed).
struct EntryInfo
{
    EntryKind kind = EntryKind::Other;
    std::uint64_t device = 0;  ///< with `file`, the identity of the file whatever its names
    std::uint64_t file = 0;
    bool readOnly = false;  ///< a regular file marked read-only (no write permission for anyone)
};

/// Nothing when nothing can be found at `path`.
std::optional<EntryInfo> entryInfo(const std::filesystem::path& path);

/// A new file "PREFIX" + six unpredictable characters, created exclusively for the owner.
struct NewTemporary
{
    int handle = -1;  ///< -1 on failure
    std::filesystem::path path;
    int error = 0;  ///< the system's error number on failure
};
NewTemporary createTemporaryFile(const std::string& pathPrefix);
/// Writes up to `size` bytes; the count written, or -1 with the error number in `error`.
long writeSome(int handle, const char* data, std::size_t size, int& error);
/// True when `error` means "interrupted, try again".
bool isInterruption(int error);
/// Gives the file the permissions of an ordinary document, flushes it to disk and closes it; the
/// first error number, 0 on success. The handle is closed in any case.
int finishFile(int handle);
/// The error number of "no space left", for a write that takes nothing.
int noSpaceError();

/// A new folder "PREFIX" + six unpredictable characters, for the owner only; empty on failure.
std::filesystem::path createPrivateFolder(const std::string& pathPrefix);

/// Removes `path` if the process is ended by SIGTERM, SIGHUP or SIGINT (or their equivalents)
/// while it is registered; the signal then ends the process as it would have. A few files at a
/// time are tracked; false when no place is left (the file is then not removed on a signal).
bool removeOnInterrupt(const std::filesystem::path& path);
/// Stops tracking `path` (after it was renamed into place or removed).
void forgetOnInterrupt(const std::filesystem::path& path);

}  // namespace qrvn::core::os
