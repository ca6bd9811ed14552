#pragma once
// The value readers of the rules reader: each reads one key of one section, logs what it could
// not read according to the options, and tells its caller what to store. A target keeps its
// value wherever a reader says nothing, so it holds the default after a Normal import and the
// current value after a Merge import.

#include "model/settingsblock.h"
#include "rules/importlog.h"
#include "rules/importoptions.h"
#include "rules/rulestext.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrvn::core {

/// A value outside its field's range: stops the section reader with the internal-error block.
class RangeCheckError : public std::runtime_error
{
public:
    RangeCheckError()
        : std::runtime_error("Range check error")
    {}
};

/// The name lists values are looked up in. Lookups compare in upper case and the first equal
/// entry wins.
enum class NameListId : std::uint8_t
{
    YesNo,            ///< NO YES FALSE TRUE, giving 0 or 1
    ZeroOneYesNo,     ///< the yes/no words and also 0 and 1 (OreExplosive, which the game reads as a number)
    Armor,            ///< 0..4
    Weapon,           ///< 0 NONE, 1..43
    WeaponAnim,       ///< 0..3
    Projectile,       ///< 1..18
    Warhead,          ///< 1..9
    Sound,            ///< 0..148; the game's MGUNINF1 reads as MGUNINF
    Structure,        ///< 1..50
    VehicleImage,     ///< 1..38
    StructureImage,   ///< 0 None, 1..50
    InfantryImage,    ///< 1..26
    ProjectileImage,  ///< 0..11
    UnitCrate,        ///< 0..13
    CratePowerup,     ///< 1..17
    PowerupAnim,      ///< 0..13
};

/// The index of `value` in list `id`, or nullopt.
std::optional<int> lookUp(NameListId id, std::string_view value);

/// A key and the other spelling it may have in a file (the game's, the writer's, or the older
/// one); the first is tried first. Lines about a found key name the spelling found, lines about
/// a missing key the first.
struct KeyName
{
    std::string_view name;
    std::string_view alternative{};
};

/// Reads the keys of one section and writes the log lines about them.
class KeyReader
{
public:
    KeyReader(const Section* section, ImportLog& log, const ImportOptions& options, std::string label)
        : m_section(section)
        , m_log(log)
        , m_options(options)
        , m_label(std::move(label))
    {}

    const std::string& label() const { return m_label; }
    ImportLog& log() { return m_log; }
    const ImportOptions& options() const { return m_options; }

    /// The key's value and the spelling that was found, or nullopt (nothing logged).
    std::optional<std::pair<std::string_view, std::string_view>> find(KeyName key) const;

    /// Whole number (rounded through a 4-byte float, truncated toward zero), one trailing "%"
    /// dropped. nullopt when missing or not valid (logged).
    std::optional<std::int64_t> readInt(KeyName key);
    /// Decimal number into a 4-byte float, one trailing "%" dropped.
    std::optional<float> readFloat(KeyName key);
    /// Index of the value in a name list.
    std::optional<int> readList(KeyName key, NameListId list);
    /// The value unchanged (possibly empty).
    std::optional<std::string_view> readText(KeyName key);

    /// Logs "key in label not found." when missing keys are logged.
    void logMissing(std::string_view key);
    /// Logs "key in label was not valid. (text)." when incorrect keys are logged.
    void logNotValid(std::string_view key, std::string_view text);

private:
    const Section* m_section;
    ImportLog& m_log;
    const ImportOptions& m_options;
    std::string m_label;
};

/// Stores a whole number into an integer field, checking the field's range first: 0..255 for
/// unsigned bytes (and yes/no bytes), -128..127 for signed bytes, 0..65535 and -32768..32767 for
/// the 16-bit fields, no check for 32-bit fields. Throws RangeCheckError.
void storeChecked(SettingsBlock& block, const Field& field, std::int64_t value, int record = 1, int index = 0);

/// The object readers.
/// One of the two prerequisites (part 1 or 2) of an object's Prerequisite key.
void readPrerequisite(KeyReader& r, SettingsBlock& block, const Field& target, int part, int record);
/// The thirteen owner flags of an object's Owner key.
void readOwner(KeyReader& r, SettingsBlock& block, const Field& flags, int record);
/// Image: a listed name sets the image number; any other text becomes the custom identifier
/// (its first `custom.capacity` characters in upper case), which is emptied first.
void readImage(
    KeyReader& r, SettingsBlock& block, const Field& number, NameListId list, const Field& custom, int record);
/// Primary or Secondary: a missing or unknown weapon keeps the field, or gives no weapon when
/// the options say so.
void readWeapon(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target, int record);
/// A weapon's Report: a listed sound sets Report, any other text the custom firing sound.
void readReport(KeyReader& r, SettingsBlock& block, const Field& report, const Field& custom, int record);
/// A warhead's five Verses percentages.
void readVerses(KeyReader& r, SettingsBlock& block, const Field& verses, int record);

}  // namespace qrvn::core
