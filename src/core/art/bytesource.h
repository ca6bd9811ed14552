#pragma once
// Where an archive's bytes come from: a file on disk, bytes in memory, or a stretch of another
// source (an archive inside an archive). Reads are by position, so an archive of many megabytes
// is never read whole to find one entry.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qrvn::core::art {

class ByteSource
{
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    /// Reads exactly `out.size()` bytes at `offset`; false when they are not all there.
    virtual bool read(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

/// A file opened for reading, or nullptr with `error` set.
std::shared_ptr<const ByteSource> fileSource(const std::filesystem::path& file, std::string& error);
std::shared_ptr<const ByteSource> memorySource(std::vector<std::uint8_t> bytes);
/// `size` bytes of `parent` from `offset`, cut to what the parent holds.
std::shared_ptr<const ByteSource>
subSource(std::shared_ptr<const ByteSource> parent, std::uint64_t offset, std::uint64_t size);

/// Bytes `offset`..`offset + size` of `source`, or nothing when they are not all there.
bool readBytes(const ByteSource& source, std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& out);

}  // namespace qrvn::core::art
