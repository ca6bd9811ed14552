/*
 * Reproduces how the game loads a rules text and parses its values. readAsTheGame walks the text
 * line by line and passes section headers and kept key lines to callbacks; RulesDatabase::load
 * folds them into sorted maps, keeping the first value of each key. LinesDatabase applies the same
 * per-line reading to a list of lines and stores views of section, key and value in an
 * open-addressing hash table, so its find answers as a loaded joined text would. The parse
 * functions turn a value text into the number, flag or set the game would hold, and editionValue
 * chooses which loaded file's text counts for an edition.
 */
#include "rules/gamereader.h"

#include "game/gamekeys.h"
#include "game/targetkeys.h"
#include "model/catalogue.h"
#include "text/asciitext.h"
#include "text/wordhash.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qrvn::core::game {
namespace {

using text::trimWhiteSpace;

using text::lowerAscii;

using text::upperAscii;

// Skips leading white space, takes one optional sign, then reads decimal digits up to the first
// other character: "12abc" gives 12, while "abc" and "" give 0. Once the value passes 2^40 the
// loop stops, so the int64 never overflows however many digits follow.
std::int64_t atoiPrefix(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    std::int64_t v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i++] - '0');
        if (v > (std::int64_t(1) << 40))
            break;
    }
    return negative ? -v : v;
}

}  // namespace

// Splits at every comma and drops an empty part, whether it lies between two commas or at either
// end: "A,,B," gives "A" and "B". Parts keep their spaces.
std::vector<std::string_view> listTokens(std::string_view s)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t j = s.find(',', i);
        const std::size_t end = j == std::string_view::npos ? s.size() : j;
        if (end > i)
            out.push_back(s.substr(i, end - i));
        i = end + 1;
    }
    return out;
}

void readAsTheGame(std::string_view text,
                   const std::function<void(std::string_view name, int line)>& section,
                   const std::function<void(std::string_view key, std::string_view value)>& entry)
{
    bool inSection = false;
    std::size_t pos = 0;
    int number = 0;
    // Holds the copy of a line with a CR inside it. Key and value views may point into this
    // buffer, so they are valid only during the callback, and a caller must copy what it keeps.
    std::string line;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        if (lf == std::string_view::npos)
            break;  // a last line without a line break never reaches the game
        // Counts every line that ends in LF, skipped ones included, so the number passed for a
        // header is its 1-based line in the file.
        ++number;
        // The loader drops every CR. Most lines have none or one before their LF: those are read
        // in place, and only a line with a CR inside is copied.
        std::string_view piece = text.substr(pos, lf - pos);
        pos = lf + 1;
        if (const std::size_t cr = piece.find('\r'); cr == std::string_view::npos) {
            // read as it stands
        } else if (cr + 1 == piece.size()) {
            piece.remove_suffix(1);
        } else {
            line.clear();
            for (char c : piece)
                if (c != '\r')
                    line.push_back(c);
            piece = line;
        }
        // Truncation comes before trimming and before the comment cut, so anything past 127
        // characters is lost, even part of a key or value.
        if (piece.size() > 127)
            piece = piece.substr(0, 127);
        std::string_view l = trimWhiteSpace(piece);
        // A header is any trimmed line that starts with "[" and holds a "]". Its name is what lies
        // between "[" and the first "]", trimmed, and the rest of the line is ignored; the ";" cut
        // only applies to key lines.
        if (l.starts_with('[') && l.find(']') != std::string_view::npos) {
            section(trimWhiteSpace(l.substr(1, l.find(']') - 1)), number);
            inSection = true;
            continue;
        }
        // Key lines before the first header are dropped.
        if (!inSection)
            continue;
        l = trimWhiteSpace(l.substr(0, l.find(';')));
        const std::size_t eq = l.find('=');
        // A line without "=", or with "=" as its first character, has no key.
        if (eq == std::string_view::npos || eq == 0)
            continue;
        const std::string_view key = trimWhiteSpace(l.substr(0, eq));
        const std::string_view value = trimWhiteSpace(l.substr(eq + 1));
        if (!key.empty() && !value.empty())
            entry(key, value);
    }
}

RulesDatabase RulesDatabase::load(std::string_view text)
{
    RulesDatabase db;
    Keys* keys = nullptr;
    // Repeating a header returns the existing map, so a section named twice is one section, and
    // its later keys are added only where absent. keys points into a std::map node, which stays
    // put as sections are added. entry is only called after a header, so keys is set by then.
    readAsTheGame(
        text,
        [&](std::string_view name, int) { keys = &db.m_sections.try_emplace(std::string(name)).first->second; },
        [&](std::string_view key, std::string_view value) {
            keys->try_emplace(std::string(key), value);  // the first of duplicate keys
        });
    // Sections left without any kept key are dropped, so hasSection reports false for them.
    std::erase_if(db.m_sections, [](const auto& s) { return s.second.empty(); });
    return db;
}

std::optional<std::string> RulesDatabase::value(std::string_view section, std::string_view key) const
{
    if (const std::string* v = find(section, key))
        return *v;
    return std::nullopt;
}

const std::string* RulesDatabase::find(std::string_view section, std::string_view key) const
{
    // The std::less<> comparator allows look-up by string_view without a temporary string; names
    // must match in letter case.
    const auto s = m_sections.find(section);
    if (s == m_sections.end())
        return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

namespace {

constexpr bool isLoaderSpace(char c)
{
    // Space and the characters from tab to carriage return (9 to 13).
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// trimWhiteSpace, inlined: the database trims five times a line.
inline std::string_view trimmedView(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && isLoaderSpace(s[begin]))
        ++begin;
    while (end > begin && isLoaderSpace(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

}  // namespace

std::uint64_t LinesDatabase::sectionHashOf(std::string_view section)
{
    return mixWords(0xCBF29CE484222325ull, section);
}

std::uint64_t LinesDatabase::hashOf(std::uint64_t sectionHash, std::string_view key)
{
    const std::uint64_t h = mixWords(sectionHash, key);
    // Folding the high half into the low one matters because slotOf and grow pick a slot from the
    // low bits only.
    return h ^ (h >> 32);
}

LinesDatabase::LinesDatabase(std::vector<std::string> lines)
    : m_lines(std::move(lines))
{
    // Most lines are one piece each: the table grows only when lines hold line ends of their own.
    std::size_t capacity = 16;
    // Capacity is the smallest power of two, at least 16, that is at least twice the line count:
    // 100 lines give 256 slots. A power of two lets a mask replace the modulo, and keeping no more
    // than half the slots full guarantees a free slot to end each probe.
    while (capacity < 2 * m_lines.size())
        capacity *= 2;
    m_slots.assign(capacity, 0);
    m_entries.reserve(m_lines.size());
    bool inSection = false;
    std::string_view section;
    std::uint64_t sectionHash = 0;
    // One line as the game's loader reads it (a piece between line ends, as readAsTheGame sees it).
    const auto read = [&](std::string_view raw, bool hasReturn) {
        if (hasReturn && raw.find('\r') != std::string_view::npos) {
            // Deque elements never move when another is appended, so views into this cleaned copy
            // stay valid as more lines are cleaned.
            std::string& clean = m_cleaned.emplace_back();
            for (const char c : raw)
                if (c != '\r')
                    clean.push_back(c);
            raw = clean;
        }
        // Cut to 127 characters before trimming, as readAsTheGame does.
        std::string_view l = trimmedView(raw.substr(0, 127));
        if (l.starts_with('[')) {
            if (const std::size_t close = l.find(']'); close != std::string_view::npos) {
                section = trimmedView(l.substr(1, close - 1));
                sectionHash = sectionHashOf(section);
                inSection = true;
                return;
            }
        }
        if (!inSection)
            return;
        // The line is only trimmed again when a comment was cut.
        if (const std::size_t semicolon = l.find(';'); semicolon != std::string_view::npos)
            l = trimmedView(l.substr(0, semicolon));
        const std::size_t eq = l.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return;
        const std::string_view key = trimmedView(l.substr(0, eq));
        const std::string_view value = trimmedView(l.substr(eq + 1));
        if (key.empty() || value.empty())
            return;
        const std::uint64_t hash = hashOf(sectionHash, key);
        std::size_t at = slotOf(hash, section, key);
        // An occupied slot means slotOf stopped at a matching entry, so an earlier line already
        // set this key.
        if (m_slots[at] != 0)
            return;  // the first of duplicate keys
        // If this entry would fill more than half the table, it is appended first and grow
        // rebuilds every slot, the new entry included, so the slot found above is not used.
        if (2 * (m_entries.size() + 1) > m_slots.size()) {
            m_entries.push_back({section, key, value, hash});
            grow();
            return;
        }
        m_entries.push_back({section, key, value, hash});
        // Slots hold index + 1, so that 0 can mark a free slot.
        m_slots[at] = std::uint32_t(m_entries.size());
    };
    // Each line is split at every LF inside it, and the piece after the last LF is always read,
    // because joinLines would put a line end after it. hasReturn is checked once per whole line so
    // that lines without a CR skip the search in each piece.
    for (const std::string& line : m_lines) {
        const bool hasNewline = std::memchr(line.data(), '\n', line.size()) != nullptr;
        const bool hasReturn = std::memchr(line.data(), '\r', line.size()) != nullptr;
        std::string_view rest = line;
        if (hasNewline)
            for (std::size_t lf = rest.find('\n'); lf != std::string_view::npos; lf = rest.find('\n')) {
                read(rest.substr(0, lf), hasReturn);
                rest.remove_prefix(lf + 1);
            }
        read(rest, hasReturn);
    }
}

void LinesDatabase::grow()
{
    // Entries are already unique, so re-insertion needs no comparison: each goes to the first free
    // slot from its hash.
    m_slots.assign(m_slots.size() * 2, 0);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::size_t at = std::size_t(m_entries[i].hash) & mask;
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = std::uint32_t(i + 1);
    }
}

std::size_t LinesDatabase::slotOf(std::uint64_t hash, std::string_view section, std::string_view key) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = std::size_t(hash) & mask;
    // Linear probing stops at a matching entry or at the first free slot, and the half-full limit
    // guarantees a free slot. The hash is compared first, so most mismatches cost no string
    // comparison.
    for (; m_slots[at] != 0; at = (at + 1) & mask) {
        const Entry& e = m_entries[m_slots[at] - 1];
        if (e.hash == hash && e.key == key && e.section == section)
            break;
    }
    return at;
}

const std::string_view* LinesDatabase::find(std::string_view section, std::string_view key) const
{
    // slotOf returns either the matching slot or a free one, which holds 0 and gives nullptr.
    const std::uint32_t slot = m_slots[slotOf(hashOf(sectionHashOf(section), key), section, key)];
    return slot == 0 ? nullptr : &m_entries[slot - 1].value;
}

std::int32_t parseInt(std::string_view text)
{
    text = trimWhiteSpace(text);
    const auto hex = [](std::string_view h) { return std::int32_t(std::strtol(std::string(h).c_str(), nullptr, 16)); };
    // "$1F" and "1Fh" are both read in hexadecimal through strtol and give 31.
    if (!text.empty() && text.front() == '$')
        return hex(text.substr(1));
    if (!text.empty() && (text.back() == 'h' || text.back() == 'H'))
        return hex(text.substr(0, text.size() - 1));
    // The decimal prefix is truncated to 32 bits.
    return std::int32_t(atoiPrefix(text));
}

namespace {

// A fixed-point text as the game's readers take it apart: "N%" a percentage, otherwise the whole
// part before the dot (atoi) and up to ten decimal digits after it, as digits / scale.
struct FixedText
{
    bool percent = false;
    std::int64_t whole = 0;
    // The digits after the dot as one integer, with scale as ten to the power of their count:
    // "1.25" gives whole 1, digits 25, scale 100.
    std::int64_t digits = 0;
    std::int64_t scale = 1;
};

FixedText splitFixedText(std::string_view text)
{
    text = trimWhiteSpace(text);
    FixedText f;
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
        ++digits;
    // The percent form applies only when the leading digits are followed directly by "%": "50%"
    // qualifies, while "-50%" and "5.0%" are read as plain decimals.
    if (digits > 0 && digits < text.size() && text[digits] == '%') {
        f.percent = true;
        f.whole = atoiPrefix(text);
        return f;
    }
    f.whole = !text.empty() && text.front() == '.' ? 0 : atoiPrefix(text);
    if (const std::size_t dot = text.find('.'); dot != std::string_view::npos) {
        std::size_t n = dot + 1;
        while (n < text.size() && std::isdigit(static_cast<unsigned char>(text[n]))) {
            f.digits = f.digits * 10 + (text[n] - '0');
            f.scale *= 10;
            ++n;
            // Stops after the tenth digit, when scale reaches 10^10.
            if (f.scale > 1000000000)
                break;
        }
    }
    return f;
}

}  // namespace

std::uint16_t parseFixed(std::string_view text)
{
    const FixedText f = splitFixedText(text);
    // "50%" gives 50 * 256 / 100 = 128.
    if (f.percent)
        return std::uint16_t((f.whole * 256 / 100) & 0xFFFF);
    // The game's arithmetic is 32-bit.
    const std::int64_t fraction = std::int64_t(std::int32_t(std::uint32_t(256 * f.digits))) / f.scale;
    return std::uint16_t(((f.whole & 0xFF) << 8) | (fraction & 0xFF));
}

std::uint32_t parseFixed16(std::string_view text)
{
    const FixedText f = splitFixedText(text);
    if (f.percent)
        return std::uint32_t(std::uint64_t(f.whole) * 65536 / 100);
    // There is no 32-bit wrap here, and the whole part keeps its low 16 bits: "1.25" gives 65536 *
    // 25 / 100 = 16384, and 1 << 16 | 16384 = 81920.
    const std::int64_t fraction = 65536 * f.digits / f.scale;
    return (std::uint32_t(f.whole & 0xFFFF) << 16) | std::uint32_t(fraction & 0xFFFF);
}

std::optional<std::string> editionValue(GameTarget target,
                                        const std::vector<const RulesDatabase*>& files,
                                        std::string_view section,
                                        std::string_view key)
{
    const std::string_view kind = sectionKind(section);
    const KeyPlace place = keyPlace(target, kind, key);
    std::optional<std::string> value;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // A key the edition does not read ends the loop at once and gives nullopt, and a start-up
        // key is taken from the first file only. Otherwise each later file that sets the key
        // replaces the value, so the last one wins.
        if (place == KeyPlace::NotRead || (place == KeyPlace::StartUpRules && i > 0))
            break;
        if (const std::string* v = files[i]->find(section, key))
            value = *v;
    }
    return value;
}

std::optional<bool> parseBool(std::string_view text)
{
    text = trimWhiteSpace(text);
    if (text.empty())
        return std::nullopt;
    // Only the first character counts, in either case: "yes", "True" and "1" are true, while
    // "Maybe" or "2" give nullopt.
    switch (std::toupper(static_cast<unsigned char>(text.front()))) {
    case 'Y':
    case 'T':
    case '1':
        return true;
    case 'N':
    case 'F':
    case '0':
        return false;
    default:
        return std::nullopt;
    }
}

int parseMph(std::string_view text)
{
    // "50" gives 50 * 256 / 100 = 128, "100" gives 256 and is held at 255, and a negative value
    // gives 0.
    const std::int64_t v = std::clamp<std::int64_t>(parseInt(text), 0, 100);
    return int(std::min<std::int64_t>(v * 256 / 100, 255));
}

std::set<std::string> parseOwners(std::string_view text)
{
    static const char* const kAllies[] = {"england", "spain", "greece", "germany", "france", "turkey", "goodguy"};
    static const char* const kSoviet[] = {"ussr", "ukraine", "badguy"};
    static const char* const kHouses[] = {"england",
                                          "germany",
                                          "france",
                                          "ukraine",
                                          "ussr",
                                          "greece",
                                          "turkey",
                                          "spain",
                                          "goodguy",
                                          "badguy",
                                          "neutral",
                                          "special"};
    std::set<std::string> houses;
    for (std::string_view token : listTokens(text)) {
        // Tokens are compared in lower case. A token with spaces around it matches nothing and is
        // ignored, and the set drops duplicates.
        const std::string t = lowerAscii(token);
        if (t == "soviet")
            houses.insert(std::begin(kSoviet), std::end(kSoviet));
        else if (t == "allies" || t == "allied")
            houses.insert(std::begin(kAllies), std::end(kAllies));
        else if (std::ranges::find(kHouses, t) != std::end(kHouses))
            houses.insert(t);
    }
    return houses;
}

std::set<std::string> parsePrerequisites(std::string_view text)
{
    std::set<std::string> set;
    for (std::string_view token : listTokens(text)) {
        const std::string t = upperAscii(token);
        // Only upper-cased tokens that findObject finds in structureList() are kept.
        if (findObject(structureList(), t, true))
            set.insert(t);
    }
    return set;
}

}  // namespace qrvn::core::game
