#pragma once
// Rules text as the reader sees it: the file's lines, the comment filter, and an index of the
// section headers built in one pass so that every section is found without scanning the file.

#include "rules/progress.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qrvn::core {

using RulesLines = std::vector<std::string>;

/// Splits file bytes into lines at CR LF, LF or a lone CR (a last line without a line end counts
/// too). Every byte is kept, NUL included.
RulesLines splitLines(std::string_view bytes);

/// Appends the lines of `bytes` to `lines`.
void appendLines(RulesLines& lines, std::string_view bytes);

/// Cuts every line at its first ";" and trims it; a line that was only a comment stays as an
/// empty entry. Asks `progress` before each line and reports the lines done after it; when the
/// user cancels, `lines` ends empty and the result is false.
bool filterComments(RulesLines& lines, Progress& progress);

/// One section's lines with their keys. A key is the trimmed text before a line's first "=",
/// its value the trimmed text after it; keys compare ignoring letter case and the first line
/// that defines a key wins.
class Section
{
public:
    Section() = default;
    explicit Section(std::span<const std::string> lines);
    /// A section that two files hold: each key from `over` where it defines one, else from `under`.
    Section(std::span<const std::string> over, std::span<const std::string> under);

    bool empty() const { return m_lineCount == 0; }
    std::size_t lineCount() const { return m_lineCount; }
    /// The value of `key`, or nullopt when no line defines it.
    std::optional<std::string_view> value(std::string_view key) const;

private:
    std::size_t m_lineCount = 0;
    std::unordered_map<std::string, std::string_view> m_keys;  ///< upper-case key -> value
};

/// The sections of filtered rules lines. A header is a line that begins with "["; a section's
/// lines run to the next such line. Headers are found ignoring letter case and the first of
/// equal headers counts. The lines must outlive the index.
///
/// The lines from `secondFile` on are a second file read on top of the first, the way the game
/// reads Aftrmath.ini after Rules.ini: a section that both files hold takes each key from the
/// second file where it sets one and keeps the first file's value otherwise.
class SectionIndex
{
public:
    static constexpr std::size_t kNoSecondFile = std::size_t(-1);
    explicit SectionIndex(const RulesLines& lines, std::size_t secondFile = kNoSecondFile);

    /// The section whose header line equals `header` ("[General]"), or nullptr when the file has
    /// none. Keys are indexed on first use and kept.
    const Section* find(std::string_view header) const;

private:
    struct LineRange
    {
        std::size_t first = 0;  ///< first line after the header
        std::size_t end = 0;    ///< the next header line, the second file's start, or the line count
    };
    struct Entry
    {
        LineRange lines;
        std::optional<LineRange> second;  ///< the same section in the second file
        mutable std::optional<Section> section;
    };
    const RulesLines& m_lines;
    std::unordered_map<std::string, Entry> m_headers;  ///< upper-case header line -> its lines
};

/// Upper case of plain ASCII letters; other bytes stay as they are.
std::string upperCase(std::string_view s);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qrvn::core
