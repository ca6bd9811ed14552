#pragma once
// Rules text as the reader sees it: the file's lines, the comment filter, and an index of the
// section headers built in one pass so that every section is found without scanning the file.

#include "rules/progress.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qrvn::core {

/// The lines of a rules text: views into text the list holds (the bytes of each file read, in one
/// piece, and the lines added one by one). Cutting a line only narrows its view, so that a large
/// file costs its bytes and one view per line. A copy shares the text, which never changes.
class RulesLines
{
public:
    using const_iterator = std::vector<std::string_view>::const_iterator;

    RulesLines() = default;
    RulesLines(std::initializer_list<std::string_view> lines);
    /// The lines of a compile (copied into one piece of text).
    RulesLines(const std::vector<std::string>& lines);  // NOLINT(google-explicit-constructor)

    std::size_t size() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    std::string_view operator[](std::size_t i) const { return m_lines[i]; }
    std::string_view front() const { return m_lines.front(); }
    std::string_view back() const { return m_lines.back(); }
    const_iterator begin() const { return m_lines.begin(); }
    const_iterator end() const { return m_lines.end(); }
    std::span<const std::string_view> lines() const { return m_lines; }

    /// Appends a copy of `line`.
    void push_back(std::string_view line);
    /// Appends the lines of `other` (sharing its text).
    void append(const RulesLines& other);
    /// Appends the lines of `bytes`, split as splitLines splits them, taking the bytes over.
    void appendText(std::string bytes);
    /// Inserts copies of lines in one pass: each pair puts its line before the line at that
    /// position (the line count for the end); lines for one position keep their order.
    void insert(std::vector<std::pair<std::size_t, std::string>> lines);
    void pop_back() { m_lines.pop_back(); }
    void clear();
    /// Narrows line `i` to `part`, a piece of that line.
    void narrow(std::size_t i, std::string_view part) { m_lines[i] = part; }

private:
    std::vector<std::shared_ptr<const std::string>> m_text;
    std::vector<std::string_view> m_lines;
};

/// Splits file bytes into lines at CR LF, LF or a lone CR (a last line without a line end counts
/// too). Every byte is kept, NUL included. The bytes are copied, or taken over when moved in.
RulesLines splitLines(std::string_view bytes);
RulesLines splitLines(std::string&& bytes);
RulesLines splitLines(const char* bytes);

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
    explicit Section(std::span<const std::string_view> lines);
    /// A section that two files hold: each key (as spelt) from `over` where it defines one, else
    /// from `under`. A line without a value never hides a line of the same key that has one:
    /// the game drops such a line.
    Section(std::span<const std::string_view> over, std::span<const std::string_view> under);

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
    /// Sections of up to this many keys are searched in m_order; larger ones are indexed.
    static constexpr std::size_t kLinearKeys = 24;
    std::optional<std::size_t> findCaseless(std::string_view key) const;
    std::optional<std::size_t> findExact(std::string_view key) const;
    /// The index of `key` in m_order for a large section: the spelling (caseless false) or the
    /// first spelling ignoring letter case.
    std::optional<std::size_t> findIndexed(std::string_view key, bool caseless) const;

    std::size_t m_lineCount = 0;
    std::vector<Key> m_order;
    /// Large sections only: the hash of each key of m_order ignoring letter case, and a table by
    /// it (open addressing, index in m_order + 1, 0 for free). Keys alike but for letter case
    /// share a chain in m_order's order, so one table finds both the spelling and the first of
    /// the spellings.
    std::vector<std::uint32_t> m_hashes;
    std::vector<std::uint32_t> m_slots;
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
        std::string_view line;                     ///< the header line as the file spells it
        const Section* section;                    ///< nullptr when no reader asked for it
        bool handled;                              ///< a reader asked for it or marked it
        std::span<const std::string_view> lines;   ///< its lines, to the next header
        std::span<const std::string_view> second;  ///< its lines in the second file (empty when none)
    };
    /// The distinct headers, each once even when both files hold it.
    std::size_t headerCount() const { return m_entries.size(); }
    /// The `i`th distinct header in file order, with the section a reader asked for (or nullptr).
    Header header(std::size_t i) const;

private:
    struct LineRange
    {
        std::uint32_t first = 0;  ///< first line after the header
        std::uint32_t end = 0;    ///< the next header line, the second file's start, or the line count
    };
    struct Entry
    {
        std::string_view name;           ///< "[" + the name as the file spells it + "]"
        LineRange lines;                 ///< where the section first appears
        LineRange second;                ///< the same section in the second file (when hasSecond)
        std::uint32_t nextSpelling = 0;  ///< the next header spelt alike but for letter case, + 1
        std::uint32_t lastSpelling = 0;  ///< on the first spelling: the last one so far, + 1
        bool hasSecond = false;
        mutable bool handled = false;
        /// Made when a reader first asks (most sections of a large text never are).
        mutable std::unique_ptr<Section> section;
    };
    std::span<const std::string_view> span(const LineRange& range) const;
    /// The slot of `name` in `slots` (open addressing, entry + 1, 0 for free): the one that holds
    /// it, or the free one where it goes.
    std::size_t slotOf(const std::vector<std::uint32_t>& slots, std::string_view name, bool caseless) const;
    const Entry* entry(std::string_view header) const;

    const RulesLines& m_lines;
    std::vector<Entry> m_entries;           ///< in file order
    std::vector<std::uint32_t> m_exact;     ///< by the name as spelt
    std::vector<std::uint32_t> m_caseless;  ///< the first spelling, by the name ignoring case
    std::deque<std::string> m_ownNames;     ///< names that are no piece of their header line (never move)
};

/// Upper case of plain ASCII letters; other bytes stay as they are.
std::string upperCase(std::string_view s);
/// Whether `a` and `b` are equal but for the letter case of ASCII letters.
inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i];
        const char y = b[i];
        if (x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
            return false;
    }
    return true;
}
/// A hash of `s` that ignores the letter case of ASCII letters: names equal but for it hash alike.
std::uint32_t hashIgnoringCase(std::string_view s);

}  // namespace qrvn::core
