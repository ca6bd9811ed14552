/*
 * Resolves a weapon's Report= name to a playable sound through the same checks the game makes, in
 * a fixed order: the sound table, the presence of any archive, the archive that holds the file,
 * whether that archive is kept in memory, then reading and decoding the AUD bytes. Each failing
 * step returns at once with a status and a message, so only the Found result carries a sound.
 */
#include "art/gamesounds.h"

#include "game/soundnames.h"

namespace qrvn::core::art {

ReportSound loadReportSound(const GameArchives& archives, std::string_view report, bool allied)
{
    ReportSound out;
    const game::GameSound* sound = game::findGameSound(report);
    if (!sound) {
        out.status = ReportSound::Status::NotInTable;
        out.message =
            "The game's sound table has no sound " + std::string(report) + ": this weapon fires silently in the game.";
        return out;
    }
    // The file name is set before the archive checks so that the NoArchives and Missing results
    // still name the file the game would play.
    out.file = game::gameSoundFile(*sound, allied);
    if (archives.archives().empty()) {
        out.status = ReportSound::Status::NoArchives;
        out.message = "No Red Alert archives in " + archives.folder().string() + ".";
        return out;
    }
    const auto found = archives.findInArchives(out.file);
    if (!found) {
        out.status = ReportSound::Status::Missing;
        out.message = "None of the game's archives in " + archives.folder().string() + " holds " + out.file + ".";
        return out;
    }
    // found->first indexes archives() and found->second is the entry handed to that archive's
    // read.
    const GameArchives::Mounted& archive = archives.archives()[found->first];
    // The archive is recorded before the cache check so that a NotCached result still tells where
    // the file was found.
    out.where = archive.name;
    if (!archive.cached) {
        out.status = ReportSound::Status::NotCached;
        out.message = out.file + " is found first in " + archive.name
                      + ", which the game does not keep in memory: it plays no sound for this weapon.";
        return out;
    }
    auto bytes = archive.archive.read(found->second);
    if (!bytes) {
        out.status = ReportSound::Status::Failed;
        out.message = out.file + " in " + archive.name + " cannot be read: " + bytes.error;
        return out;
    }
    auto decoded = decodeAud(*bytes);
    if (!decoded) {
        out.status = ReportSound::Status::Failed;
        out.message = out.file + " in " + archive.name + " cannot be played: " + decoded.error;
        return out;
    }
    out.status = ReportSound::Status::Found;
    out.sound = std::move(*decoded);
    return out;
}

}  // namespace qrvn::core::art
