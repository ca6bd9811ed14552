#pragma once
// What an import converts and what its log reports: the import window's options menu and its
// section selection.

#include <array>
#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

namespace qrvn::core {

/// The sixteen groups of the import window, in its order.
enum class ImportGroup : std::uint8_t
{
    General,
    Multiplayer,
    Recharge,  ///< special weapon charge times
    AI,
    IQ,
    Countries,
    Difficulty,
    Infantry,
    Vehicles,
    Structures,
    Weapons,
    Projectiles,
    Warheads,
    Lands,
    Powerups,  ///< random crate power-ups
    Aftermath,
};
inline constexpr std::size_t kImportGroupCount = 16;
/// The parts of [General], in the order of the window's General tab and of the conversion.
inline constexpr std::size_t kGeneralPartCount = 9;

/// Names of the groups as the command line takes them ("general", "vehicles", ...).
std::string_view importGroupKey(ImportGroup g);
std::optional<ImportGroup> findImportGroup(std::string_view key);

/// Which groups, [General] parts and records are converted. Records count from 1 in catalogue
/// order (countries, difficulty levels and land types in their list order). A group or record
/// that is not selected is not read at all: it keeps its default after a Normal import and its
/// current value after a Merge import. Everything is selected by default.
class ImportSelection
{
public:
    ImportSelection();

    bool group(ImportGroup g) const { return m_groups[static_cast<std::size_t>(g)]; }
    void setGroup(ImportGroup g, bool on) { m_groups[static_cast<std::size_t>(g)] = on; }
    /// Selects every group alone or none ("All Sections").
    void setAllGroups(bool on) { m_groups.fill(on); }

    bool generalPart(std::size_t part) const { return m_general[part]; }  ///< 0..8
    void setGeneralPart(std::size_t part, bool on) { m_general[part] = on; }

    /// A record of a list group; the groups without records answer with the group's state.
    bool record(ImportGroup g, int n) const;
    void setRecord(ImportGroup g, int n, bool on);
    /// Selects or clears every record of a list ("Select All").
    void setAllRecords(ImportGroup g, bool on);

    /// True when the import converts exactly what the unselected import would.
    bool everything() const;

private:
    std::array<bool, kImportGroupCount> m_groups{};
    std::array<bool, kGeneralPartCount> m_general{};
    std::array<std::bitset<64>, kImportGroupCount> m_records{};
};

enum class ImportMode : std::uint8_t
{
    Normal,  ///< every setting starts from its default
    Merge,   ///< the current settings stay where the file (or the selection) says nothing
};

struct ImportOptions
{
    ImportMode mode = ImportMode::Normal;
    bool logIncorrectKeys = true;       ///< values that cannot be read or were changed on reading
    bool logMissingKeys = false;        ///< keys a section lacks
    bool logMissingSections = true;     ///< sections the file lacks
    bool logSuccesses = true;           ///< one line per section read without any other line
    bool logWarnings = true;            ///< the two Money warnings; the window offers no switch
    bool weaponNoneIfNotFound = false;  ///< a missing or unknown Primary/Secondary gives no weapon
    ImportSelection selection;
};

}  // namespace qrvn::core
