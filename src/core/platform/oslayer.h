#pragma once
// The few calls the core needs from the operating system, behind one small interface: what
// stands at a path, exclusive temporary files and folders, flushing and replacing a file in one
// step, local and UTC time, removing a temporary file when the process is interrupted, and the
// command line and standard streams of a console program. One source file per system implements
// it; the build picks one. Nothing else in the core includes a header of the system (the build
// checks that). Paths are converted to and from UTF-8 text through platform/pathtext.h.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// A new file `folder`/NAMEPREFIX + six unpredictable characters, created exclusively for the owner.
struct NewTemporary
{
    int handle = -1;  ///< -1 on failure
    std::filesystem::path path;
    int error = 0;  ///< the system's error number on failure
};
NewTemporary createTemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& namePrefix);
/// Writes up to `size` bytes; the count written, or -1 with the error number in `error`.
long writeSome(int handle, const char* data, std::size_t size, int& error);
/// True when `error` means "interrupted, try again".
bool isInterruption(int error);
/// Gives the file the permissions of an ordinary document, flushes it to disk and closes it; the
/// first error number, 0 on success. The handle is closed in any case.
int finishFile(int handle);
/// The error number of "no space left", for a write that takes nothing.
int noSpaceError();

/// A new folder `folder`/NAMEPREFIX + six unpredictable characters, for the owner only; empty on
/// failure.
std::filesystem::path createPrivateFolder(const std::filesystem::path& folder, std::string_view namePrefix);

/// Moves the file `from` to `to` in one step, replacing a file that stands at `to` (also one marked
/// read-only: the caller has asked first); on failure nothing has changed. 0 on success, else an
/// error number of <cerrno> (the system's own error is translated).
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// The calendar time of `t` in the local time zone (or in UTC); nothing when the system cannot
/// convert it.
std::optional<std::tm> localTime(std::time_t t);
std::optional<std::tm> utcTime(std::time_t t);

/// The program's arguments (without its own name) as UTF-8 text, whatever the system's code page.
std::vector<std::string> commandLineArguments(int argc, char** argv);
/// Standard input, output and error pass bytes unchanged (no line-end translation), so that what a
/// command prints is the same on every system.
void useBinaryStandardStreams();

/// Removes `path` if the process is ended by SIGTERM, SIGHUP or SIGINT (or their equivalents)
/// while it is registered; the signal then ends the process as it would have. A few files at a
/// time are tracked; false when no place is left (the file is then not removed on a signal).
bool removeOnInterrupt(const std::filesystem::path& path);
/// Stops tracking `path` (after it was renamed into place or removed).
void forgetOnInterrupt(const std::filesystem::path& path);

}  // namespace qrvn::core::os
