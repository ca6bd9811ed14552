#pragma once
// A weapon's firing sound from the player's own game files, found as the game finds it: the
// Report= name must be one of the game's sound table; the file's identifier is looked up in the
// archives in registration order (loose files never count for sound effects); the first archive
// that holds it decides, and the game plays it only when it keeps that archive in memory.

#include "art/aud.h"
#include "art/gamearchives.h"

#include <string>
#include <string_view>

namespace qrvn::core::art {

struct ReportSound
{
    enum class Status : std::uint8_t
    {
        Found,
        NotInTable,  ///< the game's sound table has no such name: the weapon fires silently
        NoArchives,  ///< the folder holds none of the game's archives
        Missing,     ///< no archive holds the file
        NotCached,   ///< the first archive that holds it is one the game leaves on disk: silence
        Failed       ///< the file is there but cannot be read or decoded
    };
    Status status = Status::Missing;
    std::string file;   ///< the file the game plays ("CANNON1.AUD")
    std::string where;  ///< the archive that holds it
    Sound sound;
    std::string message;  ///< why there is nothing to play (empty when Found)
};

/// The sound the game plays for Report=`report` from `archives`; `allied`: the player's side,
/// which picks the file of the few names that vary by side.
ReportSound loadReportSound(const GameArchives& archives, std::string_view report, bool allied = true);

}  // namespace qrvn::core::art
