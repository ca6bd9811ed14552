#pragma once
// Settings files (.qvs) and templates (.qvt): the byte image of a settings block.
//
//   offset 0       14 896 bytes  the main block (its first two bytes: the file version, 9)
//   offset 14 896  1 byte        gap byte, written as 0, ignored by readers
//   offset 14 897  1 109 bytes   the custom names block, present when AddOnFlags bit 2 is set
//   offset 16 006  (optional)    the extra rules chunk: "QVXR", a 16-bit format version (1), a
//                                32-bit length N, N bytes of rules text (Windows-1252, CR LF),
//                                the 32-bit CRC-32 of those N bytes; numbers little-endian
//   then       (optional)    the target chunk: "QVTG", a 16-bit format version (1), a 32-bit
//                                length N, N bytes of the target's spelling ("cncnet",
//                                "remastered"), the 32-bit CRC-32 of those N bytes
//
// Settings without extra rules are exactly 16 006 bytes. The target chunk is written only for a
// target other than "Red Alert 1998", so settings for that game are the bytes they always were,
// and a file without the chunk reads as "Red Alert 1998". Older readers stop at a tail that does
// not start with "QVXR" and after that chunk, so they read a file with a target chunk as before. A tail that does not
// start with the chunk's magic word is ignored; a chunk that does but is damaged (unknown version, length past the end,
// wrong CRC) is refused with a notice while the blocks still load. Reading and writing never touch process-wide state;
// every failure comes back as a value.

#include "io/fileerror.h"
#include "io/safewrite.h"
#include "model/settingsblock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

inline constexpr std::size_t kGapOffset = kMainBlockSize;
inline constexpr std::size_t kCustomOffset = kMainBlockSize + 1;
inline constexpr std::size_t kSettingsFileSize = kCustomOffset + kCustomBlockSize;  // 16 006
inline constexpr std::size_t kHeaderSize = 532;
static_assert(kSettingsFileSize == 16006);
inline constexpr std::string_view kExtraRulesMagic = "QVXR";
inline constexpr int kExtraRulesFormat = 1;
inline constexpr std::size_t kExtraRulesHeaderSize = 10;  ///< magic, version, length
inline constexpr std::string_view kTargetMagic = "QVTG";
inline constexpr int kTargetFormat = 1;
/// The longest target spelling a reader accepts; a longer length marks the chunk damaged.
inline constexpr std::size_t kTargetTextLimit = 64;
/// The longest extra rules text a file may carry: a longer one is never written, and a longer
/// length marks a chunk damaged.
inline constexpr std::size_t kExtraRulesLimit = 64u << 20;

/// The outcome of reading a settings image: nothing on success, else what went wrong.
using ReadOutcome = std::optional<FileError>;

/// Reads a settings or template file into `main` and `custom` (steps 3 to 6 of a load) and its
/// extra rules. A wrong version or an unreadable file leaves the targets unchanged; a truncated
/// file too. Without AddOnFlags bit 2 the custom names block is cleared and the bit set in
/// `target`. A damaged extra rules chunk leaves the extra rules empty and, when `notice` is
/// given, puts the reason there (the blocks are read all the same). The target comes from the
/// target chunk: "Red Alert 1998" without one, and also when that chunk is damaged or names a
/// target this program does not know (with the reason in `notice`).
ReadOutcome readSettingsFile(const std::filesystem::path& path, SettingsBlock& target, std::string* notice = nullptr);
/// The same from bytes already in memory (fuzzing, tests).
ReadOutcome readSettingsImage(const std::vector<std::uint8_t>& bytes,
                              SettingsBlock& target,
                              const std::filesystem::path& path = {},
                              std::string* notice = nullptr);

/// The bytes of a block as a file holds them: 16 006, then the extra rules chunk when the block
/// has extra rules, then the target chunk when the target is not "Red Alert 1998".
std::vector<std::uint8_t> settingsImage(const SettingsBlock& block);
/// The message shown after loading a file whose extra rules chunk is damaged.
std::string damagedExtraRulesMessage(std::string_view fileName, std::string_view reason);
/// Writes the image through a temporary file in the same folder and a rename, so a failure
/// leaves any previous file intact. Extra rules longer than kExtraRulesLimit are refused (a
/// reader would drop them), and so is a file marked read-only unless `replaceReadOnly`.
std::optional<FileError>
writeSettingsFile(const std::filesystem::path& path, const SettingsBlock& block, bool replaceReadOnly = false);
/// Why extra rules of `bytes` bytes cannot be kept in a settings file (the limit named);
/// nothing when they can.
std::optional<std::string> extraRulesSizeProblem(std::size_t bytes);
/// What a write failure says about a file marked read-only.
inline constexpr std::string_view kReadOnlyReason = "the file is read-only";
/// Writes `bytes` to `path` atomically (temporary file, flush, rename). A folder, device, named
/// pipe or socket at `path` is refused, and a file marked read-only unless `replaceReadOnly`; a
/// symbolic link is followed and kept. `write` stands in for ::write (see writeTemporaryBeside).
std::optional<FileError> writeFileAtomically(const std::filesystem::path& path,
                                             std::string_view bytes,
                                             const WriteFunction& write = {},
                                             bool replaceReadOnly = false);

/// Sets every Prerequisite1/Prerequisite2 of -1 to 0; returns how many were changed.
int correctPrerequisites(SettingsBlock& block);

/// The header information the template manager shows, read without loading the file.
struct HeaderInfo
{
    int fileVersion = 0;
    std::string description;
    std::string author;
    double dateCreated = 0;
    std::string templateName;
};
/// Reads the header of `path`; false (and `info` unchanged) when the file is missing or shorter
/// than 788 bytes. Version 5 reads as "Default (is a version 5 file)", below 5 as "INVALID FILE",
/// 9 (and anything else) with the template name at offset 14 640.
bool readHeaderInfo(const std::filesystem::path& path, HeaderInfo& info);

// The program's texts about files.
std::string notFoundMessage(std::string_view nameAsGiven);
inline constexpr std::string_view kOldVersionMessage =
    "Sorry, you cannot import old files into Quorvane.\n"
    "You should save your old files as rules.ini files then import them into the new version.";
std::string loadErrorMessage(std::string_view fileName);
std::string saveErrorMessage(std::string_view fileName, std::string_view systemText);
inline constexpr std::string_view kPrerequisiteMessage =
    "Some of the Prerequisite settings in this file were invalid, they have been corrected. You should save the file.";
/// The message a failed read shows, by kind.
std::string readErrorMessage(const FileError& error, std::string_view nameAsGiven);

}  // namespace qrvn::core
