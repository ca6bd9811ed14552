#pragma once
// The game's MIX archives: a plain index (file count, body size, entries) or the extended form
// (flags word; a SHA-1 digest after the bodies; an index enciphered with a key that only the
// game's public key unlocks). Entries are found by the game's file-name hash.

#include "art/bytesource.h"
#include "art/decoded.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::art {

using MixId = std::uint32_t;

/// The game's identifier of a file name: the bare name upper-cased, padded with zero bytes to a
/// multiple of four, each little-endian word added to the running value turned left by one bit.
MixId mixId(std::string_view name);

struct MixEntry
{
    MixId id = 0;
    std::uint32_t offset = 0;  ///< from the start of the bodies
    std::uint32_t size = 0;
};

inline constexpr std::uint16_t kMixHasDigest = 0x0001;
inline constexpr std::uint16_t kMixEncrypted = 0x0002;

class MixArchive
{
public:
    /// Reads the index. Fails with a message when it is damaged: too short, an entry that reaches
    /// past the end of the archive, an index that does not fit.
    static Decoded<MixArchive> open(std::shared_ptr<const ByteSource> source);

    bool extended() const { return m_extended; }
    std::uint16_t flags() const { return m_flags; }
    bool encrypted() const { return (m_flags & kMixEncrypted) != 0; }
    bool hasDigest() const { return (m_flags & kMixHasDigest) != 0; }
    std::uint64_t dataStart() const { return m_dataStart; }
    std::uint32_t bodySize() const { return m_bodySize; }
    /// The entries in index order.
    const std::vector<MixEntry>& entries() const { return m_entries; }

    /// The entry of that identifier or file name (the first one the index holds).
    std::optional<MixEntry> find(MixId id) const;
    std::optional<MixEntry> find(std::string_view name) const { return find(mixId(name)); }

    /// An entry's bytes.
    Decoded<std::vector<std::uint8_t>> read(const MixEntry& entry) const;
    /// An entry as a source of its own (to open an archive inside this one).
    std::shared_ptr<const ByteSource> entrySource(const MixEntry& entry) const;

    /// Whether the digest after the bodies matches them: nothing when it does (or there is
    /// none), else the message.
    std::optional<std::string> checkDigest() const;

private:
    std::shared_ptr<const ByteSource> m_source;
    bool m_extended = false;
    std::uint16_t m_flags = 0;
    std::uint32_t m_bodySize = 0;
    std::uint64_t m_dataStart = 0;
    std::vector<MixEntry> m_entries;
    std::map<MixId, std::size_t> m_index;
};

}  // namespace qrvn::core::art
