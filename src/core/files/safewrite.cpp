/*
 * Writes bytes to a fresh temporary file beside a target through create, write, chmod, fsync and
 * close, each checked in turn. The first failing step's errno is kept and the file is removed, so
 * the caller only ever gets a complete file to move into place.
 */
#include "files/safewrite.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qrvn::core {

TemporaryWrite writeTemporaryBeside(const std::filesystem::path& target, std::string_view bytes)
{
    TemporaryWrite result;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // The pattern must be a writable std::string because mkstemp fills in the trailing XXXXXX in
    // place; the leading dot makes the file a hidden one beside the target.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    result.created = true;
    result.path = pattern;
    std::size_t written = 0;
    while (written < bytes.size() && result.error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write interrupted by a signal (EINTR) is retried, and a short write resumes after the
        // bytes already written.
        if (n < 0 && errno != EINTR)
            result.error = errno;
        else if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only; a document gets the usual permissions.
    if (result.error == 0 && ::fchmod(fd, 0644) != 0)
        result.error = errno;
    if (result.error == 0 && ::fsync(fd) != 0)
        result.error = errno;
    // The descriptor is closed even after an earlier failure, but close's own error is kept only
    // when none came before.
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.error != 0) {
        std::remove(result.path.c_str());
        result.path.clear();
    }
    return result;
}

}  // namespace qrvn::core
