#pragma once
// The game's files as the game itself finds them: a loose file in the game folder first, then the
// archives in the order the game registers them (the Aftermath archive when present, the
// edition's extra hi-res or lo-res archive, the Counterstrike archive when present, REDALERT.MIX,
// and inside it LOCAL.MIX and the edition's HIRES.MIX or LORES.MIX; then MAIN.MIX and the archives
// it holds, the sounds among them). An archive is itself found through the same search, so an
// archive inside an archive opens like any other.

#include "art/mixfile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::art {

/// The Windows 95 edition draws the hi-res icons, the MS-DOS one the lo-res icons.
enum class ArtEdition : std::uint8_t
{
    Windows,
    Dos
};

/// The edition a folder holds: MS-DOS when RA.EXE is there without RA95.EXE, else Windows.
ArtEdition detectEdition(const std::filesystem::path& folder);

struct ArchiveSlot
{
    std::string_view name;
    /// The game keeps the archive in memory; sound effects play only from such archives.
    bool cached = false;
};

/// The archive names in registration order for an edition.
std::vector<ArchiveSlot> registrationOrder(ArtEdition edition);

struct GameFile
{
    enum class Status : std::uint8_t
    {
        Found,
        Missing,
        Failed  ///< there, but cannot be read
    };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    std::string where;  ///< the loose file's name or the archive that held it
    std::string error;
};

class GameArchives
{
public:
    /// Largest loose file read whole.
    static constexpr std::uint64_t kMaxLooseFile = std::uint64_t(64) << 20;

    GameArchives() = default;
    /// Registers the folder's archives. Archives that are missing are skipped; damaged ones are
    /// skipped with a line in problems().
    explicit GameArchives(const std::filesystem::path& folder);
    GameArchives(const std::filesystem::path& folder, ArtEdition edition);

    const std::filesystem::path& folder() const { return m_folder; }
    ArtEdition edition() const { return m_edition; }

    /// A file by name, loose first, then in the registered archives in turn (first hit wins).
    GameFile find(std::string_view name) const;

    struct Mounted
    {
        std::string name;
        std::string where;  ///< "loose" or the archive that holds it
        MixArchive archive;
        bool cached = false;
    };
    const std::vector<Mounted>& archives() const { return m_archives; }
    const std::vector<std::string>& problems() const { return m_problems; }

    /// The first registered archive that holds `name` (loose files left out) and its entry.
    std::optional<std::pair<std::size_t, MixEntry>> findInArchives(std::string_view name) const;

private:
    void mount(const ArchiveSlot& slot);
    std::optional<std::filesystem::path> looseFile(std::string_view name) const;

    std::filesystem::path m_folder;
    // The folder's files by upper-case name, read once: the name in upper case where the folder
    // holds that spelling, else the first spelling in name order.
    std::map<std::string, std::filesystem::path> m_loose;
    ArtEdition m_edition = ArtEdition::Windows;
    std::vector<Mounted> m_archives;
    std::vector<std::string> m_problems;
};

}  // namespace qrvn::core::art
