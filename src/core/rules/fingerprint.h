#pragma once
// The rules fingerprint: a short, stable hash of what the game reads from rules files (RULES.INI
// alone, RULES.INI then AFTRMATH.INI, or a map's rules), for players to compare before a match.
//
// It hashes a canonical text: per file, the sections the game reads in name order, and in each
// the keys the game reads there in name order, each with its value as the game's parser makes it
// (an integer as its number, a fixed-point value as its 8.8 number, a yes/no by its first letter,
// a name the game looks up without regard to letter case in one spelling, owner and prerequisite
// lists as the sets they give). Comments, blank lines, key order, line ends, the letter case of
// values the game ignores and keys the game never reads leave it as it is; any value the game
// reads differently changes it. A value the game's parser turns into "keep the earlier value"
// counts as absent.

#include "game/gametarget.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::game {

/// Whether `text` is a map or mission (it has a [Basic] or [Map] section). From a map the game
/// reads neither [MultiplayerDefaults] nor [Maximums].
bool looksLikeMap(std::string_view text);

/// One file of the rules the game reads, in the order it reads them.
struct RulesFile
{
    std::string_view text;
    bool isMap = false;
};

/// The canonical text the fingerprint hashes, as the `target` edition reads the files: the keys
/// it reads (CnCNet's own keys for that target, its start-up keys from the first file only; no
/// difficulty section or EnemyHealth for the Remastered Collection), fixed point as that edition
/// holds it. A target other than "Red Alert 1998" starts the text with a line naming it, so that
/// the editions' fingerprints never agree by chance; the 1998 text is as it always was.
std::string canonicalRules(std::span<const RulesFile> files, GameTarget target = GameTarget::Ra1998);

/// "3f2a-91c0-7d44-e1b8": the first 64 bits of the SHA-1 of the canonical text.
std::string rulesFingerprint(std::span<const RulesFile> files, GameTarget target = GameTarget::Ra1998);

/// The canonical form of `value` read with `parser` (a parser name of the key table) by the
/// `target` edition; empty when the game keeps the earlier value, as for a key that is absent.
std::string canonicalValue(std::string_view parser, std::string_view value, GameTarget target = GameTarget::Ra1998);

/// What a network game compares of one file, for the fingerprint command and File Properties.
enum class NetworkCheck
{
    Rules,      ///< RULES.INI: a player whose RULES.INI the game finds different cannot join
    Aftermath,  ///< AFTRMATH.INI: not compared by the network check of the 3.03 game
    Map,        ///< a map: compared by name, size and [Digest], and sent to players who lack it
};
NetworkCheck networkCheckOf(std::string_view fileName, std::string_view text);
std::string_view networkCheckText(NetworkCheck check);

}  // namespace qrvn::core::game
