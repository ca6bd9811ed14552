/*
 * Converts a settings block to the byte image of a settings file and back, and writes that image
 * to disk. readSettingsFile reads the file up to a size cap and passes the bytes to
 * readSettingsImage. readSettingsImage checks the fixed blocks before copying anything into the
 * block. It then parses the optional extra rules chunk and the target chunk, in that order. Both
 * chunks use the layout putChunk writes and are checked with crc32. settingsImage and
 * writeSettingsFile go the other way, and the latter writes through writeFileAtomically; the other
 * functions read only the header, repair prerequisites or build messages.
 */
#include "files/settingsfile.h"

#include "io/inputread.h"
#include "io/safewrite.h"
#include "platform/oslayer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace qrvn::core {
namespace {

using namespace fields;

// The version is the first two bytes, low byte first; the caller must make sure at least two bytes
// exist.
std::int16_t versionOf(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

// Opening at the end lets tellg give the size. If the file yields fewer bytes than that, the
// vector is cut to gcount. Only a hard stream error (bad) counts as failure, so a short read is
// not one.
std::optional<std::vector<std::uint8_t>> readAll(const std::filesystem::path& path, std::size_t limit)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || !in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(std::min(limit, std::size_t(size)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Table-driven CRC-32 that starts from all ones and inverts the result; the table is built once,
// on the first call. Example: zero bytes give 0, because the all-ones start is inverted straight
// back.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    // A byte at a time through a table: tens of megabytes of extra rules are read and written.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Little-endian, the counterpart of put32; the caller must guarantee four readable bytes at `p`.
std::uint32_t read32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// Writes the low byte first, so read32 on these four bytes returns `value`.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

/// The extra rules chunk at the start of `tail`: its text, or empty with `reason` set when the
/// chunk is damaged. A tail without the magic word is not a chunk of ours and reads as none.
std::string readExtraRulesChunk(const std::uint8_t* tail, std::size_t size, std::string& reason)
{
    // The magic decides whether a chunk exists at all, and damage reasons are set only after it
    // matches. A foreign tail therefore leaves `reason` empty.
    const std::string_view magic = kExtraRulesMagic;
    if (size < magic.size() || !std::equal(magic.begin(), magic.end(), tail))
        return {};
    if (size < kExtraRulesHeaderSize) {
        reason = "the chunk ends inside its header";
        return {};
    }
    // The version sits in bytes 4 and 5 after the four-byte magic, the length in bytes 6 to 9, and
    // the text starts at byte 10.
    const int version = tail[4] | (tail[5] << 8);
    if (version != kExtraRulesFormat) {
        reason = "its format version " + std::to_string(version) + " is unknown";
        return {};
    }
    const std::size_t length = read32(tail + 6);
    // A text above the limit is named as such when the file holds that much (the reader stops
    // reading just past the limit); a length beyond a shorter file runs past its end.
    const std::size_t held = size - kExtraRulesHeaderSize;
    if (const auto problem = extraRulesSizeProblem(length); problem && held >= kExtraRulesLimit + 4) {
        reason = *problem;
        return {};
    }
    // The text and its four-byte checksum must fit in what follows the header. Example: a 30-byte
    // tail leaves 20 bytes, so a length of 16 passes and 17 is refused.
    if (length > kExtraRulesLimit || length + 4 > held) {
        reason = "its length runs past the end of the file";
        return {};
    }
    const std::uint8_t* text = tail + kExtraRulesHeaderSize;
    // Only after the length check is it known that both the text and the stored checksum at text +
    // length lie inside the tail.
    if (crc32(text, length) != read32(text + length)) {
        reason = "its check sum does not match its text";
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), length);
}

/// The target chunk at the start of `tail`: its target, or "Red Alert 1998" (with `reason` set
/// when the chunk is damaged or names an unknown target). A tail without the magic word reads as
/// no chunk.
GameTarget readTargetChunk(const std::uint8_t* tail, std::size_t size, std::string& reason)
{
    // Uses the same framing and header size as the extra rules chunk. Every failure returns Ra1998
    // and differs only in the reason it sets.
    const std::string_view magic = kTargetMagic;
    if (size < magic.size() || !std::equal(magic.begin(), magic.end(), tail))
        return GameTarget::Ra1998;
    if (size < kExtraRulesHeaderSize) {
        reason = "the target chunk ends inside its header";
        return GameTarget::Ra1998;
    }
    const int version = tail[4] | (tail[5] << 8);
    if (version != kTargetFormat) {
        reason = "the target chunk's format version " + std::to_string(version) + " is unknown";
        return GameTarget::Ra1998;
    }
    const std::size_t length = read32(tail + 6);
    if (length > kTargetTextLimit || length + 4 > size - kExtraRulesHeaderSize) {
        reason = "the target chunk's length runs past the end of the file";
        return GameTarget::Ra1998;
    }
    const std::uint8_t* text = tail + kExtraRulesHeaderSize;
    if (crc32(text, length) != read32(text + length)) {
        reason = "the target chunk's check sum does not match its text";
        return GameTarget::Ra1998;
    }
    const std::string spelling(reinterpret_cast<const char*>(text), length);
    // A chunk with a correct checksum can still hold a spelling targetFromText rejects; it then
    // also falls back, and the reason quotes that spelling.
    if (const auto target = targetFromText(spelling))
        return *target;
    reason = "the target \"" + spelling + "\" is unknown";
    return GameTarget::Ra1998;
}

/// Appends one chunk: magic, version, length, bytes, CRC-32.
void putChunk(std::vector<std::uint8_t>& image, std::string_view magic, int version, std::string_view bytes)
{
    // The version and length are written low byte first and the CRC covers only the text. This is
    // the layout both chunk readers parse, taking 10 + size + 4 bytes.
    image.insert(image.end(), magic.begin(), magic.end());
    image.push_back(std::uint8_t(version));
    image.push_back(std::uint8_t(version >> 8));
    put32(image, std::uint32_t(bytes.size()));
    image.insert(image.end(), bytes.begin(), bytes.end());
    put32(image, crc32(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string systemErrorText(int code)
{
    return std::generic_category().message(code);  // an error number of <cerrno> on every system
}

}  // namespace

ReadOutcome readSettingsImage(const std::vector<std::uint8_t>& bytes,
                              SettingsBlock& target,
                              const std::filesystem::path& path,
                              std::string* notice)
{
    // Every check runs before any byte is copied into `target`, so each error return leaves the
    // block unchanged.
    if (bytes.size() < 2)
        return FileError{FileError::Kind::Unreadable, path, bytes.size(), "FileVersion", {}};
    if (versionOf(bytes) != kFileVersion)
        return FileError{FileError::Kind::WrongVersion, path, 0, "FileVersion", {}};
    if (bytes.size() < kMainBlockSize)
        return FileError{FileError::Kind::Truncated, path, bytes.size(), "main block", {}};
    // The flag is read from the raw bytes because `target` is not filled yet. A set flag demands
    // all 16 006 bytes.
    const bool hasCustom = (bytes[group(GroupId::Header).offsetOf(header::AddOnFlags)] & kHasCustomNames) != 0;
    if (hasCustom && bytes.size() < kSettingsFileSize)
        return FileError{FileError::Kind::Truncated, path, bytes.size(), "custom names block", {}};

    std::copy_n(bytes.begin(), kMainBlockSize, target.mainBytes().begin());
    if (hasCustom) {
        std::copy_n(bytes.begin() + kCustomOffset, kCustomBlockSize, target.customBytes().begin());
    } else {
        // This runs after the main bytes are copied, so setting the flag overwrites the copied
        // header. A file without the flag always loads with a zeroed custom names block and the
        // flag set.
        target.setInt(header::AddOnFlags, target.getInt(header::AddOnFlags) | kHasCustomNames);
        target.customBytes().fill(0);
    }
    std::string reason;
    // These are reset first, so a file with no chunk or a damaged one does not keep rules or a
    // target from an earlier load.
    target.setExtraRules({});
    target.setTarget(GameTarget::Ra1998);
    // The chunks after the blocks: the extra rules, then the target; a damaged extra rules chunk
    // hides where the next one starts.
    std::size_t at = kSettingsFileSize;
    if (bytes.size() > at) {
        target.setExtraRules(readExtraRulesChunk(bytes.data() + at, bytes.size() - at, reason));
        // Text advances `at` past its chunk: for 5 bytes of text, at = 16006 + 10 + 5 + 4 = 16025.
        // An empty result is ambiguous, so the else branch advances only past an undamaged QVXR
        // chunk, that is, one storing length 0 with checksum 0.
        if (!target.extraRules().empty())
            at += kExtraRulesHeaderSize + target.extraRules().size() + 4;
        else if (bytes.size() - at >= kExtraRulesHeaderSize
                 && std::equal(kExtraRulesMagic.begin(), kExtraRulesMagic.end(), bytes.data() + at) && reason.empty())
            at += kExtraRulesHeaderSize + 4;  // an empty text
    }
    // A set reason stops here, since where the target chunk would start is unknown. With no extra
    // rules chunk, `at` stays 16006 and the target chunk is looked for there. As a result,
    // `notice` gets at most one reason.
    if (reason.empty() && bytes.size() > at)
        target.setTarget(readTargetChunk(bytes.data() + at, bytes.size() - at, reason));
    if (!reason.empty() && notice)
        *notice = reason;
    return std::nullopt;
}

ReadOutcome readSettingsFile(const std::filesystem::path& path, SettingsBlock& target, std::string* notice)
{
    std::error_code ec;
    // A folder is refused on its own so the message can say so; anything else that is not a
    // regular file reports NotFound. A failed query counts as false.
    if (std::filesystem::is_directory(path, ec))
        return FileError{FileError::Kind::Unreadable, path, 0, {}, "is a folder, not a file"};
    if (!std::filesystem::is_regular_file(path, ec))
        return FileError{FileError::Kind::NotFound, path, 0, {}, {}};
    // If file_size fails, the size check is skipped and the read decides.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kInputLimit)
        return FileError{FileError::Kind::TooLarge, path, 0, {}, {}};
    // The cap is the largest image the format allows: both blocks, a full extra rules chunk and a
    // full target chunk. Bytes past it are never read, and readExtraRulesChunk relies on that cap
    // to recognise an over-limit length.
    auto bytes = readAll(path,
                         kSettingsFileSize + kExtraRulesHeaderSize + kExtraRulesLimit + 4 + kExtraRulesHeaderSize
                             + kTargetTextLimit + 4);
    if (!bytes)
        return FileError{FileError::Kind::Unreadable, path, 0, "FileVersion", {}};
    return readSettingsImage(*bytes, target, path, notice);
}

std::vector<std::uint8_t> settingsImage(const SettingsBlock& block)
{
    // The vector starts zero-filled, so the gap byte at kGapOffset is written as 0.
    std::vector<std::uint8_t> image(kSettingsFileSize, 0);
    std::copy(block.mainBytes().begin(), block.mainBytes().end(), image.begin());
    std::copy(block.customBytes().begin(), block.customBytes().end(), image.begin() + kCustomOffset);
    const std::string& extra = block.extraRules();
    // Empty rules write no chunk, so a reader finds either nothing or the target chunk at 16 006.
    if (!extra.empty()) {
        image.reserve(kSettingsFileSize + kExtraRulesHeaderSize + extra.size() + 4);
        putChunk(image, kExtraRulesMagic, kExtraRulesFormat, extra);
    }
    // No target chunk is written for Ra1998, which matches what the reader assumes when the chunk
    // is absent.
    if (block.target() != GameTarget::Ra1998)
        putChunk(image, kTargetMagic, kTargetFormat, targetSpelling(block.target()));
    return image;
}

std::string damagedExtraRulesMessage(std::string_view fileName, std::string_view reason)
{
    // The reasons about the target chunk all name it.
    if (reason.starts_with("the target"))
        return "The target stored in \"" + std::string(fileName) + "\" cannot be read (" + std::string(reason)
               + "); the settings were loaded for \"" + std::string(targetName(GameTarget::Ra1998)) + "\".";
    return "The extra rules stored in \"" + std::string(fileName) + "\" are damaged (" + std::string(reason)
           + ") and were not loaded; the settings themselves were loaded.";
}

std::optional<FileError> writeFileAtomically(const std::filesystem::path& path,
                                             std::string_view bytes,
                                             const WriteFunction& write,
                                             bool replaceReadOnly)
{
    // A folder, device or pipe is never replaced; a symbolic link keeps pointing at the new file.
    const OutputCheck check = checkOutput(path);
    if (check.refused())
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, check.reason};
    // A rename would replace a read-only file as easily as any other; the mark means "keep it".
    if (check.readOnly && !replaceReadOnly)
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, std::string(kReadOnlyReason)};
    // The temporary is written beside check.target so the rename that follows stays within one
    // folder.
    const TemporaryWrite tmp = writeTemporaryBeside(check.target, bytes, write);
    int error = tmp.error;
    // replaceFile runs only when the temporary was written without error. If replacing fails, the
    // temporary is removed. forgetTemporary is called in every case that reaches it.
    if (error == 0 && (error = os::replaceFile(tmp.path, check.target)) != 0) {
        std::error_code ignored;
        std::filesystem::remove(tmp.path, ignored);
    }
    forgetTemporary(tmp.path);
    if (error != 0)
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, systemErrorText(error)};
    return std::nullopt;
}

std::optional<FileError>
writeSettingsFile(const std::filesystem::path& path, const SettingsBlock& block, bool replaceReadOnly)
{
    // This is checked before the image is built, so rules the reader would refuse are never
    // written.
    if (const auto problem = extraRulesSizeProblem(block.extraRules().size()))
        return FileError{FileError::Kind::WriteFailed, path, 0, {}, *problem};
    const std::vector<std::uint8_t> image = settingsImage(block);
    return writeFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(image.data()), image.size()), {}, replaceReadOnly);
}

std::optional<std::string> extraRulesSizeProblem(std::size_t bytes)
{
    // Example: exactly 67 108 864 bytes is accepted, and one more byte produces the message.
    if (bytes <= kExtraRulesLimit)
        return std::nullopt;
    return "the extra rules hold " + std::to_string(bytes) + " bytes; a settings file holds at most "
           + std::to_string(kExtraRulesLimit) + " bytes (64 MiB) of them";
}

int correctPrerequisites(SettingsBlock& block)
{
    int changed = 0;
    // Walks records 1 to the record count of pre1's group and checks both fields of each record. A
    // record with both fields at -1 adds 2 to the count.
    const auto fix = [&](const Field& pre1, const Field& pre2) {
        for (int n = 1; n <= group(pre1.group).records; ++n)
            for (const Field* f : {&pre1, &pre2})
                if (block.getInt(*f, n) == -1) {
                    block.setInt(*f, 0, n);
                    ++changed;
                }
    };
    fix(vehicles::Prerequisite1, vehicles::Prerequisite2);
    fix(structures::Prerequisite1, structures::Prerequisite2);
    fix(infantry::Prerequisite1, infantry::Prerequisite2);
    return changed;
}

bool readHeaderInfo(const std::filesystem::path& path, HeaderInfo& info)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // Only the main block is read. Files long enough for the version, description, author and date
    // still succeed; the template name needs the full block, which is checked below.
    const auto bytes = readAll(path, kMainBlockSize);
    if (!bytes || bytes->size() < 788)
        return false;
    // The scratch block serves only to decode fields through getInt, getString and getDate. Bytes
    // beyond those read keep whatever scratch started with.
    SettingsBlock scratch;
    std::copy(bytes->begin(), bytes->end(), scratch.mainBytes().begin());
    HeaderInfo result;
    result.fileVersion = int(scratch.getInt(header::FileVersion));
    result.description = scratch.getString(header::Description);
    result.author = scratch.getString(header::Author);
    result.dateCreated = scratch.getDate(header::DateCreated);
    if (result.fileVersion == 5)
        result.templateName = "Default (is a version 5 file)";
    else if (result.fileVersion < 5)
        result.templateName = "INVALID FILE";
    else if (bytes->size() >= kMainBlockSize)
        result.templateName = scratch.getString(templ::TemplateName);
    else
        result.templateName = "INVALID FILE";  // a newer header too short to hold its template name
    info = std::move(result);
    return true;
}

std::string notFoundMessage(std::string_view nameAsGiven)
{
    return "The file \"" + std::string(nameAsGiven) + "\" was not found.";
}

std::string loadErrorMessage(std::string_view fileName)
{
    return "An error occured when loading a file.\n" + std::string(fileName);
}

std::string saveErrorMessage(std::string_view fileName, std::string_view systemText)
{
    return "An error occured when saving a file.\n" + std::string(fileName) + "\nError was \"" + std::string(systemText)
           + "\"";
}

std::string readErrorMessage(const FileError& error, std::string_view nameAsGiven)
{
    // An Unreadable error that carries system text, such as "is a folder, not a file" from
    // readSettingsFile, gets a sentence built around that text.
    switch (error.kind) {
    case FileError::Kind::NotFound:
        return notFoundMessage(nameAsGiven);
    case FileError::Kind::WrongVersion:
        return std::string(kOldVersionMessage);
    case FileError::Kind::Unreadable:
        if (!error.systemText.empty())
            return "\"" + std::string(nameAsGiven) + "\" " + error.systemText + "; it could not be read.";
        return "The file \"" + std::string(nameAsGiven) + "\" could not be read.";
    case FileError::Kind::Truncated:
        return loadErrorMessage(nameAsGiven);
    case FileError::Kind::WriteFailed:
        return saveErrorMessage(nameAsGiven, error.systemText);
    case FileError::Kind::TooLarge:
        return inputTooLargeMessage(nameAsGiven);
    }
    // Reached only for a kind value outside the listed enumerators.
    return {};
}

}  // namespace qrvn::core
