// The system calls of Windows.
#include "platform/oslayer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <windows.h>

// After windows.h, whose types it needs.
#include <shellapi.h>

namespace qrvn::core::os {
namespace {

// At most this many paths can wait for removal at once; removeOnInterrupt returns false once every
// slot is in use.
constexpr std::size_t kSlots = 16;
// Each slot holds a fixed wide-character buffer, so the interrupt handlers touch no allocated
// memory; a path must be shorter than this to leave room for its terminating zero.
constexpr std::size_t kPathChars = 4096;
// A slot's path is written fully before `used` is stored with release, and removeTracked loads
// `used` with acquire, so a handler that sees a slot in use also sees its whole path.
struct Slot
{
    std::atomic<bool> used{false};
    wchar_t path[kPathChars]{};
};
std::array<Slot, kSlots> g_slots;
// Serializes registering and forgetting paths between ordinary threads; the handlers read the
// slots without taking it.
std::mutex g_slotsMutex;
// The handlers are installed on the first call of removeOnInterrupt that gets past the length
// check, and never again.
std::once_flag g_installed;

// Deletes the file of every slot in use, ignoring failures, and leaves the slots marked as used.
void removeTracked()
{
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_acquire))
            ::DeleteFileW(slot.path);
}

// After deleting, it restores the default action and raises the same signal again, so the process
// ends the way it would have without this handler.
void onSignal(int signal)
{
    removeTracked();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Returning FALSE passes the console event on to the next handler, after the tracked files are
// gone.
BOOL WINAPI onConsoleEvent(DWORD)
{
    removeTracked();
    return FALSE;  // the default handling ends the process
}

// The divisor drops the array's terminating zero: 63 elements minus 1 gives 62 letters and digits,
// so each of the six picks is one of 62 characters.
std::wstring sixCharacters()
{
    static constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::wstring text;
    for (int i = 0; i < 6; ++i)
        text += kLetters[random() % (sizeof kLetters / sizeof kLetters[0] - 1)];
    return text;
}

// The error number of <cerrno> for the calling thread's last Windows error.
int lastErrorNumber()
{
    // The Windows code goes through the system category's mapping; a code that maps to no generic
    // condition becomes EIO.
    const auto code = static_cast<int>(::GetLastError());
    const std::error_condition condition = std::system_category().default_error_condition(code);
    return condition.category() == std::generic_category() ? condition.value() : EIO;
}

std::string utf8Of(const wchar_t* text)
{
    // The first call, with no buffer, returns the size including the terminating zero. 0 means the
    // conversion failed and 1 means empty text, and both give an empty string. For L"ab" the size
    // is 3, the buffer gets 3 bytes, and pop_back leaves "ab".
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    result.pop_back();  // the terminating zero
    return result;
}

// The console output code page found before switching to UTF-8, restored at exit; 0 while it has
// not been changed.
UINT g_consoleCodePage = 0;

void restoreConsoleCodePage()
{
    ::SetConsoleOutputCP(g_consoleCodePage);
}

}  // namespace

// An empty path, or one whose attributes cannot be read, gives nothing. Otherwise info is returned
// even when the entry cannot be opened, with device and file left at their defaults.
std::optional<EntryInfo> entryInfo(const std::filesystem::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    EntryInfo info;
    // The read-only attribute counts only for regular entries; on a folder it is ignored.
    info.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::Folder : EntryKind::Regular;
    // The identity of a file: the volume's serial number and the file's index on it.
    info.readOnly = info.kind == EntryKind::Regular && (attributes & FILE_ATTRIBUTE_READONLY);
    // Access 0 asks only for metadata, and sharing every mode keeps this open from blocking other
    // users of the file. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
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
            // The 64-bit index joins the high word, shifted up 32 bits, with the low word.
            info.file = (std::uint64_t(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
        }
        // NUL, CON, COM1 are character devices; \\.\pipe\NAME is a named pipe.
        if (info.kind == EntryKind::Regular)
            switch (::GetFileType(h)) {
            case FILE_TYPE_DISK:
                break;
            case FILE_TYPE_PIPE:
                info.kind = EntryKind::Pipe;
                break;
            case FILE_TYPE_CHAR:
                info.kind = EntryKind::Device;
                break;
            default:
                info.kind = EntryKind::Other;
                break;
            }
        ::CloseHandle(h);
    }
    return info;
}

// _O_CREAT with _O_EXCL fails with EEXIST when the name already exists, so an existing file is
// never opened. A collision tries another name, up to 100 times; any other error stops at once
// with errno. _O_BINARY prevents newline translation.
NewTemporary createTemporaryFile(const std::filesystem::path& folder, const std::filesystem::path& namePrefix)
{
    NewTemporary result;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / (namePrefix.native() + sixCharacters());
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
    // _write takes an unsigned count and returns an int, so one call writes at most 1 << 30 bytes
    // and the caller must loop for the rest. A negative return sets error from errno.
    const int n = ::_write(handle, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    error = n < 0 ? errno : 0;
    return n;
}

bool isInterruption(int error)
{
    return error == EINTR;
}

// _commit flushes the file to disk before it is closed. The handle is closed even when the commit
// fails, and the first error is the one returned.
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

// Retries collisions up to 100 times, as createTemporaryFile does. Any other failure, or 100
// collisions, gives an empty path. Each byte of the prefix is widened to one wide character.
std::filesystem::path createPrivateFolder(const std::filesystem::path& folder, std::string_view namePrefix)
{
    // The prefix is the program's own ASCII text ("qrvn-import-").
    const std::wstring prefix(namePrefix.begin(), namePrefix.end());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / (prefix + sixCharacters());
        if (::CreateDirectoryW(candidate.c_str(), nullptr))
            return candidate;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return {};
    }
    return {};
}

// Returns 0 on success, else an errno value.
int replaceFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Windows refuses to replace a file marked read-only; the caller has asked, so the mark goes
    // (and comes back if the replace fails).
    const DWORD attributes = ::GetFileAttributesW(to.c_str());
    // A missing target is not read-only, so its attributes are left alone.
    const bool readOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly && !::SetFileAttributesW(to.c_str(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
        return lastErrorNumber();
    // ReplaceFileW keeps what belongs to the replaced file (its creation time, its access rights);
    // MoveFileExW serves a new name and the volumes that cannot replace.
    if (attributes != INVALID_FILE_ATTRIBUTES
        && ::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return 0;
    // Also reached when ReplaceFileW fails. MOVEFILE_WRITE_THROUGH returns only after the move has
    // reached the disk.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    // Read before SetFileAttributesW, which could overwrite the thread's last error.
    const int error = lastErrorNumber();
    if (readOnly)
        ::SetFileAttributesW(to.c_str(), attributes);
    return error;
}

std::optional<std::tm> localTime(std::time_t t)
{
    std::tm result{};
    // localtime_s returns nonzero for a time it cannot convert, which gives nothing.
    if (::localtime_s(&result, &t) != 0)
        return std::nullopt;
    return result;
}

std::optional<std::tm> utcTime(std::time_t t)
{
    std::tm result{};
    // gmtime_s returns nonzero for a time it cannot convert, which gives nothing.
    if (::gmtime_s(&result, &t) != 0)
        return std::nullopt;
    return result;
}

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    // argv holds the arguments in the system's code page, which cannot hold every file name; the
    // wide command line can.
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> args;
    // Index 0 is the program name; CommandLineToArgvW allocates the array, which LocalFree then
    // releases.
    for (int i = 1; i < count; ++i)
        args.push_back(utf8Of(wide[i]));
    ::LocalFree(wide);
    return args;
}

// Binary mode stops "\n" from becoming "\r\n" on the standard streams. GetConsoleOutputCP returns
// 0 without a console, and the code page is then left untouched.
void useBinaryStandardStreams()
{
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    // Messages are UTF-8: a console shows them as such while the program runs.
    if (const UINT codePage = ::GetConsoleOutputCP(); codePage != 0 && codePage != CP_UTF8) {
        g_consoleCodePage = codePage;
        ::SetConsoleOutputCP(CP_UTF8);
        // Registered only when the code page was actually changed.
        std::atexit(restoreConsoleCodePage);
    }
}

bool removeOnInterrupt(const std::filesystem::path& path)
{
    // The absolute form keeps the entry valid if the working directory changes; a path of
    // kPathChars wide characters or more would leave no room for the terminator and is refused.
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
            // The copy includes the terminating zero and is complete before the slot is marked as
            // used. Registering the same path twice fills two slots.
            std::wmemcpy(slot.path, text.c_str(), text.size() + 1);
            slot.used.store(true, std::memory_order_release);
            return true;
        }
    return false;
}

// Clears every slot holding the same absolute path; a path never registered changes nothing.
void forgetOnInterrupt(const std::filesystem::path& path)
{
    const std::wstring text = std::filesystem::absolute(path).wstring();
    const std::lock_guard lock(g_slotsMutex);
    for (Slot& slot : g_slots)
        if (slot.used.load(std::memory_order_relaxed) && text == slot.path)
            slot.used.store(false, std::memory_order_release);
}

}  // namespace qrvn::core::os
