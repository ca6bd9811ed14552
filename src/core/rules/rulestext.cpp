#include "rules/rulestext.h"

#include "text/numberparse.h"

#include <algorithm>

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
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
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
    : m_lineCount(lines.size())
{
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view view(line);
        const std::string_view name = text::trimmed(view.substr(0, eq));
        if (!m_exact.try_emplace(name, m_order.size()).second)
            continue;
        m_keys.try_emplace(upperCase(name), m_order.size());
        m_order.push_back({name, text::trimmed(view.substr(eq + 1))});
    }
    m_read.assign(m_order.size(), false);
}

std::optional<Section::Key> Section::key(std::string_view key) const
{
    const auto it = m_keys.find(upperCase(key));
    if (it == m_keys.end())
        return std::nullopt;
    m_read[it->second] = true;
    return m_order[it->second];
}

std::optional<Section::Key> Section::exactKey(std::string_view key) const
{
    const auto it = m_exact.find(key);
    if (it == m_exact.end())
        return std::nullopt;
    m_read[it->second] = true;
    return m_order[it->second];
}

std::optional<std::string_view> Section::value(std::string_view key) const
{
    if (const auto k = this->key(key))
        return k->value;
    return std::nullopt;
}

bool Section::wasRead(std::string_view key) const
{
    const auto it = m_exact.find(key);
    return it != m_exact.end() && m_read[it->second];
}

SectionIndex::SectionIndex(const RulesLines& lines)
    : m_lines(lines)
{
    Entry* open = nullptr;  // the section being collected (map nodes never move)
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // As the game reads a header: a line that starts with "[" and holds a "]"; the name is
        // the text between them, trimmed, and anything after the "]" does not count.
        const std::string_view line = lines[i];
        const std::size_t close = line.find(']');
        if (line.empty() || line.front() != '[' || close == std::string_view::npos)
            continue;
        if (open != nullptr)
            open->end = i;
        std::string name = "[" + std::string(text::trimmed(line.substr(1, close - 1))) + "]";
        std::string upper = upperCase(name);
        auto [it, inserted] =
            m_headers.try_emplace(upper, Entry{std::move(name), i + 1, lines.size(), std::nullopt, false});
        open = inserted ? &it->second : nullptr;
        if (inserted)
            m_order.push_back(std::move(upper));
    }
}

const Section* SectionIndex::find(std::string_view header) const
{
    const auto it = m_headers.find(upperCase(header));
    if (it == m_headers.end())
        return nullptr;
    const Entry& e = it->second;
    e.handled = true;
    if (!e.section)
        e.section.emplace(std::span<const std::string>(m_lines).subspan(e.first, e.end - e.first));
    return &*e.section;
}

std::optional<std::string_view> SectionIndex::spelling(std::string_view header) const
{
    const auto it = m_headers.find(upperCase(header));
    if (it == m_headers.end())
        return std::nullopt;
    return it->second.name;
}

void SectionIndex::markHandled(std::string_view header) const
{
    if (const auto it = m_headers.find(upperCase(header)); it != m_headers.end())
        it->second.handled = true;
}

std::vector<SectionIndex::Header> SectionIndex::headers() const
{
    std::vector<Header> out;
    out.reserve(m_order.size());
    for (const std::string& upper : m_order) {
        const Entry& e = m_headers.at(upper);
        out.push_back({e.name,
                       e.section ? &*e.section : nullptr,
                       e.handled,
                       std::span<const std::string>(m_lines).subspan(e.first, e.end - e.first)});
    }
    return out;
}

}  // namespace qrvn::core
