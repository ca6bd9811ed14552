/*
 * Resolves dotted field paths to a field, record and element, and stores text into a settings
 * block as that field's value. resolveFieldPath splits the path on dots. It then looks up either a
 * custom names group (after "custom") or a main group, then a record for array groups, then the
 * field and an optional element. Every failure returns a message listing the accepted choices.
 * setFieldFromText parses text through setOne (whole numbers or list names, decimals, dates, or
 * code-page text) into a copy of the block, and copies it back only when every value passed.
 * fieldRange and rangeText supply the limits used both for checking and in messages.
 */
#include "model/fieldpath.h"

#include "model/catalogue.h"
#include "model/fieldtext.h"
#include "text/codepage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace qrvn::core {
namespace {

// Returns at least one part: empty input gives one empty part, and adjacent separators give empty
// parts, so "a..b" yields "a", "", "b". The parts are views into `s`, which must outlive them.
std::vector<std::string_view> splitOn(std::string_view s, char sep)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto pos = s.find(sep, start);
        // With no separator left, the last part runs to the end of `s`.
        parts.push_back(s.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos)
            return parts;
        start = pos + 1;
    }
}

// Folds only ASCII a..z, so other bytes must match exactly; ranges::equal also fails on different
// lengths.
bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        return up(x) == up(y);
    });
}

// The record of an array group named by its identifier: exact spelling first, then any case.
std::optional<int> recordByName(GroupId g, std::string_view name)
{
    // The exact pass runs over every record before the case-blind pass, so an exact match wins
    // even if an earlier record matches ignoring case. Records are numbered from 1.
    for (bool ignoreCase : {false, true})
        for (int n = 1; n <= group(g).records; ++n) {
            const std::string_view id = recordEntry(g, n).id;
            if (ignoreCase ? equalIgnoringCase(id, name) : id == name)
                return n;
        }
    return std::nullopt;
}

// Only Custom-part groups are searched, because their keys (e.g. "vehicles") repeat the keys of
// main groups.
std::optional<GroupId> customGroup(std::string_view key)
{
    for (const Group& g : groups())
        if (g.part == BlockPart::Custom && g.key == key)
            return g.id;
    return std::nullopt;
}

// "Owner" elements are named by owner flag identifier in any case, and the index is the flag's
// position in kOwnerFlags. Other fields take a plain decimal from 0 to count-1, so "2x", "-1" and
// "+1" are refused.
std::optional<int> elementIndex(const Field& f, std::string_view part)
{
    if (f.name == "Owner") {
        for (std::size_t i = 0; i < kOwnerFlags.size(); ++i)
            if (equalIgnoringCase(kOwnerFlags[i].id, part))
                return int(i);
        return std::nullopt;
    }
    int index = 0;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (ec != std::errc{} || end != part.data() + part.size() || index < 0 || index >= f.count)
        return std::nullopt;
    return index;
}

// to_chars gives the shortest round-trip form whatever the locale, e.g. 29221.0 becomes "29221". A
// failed conversion gives an empty string.
std::string numberText(double v)
{
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

// The lists whose entries `set` accepts by name; the others are plain numbers.
bool selectsFromList(const Field& f)
{
    // Ref::None means no list, and Ref::ZeroOne is entered as 0 or 1.
    return f.ref != Ref::None && f.ref != Ref::ZeroOne;
}

// "none" for the empty choice of a list counted from 1, else the entry's identifier.
std::string choiceName(const Field& f, std::int64_t n)
{
    const auto e = refEntry(f.ref, n);
    return e ? std::string(e->id) : std::string("none");
}

// The number of the list entry named `text` (identifier, then display name, any case).
std::optional<std::int64_t> choiceByName(const Field& f, std::string_view text)
{
    // Reached only through setOne after selectsFromList, so f.ref names a list with a range.
    // Identifiers are tried over the whole range before display names, so an identifier beats an
    // earlier entry's display name.
    const auto range = refRange(f.ref);
    for (bool byDisplayName : {false, true})
        for (std::int64_t n = range->min; n <= range->max; ++n) {
            const auto e = refEntry(f.ref, n);
            // A number with no entry answers to "none".
            const std::string_view name = !e ? std::string_view("none") : byDisplayName ? e->name : e->id;
            if (equalIgnoringCase(name, text))
                return n;
        }
    return std::nullopt;
}

std::string choicesText(const Field& f)
{
    const auto range = refRange(f.ref);
    std::string text;
    for (std::int64_t n = range->min; n <= range->max; ++n)
        text += (n > range->min ? ", " : "") + choiceName(f, n);
    return "one of " + text + ", or a number " + rangeText(f);
}

// Header values that would make the file unreadable, or claim what it does not hold.
// The dates a settings file may hold, as OLE day numbers: 1 January 1980 up to 1 January 2101.
constexpr double kFirstDate = 29221;
constexpr double kEndDate = 73416;

// Only the file version and the add-on flags are checked here; any other field or value passes.
std::optional<std::string> headerProblem(const Field& f, std::int64_t value)
{
    if (f == fields::header::FileVersion && value != 9)
        return std::to_string(value)
               + " is not allowed: the file version is always 9 (any other makes the file "
                 "unreadable)";
    if (f == fields::header::AddOnFlags && (value < 4 || value > 7))
        return std::to_string(value)
               + " is out of range (4..7: bit 0 requires Counterstrike, bit 1 requires Aftermath, bit 2 marks the "
                 "custom names block and is always set)";
    return std::nullopt;
}

std::optional<std::string> setText(SettingsBlock& block, const Field& f, int record, std::string_view text)
{
    // The conversion can fail on characters outside the code page. The capacity check counts the
    // converted bytes, not the UTF-8 ones.
    const auto bytes = utf8ToCodePage(text);
    if (!bytes)
        return "\"" + std::string(text) + "\" has characters the Windows code page cannot hold";
    if (bytes->size() > f.capacity)
        return "\"" + std::string(text) + "\" is longer than " + std::to_string(f.capacity) + " characters";
    if (auto problem = fieldTextProblem(f, *bytes, {}))
        return problem;
    // Text fields take no element index, only the record.
    block.setString(f, *bytes, record);
    return std::nullopt;
}

// For whole-number fields, the text is first read as a number, and list fields fall back to names.
// The header checks come next so their explanations win, then the range (including int64
// overflow), then the "not a whole number" case. On a list field, "12abc" gives "not a choice"; on
// a plain field, it gives "not a whole number". A plain number on a list field skips the name
// lookup.
std::optional<std::string> setOne(SettingsBlock& block, const Field& f, int record, int index, std::string_view text)
{
    if (f.type == FieldType::String)
        return setText(block, f, record, text);
    const ValueRange range = fieldRange(f);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (f.isInteger()) {
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(first, last, value);
        if ((ec != std::errc{} || end != last) && selectsFromList(f)) {
            const auto named = choiceByName(f, text);
            if (!named)
                return "\"" + std::string(text) + "\" is not a choice here (" + choicesText(f) + ")";
            value = *named;
            // Marks the named value as parsed so the checks below treat it like a typed number.
            ec = std::errc{};
            end = last;
        }
        if (ec == std::errc{} && end == last)
            if (auto problem = headerProblem(f, value))
                return problem;
        // result_out_of_range covers text beyond int64, which is reported as out of range rather
        // than as not a number.
        if (ec == std::errc::result_out_of_range
            || (ec == std::errc{} && end == last && (double(value) < range.min || double(value) > range.max)))
            return std::string(text) + " is out of range (" + rangeText(f) + ")";
        // Also catches empty text, which from_chars rejects as invalid_argument.
        if (ec != std::errc{} || end != last)
            return "\"" + std::string(text) + "\" is not a whole number (" + rangeText(f) + ")";
        block.setInt(f, value, record, index);
        return std::nullopt;
    }
    // Float32 and Date64 values. from_chars accepts "inf" and "nan", which isfinite then refuses.
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end != last || !std::isfinite(value))
        return "\"" + std::string(text) + "\" is not a number (" + rangeText(f) + ")";
    if (value < range.min || value > range.max)
        return std::string(text) + " is out of range (" + rangeText(f) + ")";
    // A date the program shows and the compile writes: from 1980 to 2100 (0 for "never compiled").
    const bool never = value == 0 && f == fields::header::DateLastCompiled;
    // Runs after the open Date64 type range, and the window is half-open: 73415.5 passes, 73416 is
    // refused. Only DateLastCompiled may also be 0.
    if (f.type == FieldType::Date64 && !never && (value < kFirstDate || value >= kEndDate))
        return std::string(text) + " is out of range (a date from 1980 to 2100: " + numberText(kFirstDate) + " to "
               + numberText(kEndDate) + ", not included, in days since 30 December 1899"
               + (f == fields::header::DateLastCompiled ? ", or 0 for never" : "") + ")";
    block.setNumber(f, value, record, index);
    return std::nullopt;
}

// " (one of A, B, C)": what a refusal offers instead of an unknown name.
template <typename Range, typename Name> std::string oneOf(const Range& items, Name name)
{
    // The first item opens " (one of " and each later one adds ", ".
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? " (one of " : ", ") + std::string(name(item));
    return text + ")";
}

// Main-group lists also offer "custom", the word that starts custom names paths.
std::string groupChoices(bool custom)
{
    std::vector<std::string_view> keys;
    for (const Group& g : groups())
        if ((g.part == BlockPart::Custom) == custom)
            keys.push_back(g.key);
    if (!custom)
        keys.push_back("custom");
    return oneOf(keys, [](std::string_view k) { return k; });
}

std::string recordChoices(GroupId g)
{
    std::vector<std::string_view> ids;
    for (int n = 1; n <= group(g).records; ++n)
        ids.push_back(recordEntry(g, n).id);
    return oneOf(ids, [](std::string_view id) { return id; });
}

// Owner lists flag identifiers; other fields list their index range, e.g. " (0..7)" for count 8.
std::string elementChoices(const Field& f)
{
    if (f.name == "Owner")
        return oneOf(kOwnerFlags, [](const OwnerFlag& o) { return o.id; });
    return " (0.." + std::to_string(f.count - 1) + ")";
}

}  // namespace

// For "vehicles.1TNK.Owner.england", the group is Vehicles (an array), the record is found by
// "1TNK", `next` becomes 2, the field is Owner, and the fourth part is read as an element. An
// index left at -1 means a multi-element field is set as a whole from a comma list.
std::variant<FieldPath, std::string> resolveFieldPath(std::string_view path)
{
    std::vector<std::string_view> parts = splitOn(path, '.');
    // A custom names path has exactly three parts and addresses the group's first field, element
    // 0. Any other "custom..." path falls through to findGroup and is refused as an unknown group.
    if (parts.size() == 3 && parts[0] == "custom") {
        const auto g = customGroup(parts[1]);
        if (!g)
            return "unknown custom names group \"" + std::string(parts[1]) + "\"" + groupChoices(true);
        const auto record = recordByName(*g, parts[2]);
        if (!record)
            return "no " + std::string(parts[1]) + " entry \"" + std::string(parts[2]) + "\"" + recordChoices(*g);
        return FieldPath{&group(*g).fields[0], *record, 0};
    }
    const Group* g = parts.empty() ? nullptr : findGroup(parts[0]);
    if (!g)
        return "unknown group \"" + std::string(parts.empty() ? path : parts[0]) + "\"" + groupChoices(false);
    FieldPath result;
    std::size_t next = 1;
    if (g->isArray()) {
        if (parts.size() < 3)
            return "expected " + std::string(g->key) + ".RECORD.FIELD";
        const auto record = recordByName(g->id, parts[1]);
        if (!record)
            return "no " + std::string(g->key) + " record \"" + std::string(parts[1]) + "\"" + recordChoices(g->id);
        result.record = *record;
        next = 2;
    }
    if (parts.size() <= next)
        return "expected a field name after \"" + std::string(path) + "\"";
    result.field = findField(*g, parts[next]);
    if (!result.field)
        return "no field \"" + std::string(parts[next]) + "\" in " + std::string(g->key)
               + oneOf(g->fields, [](const Field& f) { return f.name; });
    // An element part is accepted only on multi-element fields.
    if (parts.size() == next + 2 && result.field->count > 1) {
        const auto index = elementIndex(*result.field, parts[next + 1]);
        if (!index)
            return "no element \"" + std::string(parts[next + 1]) + "\" of " + std::string(result.field->name)
                   + elementChoices(*result.field);
        result.index = *index;
    } else if (parts.size() != next + 1) {
        return "unexpected \"" + std::string(parts[next + 1]) + "\" after field " + std::string(result.field->name);
    }
    // Single-element fields always get index 0, so setFieldFromText never takes the comma-list
    // branch for them.
    if (result.field->count == 1)
        result.index = 0;
    return result;
}

// Starts from the range the storage type can hold and intersects it with the referenced list's
// range. For example, UInt8 with a list 1..9 gives 1..9. Strings stay {0, 0}. The Date64 range is
// open here because setOne checks the date window separately.
ValueRange fieldRange(const Field& f)
{
    ValueRange r{0, 0};
    switch (f.type) {
    case FieldType::Int8:
        r = {-128, 127};
        break;
    case FieldType::UInt8:
        r = {0, 255};
        break;
    case FieldType::Bool8:
        r = {0, 1};
        break;
    case FieldType::Int16:
        r = {-32768, 32767};
        break;
    case FieldType::UInt16:
        r = {0, 65535};
        break;
    case FieldType::Int32:
        r = {-2147483648.0, 2147483647.0};
        break;
    case FieldType::UInt32:
        r = {0, 4294967295.0};
        break;
    case FieldType::Float32:
        r = {-double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max())};
        break;
    case FieldType::Date64:
        r = {-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
        break;
    case FieldType::String:
        break;
    }
    if (const auto ref = refRange(f.ref)) {
        r.min = std::max(r.min, double(ref->min));
        r.max = std::min(r.max, double(ref->max));
    }
    return r;
}

// Float32 and Date64 show no limits; an integer range of exactly 0..1 reads "0 or 1"; Int16 gives
// "-32768..32767".
std::string rangeText(const Field& f)
{
    if (f.type == FieldType::String)
        return "text of at most " + std::to_string(f.capacity) + " characters";
    if (f.type == FieldType::Float32 || f.type == FieldType::Date64)
        return "a decimal number";
    const ValueRange r = fieldRange(f);
    if (r.min == 0 && r.max == 1)
        return "0 or 1";
    return numberText(r.min) + ".." + numberText(r.max);
}

std::optional<std::string> setFieldFromText(SettingsBlock& block, const FieldPath& path, std::string_view text)
{
    const Field& f = *path.field;
    // Works on a copy so that a bad value partway through a list leaves `block` untouched.
    SettingsBlock changed = block;
    if (path.index < 0) {
        // Values are not trimmed, so a space after a comma becomes part of the next value and
        // usually fails to parse.
        const std::vector<std::string_view> values = splitOn(text, ',');
        // The count must match exactly; a trailing comma adds an empty value.
        if (values.size() != f.count)
            return "expected " + std::to_string(f.count) + " comma-separated values";
        for (std::size_t i = 0; i < values.size(); ++i)
            if (auto error = setOne(changed, f, path.record, int(i), values[i]))
                return *error;
    } else if (auto error = setOne(changed, f, path.record, path.index, text)) {
        return *error;
    }
    block = changed;
    return std::nullopt;
}

}  // namespace qrvn::core
