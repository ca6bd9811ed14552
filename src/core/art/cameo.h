#pragma once
// Cameos: the sidebar build icons the game loads for its objects, found by the game's own name
// rules in the player's installed game files, decoded and kept while the program runs.
//
// The game names a cameo <graphic>ICON.SHP, <graphic> being the rules Image (here: the custom
// identifier when one is set, else the Image field's entry), else the section's own identifier.
// Infantry use the first four characters of the graphic only; structures at TechLevel -1 load no
// cameo at all, and the fakes put an F in the fourth place of the name. The superweapons have
// fixed icon names. Frame 0 is drawn, in the colours of TEMPERAT.PAL.

#include "art/gamearchives.h"
#include "art/palette.h"
#include "model/fields.h"
#include "model/settingsblock.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qrvn::core::art {

inline constexpr std::string_view kCameoPalette = "TEMPERAT.PAL";

/// The rules Image the game reads for record `record` of Infantry, Vehicles or Structures.
std::string graphicName(const SettingsBlock& block, GroupId group, int record);

/// The cameo file the game loads for that record, or nothing when it loads none.
std::optional<std::string> cameoFileName(const SettingsBlock& block, GroupId group, int record);

/// The name rules on their own: `fake` puts F in the fourth place of "<graphic>ICON".
std::string objectCameoName(GroupId group, std::string_view graphic, bool fake);

/// Whether structure `record` is one of the game's fakes (its kind, not a rules key).
bool isFakeStructure(int record);

enum class Superweapon : std::uint8_t
{
    Sonar,
    Nuke,
    Chronosphere,
    ParaBomb,
    Paratroopers,
    SpyPlane,
    IronCurtain,
    Gps
};
struct SuperweaponInfo
{
    Superweapon weapon;
    std::string_view icon;  ///< the cameo file
    std::string_view name;
};
std::span<const SuperweaponInfo> superweapons();

/// Every file name the program looks up in the game's archives: the stock objects' cameos, the
/// superweapon icons, the palettes and the archives themselves (to name entries in a listing).
std::span<const std::string> knownArtNames();

struct Cameo
{
    enum class Status : std::uint8_t
    {
        Found,
        Missing,  ///< the game has no such file (or no file at all: no game folder)
        Failed    ///< the file is there but cannot be read or decoded
    };
    Status status = Status::Missing;
    std::string file;
    std::string where;  ///< the archive or loose file it came from
    RgbaImage image;
    std::string error;
};

/// The game's cameos from a game folder, each decoded once and then kept.
class CameoLibrary
{
public:
    CameoLibrary() = default;
    explicit CameoLibrary(const std::filesystem::path& gameFolder);
    CameoLibrary(const std::filesystem::path& gameFolder, ArtEdition edition);

    const GameArchives& archives() const { return m_archives; }
    /// Whether the folder holds any of the game's art: an archive, or the palette loose.
    bool hasArt() const;
    /// The palette's problem when it cannot be had (every picture fails then).
    const std::string& paletteProblem();

    /// The cameo stored under `file` (e.g. "E1ICON.SHP").
    const Cameo& cameo(std::string_view file);
    /// The cameo of record `record` of `group` under `block`'s rules, Missing when the game loads none.
    const Cameo& objectCameo(const SettingsBlock& block, GroupId group, int record);
    const Cameo& superweaponCameo(Superweapon weapon);

    /// Forgets every decoded picture.
    void clear();

private:
    const Palette* palette();

    GameArchives m_archives;
    std::optional<Palette> m_palette;
    std::string m_paletteProblem;
    bool m_paletteRead = false;
    std::map<std::string, Cameo, std::less<>> m_cache;
    Cameo m_none;
};

}  // namespace qrvn::core::art
