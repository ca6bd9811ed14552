#pragma once
// The rules keys each target reads, and where. The 1998 game's key table (gamekeys.h) is the base;
// a second, small table holds only how the other targets differ from it: the keys CnCNet's
// executable adds and the keys the Remastered Collection no longer reads. The lint, the rules text
// editor's check, the extra rules check and the import ask here.

#include "game/gametarget.h"

#include <span>
#include <string_view>
#include <vector>

namespace qrvn::core::game {

/// Where a target reads a key.
enum class KeyPlace : std::uint8_t
{
    NotRead,       ///< the target never reads it
    AnyRulesFile,  ///< every rules file: RULES.INI, AFTRMATH.INI, a map, MPLAYER.INI
    StartUpRules,  ///< RULES.INI only (SPAWN.XDP in online play), once at start-up
};

/// One row of the differences table.
struct TargetKey
{
    GameTarget target;              ///< the target that reads the key otherwise than the 1998 game
    std::string_view kind;          ///< the section kind, as in the 1998 table ("AI", "General", ...)
    std::string_view key;           ///< exact spelling; "*" for every key of the kind
    std::string_view parser;        ///< "bool", "int" (as in the 1998 table); empty for keys not read
    std::string_view defaultValue;  ///< the game's value when the key is absent ("no", "-1")
    KeyPlace place;                 ///< where `target` reads it
    std::string_view meaning;       ///< what it does, for the extra rules window's list
};

/// Every row of the differences table, in its order.
std::span<const TargetKey> targetKeyDifferences();
/// The keys `target` reads beyond the 1998 game's table (CnCNet's sixteen; none for the others),
/// in table order: the list the extra rules window offers.
std::vector<const TargetKey*> keysAddedBy(GameTarget target);
/// The row of `key` in `kind` (exact spelling) that an added key of some target has, or nullptr.
const TargetKey* findAddedKey(std::string_view kind, std::string_view key);
/// Where `target` reads `key` of `kind` (exact spelling): a key of the 1998 table in any rules
/// file unless the target no longer reads it, a key the target adds where it reads it, NotRead for
/// every other key.
KeyPlace keyPlace(GameTarget target, std::string_view kind, std::string_view key);
/// Whether `target` reads the keys of `kind` at all (the Remastered Collection reads no
/// difficulty section).
bool readsKind(GameTarget target, std::string_view kind);

/// A value a target's own code sets over what the rules files say.
struct TargetOverride
{
    GameTarget target;
    std::string_view section;  ///< exact spelling
    std::string_view key;      ///< exact spelling
    std::string_view forced;   ///< the value the game uses instead ("0.9"), empty when the lobby decides
    std::string_view reason;   ///< "forced to 0.9 in multiplayer by the game"
};
/// Every such value, in table order.
std::span<const TargetOverride> targetOverrides();
/// The override of `key` in `section` for `target`, or nullptr.
const TargetOverride* findTargetOverride(GameTarget target, std::string_view section, std::string_view key);

/// The reason given for a key of another target's edition that the 1998 game ignores.
inline constexpr std::string_view kIgnoredBy1998 = "ignored by the 1998 game";

}  // namespace qrvn::core::game
