// The system calls of Windows.
#include "platform/oslayer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <windows.h>

namespace qrvn::core::os {
namespace {

constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathChars = 4096;
struct Slot
{
    std::atomic<bool> used{false};
    wchar_t path[kPathChars]{};
};
std::array<Slot, kSlots> g_slots;
std::mutex g_slotsMutex;
std::once_flag g_installed;

void removeTracked()
{
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire))
            ::DeleteFileW(slot.path);
}

void onSignal(int signal)
{
    removeTracked();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

BOOL WINAPI onConsoleEvent(DWORD)
{
    removeTracked();
    return FALSE;  // the default handling ends the process
}

std::string sixCharacters()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += kLetters[random() % (sizeof kLetters - 1)];
    return text;
}

}  // namespace

std::optional<EntryInfo> entryInfo(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    EntryInfo info;
    info.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::Regular;
    info.readOnly = info.kind == EntryKind::Regular && (attributes & FILE_ATTRIBUTE_READONLY);
    HANDLE h = ::CreateFileW(path.c_str(),
                             0,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr,
                             OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION data{};
        if (::GetFileInformationByHandle(h, &data)) {
            info.device = data.dwVolumeSerialNumber;
            info.file = (std::uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
        }
        if (info.kind == EntryKind::Regular && ::GetFileType(h) != FILE_TYPE_DISK)
            info.kind = EntryKind::Device;
        ::CloseHandle(h);
    }
    return info;
}

NewTemporary createTemporaryFile(const std::string& pathPrefix)
{
    NewTemporary result;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = pathPrefix + sixCharacters();
        const int fd = ::_wopen(candidate.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            result.handle = fd;
            result.path = candidate;
            return result;
        }
        if (errno != EEXIST) {
            result.error = errno;
            return result;
        }
    }
    result.error = EEXIST;
    return result;
}

long writeSome(int handle, const char* data, std::size_t size, int& error)
{
    const int n = ::_write(handle, data, unsigned(std::min<std::size_t>(size, 1u << 30)));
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
    if (::_commit(handle) != 0)
        error = errno;
    if (::_close(handle) != 0 && error == 0)
        error = errno;
    return error;
}

int noSpaceError()
{
    return ENOSPC;
}

std::filesystem::path createPrivateFolder(const std::string& pathPrefix)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = pathPrefix + sixCharacters();
        if (::CreateDirectoryW(candidate.c_str(), nullptr))
            return candidate;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

bool removeOnInterrupt(const std::filesystem::path& path)
{
    const std::wstring text = std::filesystem::absolute(path).wstring();
    if (text.size() >= kPathChars)
        return false;
    std::call_once(g_installed, [] {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    });
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots)
        if (!slot.used.load(std::memory_order_relaxed)) {
            std::wmemcpy(slot.path, text.c_str(), text.size() + 1);
            slot.used.store(true, std::memory_order_release);
            return true;
        }
    return false;
}

void forgetOnInterrupt(const std::filesystem::path& path)
{
    const std::wstring text = std::filesystem::absolute(path).wstring();
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_relaxed) && text == slot.path)
            slot.used.store(false, std::memory_order_release);
}

}  // namespace qrvn::core::os
