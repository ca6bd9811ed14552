#include "rules/rulestext.h"

#include "text/numberparse.h"

#include <algorithm>
#include <unordered_set>

namespace qrvn::core {

namespace {

char upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string upperCase(std::string_view s)
{
    std::string out(s);
    std::ranges::transform(out, out.begin(), upper);
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](char x, char y) { return upper(x) == upper(y); });
}

void appendLines(RulesLines& lines, std::string_view bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A plain scan: find_first_of asks memchr about the two breaks for every byte.
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        if (end == bytes.size()) {
            lines.emplace_back(bytes.substr(start));
            return;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
        if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

RulesLines splitLines(std::string_view bytes)
{
    RulesLines lines;
    // One allocation for the list: a line ends at every LF and at every CR not before an LF.
    std::size_t breaks = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        breaks += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
    lines.reserve(breaks);
    appendLines(lines, bytes);
    return lines;
}

bool filterComments(RulesLines& lines, Progress& progress)
{
    const int total = static_cast<int>(std::min<std::size_t>(lines.size(), INT32_MAX));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int done = static_cast<int>(std::min<std::size_t>(i, INT32_MAX));
        if (!progress.advance(done, total)) {
            lines.clear();
            return false;
        }
        std::string& line = lines[i];
        const std::size_t comment = line.find(';');
        if (comment != std::string::npos)
            line.erase(comment);
        const std::string_view kept = text::trimmed(line);
        if (kept.size() != line.size())
            line = std::string(kept);
    }
    progress.advance(total, total);
    return true;
}

Section::Section(std::span<const std::string> lines)
    : Section(lines, {})
{}

std::size_t Section::CaselessHash::operator()(std::string_view s) const
{
    std::size_t h = 14695981039346656037ull;
    for (const char c : s)
        h = (h ^ static_cast<unsigned char>(upper(c))) * 1099511628211ull;
    return h;
}

bool Section::CaselessEqual::operator()(std::string_view a, std::string_view b) const
{
    return equalsIgnoringCase(a, b);
}

Section::Section(std::span<const std::string> over, std::span<const std::string> under)
    : m_lineCount(over.size() + under.size())
{
    struct Line
    {
        std::string_view name;
        std::string_view value;
    };
    const auto split = [](std::string_view line) -> std::optional<Line> {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        return Line{text::trimmed(line.substr(0, eq)), text::trimmed(line.substr(eq + 1))};
    };
    std::vector<Line> lines;
    lines.reserve(m_lineCount);
    bool valueless = false;
    for (const auto part : {over, under})
        for (const std::string& line : part)
            if (const auto l = split(line)) {
                lines.push_back(*l);
                valueless = valueless || l->value.empty();
            }
    const bool indexed = lines.size() > kLinearKeys;
    // The game drops a line without a value, so such a line never hides a line of the same key
    // that has one.
    std::unordered_set<std::string_view> valued;
    if (valueless)
        for (const Line& l : lines)
            if (!l.value.empty())
                valued.insert(l.name);
    if (indexed)
        m_exact.reserve(lines.size());
    for (const Line& l : lines) {
        if (l.value.empty() && valued.contains(l.name))
            continue;
        if (indexed) {
            if (!m_exact.try_emplace(l.name, m_order.size()).second)
                continue;
            m_keys.try_emplace(l.name, m_order.size());
        } else if (findExact(l.name)) {
            continue;
        }
        m_order.push_back({l.name, l.value});
    }
    m_read.assign(m_order.size(), false);
}

std::optional<std::size_t> Section::findCaseless(std::string_view key) const
{
    if (m_order.size() > kLinearKeys || !m_keys.empty()) {
        const auto it = m_keys.find(key);
        return it == m_keys.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }
    for (std::size_t i = 0; i < m_order.size(); ++i)
        if (equalsIgnoringCase(m_order[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> Section::findExact(std::string_view key) const
{
    if (m_order.size() > kLinearKeys || !m_exact.empty()) {
        const auto it = m_exact.find(key);
        return it == m_exact.end() ? std::nullopt : std::optional<std::size_t>(it->second);
    }
    for (std::size_t i = 0; i < m_order.size(); ++i)
        if (m_order[i].name == key)
            return i;
    return std::nullopt;
}

std::optional<Section::Key> Section::key(std::string_view key) const
{
    const auto at = findCaseless(key);
    if (!at)
        return std::nullopt;
    m_read[*at] = true;
    return m_order[*at];
}

std::optional<Section::Key> Section::exactKey(std::string_view key) const
{
    const auto at = findExact(key);
    if (!at)
        return std::nullopt;
    m_read[*at] = true;
    return m_order[*at];
}

std::optional<std::string_view> Section::value(std::string_view key) const
{
    if (const auto k = this->key(key))
        return k->value;
    return std::nullopt;
}

bool Section::wasRead(std::string_view key) const
{
    const auto at = findExact(key);
    return at && m_read[*at];
}

SectionIndex::SectionIndex(const RulesLines& lines, std::size_t secondFile)
    : m_lines(lines)
{
    LineRange* open = nullptr;  // the lines being collected (map nodes never move)
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == secondFile && open != nullptr) {
            open->end = i;  // a file's last section ends with the file
            open = nullptr;
        }
        // As the game reads a header: a line that starts with "[" and holds a "]"; the name is
        // the text between them, trimmed, and anything after the "]" does not count.
        const std::string_view line = lines[i];
        const std::size_t close = line.find(']');
        if (line.empty() || line.front() != '[' || close == std::string_view::npos)
            continue;
        if (open != nullptr)
            open->end = i;
        open = nullptr;
        std::string name = "[" + std::string(text::trimmed(line.substr(1, close - 1))) + "]";
        const LineRange found{i + 1, lines.size()};
        auto [it, inserted] = m_headers.try_emplace(std::move(name), Entry{found, std::nullopt, nullptr, false});
        if (inserted) {
            open = &it->second.lines;
            m_spellings[upperCase(it->first)].push_back(it->first);
            m_order.push_back(&*it);
        } else if (i >= secondFile && it->second.lines.first <= secondFile && !it->second.second) {
            open = &it->second.second.emplace(found);
        }
    }
}

std::span<const std::string> SectionIndex::span(const LineRange& range) const
{
    return std::span<const std::string>(m_lines).subspan(range.first, range.end - range.first);
}

const Section* SectionIndex::find(std::string_view header) const
{
    const auto it = m_headers.find(std::string(header));
    if (it == m_headers.end())
        return nullptr;
    const Entry& e = it->second;
    e.handled = true;
    if (!e.section) {
        if (e.second)
            e.section = std::make_unique<Section>(span(*e.second), span(e.lines));
        else
            e.section = std::make_unique<Section>(span(e.lines));
    }
    return e.section.get();
}

std::vector<std::string_view> SectionIndex::otherSpellings(std::string_view header) const
{
    std::vector<std::string_view> out;
    if (const auto it = m_spellings.find(upperCase(header)); it != m_spellings.end())
        for (const std::string_view name : it->second)
            if (name != header)
                out.push_back(name);
    return out;
}

void SectionIndex::markHandled(std::string_view header) const
{
    if (const auto it = m_headers.find(std::string(header)); it != m_headers.end())
        it->second.handled = true;
}

std::vector<SectionIndex::Header> SectionIndex::headers() const
{
    std::vector<Header> out;
    out.reserve(m_order.size());
    for (const auto* header : m_order) {
        const Entry& e = header->second;
        out.push_back({header->first,
                       e.section.get(),
                       e.handled,
                       span(e.lines),
                       e.second ? span(*e.second) : std::span<const std::string>()});
    }
    return out;
}

}  // namespace qrvn::core
