#include "rules/extrarules.h"

#include "rules/ruleswriter.h"
#include "text/numberparse.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>

namespace qrvn::core {
namespace {

/// The name of a header line ("[Name] anything"), as the game reads headers: the line, trimmed,
/// starts with "[" and holds a "]".
std::optional<std::string_view> headerOf(std::string_view line)
{
    line = text::trimmed(line);
    if (!line.starts_with('['))
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return text::trimmed(line.substr(1, close - 1));
}

struct KeyLine
{
    std::string_view key;
    std::string_view value;
};

/// A key line as the game reads it: comment cut, split at the first "=", both sides trimmed.
std::optional<KeyLine> keyLineOf(std::string_view line)
{
    line = line.substr(0, line.find(';'));
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = text::trimmed(line.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return KeyLine{key, text::trimmed(line.substr(eq + 1))};
}

/// The line that starts at `start`, without its line break (CR LF, LF or a lone CR); `start`
/// moves past the break.
std::string_view nextLine(std::string_view text, std::size_t& start)
{
    std::size_t end = start;  // a plain scan: find_first_of asks memchr about both breaks per byte
    while (end < text.size() && text[end] != '\n' && text[end] != '\r')
        ++end;
    const std::string_view line = text.substr(start, end - start);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++end;
    start = end + 1;
    return line;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size())
        lines.push_back(nextLine(text, start));
    return lines;
}

/// Where each section of a compile's text starts and where its last key line is.
struct SectionSpan
{
    std::size_t header = 0;
    std::size_t lastKey = 0;  ///< the header itself when the section has no key yet
};

/// By the section's name (views into `lines`).
std::unordered_map<std::string_view, SectionSpan> sectionSpans(const std::vector<std::string>& lines)
{
    std::unordered_map<std::string_view, SectionSpan> spans;
    SectionSpan* current = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = headerOf(lines[i])) {
            // The first of equal headers is the one the extra keys join.
            auto [it, added] = spans.try_emplace(*name, SectionSpan{i, i});
            current = added ? &it->second : nullptr;
            continue;
        }
        if (current && keyLineOf(lines[i]))
            current->lastKey = i;
    }
    return spans;
}

/// Extra rules as views into their text (or into an ExtraRules), with what a compile places
/// marked, so that nothing is copied or erased.
struct ExtraView
{
    ExtraRulesView rules;
    std::vector<std::uint32_t> live;  ///< per section: keys not yet placed
    std::vector<bool> sectionPlaced;  ///< its keys were added to a section the lines hold
    std::vector<bool> keyPlaced;      ///< replaced a written line, or written in its place
    /// Sections without a key are dropped too once a written key took an extra value (as a
    /// compile has always dropped them then).
    bool dropEmpty = false;
    /// The lines written together go into one element, joined with CR LF (see addExtraRules).
    bool packed = false;

    explicit ExtraView(ExtraRulesView view, bool packedLines)
        : rules(std::move(view))
        , live(rules.sections.size())
        , sectionPlaced(rules.sections.size())
        , keyPlaced(rules.keys.size())
        , packed(packedLines)
    {
        for (std::size_t i = 0; i < rules.sections.size(); ++i)
            live[i] = static_cast<std::uint32_t>(rules.sections[i].count);
    }
    /// Whether nothing of section `s` is left to write: its keys are placed, or it is dropped.
    bool done(std::size_t s) const
    {
        return sectionPlaced[s] || (live[s] == 0 && (rules.sections[s].count > 0 || dropEmpty));
    }
};

ExtraRulesView viewOf(const ExtraRules& rules)
{
    ExtraRulesView v;
    v.sections.reserve(rules.size());
    v.keys.reserve(extraKeyCount(rules));
    for (const ExtraSection& s : rules) {
        v.sections.push_back({s.name, v.keys.size(), s.keys.size()});
        for (const ExtraKey& k : s.keys)
            v.keys.push_back({k.name, k.value});
    }
    return v;
}

/// Indices of names in one flat table (index + 1; open addressing, grown at half full), so that
/// millions of names cost no node each.
class NameSlots
{
public:
    /// Empties the table, sized for `expected` names.
    void reset(std::size_t expected)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, 0);
    }
    /// The slot of `name` (holding 0 when it is not there yet); `nameAt(i)` gives the i-th name.
    template <typename NameAt> std::uint32_t& slot(std::string_view name, const NameAt& nameAt)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = std::hash<std::string_view>()(name) & mask;
        while (m_slots[at] != 0 && nameAt(m_slots[at] - 1) != name)
            at = (at + 1) & mask;
        return m_slots[at];
    }
    /// After an addition, with `count` names held: doubles the table at half full.
    template <typename NameAt> void grow(std::size_t count, const NameAt& nameAt)
    {
        if (2 * count <= m_slots.size())
            return;
        m_slots.assign(2 * m_slots.size(), 0);
        for (std::size_t i = 0; i < count; ++i)
            slot(nameAt(i), nameAt) = static_cast<std::uint32_t>(i + 1);
    }

private:
    std::vector<std::uint32_t> m_slots;
};

std::string keyLine(std::string_view key, std::string_view value)
{
    std::string line;
    line.reserve(key.size() + 1 + value.size());
    line.append(key).append("=").append(value);
    return line;
}

/// Replaces the values of the keys `lines` writes in their sections; marks them placed.
void replaceWritten(std::vector<std::string>& lines, ExtraView& extra)
{
    const auto& sections = extra.rules.sections;
    // The sections the lines hold, each with the first extra section of its name: the lines are
    // few, the extra sections may be millions.
    std::unordered_map<std::string_view, std::optional<std::size_t>> byName;
    for (const std::string& line : lines)
        if (const auto name = headerOf(line))
            byName.try_emplace(*name);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (const auto it = byName.find(sections[i].name); it != byName.end() && !it->second)
            it->second = i;
    // The first line of each key the lines write in a section that the extra rules hold, by
    // section and key: the written lines are few, the extra keys may be millions.
    struct Written
    {
        std::size_t section;
        std::string_view key;
        bool operator==(const Written&) const = default;
    };
    struct WrittenHash
    {
        std::size_t operator()(const Written& w) const
        {
            return std::hash<std::string_view>()(w.key) ^ (w.section * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<Written, std::size_t, WrittenHash> firstLine;
    std::vector<std::size_t> writtenSections;
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = headerOf(lines[i])) {
            current = byName.at(*name);
            continue;
        }
        if (!current || extra.done(*current))
            continue;
        if (const auto key = keyLineOf(lines[i]))
            if (firstLine.try_emplace(Written{*current, key->key}, i).second)
                writtenSections.push_back(*current);
    }
    if (firstLine.empty())
        return;
    extra.dropEmpty = true;
    std::sort(writtenSections.begin(), writtenSections.end());
    writtenSections.erase(std::unique(writtenSections.begin(), writtenSections.end()), writtenSections.end());
    std::vector<std::pair<std::size_t, std::string>> replaced;
    for (const std::size_t s : writtenSections) {
        const ExtraRulesView::Section& section = sections[s];
        for (std::size_t k = section.first; k < section.first + section.count; ++k) {
            if (extra.keyPlaced[k])
                continue;
            const ExtraRulesView::Key& key = extra.rules.keys[k];
            const auto it = firstLine.find(Written{s, key.name});
            if (it == firstLine.end())
                continue;
            // Written once: either replaced, or the written value stands against an empty extra one.
            if (!key.value.empty())
                replaced.emplace_back(it->second, keyLine(key.name, key.value));
            extra.keyPlaced[k] = true;
            --extra.live[s];
        }
    }
    // The lines are changed only now: the index holds views into them.
    for (auto& [line, text] : replaced)
        lines[line] = std::move(text);
}

/// Appends the live keys of section `s` to `out`, or with packed lines to `packed` (each line
/// after a CR LF when `packed` is not empty).
void appendLive(std::vector<std::string>& out, std::string& packed, const ExtraView& extra, std::size_t s)
{
    const ExtraRulesView::Section& section = extra.rules.sections[s];
    for (std::size_t k = section.first; k < section.first + section.count; ++k) {
        if (extra.keyPlaced[k])
            continue;
        const ExtraRulesView::Key& key = extra.rules.keys[k];
        if (!extra.packed) {
            out.push_back(keyLine(key.name, key.value));
            continue;
        }
        if (!packed.empty())
            packed.append("\r\n");
        packed.append(key.name).append("=").append(key.value);
    }
}

/// The bytes the live keys of section `s` take as lines: each "Key=Value" and a line end.
std::size_t liveBytes(const ExtraView& extra, std::size_t s)
{
    std::size_t bytes = 0;
    const ExtraRulesView::Section& section = extra.rules.sections[s];
    for (std::size_t k = section.first; k < section.first + section.count; ++k)
        if (!extra.keyPlaced[k])
            bytes += extra.rules.keys[k].name.size() + 1 + extra.rules.keys[k].value.size() + 2;
    return bytes;
}

/// Appends the live keys of sections `lines` holds at the end of those sections; marks them placed.
void addToHeldSections(std::vector<std::string>& lines, ExtraView& extra)
{
    const auto spans = sectionSpans(lines);
    std::vector<std::pair<std::size_t, std::size_t>> inserts;  // (before line, section)
    std::size_t added = 0;
    for (std::size_t s = 0; s < extra.rules.sections.size(); ++s) {
        if (extra.done(s))
            continue;
        if (const auto it = spans.find(extra.rules.sections[s].name); it != spans.end()) {
            inserts.emplace_back(it->second.lastKey + 1, s);
            added += extra.live[s];
            extra.sectionPlaced[s] = true;
        }
    }
    if (inserts.empty())
        return;
    // One pass that builds the new list, so that many sections cost no more than one.
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(lines.size() + (extra.packed ? inserts.size() : added));
    auto next = inserts.begin();
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        if (extra.packed && next != inserts.end() && next->first == i) {
            // The keys added before this line, in one element.
            std::size_t bytes = 0;
            for (auto at = next; at != inserts.end() && at->first == i; ++at)
                bytes += liveBytes(extra, at->second);
            std::string packed;
            packed.reserve(bytes);
            for (; next != inserts.end() && next->first == i; ++next)
                appendLive(out, packed, extra, next->second);
            if (!packed.empty())
                out.push_back(std::move(packed));
        }
        for (std::string unused; next != inserts.end() && next->first == i; ++next)
            appendLive(out, unused, extra, next->second);
        if (i < lines.size())
            out.push_back(std::move(lines[i]));
    }
    lines = std::move(out);
}

void placeExtraRules(std::vector<std::string>& main,
                     std::vector<std::string>* aftermath,
                     ExtraRulesView view,
                     bool packed)
{
    if (view.sections.empty())
        return;
    ExtraView extra(std::move(view), packed);
    if (aftermath)
        replaceWritten(*aftermath, extra);
    replaceWritten(main, extra);
    addToHeldSections(main, extra);
    if (aftermath)
        addToHeldSections(*aftermath, extra);
    // The sections no text holds, after everything: each a spacer, its header and its keys (with
    // packed lines all of them in one element).
    std::size_t rest = 0;
    std::size_t bytes = 0;
    for (std::size_t s = 0; s < extra.rules.sections.size(); ++s)
        if (!extra.done(s)) {
            rest += 2 + extra.live[s];
            if (packed)
                bytes += 3 + extra.rules.sections[s].name.size() + 4 + liveBytes(extra, s);
        }
    if (rest == 0)
        return;
    std::string all;
    if (packed)
        all.reserve(bytes);
    else
        main.reserve(main.size() + rest);
    for (std::size_t s = 0; s < extra.rules.sections.size(); ++s) {
        if (extra.done(s))
            continue;
        const std::string_view name = extra.rules.sections[s].name;
        if (packed) {
            if (!all.empty())
                all.append("\r\n");
            all.append(" \r\n[").append(name).append("]");
            for (std::size_t k = extra.rules.sections[s].first;
                 k < extra.rules.sections[s].first + extra.rules.sections[s].count;
                 ++k)
                if (!extra.keyPlaced[k])
                    all.append("\r\n").append(extra.rules.keys[k].name).append("=").append(extra.rules.keys[k].value);
            continue;
        }
        main.emplace_back(" ");
        std::string header;
        header.reserve(name.size() + 2);
        main.push_back(std::move(header.append("[").append(name).append("]")));
        appendLive(main, all, extra, s);
    }
    if (packed)
        main.push_back(std::move(all));
}

}  // namespace

ExtraRulesView viewExtraRules(std::string_view text)
{
    ExtraRulesView v;
    // The sections by name, in a table sized for every "[" of the text, so that it seldom grows
    // (a header holds one).
    NameSlots sectionAt;
    sectionAt.reset(std::size_t(std::count(text.begin(), text.end(), '[')));
    // A key line holds a "=" and ends at a line break (or the text's end).
    v.keys.reserve(std::min(std::size_t(std::count(text.begin(), text.end(), '=')),
                            std::size_t(std::count(text.begin(), text.end(), '\n'))
                                + std::size_t(std::count(text.begin(), text.end(), '\r')) + 1));
    const auto sectionName = [&v](std::size_t i) { return v.sections[i].name; };
    // The section of each key, kept only once a section's keys come in more than one run (a
    // header that came again); until then the keys are in section order.
    std::vector<std::uint32_t> keySection;
    bool scattered = false;
    std::uint32_t current = 0;
    std::uint32_t lastKeySection = 0;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view line = nextLine(text, start);
        if (const auto name = headerOf(line)) {
            std::uint32_t& slot = sectionAt.slot(*name, sectionName);
            if (slot == 0) {
                v.sections.push_back({*name, 0, 0});
                slot = static_cast<std::uint32_t>(v.sections.size());
                current = slot - 1;
                sectionAt.grow(v.sections.size(), sectionName);
            } else {
                current = slot - 1;
            }
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        const auto key = keyLineOf(line);
        if (!key)
            continue;
        if (!scattered && !v.keys.empty() && current != lastKeySection) {
            // The keys so far are grouped by section in section order: a key of another section
            // keeps that order only when its section has no key yet and comes later.
            if (v.sections[current].count > 0 || current < lastKeySection) {
                scattered = true;
                keySection.reserve(v.keys.capacity());
                for (std::size_t s = 0; s < v.sections.size(); ++s)
                    keySection.insert(keySection.end(), v.sections[s].count, static_cast<std::uint32_t>(s));
            }
        }
        v.keys.push_back({key->key, key->value});
        lastKeySection = current;
        if (scattered)
            keySection.push_back(current);
        ++v.sections[current].count;
    }
    // The keys of each section together, in text order (a counting sort by section when a
    // section's header came again after others).
    std::size_t next = 0;
    for (ExtraRulesView::Section& s : v.sections) {
        s.first = next;
        next += s.count;
    }
    if (scattered) {
        std::vector<ExtraRulesView::Key> sorted(v.keys.size());
        std::vector<std::size_t> fill(v.sections.size());
        for (std::size_t i = 0; i < v.sections.size(); ++i)
            fill[i] = v.sections[i].first;
        for (std::size_t k = 0; k < v.keys.size(); ++k)
            sorted[fill[keySection[k]]++] = v.keys[k];
        v.keys = std::move(sorted);
        std::vector<std::uint32_t>().swap(keySection);
    }
    // The first line of a key (as spelt) in its section counts: the others are dropped, and the
    // sections closed up. Most sections are small enough to compare their keys with each other.
    constexpr std::size_t kScanned = 16;
    NameSlots seen;
    std::size_t kept = 0;
    for (ExtraRulesView::Section& s : v.sections) {
        const std::size_t first = kept;
        const bool large = s.count > kScanned;
        if (large)
            seen.reset(s.count);
        const auto keptName = [&v, first](std::size_t i) { return v.keys[first + i].name; };
        for (std::size_t k = s.first; k < s.first + s.count; ++k) {
            const ExtraRulesView::Key key = v.keys[k];
            bool again = false;
            if (large) {
                std::uint32_t& slot = seen.slot(key.name, keptName);
                again = slot != 0;
                if (!again) {
                    v.keys[kept++] = key;
                    slot = static_cast<std::uint32_t>(kept - first);
                    seen.grow(kept - first, keptName);
                }
                continue;
            }
            for (std::size_t e = first; e < kept && !again; ++e)
                again = v.keys[e].name == key.name;
            if (!again)
                v.keys[kept++] = key;
        }
        s.first = first;
        s.count = kept - first;
    }
    v.keys.resize(kept);
    return v;
}

ExtraRules parseExtraRules(std::string_view text)
{
    ExtraRules rules;
    // The sections by name (section + 1; open addressing, grown at half full). Keys are found
    // again within their section: by a scan while it is small, by a table of its own once large.
    // Sized for every "[" of the text, so that it seldom grows (a header holds one).
    const auto brackets = std::size_t(std::count(text.begin(), text.end(), '['));
    std::size_t sectionSlots = 1024;
    while (sectionSlots < 2 * brackets)
        sectionSlots *= 2;
    std::vector<std::uint32_t> sectionAt(sectionSlots, 0);
    const std::hash<std::string_view> hash;
    const auto slotOf = [&](std::string_view name) {
        std::size_t at = hash(name) & (sectionAt.size() - 1);
        while (sectionAt[at] != 0 && rules[sectionAt[at] - 1].name != name)
            at = (at + 1) & (sectionAt.size() - 1);
        return at;
    };
    constexpr std::size_t kScanned = 16;
    // The table of a large section: key + 1 by open addressing, grown at half full.
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> largeSections;
    // Whether `keys` holds `name`; if not, its slot is made ready for the key that goes next.
    const auto known =
        [&hash](std::vector<std::uint32_t>& slots, const std::vector<ExtraKey>& keys, std::string_view name) {
            if (2 * (keys.size() + 1) > slots.size()) {
                std::size_t capacity = 64;
                while (capacity < 4 * (keys.size() + 1))
                    capacity *= 2;
                slots.assign(capacity, 0);
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    std::size_t at = hash(keys[i].name) & (slots.size() - 1);
                    while (slots[at] != 0)
                        at = (at + 1) & (slots.size() - 1);
                    slots[at] = static_cast<std::uint32_t>(i + 1);
                }
            }
            std::size_t at = hash(name) & (slots.size() - 1);
            for (; slots[at] != 0; at = (at + 1) & (slots.size() - 1))
                if (keys[slots[at] - 1].name == name)
                    return true;
            slots[at] = static_cast<std::uint32_t>(keys.size() + 1);
            return false;
        };
    std::size_t current = 0;
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::string_view line = nextLine(text, start);
        if (const auto name = headerOf(line)) {
            const std::size_t at = slotOf(*name);
            if (sectionAt[at] != 0) {
                current = sectionAt[at] - 1;
            } else {
                rules.push_back(ExtraSection{std::string(*name), {}});
                current = rules.size() - 1;
                sectionAt[at] = static_cast<std::uint32_t>(rules.size());
                if (2 * rules.size() > sectionAt.size()) {
                    sectionAt.assign(2 * sectionAt.size(), 0);
                    for (std::size_t i = 0; i < rules.size(); ++i)
                        sectionAt[slotOf(rules[i].name)] = static_cast<std::uint32_t>(i + 1);
                }
            }
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        const auto key = keyLineOf(line);
        if (!key)
            continue;
        std::vector<ExtraKey>& keys = rules[current].keys;
        if (keys.size() < kScanned) {
            if (std::any_of(keys.begin(), keys.end(), [&key](const ExtraKey& k) { return k.name == key->key; }))
                continue;
        } else if (known(largeSections[current], keys, key->key)) {
            continue;
        }
        keys.push_back(ExtraKey{std::string(key->key), std::string(key->value)});
    }
    return rules;
}

void visitExtraKeys(std::string_view text,
                    const std::function<void(std::string_view, std::string_view, std::string_view)>& visit)
{
    std::optional<std::string_view> section;
    for (const std::string_view line : linesOf(text)) {
        if (const auto name = headerOf(line)) {
            section = name;
            continue;
        }
        if (!section)
            continue;
        if (const auto key = keyLineOf(line))
            visit(*section, key->key, key->value);
    }
}

std::string extraRulesText(const ExtraRules& rules)
{
    std::string text;
    for (const ExtraSection& s : rules) {
        if (!text.empty())
            text += "\r\n";
        text += "[" + s.name + "]\r\n";
        for (const ExtraKey& k : s.keys)
            text += k.name + "=" + k.value + "\r\n";
    }
    return text;
}

std::string storedExtraRules(std::string_view text)
{
    std::vector<std::string_view> lines = linesOf(text);
    while (!lines.empty() && text::trimmed(lines.back()).empty())
        lines.pop_back();
    std::string stored;
    stored.reserve(text.size() + lines.size());
    for (const std::string_view line : lines)
        stored.append(line).append("\r\n");
    return stored;
}

void mergeExtraRules(ExtraRules& rules, ExtraRules added)
{
    if (added.empty())
        return;
    if (rules.empty()) {
        rules = std::move(added);
        return;
    }
    // Indexes by name, so that a merge of many sections and keys stays linear.
    std::unordered_map<std::string, std::size_t> sectionAt;
    for (std::size_t i = 0; i < rules.size(); ++i)
        sectionAt.try_emplace(rules[i].name, i);
    std::unordered_map<std::size_t, std::unordered_map<std::string, std::size_t>> keyAt;
    for (ExtraSection& s : added) {
        const auto [it, isNew] = sectionAt.try_emplace(s.name, rules.size());
        if (isNew) {
            rules.push_back(std::move(s));
            continue;
        }
        ExtraSection& target = rules[it->second];
        auto [keys, indexed] = keyAt.try_emplace(it->second);
        if (indexed)
            for (std::size_t k = 0; k < target.keys.size(); ++k)
                keys->second.try_emplace(target.keys[k].name, k);
        for (ExtraKey& k : s.keys) {
            const auto [at, isNewKey] = keys->second.try_emplace(k.name, target.keys.size());
            if (isNewKey)
                target.keys.push_back(std::move(k));
            else
                target.keys[at->second].value = std::move(k.value);
        }
    }
}

std::size_t extraKeyCount(const ExtraRules& rules)
{
    std::size_t count = 0;
    for (const ExtraSection& s : rules)
        count += s.keys.size();
    return count;
}

void addExtraRules(std::vector<std::string>& main,
                   std::vector<std::string>* aftermath,
                   ExtraRules extra,
                   ExtraLines lines)
{
    placeExtraRules(main, aftermath, viewOf(extra), lines == ExtraLines::Packed);
}

void addExtraRules(std::vector<std::string>& main,
                   std::vector<std::string>* aftermath,
                   std::string_view text,
                   ExtraLines lines)
{
    placeExtraRules(main, aftermath, viewExtraRules(text), lines == ExtraLines::Packed);
}

bool compileWritesAnyway(std::string_view section, const ExtraKey& key)
{
    static const ExtraRules fixed = [] {
        Lines lines;
        writeThemeSection(lines);
        writeMaximumsSection(lines);
        writeMissionSections(lines);
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return parseExtraRules(text);
    }();
    // Asked for every key an import keeps: found by name, not by walking the sections.
    static const auto byName = [] {
        std::unordered_map<std::string_view, const ExtraSection*> m;
        for (const ExtraSection& f : fixed)
            m.try_emplace(f.name, &f);
        return m;
    }();
    const auto same = byName.find(section);
    return same != byName.end()
           && std::find(same->second->keys.begin(), same->second->keys.end(), key) != same->second->keys.end();
}

}  // namespace qrvn::core
