/*
 * Finds the game's files as the game does: a loose file in the folder first, then the registered
 * archives in order. The constructor lists the folder's regular files once, by upper-case name. It
 * then mounts each archive of registrationOrder through the same loose-then-archive search, so an
 * archive held inside one already mounted is opened from that entry. find and findInArchives walk
 * m_archives in mount order and take the first hit. An archive that cannot be opened adds a line
 * to m_problems and does not stop the rest.
 */
#include "art/gamearchives.h"

#include "game/gamefolder.h"

#include <system_error>

namespace qrvn::core::art {

ArtEdition detectEdition(const std::filesystem::path& folder)
{
    // A folder with neither executable, or with both, counts as Windows.
    const bool windows = findGameFile(folder, kWindowsExecutable).has_value();
    const bool dos = findGameFile(folder, kDosExecutable).has_value();
    return dos && !windows ? ArtEdition::Dos : ArtEdition::Windows;
}

std::vector<ArchiveSlot> registrationOrder(ArtEdition edition)
{
    const bool windows = edition == ArtEdition::Windows;
    // findInArchives returns the first hit, so an archive earlier in this list overrides later
    // ones for the same entry. An archive held in another can only be found once its holder is
    // mounted ahead of it.
    std::vector<ArchiveSlot> order = {{"EXPAND2.MIX", true},
                                      {windows ? "HIRES1.MIX" : "LORES1.MIX", true},
                                      {"EXPAND.MIX", true},
                                      {"REDALERT.MIX", false},
                                      {"LOCAL.MIX", true},
                                      {windows ? "HIRES.MIX" : "LORES.MIX", true}};
    // Only the Windows edition registers NCHIRES.MIX.
    if (windows)
        order.push_back({"NCHIRES.MIX", false});
    // The second part, registered once the game has started: MAIN.MIX and what it holds. The
    // sounds' archives stay in memory while sound is on.
    for (const ArchiveSlot slot : {ArchiveSlot{"MAIN.MIX", false},
                                   ArchiveSlot{"CONQUER.MIX", true},
                                   ArchiveSlot{"GENERAL.MIX", false},
                                   ArchiveSlot{"MOVIES1.MIX", false},
                                   ArchiveSlot{"MOVIES2.MIX", false},
                                   ArchiveSlot{"SCORES.MIX", false},
                                   ArchiveSlot{"SPEECH.MIX", false},
                                   ArchiveSlot{"SOUNDS.MIX", true},
                                   ArchiveSlot{"RUSSIAN.MIX", true},
                                   ArchiveSlot{"ALLIES.MIX", true}})
        order.push_back(slot);
    return order;
}

GameArchives::GameArchives(const std::filesystem::path& folder)
    : GameArchives(folder, detectEdition(folder))
{}

GameArchives::GameArchives(const std::filesystem::path& folder, ArtEdition edition)
    : m_folder(folder)
    , m_edition(edition)
{
    std::error_code ec;
    // If the folder cannot be read, the loop ends with m_loose empty. Nothing can then be found
    // loose, and archives are searched only among those already mounted.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string name = it->path().filename().string();
        std::string upper = name;
        // Only ASCII letters are upper-cased; every other byte is kept as it is.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        const auto [at, added] = m_loose.emplace(upper, it->path());
        const std::string held = at->second.filename().string();
        // This makes the choice independent of iteration order. An all-upper spelling wins
        // outright and, once held, is never replaced. Otherwise the lower name by byte order wins,
        // so "Main.mix" beats "main.mix" because 'M' < 'm'.
        if (!added && held != upper && (name == upper || name < held))
            at->second = it->path();
    }
    for (const ArchiveSlot& slot : registrationOrder(edition)) {
        // The game registers the movies archive of the disc in the drive: one of the two.
        if (slot.name == "MOVIES2.MIX" && !m_archives.empty() && m_archives.back().name == "MOVIES1.MIX")
            continue;
        mount(slot);
    }
}

void GameArchives::mount(const ArchiveSlot& slot)
{
    const std::string_view name = slot.name;
    std::shared_ptr<const ByteSource> source;
    std::string where = "loose";
    // A loose archive comes before an archived copy of the same name, and it is recorded as
    // "loose".
    if (const auto loose = looseFile(name)) {
        std::string error;
        source = fileSource(*loose, error);
        if (!source) {
            m_problems.push_back(std::string(name) + ": " + error);
            return;
        }
    } else if (const auto inner = findInArchives(name)) {
        // The entry is read through the archive that holds it, and that archive's name becomes
        // `where`.
        const Mounted& outer = m_archives[inner->first];
        source = outer.archive.entrySource(inner->second);
        where = outer.name;
    } else {
        // An archive that is neither loose nor inside a mounted archive is skipped without a line
        // in m_problems.
        return;
    }
    auto archive = MixArchive::open(source);
    if (!archive) {
        m_problems.push_back(std::string(name) + ": " + archive.error);
        return;
    }
    // Mount order is the order in which find and findInArchives search.
    m_archives.push_back({std::string(name), where, std::move(*archive), slot.cached});
}

std::optional<std::filesystem::path> GameArchives::looseFile(std::string_view name) const
{
    std::string upper(name);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    const auto it = m_loose.find(upper);
    return it == m_loose.end() ? std::nullopt : std::optional(it->second);
}

std::optional<std::pair<std::size_t, MixEntry>> GameArchives::findInArchives(std::string_view name) const
{
    // The lookup uses the id that mixId gives for the name, computed once and matched against each
    // archive in turn.
    const MixId id = mixId(name);
    for (std::size_t i = 0; i < m_archives.size(); ++i)
        if (const auto entry = m_archives[i].archive.find(id))
            return std::pair{i, *entry};
    return std::nullopt;
}

GameFile GameArchives::find(std::string_view name) const
{
    GameFile file;
    if (const auto loose = looseFile(name)) {
        file.where = loose->filename().string();
        std::string error;
        const auto source = fileSource(*loose, error);
        // Setting the error here means the condition below stops before readBytes, so a file over
        // the limit is never read into memory.
        if (source && source->size() > kMaxLooseFile)
            error = file.where + " is larger than a game picture can be";
        if (!source || !error.empty() || !readBytes(*source, 0, source->size(), file.bytes)) {
            file.status = GameFile::Status::Failed;
            file.error = error.empty() ? "cannot read " + file.where : error;
            return file;
        }
        file.status = GameFile::Status::Found;
        return file;
    }
    const auto inner = findInArchives(name);
    // When nothing is found, status stays Missing and `where` stays empty.
    if (!inner)
        return file;
    const Mounted& archive = m_archives[inner->first];
    file.where = archive.name;
    auto bytes = archive.archive.read(inner->second);
    if (!bytes) {
        file.status = GameFile::Status::Failed;
        // The archive's name comes first, so the message says which archive held the unreadable
        // entry.
        file.error = archive.name + ": " + bytes.error;
        return file;
    }
    file.status = GameFile::Status::Found;
    file.bytes = std::move(*bytes);
    return file;
}

}  // namespace qrvn::core::art
