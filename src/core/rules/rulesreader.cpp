/*
 * Reads one rules section key by key the way the game reads it, storing what it reads into a
 * SettingsBlock and writing to the import log whatever it cannot read or hold. Each Ref gets a
 * name list, built once and searched by lookUp. KeyReader::find and take locate a key by its exact
 * spelling, the typed readers parse the value, and the object readers combine these for keys with
 * special rules. Log counters rise whether or not a text line is written; the options decide only
 * the text. storeChecked logs a value its field cannot hold and then throws, which stops the
 * caller's section.
 */
#include "rules/rulesreader.h"

#include "game/soundnames.h"
#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "rules/gamereader.h"
#include "text/numberparse.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace qrvn::core {

namespace {

// Entries keep insertion order and lookUp returns the first equal one, so a spelling added earlier
// hides a later duplicate.
struct NameList
{
    std::vector<std::pair<std::string, int>> entries;  ///< upper-case name, index

    void add(std::string_view name, int index) { entries.emplace_back(upperCase(name), index); }
    // Indices run on from `first`: with first = 1, list[0] gets 1, leaving 0 for an entry such as
    // NONE added before.
    void addAll(std::span<const ListEntry> list, int first)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            add(list[i].id, first + static_cast<int>(i));
    }
    void addAll(std::span<const ObjectEntry> list, int first)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            add(list[i].id, first + static_cast<int>(i));
    }
};

// Each case fixes where index 0 lies: weapons put NONE at 0 and weapon i at i + 1, while ZeroOne
// gives two spellings to each of 0 and 1.
NameList buildList(Ref id)
{
    NameList l;
    switch (id) {
    case Ref::ZeroOne:
        l.add("NO", 0);
        l.add("YES", 1);
        l.add("FALSE", 0);
        l.add("TRUE", 1);
        break;
    case Ref::Armor:
        l.addAll(armourList(), 0);
        break;
    case Ref::Weapon:
        l.add("NONE", 0);
        l.addAll(weaponList(), 1);
        break;
    case Ref::WeaponAnim:
        l.addAll(weaponAnimList(), 0);
        break;
    case Ref::Projectile:
        l.addAll(projectileList(), 1);
        break;
    case Ref::Warhead:
        l.addAll(warheadList(), 1);
        break;
    case Ref::Sound:
        l.addAll(soundList(), 0);
        // The game knows the infantry machine gun as MGUNINF1 (our writer writes that name).
        if (const auto n = findNumber(soundList(), "MGUNINF", true, 0))
            l.add("MGUNINF1", *n);
        break;
    case Ref::Structure:
        l.addAll(structureList(), 1);
        break;
    case Ref::VehicleImage:
        l.addAll(vehicleImageList(), 1);
        break;
    case Ref::StructureImage:
        l.add("None", 0);
        l.addAll(structureList(), 1);
        break;
    case Ref::InfantryImage:
        l.addAll(infantryList(), 1);
        break;
    case Ref::ProjectileImage:
        l.addAll(projectileImageList(), 0);
        break;
    case Ref::UnitCrate:
        l.addAll(unitCrateList(), 0);
        break;
    case Ref::Powerup:
        l.addAll(powerupList(), 1);
        break;
    case Ref::CrateAnim:
        l.addAll(crateAnimList(), 0);
        break;
    case Ref::Explosion:
        l.addAll(explosionList(), 0);
        break;
    case Ref::InfDeath:
        l.addAll(infDeathList(), 0);
        break;
    // An empty list, so every lookUp in Ref::None finds nothing.
    case Ref::None:
        break;
    }
    return l;
}

const NameList& nameList(Ref id)
{
    static const auto lists = [] {
        // The array needs Ref's values to run from 0 to ZeroOne with ZeroOne last; any Ref past it
        // would index outside `lists`. C++ builds the lambda's result once, on the first call.
        std::array<NameList, static_cast<std::size_t>(Ref::ZeroOne) + 1> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = buildList(static_cast<Ref>(i));
        return all;
    }();
    return lists[static_cast<std::size_t>(id)];
}

// Only one trailing "%" goes: "50%%" stays "50%", which then fails to parse.
std::string_view withoutPercent(std::string_view v)
{
    if (!v.empty() && v.back() == '%')
        v.remove_suffix(1);
    return v;
}

// Joins the five parts into one log line, with a single allocation.
std::string lineAbout(std::string_view prefix,
                      std::string_view key,
                      std::string_view middle,
                      std::string_view text = {},
                      std::string_view end = {})
{
    std::string line;
    line.reserve(prefix.size() + key.size() + middle.size() + text.size() + end.size());
    line.append(prefix).append(key).append(middle).append(text).append(end);
    return line;
}

// Both prefixes are eight characters wide, so missing and incorrect lines line up; only the
// incorrect one carries the asterisk.
constexpr std::string_view kMissingPrefix = "        ";
constexpr std::string_view kIncorrectPrefix = "    *   ";

}  // namespace

// Linear search, letter case ignored; duplicate names resolve to the first entry added.
std::optional<int> lookUp(Ref id, std::string_view value)
{
    for (const auto& [name, index] : nameList(id).entries)
        if (equalsIgnoringCase(name, value))
            return index;
    return std::nullopt;
}

// m_ignored is reset on every call, so wasIgnored() describes only the latest find.
std::optional<std::pair<std::string_view, std::string_view>> KeyReader::find(KeyName key)
{
    m_ignored = false;
    // An absent section gives nullopt with m_ignored false, so take() then logs the key as
    // missing.
    if (m_section == nullptr)
        return std::nullopt;
    if (const auto k = m_section->exactKey(key.name))
        return std::pair{k->name, k->value};
    // Another spelling: the game finds keys by their exact spelling only.
    std::optional<Section::Key> other = m_section->key(key.name);
    // The alternative is tried only when the game's own name matches under no spelling; either
    // match is logged as ignored and never returned.
    if (!other && !key.alternative.empty())
        other = m_section->key(key.alternative);
    if (other) {
        m_ignored = true;
        logIgnored(other->name, "it reads " + std::string(key.name), other->value);
    }
    return std::nullopt;
}

// A key found under an ignored spelling has been logged already by find, so it is not logged a
// second time as missing.
std::optional<std::pair<std::string_view, std::string_view>> KeyReader::take(KeyName key)
{
    auto found = find(key);
    if (!found && !m_ignored)
        logMissing(key.name);
    return found;
}

// Only logs; nothing is returned, so a present key never reaches the settings.
void KeyReader::skipUnread(std::string_view key)
{
    if (m_section == nullptr)
        return;
    if (const auto k = m_section->key(key))
        logIgnored(k->name, "it never reads this key here", k->value);
}

// Unlike the other log helpers, this one counts nothing.
void KeyReader::logMissing(std::string_view key)
{
    if (m_options.logMissingKeys)
        m_log.add(lineAbout(kMissingPrefix, key, " key in ", m_label, " not found."));
}

void KeyReader::logNotValid(std::string_view key, std::string_view text)
{
    ++m_log.counts().invalid;
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, key, " key in ", m_label, " was not valid. (") + std::string(text)
                  + ").");
}

void KeyReader::logIgnored(std::string_view key, std::string_view why, std::string_view value)
{
    ++m_log.counts().ignoredByGame;
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, key, " key in ", m_label, " is ignored by the game: ") + std::string(why)
                  + ". (" + std::string(key) + "=" + std::string(value) + ").");
}

void KeyReader::logNotHeld(std::string_view key, std::string_view kept, std::string_view text)
{
    ++m_log.counts().notHeld;
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, key, " key in ", m_label, " cannot be held exactly; value set to ")
                  + std::string(kept) + ". (" + std::string(text) + ").");
}

// Trace: "2E3" fails as a whole number, has an exponent and parses as a decimal, so 2 is returned
// and logged; "2.9" becomes 2.9f, truncated to 2 and logged; "3.0" gives 3 without a log line.
std::optional<std::int64_t> KeyReader::readInt(KeyName key)
{
    const auto found = take(key);
    if (!found)
        return std::nullopt;
    // Trimming comes before the "%" is dropped, so "50% " reads as 50.
    const std::string_view text = withoutPercent(text::trimmed(found->second));
    // A plain whole number is taken as it stands; other forms (2.9, 2E3) are rounded to a
    // 4-byte float first, then truncated: 2.9 gives 2.
    if (const auto n = text::parseWholeNumber(text); n && *n >= INT32_MIN && *n <= INT32_MAX)
        return *n;
    // The game's number readers stop at an exponent ("2E3" is 2 to it): the part before it counts.
    if (const auto e = text.find_first_of("eE"); e != std::string_view::npos && text::parseDecimal(text)) {
        const std::string_view mantissa = text.substr(0, e);
        // Below 2^31 in magnitude, the truncated mantissa fits in 32 bits.
        if (const auto d = text::parseDecimal(mantissa); d && std::fabs(*d) < 2147483648.0) {
            const auto whole = static_cast<std::int64_t>(std::trunc(*d));
            logNotHeld(found->first, std::to_string(whole) + " (the game reads no exponent)", text);
            return whole;
        }
    }
    if (const auto d = text::parseDecimal(text)) {
        // The bound keeps the double-to-float conversion inside float's range.
        if (std::fabs(*d) < 3.0e38) {
            const float f = static_cast<float>(*d);
            // Checked on the float after rounding: "2147483647.5" rounds to 2147483648.0f and is
            // rejected as not valid, as is "3000000000".
            if (f >= -2147483648.0f && f < 2147483648.0f) {
                const auto whole = static_cast<std::int64_t>(f);
                if (*d != std::trunc(*d))
                    logNotHeld(found->first, std::to_string(whole) + " (whole numbers only)", text);
                return whole;
            }
        }
    }
    // Counted always; the text line depends on logIncorrectKeys.
    ++m_log.counts().invalid;
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, found->first, " key in ", m_label, " was not a valid integer value. (")
                  + std::string(text) + ").");
    return std::nullopt;
}

// Uses find rather than take and writes its own missing line with different wording; the value is
// not trimmed, unlike in readInt.
std::optional<float> KeyReader::readFloat(KeyName key)
{
    const auto found = find(key);
    if (!found) {
        if (!m_ignored && m_options.logMissingKeys)
            m_log.add(lineAbout(kMissingPrefix, key.name, " key not found in ", m_label, "."));
        return std::nullopt;
    }
    const std::string_view text = withoutPercent(found->second);
    // A value beyond the range of a 4-byte float is not a value the field can hold.
    if (const auto d = text::parseDecimal(text); d && std::fabs(*d) <= 3.4028234663852886e38) {
        // The game's number readers stop at an exponent ("1E3" is 1 to it): the part before it counts.
        if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
            if (const auto m = text::parseDecimal(text.substr(0, e))) {
                const auto kept = static_cast<float>(*m);
                logNotHeld(found->first, std::string(text.substr(0, e)) + " (the game reads no exponent)", text);
                return kept;
            }
        }
        return static_cast<float>(*d);
    }
    ++m_log.counts().invalid;
    if (m_options.logIncorrectKeys)
        m_log.add(
            lineAbout(kIncorrectPrefix, found->first, " key was not a valid floating point value. (", text, ")."));
    return std::nullopt;
}

// An unknown name is logged in upper case; an empty value fails the lookup unless the list holds
// an empty name.
std::optional<int> KeyReader::readList(KeyName key, Ref list)
{
    const auto found = take(key);
    if (!found)
        return std::nullopt;
    if (const auto index = lookUp(list, found->second))
        return index;
    logNotValid(found->first, upperCase(found->second));
    return std::nullopt;
}

// An empty value comes back as an empty view, not nullopt.
std::optional<std::string_view> KeyReader::readText(KeyName key)
{
    const auto found = take(key);
    if (!found)
        return std::nullopt;
    return found->second;
}

// Types not listed, 32-bit signed among them, are checked against the signed 32-bit range. The
// throw comes before setInt, so a rejected value leaves the field as it was.
void storeChecked(SettingsBlock& block, const Field& field, std::int64_t value, int record, int index)
{
    std::int64_t lo = INT32_MIN;
    std::int64_t hi = INT32_MAX;
    switch (field.type) {
    case FieldType::Int8:
        lo = -128, hi = 127;
        break;
    case FieldType::UInt8:
    case FieldType::Bool8:
        lo = 0, hi = 255;
        break;
    case FieldType::Int16:
        lo = -32768, hi = 32767;
        break;
    case FieldType::UInt16:
        lo = 0, hi = 65535;
        break;
    case FieldType::UInt32:
        lo = 0, hi = UINT32_MAX;
        break;
    default:
        break;
    }
    if (value < lo || value > hi)
        throw RangeCheckError();
    block.setInt(field, value, record, index);
}

namespace {

// These texts must match the bounds in storeChecked, which log lines quote as the field's range.
std::string rangeText(const Field& field)
{
    switch (field.type) {
    case FieldType::Int8:
        return "-128 to 127";
    case FieldType::UInt8:
    case FieldType::Bool8:
        return "0 to 255";
    case FieldType::Int16:
        return "-32768 to 32767";
    case FieldType::UInt16:
        return "0 to 65535";
    case FieldType::UInt32:
        return "0 to 4294967295";
    default:
        return "-2147483648 to 2147483647";
    }
}

}  // namespace

// The kept value in the log is the field's current value, unchanged by the failed store; the
// rethrow passes the stop on to the section reader.
void storeChecked(KeyReader& r,
                  std::string_view key,
                  SettingsBlock& block,
                  const Field& field,
                  std::int64_t value,
                  int record,
                  int index)
{
    try {
        storeChecked(block, field, value, record, index);
    } catch (const RangeCheckError&) {
        r.logNotHeld(key,
                     std::to_string(block.getInt(field, record, index)) + " (the field holds " + rangeText(field) + ")",
                     std::to_string(value));
        throw;
    }
}

// Trace: "A,B,A,C" with all three known gives named = [A, B, C]: the repeat is dropped, A goes to
// `first`, B to `second`, and C is logged as not held.
void readPrerequisites(KeyReader& r, SettingsBlock& block, const Field& first, const Field& second, int record)
{
    const KeyName key{"Prerequisite"};
    const auto found = r.take(key);
    if (!found)
        return;
    // As the game reads the list: every name it knows, in order; unknown names ("None", "xyz")
    // add nothing. An empty value is no prerequisite.
    std::vector<int> named;
    const std::string value = upperCase(found->second);
    for (std::string_view token : game::listTokens(value)) {
        if (token == "NONE")
            continue;
        if (const auto n = lookUp(Ref::Structure, token)) {
            if (std::ranges::find(named, *n) == named.end())
                named.push_back(*n);
        } else {
            r.logNotValid(key.name, token);
        }
    }
    // Whenever the key is present, both fields are written, so zero known names sets both to 0.
    block.setInt(first, named.size() > 0 ? named[0] : 0, record);
    block.setInt(second, named.size() > 1 ? named[1] : 0, record);
    if (named.size() > 2) {
        // Turns an index back into a name: structures were listed from index 1, so index n is
        // structureList()[n - 1].
        const auto id = [](int n) { return std::string(structureList()[std::size_t(n - 1)].id); };
        r.logNotHeld(key.name, id(named[0]) + "," + id(named[1]), found->second);
    }
}

namespace {

/// Storage index of an owner flag for a house name the game knows, or -1. The game's GoodGuy
/// and BadGuy are the flags named goodguys and badguys.
int ownerFlag(std::string_view upperName)
{
    // Case-insensitive search of kOwnerFlags by id, -1 when no flag has that name.
    const auto flag = [](std::string_view name) {
        for (std::size_t i = 0; i < kOwnerFlags.size(); ++i)
            if (equalsIgnoringCase(kOwnerFlags[i].id, name))
                return static_cast<int>(i);
        return -1;
    };
    if (upperName == "GOODGUY")
        return flag("goodguys");
    if (upperName == "BADGUY")
        return flag("badguys");
    if (upperName == "ALLIED")
        return flag("allies");
    // Rejected even though flags named goodguys and badguys exist, since they are reached only
    // through GOODGUY and BADGUY.
    if (upperName == "GOODGUYS" || upperName == "BADGUYS")
        return -1;  // the game knows only the singular names
    return flag(upperName);
}

}  // namespace

// An empty value leaves the flags untouched; any other value rewrites all thirteen.
void readOwner(KeyReader& r, SettingsBlock& block, const Field& flags, int record)
{
    const KeyName key{"Owner"};
    const auto found = r.take(key);
    if (!found)
        return;
    const std::string value = upperCase(found->second);
    if (value.empty()) {
        // The game drops a line without a value: the owners stay as they were.
        r.logNotValid(key.name, "");
        return;
    }
    // The game's list: each house it knows adds its flag, anything else adds nothing, and a
    // list that names no house it knows means that nobody owns the object.
    std::array<bool, 13> on{};
    bool special = false;
    for (std::string_view token : game::listTokens(value)) {
        if (const int flag = ownerFlag(token); flag >= 0) {
            on[static_cast<std::size_t>(flag)] = true;
        } else if (token == "GOODGUYS" || token == "BADGUYS") {
            r.logIgnored(key.name,
                         "it knows no house " + std::string(token) + " (it reads "
                             + (token == "GOODGUYS" ? "GoodGuy" : "BadGuy") + ")",
                         found->second);
        } else if (token == "SPECIAL") {
            special = true;  // a house the settings have no flag for
        } else if (token != "NONE" && token != "NO") {
            r.logNotValid(key.name, token);
        }
    }
    // Written even when no token matched, which clears every flag: "no owner".
    for (int i = 0; i < 13; ++i)
        block.setInt(flags, on[static_cast<std::size_t>(i)] ? 1 : 0, record, i);
    // SPECIAL has no flag to store, so the flags kept are logged; "Special" alone logs "no owner".
    if (special) {
        std::string kept;
        for (std::size_t i = 0; i < on.size(); ++i)
            if (on[i])
                kept += (kept.empty() ? "" : ",") + std::string(kOwnerFlags[i].id);
        r.logNotHeld(key.name, kept.empty() ? "no owner" : kept, found->second);
    }
}

// With 256 units per whole number, as the shift by 8 implies, "1" gives (256+128)>>8 = 1 and bit
// 1, while "2" gives 640>>8 = 2 and bit 0.
void readNumberFlag(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target)
{
    const auto found = r.take(key);
    if (!found)
        return;
    const std::string_view text = text::trimmed(found->second);
    // The game reads the text as a fixed-point number and keeps bit 0 of its rounded value.
    block.setInt(target, ((game::parseFixed(text) + 128) >> 8) & 1);
    // The value is stored before any logging; for a word, NO and FALSE pass silently, YES and TRUE
    // are logged as ignored, and anything else as not valid.
    if (text::parseDecimal(text))
        return;
    const auto word = lookUp(Ref::ZeroOne, text);
    if (!word)
        r.logNotValid(found->first, upperCase(text));
    else if (*word == 1)
        r.logIgnored(found->first, "it reads a number here, so this is 0; value set to 0", found->second);
}

// A name no list holds: a custom identifier, upper case, cut to what the custom names block holds.
void readCustomName(
    KeyReader& r, SettingsBlock& block, const Field& custom, KeyName key, std::string_view value, int record)
{
    if (fieldTextProblem(custom, value, {})) {
        r.logNotValid(key.name, value);  // a text that would break its line in a rules file
        return;
    }
    // Cut by byte count, then upper-cased: with capacity 8, "abcdefghij" stores "ABCDEFGH" and is
    // logged as not held.
    const std::string kept = upperCase(value.substr(0, custom.capacity));
    block.setString(custom, kept, record);
    if (value.size() > custom.capacity)
        r.logNotHeld(key.name, kept, value);
}

// The custom name is emptied first, so a listed name leaves no earlier custom text behind; a
// missing key leaves the number as it was.
void readImage(KeyReader& r, SettingsBlock& block, const Field& number, Ref list, const Field& custom, int record)
{
    block.setString(custom, "", record);
    const KeyName key{"Image"};
    const auto found = r.take(key);
    if (!found)
        return;
    if (const auto n = lookUp(list, found->second)) {
        block.setInt(number, *n, record);
        return;
    }
    readCustomName(r, block, custom, key, found->second, record);
}

// weaponNoneIfNotFound applies alike to a missing key, a spelling the game ignores and a name not
// in the list.
void readWeapon(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target, int record)
{
    if (const auto n = r.readList(key, Ref::Weapon))
        block.setInt(target, *n, record);
    else if (r.options().weaponNoneIfNotFound)
        block.setInt(target, 0, record);
}

// The custom sound is emptied first, as in readImage.
void readReport(KeyReader& r, SettingsBlock& block, const Field& report, const Field& custom, int record)
{
    block.setString(custom, "", record);
    const KeyName key{"Report"};
    const auto found = r.take(key);
    if (!found)
        return;
    // A name outside the game's own sound table gives no sound, whatever our list holds.
    if (!game::findGameSound(found->second)) {
        // Only listed names past index 0 are set to none here; names in neither table fall through
        // to the custom sound.
        if (const auto n = lookUp(Ref::Sound, found->second); n && *n > 0) {
            block.setInt(report, 0, record);
            r.logIgnored(key.name,
                         equalsIgnoringCase(found->second, "MGUNINF")
                             ? "it knows this sound as MGUNINF1; value set to none"
                             : "it has no sound of this name; value set to none",
                         found->second);
            return;
        }
    }
    if (const auto n = lookUp(Ref::Sound, found->second)) {
        block.setInt(report, *n, record);
        return;
    }
    readCustomName(r, block, custom, key, found->second, record);
}

// A missing key still runs the loop on an empty text, giving one entry error and four format
// errors; only a spelling the game ignores returns early.
void readVerses(KeyReader& r, SettingsBlock& block, const Field& verses, int record)
{
    static constexpr std::array<std::string_view, 5> kArmorNames{"None", "Wood", "Light", "Heavy", "Concrete"};
    const auto value = r.readText(KeyName{"Verses"});
    if (!value && r.wasIgnored())
        return;
    // The added comma ends the last entry. Entries past the fifth are ignored. Trace:
    // "100%,50%,25%" stores three values, then finds no comma for Heavy and for Concrete and logs
    // a format error for each.
    std::string rest = std::string(value.value_or("")) + ",";
    std::string_view remaining = rest;
    const bool log = r.options().logIncorrectKeys;
    for (std::size_t i = 0; i < kArmorNames.size(); ++i) {
        const std::size_t comma = remaining.find(',');
        if (comma == std::string_view::npos) {
            ++r.log().counts().invalid;
            if (log)
                r.log().add("    *   Verses key in " + r.label()
                            + " was not in the valid format (N%,N%,N%,N%,N%). ().");
            continue;
        }
        const std::string_view entry = remaining.substr(0, comma);
        remaining.remove_prefix(comma + 1);
        const auto n = text::parseWholeNumber(withoutPercent(entry));
        // Only 0 to 255; a value such as "300%" is logged and that armour's entry keeps its value.
        if (n && *n >= 0 && *n <= 255) {
            block.setInt(verses, *n, record, static_cast<int>(i));
            continue;
        }
        ++r.log().counts().invalid;
        if (log) {
            r.log().add("    *   Verses key in " + r.label() + " contains an error at the entry for "
                        + std::string(kArmorNames[i]) + " ( Position " + std::to_string(i + 1) + "). ("
                        + std::string(entry) + ").");
        }
    }
}

}  // namespace qrvn::core
