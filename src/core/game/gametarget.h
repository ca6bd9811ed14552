#pragma once
// The game edition a compile is for: the 1998 game, the 1998 game run through CnCNet's patched
// executable, or the Remastered Collection. They read our rules files differently; the target
// chosen in the settings decides what the compile writes, what it warns about and what the lint
// and the import accept. The default is the 1998 game, whose output is what the program has always
// written.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qrvn::core {

enum class GameTarget : std::uint8_t
{
    Ra1998,      ///< "Red Alert 1998": the 1998 game (the default)
    CnCNet,      ///< "Red Alert 1998 + CnCNet": the 1998 game through CnCNet's patched executable
    Remastered,  ///< "Remastered Collection": the 2020 Remastered Collection
};

/// Every target in the order a choice lists them.
inline constexpr std::array<GameTarget, 3> kGameTargets{GameTarget::Ra1998, GameTarget::CnCNet, GameTarget::Remastered};

/// The name the program shows: "Red Alert 1998", "Red Alert 1998 + CnCNet", "Remastered Collection".
std::string_view targetName(GameTarget target);
/// The command line's spelling (`--target`, `set target=`) and the settings file's: "1998",
/// "cncnet", "remastered".
std::string_view targetSpelling(GameTarget target);
/// The target of a spelling or a name (exact, or ignoring ASCII letter case); nullopt for others.
std::optional<GameTarget> targetFromText(std::string_view text);
/// "1998|cncnet|remastered", for help texts and error messages.
inline constexpr std::string_view kTargetSpellings = "1998|cncnet|remastered";

/// Whether the target is the 1998 game's executable (plain or CnCNet's): 8.8 fixed point, the
/// difficulty sections read, and so on.
constexpr bool is1998Executable(GameTarget target)
{
    return target != GameTarget::Remastered;
}

/// The value range of a fixed-point key in the target: the 1998 executable holds 0 to 255.996 in
/// steps of 1/256 (8.8 fixed point); the Remastered Collection 0 to 65535.99998 in steps of
/// 1/65536 (16.16). The editors take their ranges from here.
struct FixedRange
{
    double maximum = 0;  ///< the largest value the game holds
    double step = 0;     ///< the smallest step it tells apart
    int wholeBits = 0;   ///< 8 or 16
    int decimals = 0;    ///< the decimal places an editor offers (2 or 4)
};
FixedRange fixedRange(GameTarget target);

}  // namespace qrvn::core
