#include "rules/rulesreader.h"

#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "text/numberparse.h"

#include <array>
#include <cmath>
#include <span>

namespace qrvn::core {

namespace {

struct NameList
{
    std::vector<std::pair<std::string, int>> entries;  ///< upper-case name, index

    void add(std::string_view name, int index) { entries.emplace_back(upperCase(name), index); }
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

NameList buildList(NameListId id)
{
    NameList l;
    switch (id) {
    case NameListId::YesNo:
    case NameListId::ZeroOneYesNo:
        l.add("NO", 0);
        l.add("YES", 1);
        l.add("FALSE", 0);
        l.add("TRUE", 1);
        if (id == NameListId::ZeroOneYesNo) {
            l.add("0", 0);
            l.add("1", 1);
        }
        break;
    case NameListId::Armor:
        l.addAll(armourList(), 0);
        break;
    case NameListId::Weapon:
        l.add("NONE", 0);
        l.addAll(weaponList(), 1);
        break;
    case NameListId::WeaponAnim:
        l.addAll(weaponAnimList(), 0);
        break;
    case NameListId::Projectile:
        l.addAll(projectileList(), 1);
        break;
    case NameListId::Warhead:
        l.addAll(warheadList(), 1);
        break;
    case NameListId::Sound:
        l.addAll(soundList(), 0);
        // The game knows the infantry machine gun as MGUNINF1 (our writer writes that name).
        if (const auto n = findNumber(soundList(), "MGUNINF", true, 0))
            l.add("MGUNINF1", *n);
        break;
    case NameListId::Structure:
        l.addAll(structureList(), 1);
        break;
    case NameListId::VehicleImage:
        l.addAll(vehicleImageList(), 1);
        break;
    case NameListId::StructureImage:
        l.add("None", 0);
        l.addAll(structureList(), 1);
        break;
    case NameListId::InfantryImage:
        l.addAll(infantryList(), 1);
        break;
    case NameListId::ProjectileImage:
        l.addAll(projectileImageList(), 0);
        break;
    case NameListId::UnitCrate:
        l.addAll(unitCrateList(), 0);
        break;
    case NameListId::CratePowerup:
        l.addAll(powerupList(), 1);
        break;
    case NameListId::PowerupAnim:
        l.addAll(crateAnimList(), 0);
        break;
    }
    return l;
}

const NameList& nameList(NameListId id)
{
    static const auto lists = [] {
        std::array<NameList, 16> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = buildList(static_cast<NameListId>(i));
        return all;
    }();
    return lists[static_cast<std::size_t>(id)];
}

std::string_view withoutPercent(std::string_view v)
{
    if (!v.empty() && v.back() == '%')
        v.remove_suffix(1);
    return v;
}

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

constexpr std::string_view kMissingPrefix = "        ";
constexpr std::string_view kIncorrectPrefix = "    *   ";

}  // namespace

std::optional<int> lookUp(NameListId id, std::string_view value)
{
    for (const auto& [name, index] : nameList(id).entries)
        if (equalsIgnoringCase(name, value))
            return index;
    return std::nullopt;
}

std::optional<std::pair<std::string_view, std::string_view>> KeyReader::find(KeyName key) const
{
    if (m_section == nullptr)
        return std::nullopt;
    if (const auto v = m_section->value(key.name))
        return std::pair{key.name, *v};
    if (!key.alternative.empty())
        if (const auto v = m_section->value(key.alternative))
            return std::pair{key.alternative, *v};
    return std::nullopt;
}

void KeyReader::logMissing(std::string_view key)
{
    if (m_options.logMissingKeys)
        m_log.add(lineAbout(kMissingPrefix, key, " key in ", m_label, " not found."));
}

void KeyReader::logNotValid(std::string_view key, std::string_view text)
{
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, key, " key in ", m_label, " was not valid. (") + std::string(text)
                  + ").");
}

std::optional<std::int64_t> KeyReader::readInt(KeyName key)
{
    const auto found = find(key);
    if (!found) {
        logMissing(key.name);
        return std::nullopt;
    }
    const std::string_view text = withoutPercent(text::trimmed(found->second));
    if (const auto d = text::parseDecimal(text)) {
        // Rounded to a 4-byte float first, then truncated: 2.9 gives 2, 16777217 gives 16777216.
        if (std::fabs(*d) < 3.0e38) {
            const float f = static_cast<float>(*d);
            if (f >= -2147483648.0f && f < 2147483648.0f)
                return static_cast<std::int64_t>(f);
        }
    }
    if (m_options.logIncorrectKeys)
        m_log.add(lineAbout(kIncorrectPrefix, found->first, " key in ", m_label, " was not a valid integer value. (")
                  + std::string(text) + ").");
    return std::nullopt;
}

std::optional<float> KeyReader::readFloat(KeyName key)
{
    const auto found = find(key);
    if (!found) {
        if (m_options.logMissingKeys)
            m_log.add(lineAbout(kMissingPrefix, key.name, " key not found in ", m_label, "."));
        return std::nullopt;
    }
    const std::string_view text = withoutPercent(found->second);
    // A value beyond the range of a 4-byte float is not a value the field can hold.
    if (const auto d = text::parseDecimal(text); d && std::fabs(*d) <= 3.4028234663852886e38)
        return static_cast<float>(*d);
    if (m_options.logIncorrectKeys)
        m_log.add(
            lineAbout(kIncorrectPrefix, found->first, " key was not a valid floating point value. (", text, ")."));
    return std::nullopt;
}

std::optional<int> KeyReader::readList(KeyName key, NameListId list)
{
    const auto found = find(key);
    if (!found) {
        logMissing(key.name);
        return std::nullopt;
    }
    if (const auto index = lookUp(list, found->second))
        return index;
    logNotValid(found->first, upperCase(found->second));
    return std::nullopt;
}

std::optional<std::string_view> KeyReader::readText(KeyName key)
{
    const auto found = find(key);
    if (!found) {
        logMissing(key.name);
        return std::nullopt;
    }
    return found->second;
}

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

void readPrerequisite(KeyReader& r, SettingsBlock& block, const Field& target, int part, int record)
{
    const KeyName key{"Prerequisite"};
    const auto found = r.find(key);
    if (!found) {
        r.logMissing(key.name);
        return;
    }
    // The value is the whole list, as the game reads it: "TENT" has no second prerequisite,
    // ",DOME" no first one, and an empty value none at all (our writer writes these forms).
    const std::string value = upperCase(found->second);
    const std::size_t comma = value.find(',');
    const std::string_view text = part == 1                    ? std::string_view(value).substr(0, comma)
                                  : comma == std::string::npos ? std::string_view()
                                                               : std::string_view(value).substr(comma + 1);
    if (text.empty() || text == "NONE")
        block.setInt(target, 0, record);
    else if (const auto n = lookUp(NameListId::Structure, text))
        block.setInt(target, *n, record);
    else
        r.logNotValid(key.name, text);
}

namespace {

/// Storage index of an owner name, or -1. The game's GoodGuy and BadGuy name the same flags as
/// the plural forms.
int ownerFlag(std::string_view upperName)
{
    for (std::size_t i = 0; i < kOwnerStorageOrder.size(); ++i)
        if (equalsIgnoringCase(kOwnerStorageOrder[i], upperName))
            return static_cast<int>(i);
    if (upperName == "GOODGUY")
        return ownerFlag("GOODGUYS");
    if (upperName == "BADGUY")
        return ownerFlag("BADGUYS");
    return -1;
}

}  // namespace

void readOwner(KeyReader& r, SettingsBlock& block, const Field& flags, int record)
{
    const KeyName key{"Owner"};
    const auto found = r.find(key);
    if (!found) {
        r.logMissing(key.name);
        return;
    }
    const std::string value = upperCase(found->second);
    if (value.empty() && r.options().logIncorrectKeys) {
        r.logNotValid(key.name, "");
        return;
    }
    std::array<std::int64_t, 13> remembered{};
    for (int i = 0; i < 13; ++i) {
        remembered[static_cast<std::size_t>(i)] = block.getInt(flags, record, i);
        block.setInt(flags, 0, record, i);
    }
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string_view part = std::string_view(value).substr(start, end - start);
        if (const int flag = ownerFlag(part); flag >= 0) {
            block.setInt(flags, 1, record, flag);
        } else {
            for (int i = 0; i < 13; ++i)
                block.setInt(flags, remembered[static_cast<std::size_t>(i)], record, i);
            r.logNotValid(key.name, part);
        }
        start = end + 1;
    }
}

void readImage(
    KeyReader& r, SettingsBlock& block, const Field& number, NameListId list, const Field& custom, int record)
{
    block.setString(custom, "", record);
    const KeyName key{"Image"};
    const auto found = r.find(key);
    if (!found) {
        r.logMissing(key.name);
        return;
    }
    if (const auto n = lookUp(list, found->second))
        block.setInt(number, *n, record);
    else if (fieldTextProblem(custom, found->second, {}))
        r.logNotValid(key.name, found->second);  // a text that would break its line in a rules file
    else
        block.setString(custom, upperCase(found->second.substr(0, custom.capacity)), record);
}

void readWeapon(KeyReader& r, SettingsBlock& block, KeyName key, const Field& target, int record)
{
    if (const auto n = r.readList(key, NameListId::Weapon))
        block.setInt(target, *n, record);
    else if (r.options().weaponNoneIfNotFound)
        block.setInt(target, 0, record);
}

void readReport(KeyReader& r, SettingsBlock& block, const Field& report, const Field& custom, int record)
{
    block.setString(custom, "", record);
    const KeyName key{"Report"};
    const auto found = r.find(key);
    if (!found) {
        r.logMissing(key.name);
        return;
    }
    if (const auto n = lookUp(NameListId::Sound, found->second))
        block.setInt(report, *n, record);
    else if (fieldTextProblem(custom, found->second, {}))
        r.logNotValid(key.name, found->second);  // a text that would break its line in a rules file
    else
        block.setString(custom, upperCase(found->second.substr(0, custom.capacity)), record);
}

void readVerses(KeyReader& r, SettingsBlock& block, const Field& verses, int record)
{
    static constexpr std::array<std::string_view, 5> kArmorNames{"None", "Wood", "Light", "Heavy", "Concrete"};
    const auto value = r.readText(KeyName{"Verses"});
    std::string rest = std::string(value.value_or("")) + ",";
    std::string_view remaining = rest;
    const bool log = r.options().logIncorrectKeys;
    for (std::size_t i = 0; i < kArmorNames.size(); ++i) {
        const std::size_t comma = remaining.find(',');
        if (comma == std::string_view::npos) {
            if (log)
                r.log().add("    *   Verses key in " + r.label()
                            + " was not in the valid format (N%,N%,N%,N%,N%). ().");
            continue;
        }
        const std::string_view entry = remaining.substr(0, comma);
        remaining.remove_prefix(comma + 1);
        const auto n = text::parseWholeNumber(withoutPercent(entry));
        if (n && *n >= 0 && *n <= 255) {
            block.setInt(verses, *n, record, static_cast<int>(i));
        } else if (log) {
            r.log().add("    *   Verses key in " + r.label() + " contains an error at the entry for "
                        + std::string(kArmorNames[i]) + " ( Position " + std::to_string(i + 1) + "). ("
                        + std::string(entry) + ").");
        }
    }
}

}  // namespace qrvn::core
