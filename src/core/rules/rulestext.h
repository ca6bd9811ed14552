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
/// that defines a key wins. The section remembers which keys were asked for, so that the import
/// can list the keys nothing read.
class Section
{
public:
    struct Key
    {
        std::string_view name;   ///< as the file spells it
        std::string_view value;  ///< trimmed
    };

    Section() = default;
    explicit Section(std::span<const std::string> lines);

    bool empty() const { return m_lineCount == 0; }
    std::size_t lineCount() const { return m_lineCount; }
    /// The value of `key`, or nullopt when no line defines it.
    std::optional<std::string_view> value(std::string_view key) const;
    /// The key line for `key` ignoring letter case (with the file's spelling; the first of the
    /// spellings), or nullopt. Marks the key as read.
    std::optional<Key> key(std::string_view key) const;
    /// The key line spelt exactly `key`, or nullopt. Marks the key as read.
    std::optional<Key> exactKey(std::string_view key) const;
    /// The keys in file order, the first line of each spelling only.
    const std::vector<Key>& keys() const { return m_order; }
    /// Whether key() or value() was asked for this key.
    bool wasRead(std::string_view key) const;

private:
    std::size_t m_lineCount = 0;
    std::unordered_map<std::string, std::size_t> m_keys;        ///< upper-case key -> index in m_order
    std::unordered_map<std::string_view, std::size_t> m_exact;  ///< key as spelt -> index in m_order
    std::vector<Key> m_order;
    mutable std::vector<bool> m_read;
};

/// The sections of filtered rules lines. A header is a line that begins with "[" and holds a
/// "]", as the game reads headers: its name is the trimmed text between the two; a section's
/// lines run to the next header. Headers are found ignoring letter case and the first of equal
/// headers counts. The lines must outlive the index.
class SectionIndex
{
public:
    explicit SectionIndex(const RulesLines& lines);

    /// The section whose header line equals `header` ("[General]"), or nullptr when the file has
    /// none. Keys are indexed on first use and kept.
    const Section* find(std::string_view header) const;

    /// The header as the file spells it ("[" + name + "]"), when the file has the section
    /// (ignoring case).
    std::optional<std::string_view> spelling(std::string_view header) const;
    /// Marks a section as dealt with although no reader asked for its keys.
    void markHandled(std::string_view header) const;

    struct Header
    {
        std::string_view line;               ///< the header line as the file spells it
        const Section* section;              ///< nullptr when no reader asked for it
        bool handled;                        ///< a reader asked for it or marked it
        std::span<const std::string> lines;  ///< its lines, to the next header
    };
    /// Every distinct header in file order, with the section a reader asked for (or nullptr).
    std::vector<Header> headers() const;

private:
    struct Entry
    {
        std::string name;   ///< "[" + the name as the file spells it + "]"
        std::size_t first;  ///< first line after the header
        std::size_t end;    ///< the next header line, or the line count
        mutable std::optional<Section> section;
        mutable bool handled = false;
    };
    const RulesLines& m_lines;
    std::unordered_map<std::string, Entry> m_headers;  ///< upper-case header line -> its lines
    std::vector<std::string> m_order;                  ///< upper-case header lines in file order
};

/// Upper case of plain ASCII letters; other bytes stay as they are.
std::string upperCase(std::string_view s);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qrvn::core
