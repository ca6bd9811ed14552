#pragma once

// The keys the game reads from a rules file, by section kind, and which sections are of which
// kind. The syntax check, the lint and the fingerprint ask it; the table follows the game's
// readers (one row per key: its kind, its spelling, its value parser).

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::game {

struct GameKey
{
    std::string_view kind;    ///< "General", "Unit", "Building", "Weapon", ... as in the key table
    std::string_view key;     ///< the spelling the game looks up (case-sensitive)
    std::string_view parser;  ///< "int", "fixed", "bool", "owners", "name-ref:weapon", ...
};

/// Every key the game reads, in the key table's order.
std::span<const GameKey> gameKeys();

/// The kind whose keys the game reads in `section` (the exact spelling), or "" when the game
/// reads no keys there.
std::string_view sectionKind(std::string_view section);

/// The sections of one kind, in the game's order of its objects.
std::vector<std::string> sectionsOfKind(std::string_view kind);

/// Every section the game reads, each kind's sections in order.
std::vector<std::string> knownSections();

/// The row of `key` in `kind` (exact spelling), or nullptr.
const GameKey* findGameKey(std::string_view kind, std::string_view key);

/// Whether a patched game edition (CnCNet's executable, the "s-series" modding executable) reads
/// `key` (exact spelling) in sections of `kind`.
bool readByPatchedEdition(std::string_view kind, std::string_view key);

/// The key of `kind` that differs from `key` only by letter case, or nullptr.
const GameKey* findGameKeyIgnoringCase(std::string_view kind, std::string_view key);

/// The known section that differs from `section` only by letter case, or "".
std::string findSectionIgnoringCase(std::string_view section);

/// Vessels and aircraft are their own game classes: they read only the keys common to all
/// objects, never a ground unit's.
bool isVessel(std::string_view id);
bool isAircraft(std::string_view id);

}  // namespace qrvn::core::game
