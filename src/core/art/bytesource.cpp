/*
 * Implements the three kinds of ByteSource: an open file read under a lock, a vector of bytes the
 * source owns, and a window onto another source. Each read checks its offset and length against
 * its own size by subtracting, so offset plus length can never wrap. A SubSource adds its offset
 * and passes the read to its parent, so nested windows end in a file or memory read at the bottom.
 * The factory functions wrap each kind in a shared pointer, and readBytes sizes a vector and fills
 * it in one read.
 */
#include "art/bytesource.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

namespace qrvn::core::art {

namespace {

class FileSource final : public ByteSource
{
public:
    FileSource(std::ifstream in, std::uint64_t size)
        : m_in(std::move(in))
        , m_size(size)
    {}
    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        // Subtracting instead of adding keeps a huge offset from wrapping past the end. For
        // example, with size 100, offset 90 and 20 bytes, 20 > 10 and the read fails.
        if (offset > m_size || out.size() > m_size - offset)
            return false;
        if (out.empty())
            return true;
        // Every read shares one stream, so the lock keeps each seek and the read that follows it
        // together when reads come from several threads.
        const std::lock_guard lock(m_mutex);
        // A short read earlier leaves eof or fail set, and a stream in that state ignores the
        // seek, so the flags are cleared first.
        m_in.clear();
        m_in.seekg(std::streamoff(offset));
        m_in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
        // A file that has shrunk since its size was taken gives fewer bytes than asked for, and
        // then false.
        return m_in.gcount() == std::streamsize(out.size());
    }

private:
    // This is mutable because read() is const but seeking and reading move the stream.
    mutable std::ifstream m_in;
    mutable std::mutex m_mutex;
    // The size is taken once when the file is opened and is never refreshed.
    std::uint64_t m_size;
};

class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {}
    std::uint64_t size() const override { return m_bytes.size(); }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset)
            return false;
        // The copy is skipped for an empty span, so data() is never used on an empty vector.
        if (!out.empty())
            std::memcpy(out.data(), m_bytes.data() + offset, out.size());
        return true;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

class SubSource final : public ByteSource
{
public:
    SubSource(std::shared_ptr<const ByteSource> parent, std::uint64_t offset, std::uint64_t size)
        : m_parent(std::move(parent))
        , m_offset(std::min(offset, m_parent->size()))
        , m_size(std::min(size, m_parent->size() - m_offset))
    {}
    std::uint64_t size() const override { return m_size; }
    bool read(std::uint64_t offset, std::span<std::uint8_t> out) const override
    {
        // The check is against the window, not the parent, so no read reaches the parent's bytes
        // outside the window.
        if (offset > m_size || out.size() > m_size - offset)
            return false;
        return m_parent->read(m_offset + offset, out);
    }

private:
    std::shared_ptr<const ByteSource> m_parent;
    std::uint64_t m_offset;
    std::uint64_t m_size;
};

}  // namespace

std::shared_ptr<const ByteSource> fileSource(const std::filesystem::path& file, std::string& error)
{
    std::error_code ec;
    // The error-code overload reports a missing or unreadable file in `ec` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "cannot read " + file.filename().string() + ": " + ec.message();
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.filename().string();
        return nullptr;
    }
    return std::make_shared<FileSource>(std::move(in), std::uint64_t(size));
}

std::shared_ptr<const ByteSource> memorySource(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<MemorySource>(std::move(bytes));
}

std::shared_ptr<const ByteSource>
subSource(std::shared_ptr<const ByteSource> parent, std::uint64_t offset, std::uint64_t size)
{
    return std::make_shared<SubSource>(std::move(parent), offset, size);
}

bool readBytes(const ByteSource& source, std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& out)
{
    if (offset > source.size() || size > source.size() - offset)
        return false;
    // The vector is only sized after the bounds check, so a length larger than the source never
    // allocates.
    out.resize(std::size_t(size));
    return source.read(offset, out);
}

}  // namespace qrvn::core::art
