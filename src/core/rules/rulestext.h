#pragma once
// Rules text as the reader sees it: the file's lines, the comment filter, and an index of the
// section headers built in one pass so that every section is found without scanning the file.

#include "rules/progress.h"

#include <cstddef>
#include <memory>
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
/// its value the trimmed text after it; the first line that defines a key with a value wins (the
/// game drops a line without one). key() finds a key ignoring letter case, exactKey() only as
/// spelt. The section remembers which keys were asked for, so that the import can list the keys
/// nothing read.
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
    /// A section that two files hold: each key (as spelt) from `over` where it defines one, else
    /// from `under`. A line without a value never hides a line of the same key that has one:
    /// the game drops such a line.
    Section(std::span<const std::string> over, std::span<const std::string> under);

    bool empty() const { return m_lineCount == 0; }
    std::size_t lineCount() const { return m_lineCount; }
    /// The value of `key`, or nullopt when no line defines it.
    std::optional<std::string_view> value(std::string_view key) const;
    /// The key line for `key` ignoring letter case (with the file's spelling; the first of the
    /// spellings), or nullopt. Marks the key as read.
    std::optional<Key> key(std::string_view key) const;
    /// The key line spelt exactly `key`, or nullopt. Marks the key as read.
    std::optional<Key> exactKey(std::string_view key) const;
    /// The keys in file order (those of `over` first), the first line of each spelling only.
    const std::vector<Key>& keys() const { return m_order; }
    /// Whether key() or value() was asked for this key.
    bool wasRead(std::string_view key) const;

private:
    /// Hash and equality of names ignoring the letter case of ASCII letters.
    struct CaselessHash
    {
        std::size_t operator()(std::string_view s) const;
    };
    struct CaselessEqual
    {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    /// Sections of up to this many keys are searched in m_order; larger ones are indexed.
    static constexpr std::size_t kLinearKeys = 24;
    std::optional<std::size_t> findCaseless(std::string_view key) const;
    std::optional<std::size_t> findExact(std::string_view key) const;

    std::size_t m_lineCount = 0;
    /// key ignoring case -> index in m_order (the first spelling); empty for a small section
    std::unordered_map<std::string_view, std::size_t, CaselessHash, CaselessEqual> m_keys;
    std::unordered_map<std::string_view, std::size_t> m_exact;  ///< key as spelt -> index in m_order
    std::vector<Key> m_order;
    mutable std::vector<bool> m_read;
};

/// The sections of filtered rules lines. A header is a line that begins with "[" and holds a
/// "]", as the game reads headers: its name is the trimmed text between the two; a section's
/// lines run to the next header. As in the game, headers are found by their exact spelling; the
/// first of equal headers in one file counts. The lines must outlive the index.
///
/// The lines from `secondFile` on are a second file read on top of the first, the way the game
/// reads Aftrmath.ini after Rules.ini: each file's last section ends with that file, and a
/// section that both files hold takes each key from the second file where it sets one and keeps
/// the first file's value otherwise.
class SectionIndex
{
public:
    static constexpr std::size_t kNoSecondFile = std::size_t(-1);
    explicit SectionIndex(const RulesLines& lines, std::size_t secondFile = kNoSecondFile);

    /// The section whose header is spelt exactly `header` ("[General]"), or nullptr when the
    /// files have none. Keys are indexed on first use and kept.
    const Section* find(std::string_view header) const;

    /// The headers the files hold that equal `header` ("[" + name + "]") only when letter case
    /// is ignored, as the files spell them, in file order. The game never reads them as `header`.
    std::vector<std::string_view> otherSpellings(std::string_view header) const;
    /// Marks the section spelt exactly `header` as dealt with although no reader asked for its
    /// keys.
    void markHandled(std::string_view header) const;

    struct Header
    {
        std::string_view line;                ///< the header line as the file spells it
        const Section* section;               ///< nullptr when no reader asked for it
        bool handled;                         ///< a reader asked for it or marked it
        std::span<const std::string> lines;   ///< its lines, to the next header
        std::span<const std::string> second;  ///< its lines in the second file (empty when none)
    };
    /// Every distinct header in file order, once even when both files hold it, with the section
    /// a reader asked for (or nullptr).
    std::vector<Header> headers() const;

private:
    struct LineRange
    {
        std::size_t first = 0;  ///< first line after the header
        std::size_t end = 0;    ///< the next header line, the second file's start, or the line count
    };
    struct Entry
    {
        LineRange lines;                  ///< where the section first appears
        std::optional<LineRange> second;  ///< the same section in the second file
        /// Made when a reader first asks (most sections of a large text never are).
        mutable std::unique_ptr<Section> section;
        mutable bool handled = false;
    };
    std::span<const std::string> span(const LineRange& range) const;

    const RulesLines& m_lines;
    /// "[" + the name as the file spells it + "]" -> its lines
    std::unordered_map<std::string, Entry> m_headers;
    /// the entries of m_headers (which never move), in file order
    std::vector<const std::pair<const std::string, Entry>*> m_order;
    /// upper-case header -> every spelling of it, in file order
    std::unordered_map<std::string, std::vector<std::string_view>> m_spellings;
};

/// Upper case of plain ASCII letters; other bytes stay as they are.
std::string upperCase(std::string_view s);
bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace qrvn::core
