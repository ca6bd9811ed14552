#include "rules/extrarules.h"

#include "rules/ruleswriter.h"
#include "text/numberparse.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;  // a plain scan: find_first_of asks memchr about both breaks per byte
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

/// Where each section of a compile's text starts and where its last key line is.
struct SectionSpan
{
    std::size_t header = 0;
    std::size_t lastKey = 0;  ///< the header itself when the section has no key yet
};

std::unordered_map<std::string, SectionSpan> sectionSpans(const std::vector<std::string>& lines)
{
    std::unordered_map<std::string, SectionSpan> spans;
    SectionSpan* current = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = headerOf(lines[i])) {
            // The first of equal headers is the one the extra keys join.
            auto [it, added] = spans.try_emplace(std::string(*name), SectionSpan{i, i});
            current = added ? &it->second : nullptr;
            continue;
        }
        if (current && keyLineOf(lines[i]))
            current->lastKey = i;
    }
    return spans;
}

/// Replaces the values of the keys `lines` writes in their sections; returns the rest.
ExtraRules replaceWritten(std::vector<std::string>& lines, ExtraRules extra)
{
    // The sections the lines hold, each with the first extra section of its name: the lines are
    // few, the extra sections may be millions.
    std::unordered_map<std::string_view, std::optional<std::size_t>> byName;
    for (const std::string& line : lines)
        if (const auto name = headerOf(line))
            byName.try_emplace(*name);
    for (std::size_t i = 0; i < extra.size(); ++i)
        if (const auto it = byName.find(extra[i].name); it != byName.end() && !it->second)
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
    std::vector<bool> written(extra.size(), false);
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = headerOf(lines[i])) {
            current = byName.at(*name);
            continue;
        }
        if (!current)
            continue;
        if (const auto key = keyLineOf(lines[i])) {
            firstLine.try_emplace(Written{*current, key->key}, i);
            written[*current] = true;
        }
    }
    if (firstLine.empty())
        return extra;
    std::vector<std::pair<std::size_t, std::string>> replaced;
    for (std::size_t s = 0; s < extra.size(); ++s) {
        if (!written[s])
            continue;
        std::vector<ExtraKey>& list = extra[s].keys;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < list.size(); ++k) {
            const auto it = firstLine.find(Written{s, list[k].name});
            if (it == firstLine.end()) {
                if (kept != k)
                    list[kept] = std::move(list[k]);
                ++kept;
                continue;
            }
            // Written once: either replaced, or the written value stands against an empty extra one.
            if (!list[k].value.empty())
                replaced.emplace_back(it->second, list[k].name + "=" + list[k].value);
        }
        list.resize(kept);
    }
    // The lines are changed only now: the index holds views into them.
    for (auto& [line, text] : replaced)
        lines[line] = std::move(text);
    std::erase_if(extra, [](const ExtraSection& s) { return s.keys.empty(); });
    return extra;
}

/// Appends the keys of sections `lines` holds at the end of those sections; returns the rest.
ExtraRules addToHeldSections(std::vector<std::string>& lines, ExtraRules extra)
{
    const auto spans = sectionSpans(lines);
    std::vector<std::pair<std::size_t, const ExtraSection*>> inserts;
    ExtraRules rest;
    std::size_t added = 0;
    for (ExtraSection& s : extra) {
        if (const auto it = spans.find(s.name); it != spans.end()) {
            inserts.emplace_back(it->second.lastKey + 1, &s);
            added += s.keys.size();
        } else {
            rest.push_back(std::move(s));
        }
    }
    if (inserts.empty())
        return rest;
    // One pass that builds the new list, so that many sections cost no more than one.
    std::stable_sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    out.reserve(lines.size() + added);
    auto next = inserts.begin();
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        for (; next != inserts.end() && next->first == i; ++next)
            for (const ExtraKey& k : next->second->keys)
                out.push_back(k.name + "=" + k.value);
        if (i < lines.size())
            out.push_back(std::move(lines[i]));
    }
    lines = std::move(out);
    return rest;
}

}  // namespace

ExtraRules parseExtraRules(std::string_view text)
{
    ExtraRules rules;
    const std::vector<std::string_view> lines = linesOf(text);
    // The sections (section + 1) and the keys seen ((section + 1) << 32 | key) in open-addressed
    // tables sized for every line: no table grows and no name is allocated on its own.
    std::size_t capacity = 16;
    while (capacity < 2 * lines.size())
        capacity *= 2;
    std::vector<std::uint32_t> sectionAt(capacity, 0);
    std::vector<std::uint64_t> seen(capacity, 0);
    const std::hash<std::string_view> hash;
    std::size_t current = 0;
    bool inSection = false;
    for (const std::string_view line : lines) {
        if (const auto name = headerOf(line)) {
            std::size_t at = hash(*name) & (capacity - 1);
            while (sectionAt[at] != 0 && rules[sectionAt[at] - 1].name != *name)
                at = (at + 1) & (capacity - 1);
            if (sectionAt[at] == 0) {
                rules.push_back(ExtraSection{std::string(*name), {}});
                sectionAt[at] = static_cast<std::uint32_t>(rules.size());
            }
            current = sectionAt[at] - 1;
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        const auto key = keyLineOf(line);
        if (!key)
            continue;
        std::vector<ExtraKey>& keys = rules[current].keys;
        bool known = false;
        std::size_t at = (hash(key->key) ^ (current * 0x9E3779B97F4A7C15ull)) & (capacity - 1);
        for (; seen[at] != 0; at = (at + 1) & (capacity - 1)) {
            const std::uint64_t e = seen[at];
            if ((e >> 32) == current + 1 && keys[e & 0xFFFFFFFFu].name == key->key) {
                known = true;
                break;
            }
        }
        if (known)
            continue;
        seen[at] = (std::uint64_t(current + 1) << 32) | keys.size();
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

void addExtraRules(std::vector<std::string>& main, std::vector<std::string>* aftermath, ExtraRules extra)
{
    if (extra.empty())
        return;
    ExtraRules rest = std::move(extra);
    if (aftermath)
        rest = replaceWritten(*aftermath, std::move(rest));
    rest = replaceWritten(main, std::move(rest));
    rest = addToHeldSections(main, std::move(rest));
    if (aftermath)
        rest = addToHeldSections(*aftermath, std::move(rest));
    for (const ExtraSection& s : rest) {
        main.emplace_back(" ");
        main.push_back("[" + s.name + "]");
        for (const ExtraKey& k : s.keys)
            main.push_back(k.name + "=" + k.value);
    }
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
