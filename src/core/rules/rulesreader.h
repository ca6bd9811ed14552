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
// The lists a rules value names are the catalogue's (Ref); the reader adds the spellings the
// game accepts: NO/YES/FALSE/TRUE for ZeroOne, NONE for weapons, "None" for structure images
// and MGUNINF1 for the machine gun's sound.

/// The index of `value` in list `id`, or nullopt.
std::optional<int> lookUp(Ref id, std::string_view value);

/// A key as the game spells it (the game finds keys by their exact spelling) and, where one
/// exists, another spelling that older files use and the game ignores. A line whose key differs
/// from the game's spelling, in letter case or as the other spelling, is logged as ignored by
/// the game and not read.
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

    /// The key's value and the spelling that was found, or nullopt. A spelling the game ignores
    /// is logged here; wasIgnored() then tells it from a missing key.
    std::optional<std::pair<std::string_view, std::string_view>> find(KeyName key);
    bool wasIgnored() const { return m_ignored; }
    /// find(), logging a missing key ("key in label not found.").
    std::optional<std::pair<std::string_view, std::string_view>> take(KeyName key);

    /// Whole number (a plain integer exactly; other forms rounded through a 4-byte float and
    /// truncated toward zero; an exponent dropped, as the game drops it), one trailing "%"
    /// dropped. nullopt when missing or not valid (logged).
    std::optional<std::int64_t> readInt(KeyName key);
    /// Decimal number into a 4-byte float, one trailing "%" dropped; an exponent is dropped
    /// (logged), as the game drops it.
    std::optional<float> readFloat(KeyName key);
    /// Index of the value in a name list.
    std::optional<int> readList(KeyName key, Ref list);
    /// The value unchanged (possibly empty).
    std::optional<std::string_view> readText(KeyName key);
    /// A key the game never reads in this section: logged as ignored by the game when present,
    /// never read into the settings.
    void skipUnread(std::string_view key);

    /// Logs "key in label not found." when missing keys are logged.
    void logMissing(std::string_view key);
    /// Logs "key in label was not valid. (text)." when incorrect keys are logged; counted always.
    void logNotValid(std::string_view key, std::string_view text);
    /// Logs "key in label is ignored by the game: why. (key=value)."; counted always.
    void logIgnored(std::string_view key, std::string_view why, std::string_view value);
    /// Logs "key in label cannot be held exactly; value set to kept. (text)."; counted always.
    void logNotHeld(std::string_view key, std::string_view kept, std::string_view text);

private:
    const Section* m_section;
    ImportLog& m_log;
    const ImportOptions& m_options;
    std::string m_label;
    bool m_ignored = false;
};

/// Stores a whole number into an integer field, checking the field's range first: 0..255 for
/// unsigned bytes (and yes/no bytes), -128..127 for signed bytes, 0..65535 and -32768..32767 for
/// the 16-bit fields, no check for 32-bit fields. Throws RangeCheckError.
void storeChecked(SettingsBlock& block, const Field& field, std::int64_t value, int record = 1, int index = 0);
/// storeChecked, first logging a value out of the field's range with the key, the section, the
/// value read and the value kept (the section then stops with the internal-error block).
void storeChecked(KeyReader& r,
                  std::string_view key,
                  SettingsBlock& block,
                  const Field& field,
                  std::int64_t value,
                  int record = 1,
                  int index = 0);

/// The object readers.
/// An object's Prerequisite key, as the game reads it: the structure names in order, unknown
/// names dropped, then the first two into `first` and `second` (0 when fewer are named).
void readPrerequisites(KeyReader& r, SettingsBlock& block, const Field& first, const Field& second, int record);
/// The thirteen owner flags of an object's Owner key, as the game reads it: the houses the list
/// names, none at all when it names no house the game knows.
void readOwner(KeyReader& r, SettingsBlock& block, const Field& flags, int record);
/// OreExplosive, which the game reads as a number: the words yes and true are 0 to it.
void readNumberFlag(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target);
/// Image: a listed name sets the image number; any other text becomes the custom identifier
/// (its first `custom.capacity` characters in upper case), which is emptied first.
void readImage(KeyReader& r, SettingsBlock& block, const Field& number, Ref list, const Field& custom, int record);
/// Primary or Secondary: a missing or unknown weapon keeps the field, or gives no weapon when
/// the options say so.
void readWeapon(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target, int record);
/// A weapon's Report: a listed sound sets Report, any other text the custom firing sound; a
/// listed name the game does not know (MGUNINF, whose game name is MGUNINF1) is no sound.
void readReport(KeyReader& r, SettingsBlock& block, const Field& report, const Field& custom, int record);
/// A warhead's five Verses percentages.
void readVerses(KeyReader& r, SettingsBlock& block, const Field& verses, int record);

}  // namespace qrvn::core
