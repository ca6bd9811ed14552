// The system calls of POSIX systems.
#include "platform/oslayer.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qrvn::core::os {
namespace {

// The files removed on an interrupting signal. The handler reads only these fixed buffers and
// flags, and calls only unlink, sigaction and raise, which are safe in a signal handler.
constexpr std::size_t kSlots = 16;
// Each slot holds a NUL-terminated absolute path; removeOnInterrupt refuses paths of this length
// or longer so the terminator always fits.
constexpr std::size_t kPathBytes = 4096;
struct Slot
{
    // Set with release only after the path is copied, and read with acquire in the handler, so the
    // handler never sees a half-written path.
    std::atomic<bool> used{false};
    char path[kPathBytes]{};
};
std::array<Slot, kSlots> g_slots;
std::mutex g_slotsMutex;  // registering and forgetting; never taken by the handler

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};
// The dispositions found before installing, in the order of kSignals; the handler restores one
// before raising its signal again.
std::array<struct sigaction, kSignals.size()> g_previous{};
// installHandlers runs on the first registration only, not at start-up.
std::once_flag g_installed;

// Unlinks every registered path first; the restore and raise that follow let the previous
// disposition decide what happens next.
void onInterrupt(int signal)
{
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire))
            ::unlink(slot.path);
    // End the process as the signal would have without us.
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        if (kSignals[i] == signal)
            ::sigaction(signal, &g_previous[i], nullptr);
    ::raise(signal);
}

void installHandlers()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        struct sigaction action
        {};
        action.sa_handler = onInterrupt;
        // All three signals are blocked while the handler runs, so a second one cannot interrupt
        // the unlinking.
        sigemptyset(&action.sa_mask);
        for (int s : kSignals)
            sigaddset(&action.sa_mask, s);
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal the process ignores stays ignored.
        if (g_previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

}  // namespace

std::optional<EntryInfo> entryInfo(const std::filesystem::path& path)
{
    struct stat st
    {};
    // An empty path is refused before calling stat; any stat failure also gives nothing.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    EntryInfo info;
    if (S_ISREG(st.st_mode))
        info.kind = EntryKind::Regular;
    else if (S_ISDIR(st.st_mode))
        info.kind = EntryKind::Folder;
    else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        info.kind = EntryKind::Device;
    else if (S_ISFIFO(st.st_mode))
        info.kind = EntryKind::Pipe;
    else if (S_ISSOCK(st.st_mode))
        info.kind = EntryKind::Socket;
    info.device = std::uint64_t(st.st_dev);
    info.file = std::uint64_t(st.st_ino);
    // The administrator may write anything, so the permission bits say what the user meant.
    info.readOnly = info.kind == EntryKind::Regular
                    && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0);
    return info;
}

NewTemporary createTemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& namePrefix)
{
    NewTemporary result;
    // mkstemp replaces the six trailing X characters in place, so pattern afterwards holds the
    // name it created.
    std::string pattern = (folder / namePrefix).native() + "XXXXXX";
    result.handle = ::mkstemp(pattern.data());
    if (result.handle < 0)
        result.error = errno;
    else
        result.path = pattern;
    return result;
}

long writeSome(int handle, const char* data, std::size_t size, int& error)
{
    const long n = long(::write(handle, data, size));
    error = n < 0 ? errno : 0;
    return n;
}

bool isInterruption(int error)
{
    return error == EINTR;
}

int finishFile(int handle)
{
    int error = 0;
    // Mode 0644 lets the owner write and everyone read, replacing the owner-only mode of a file
    // from createTemporaryFile.
    if (::fchmod(handle, 0644) != 0)
        error = errno;
    // Flushing is skipped after a failed chmod, but the handle is closed in every case and its
    // error kept only if none came first.
    if (error == 0 && ::fsync(handle) != 0)
        error = errno;
    if (::close(handle) != 0 && error == 0)
        error = errno;
    return error;
}

int noSpaceError()
{
    return ENOSPC;
}

std::filesystem::path createPrivateFolder(const std::filesystem::path& folder, std::string_view namePrefix)
{
    std::string pattern = (folder / namePrefix).native() + "XXXXXX";
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::tm> localTime(std::time_t t)
{
    std::tm result{};
    if (!::localtime_r(&t, &result))
        return std::nullopt;
    return result;
}

std::optional<std::tm> utcTime(std::time_t t)
{
    std::tm result{};
    if (!::gmtime_r(&t, &result))
        return std::nullopt;
    return result;
}

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    // Skips argv[0] when present; the bytes are passed through as they are.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void useBinaryStandardStreams()
{}  // POSIX streams never translate line ends

bool removeOnInterrupt(const std::filesystem::path& path)
{
    // The absolute path is stored so a later change of working folder does not make the handler
    // unlink a different file.
    const std::string text = std::filesystem::absolute(path).string();
    if (text.size() >= kPathBytes)
        return false;
    std::call_once(g_installed, installHandlers);
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots)
        if (!slot.used.load(std::memory_order_relaxed)) {
            std::memcpy(slot.path, text.c_str(), text.size() + 1);
            slot.used.store(true, std::memory_order_release);
            return true;
        }
    return false;
}

void forgetOnInterrupt(const std::filesystem::path& path)
{
    const std::string text = std::filesystem::absolute(path).string();
    const std::lock_guard lock(g_slotsMutex);
    // Clears every slot whose path matches, so a path registered twice is forgotten entirely.
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_relaxed) && text == slot.path)
            slot.used.store(false, std::memory_order_release);
}

}  // namespace qrvn::core::os
