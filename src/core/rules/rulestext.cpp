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
    : Section(lines, {})
{}

Section::Section(std::span<const std::string> over, std::span<const std::string> under)
    : m_lineCount(over.size() + under.size())
{
    for (const auto part : {over, under})
        for (const std::string& line : part) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos)
                continue;
            const std::string_view view(line);
            m_keys.try_emplace(upperCase(text::trimmed(view.substr(0, eq))), text::trimmed(view.substr(eq + 1)));
        }
}

std::optional<std::string_view> Section::value(std::string_view key) const
{
    const auto it = m_keys.find(upperCase(key));
    if (it == m_keys.end())
        return std::nullopt;
    return it->second;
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
        if (lines[i].empty() || lines[i].front() != '[')
            continue;
        if (open != nullptr)
            open->end = i;
        open = nullptr;
        const LineRange found{i + 1, lines.size()};
        auto [it, inserted] = m_headers.try_emplace(upperCase(lines[i]), Entry{found, std::nullopt, std::nullopt});
        if (inserted)
            open = &it->second.lines;
        else if (i >= secondFile && it->second.lines.first <= secondFile && !it->second.second)
            open = &it->second.second.emplace(found);
    }
}

const Section* SectionIndex::find(std::string_view header) const
{
    const auto it = m_headers.find(upperCase(header));
    if (it == m_headers.end())
        return nullptr;
    const Entry& e = it->second;
    if (!e.section) {
        const auto span = [this](const LineRange& l) {
            return std::span<const std::string>(m_lines).subspan(l.first, l.end - l.first);
        };
        if (e.second)
            e.section.emplace(span(*e.second), span(e.lines));
        else
            e.section.emplace(span(e.lines));
    }
    return &*e.section;
}

}  // namespace qrvn::core
