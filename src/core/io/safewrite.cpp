#include "io/safewrite.h"

#include "platform/oslayer.h"
#include "platform/pathtext.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace qrvn::core {
namespace {

namespace fs = std::filesystem;

// Linux gives up after 40 links in a row; so do we.
constexpr int kMaxLinks = 40;

// What kind of thing stands at `st`, as the refusal says it; empty for a regular file.
std::string notAFile(const os::EntryInfo& info)
{
    switch (info.kind) {
    case os::EntryKind::Regular:
        return {};
    case os::EntryKind::Folder:
        return "is a folder, not a file";
    case os::EntryKind::Device:
        return "is a device, not a file";
    case os::EntryKind::Pipe:
        return "is a named pipe (FIFO), not a file";
    case os::EntryKind::Socket:
        return "is a socket, not a file";
    case os::EntryKind::Other:
        break;
    }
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
    check.message = "\"" + utf8Text(output) + "\" " + reason + "; nothing was written.";
    check.reason = std::move(reason);
    return check;
}

}  // namespace

bool sameFile(const fs::path& a, const fs::path& b)
{
    const auto ia = os::entryInfo(a);
    const auto ib = ia ? os::entryInfo(b) : std::nullopt;
    return ia && ib && ia->device == ib->device && ia->file == ib->file;
}

OutputCheck checkOutput(const fs::path& output, const std::vector<fs::path>& inputs)
{
    OutputCheck check;
    check.target = followLinks(output);
    if (check.target.empty())
        return refuse(check, output, "leads through too many symbolic links");
    const auto info = os::entryInfo(check.target);
    if (!info)
        return check;  // nothing there yet (or out of reach: the write itself reports why)
    if (std::string reason = notAFile(*info); !reason.empty())
        return refuse(check, output, std::move(reason));
    check.exists = true;
    check.readOnly = info->readOnly;
    for (const fs::path& input : inputs)
        if (sameFile(check.target, input))
            return refuse(check, output, "is the same file as the input \"" + utf8Text(input) + "\"");
    return check;
}

TemporaryWrite writeTemporaryBeside(const fs::path& target, std::string_view bytes, const WriteFunction& write)
{
    TemporaryWrite result;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::path namePrefix = ".";
    namePrefix += target.filename();
    namePrefix += ".";
    const os::NewTemporary file = os::createTemporaryFile(folder, namePrefix);
    if (file.handle < 0) {
        result.error = file.error;
        return result;
    }
    result.created = true;
    result.path = file.path;
    // An interrupted write must not leave a half-written temporary behind.
    os::removeOnInterrupt(result.path);
    std::size_t written = 0;
    while (written < bytes.size() && result.error == 0) {
        const std::size_t left = bytes.size() - written;
        int error = 0;
        long n = 0;
        if (write) {
            n = write(file.handle, bytes.data() + written, left);
            error = n < 0 ? errno : 0;
        } else {
            n = os::writeSome(file.handle, bytes.data() + written, left, error);
        }
        if (n < 0 && !os::isInterruption(error))
            result.error = error;
        else if (n == 0)
            result.error = os::noSpaceError();  // a write that takes nothing would loop for ever
        else if (n > 0)
            written += static_cast<std::size_t>(n);
    }
    // The temporary is created for its owner only; a document gets the usual permissions.
    if (const int error = os::finishFile(file.handle); error != 0 && result.error == 0)
        result.error = error;
    if (result.error != 0) {
        std::error_code ignored;
        fs::remove(result.path, ignored);
        forgetTemporary(result.path);
        result.path.clear();
    }
    return result;
}

void forgetTemporary(const fs::path& temporary)
{
    if (!temporary.empty())
        os::forgetOnInterrupt(temporary);
}

}  // namespace qrvn::core
