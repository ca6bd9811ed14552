#include "io/safewrite.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qrvn::core {
namespace {

namespace fs = std::filesystem;

// Linux gives up after 40 links in a row; so do we.
constexpr int kMaxLinks = 40;

// What kind of thing stands at `st`, as the refusal says it; empty for a regular file.
std::string notAFile(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return "is a folder, not a file";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return "is a device, not a file";
    if (S_ISFIFO(st.st_mode))
        return "is a named pipe (FIFO), not a file";
    if (S_ISSOCK(st.st_mode))
        return "is a socket, not a file";
    return "is not a regular file";
}

// The path after following every symbolic link of the last component; empty after too many.
fs::path followLinks(fs::path p)
{
    for (int n = 0; n < kMaxLinks; ++n) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec)
            return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return {};
}

OutputCheck refuse(OutputCheck check, const fs::path& output, std::string reason)
{
    check.message = "\"" + output.string() + "\" " + reason + "; nothing was written.";
    check.reason = std::move(reason);
    return check;
}

}  // namespace

bool sameFile(const fs::path& a, const fs::path& b)
{
    struct stat sa
    {};
    struct stat sb
    {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputCheck checkOutput(const fs::path& output, const std::vector<fs::path>& inputs)
{
    OutputCheck check;
    check.target = followLinks(output);
    if (check.target.empty())
        return refuse(check, output, "leads through too many symbolic links");
    struct stat st
    {};
    if (::stat(check.target.c_str(), &st) != 0)
        return check;  // nothing there yet (or out of reach: the write itself reports why)
    if (std::string reason = notAFile(st); !reason.empty())
        return refuse(check, output, std::move(reason));
    check.exists = true;
    for (const fs::path& input : inputs)
        if (sameFile(check.target, input))
            return refuse(check, output, "is the same file as the input \"" + input.string() + "\"");
    return check;
}

TemporaryWrite writeTemporaryBeside(const fs::path& target, std::string_view bytes, const WriteFunction& write)
{
    TemporaryWrite result;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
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
        const std::size_t left = bytes.size() - written;
        const long n = write ? write(fd, bytes.data() + written, left) : ::write(fd, bytes.data() + written, left);
        if (n < 0 && errno != EINTR)
            result.error = errno;
        else if (n == 0)
            result.error = ENOSPC;  // a write that takes nothing would loop for ever
        else if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only; a document gets the usual permissions.
    if (result.error == 0 && ::fchmod(fd, 0644) != 0)
        result.error = errno;
    if (result.error == 0 && ::fsync(fd) != 0)
        result.error = errno;
    if (::close(fd) != 0 && result.error == 0)
        result.error = errno;
    if (result.error != 0) {
        std::remove(result.path.c_str());
        result.path.clear();
    }
    return result;
}

}  // namespace qrvn::core
