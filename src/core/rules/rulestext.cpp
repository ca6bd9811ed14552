/*
 * Holds rules text as views over shared byte buffers, splits file bytes into lines, strips
 * comments, and indexes sections and their keys. RulesLines owns its text through shared pointers
 * to strings that never move. Every view it hands out, and every span a SectionIndex or Section
 * keeps, therefore stays valid while the lines or a copy of them live. SectionIndex scans the
 * lines once to record each header's line ranges and builds a Section only when find() first asks
 * for it. A Section indexes its keys by hashIgnoringCase once it has more than kLinearKeys key
 * lines.
 */
#include "rules/rulestext.h"

#include "text/numberparse.h"
#include "text/wordhash.h"

#include <algorithm>
#include <cstring>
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

std::uint32_t hashIgnoringCase(std::string_view s)
{
    // Eight bytes at a time: the lower-case ASCII letters of a word lose their 0x20 bit together
    // (bytes from 0x80 up are left alone), then the word is mixed in.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    // Or-ing 0x80 into every byte makes each byte at least 0x80, so subtracting at most 0x7B never
    // borrows into the next byte. For 'a' (0x61): t is 0xE1, 0xE1 - 0x61 = 0x80 keeps the high
    // bit, 0xE1 - 0x7B = 0x66 drops it, and x lacks it, so lower holds 0x80 there. Since lower
    // holds only high bits, shifting by two moves each into its own byte as 0x20, and 0x61 ^ 0x20
    // is 'A'.
    const auto upperWord = [](std::uint64_t x) {
        const std::uint64_t t = x | kHigh;
        const std::uint64_t atLeastA = t - kOnes * 0x61;  // high bit kept where the byte >= 'a'
        const std::uint64_t aboveZ = t - kOnes * 0x7B;    // high bit kept where the byte > 'z'
        const std::uint64_t lower = atLeastA & ~aboveZ & ~x & kHigh;
        return x ^ (lower >> 2);
    };
    // Names equal but for ASCII case feed identical words to mixWords and so hash alike; the cast
    // keeps the low 32 bits, the width Section stores in m_hashes.
    return static_cast<std::uint32_t>(mixWords(0x9E3779B97F4A7C15ull, s, upperWord));
}

namespace {

/// The lines of `bytes` as views into them.
void splitInto(std::vector<std::string_view>& lines, std::string_view bytes)
{
    // One allocation for the list (a lone CR, which only a crafted file holds, may grow it): a
    // line ends at every LF and at every CR not before an LF. Both are found with memchr.
    lines.reserve(lines.size() + std::size_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t start = 0;
    // Example: "a\rb\r\nc" gives "a" (lone CR), "b" (CR LF) and "c" (no line end). Empty bytes
    // give no line, and a final line end adds no empty line.
    while (start < size) {
        const void* const found = std::memchr(data + start, '\n', size - start);
        const std::size_t lf = found ? std::size_t(static_cast<const char*>(found) - data) : size;
        // Lone CRs before the LF end lines of their own; a CR just before the LF ends the line with it.
        std::size_t end = lf;
        for (std::size_t from = start;;) {
            const void* const cr = std::memchr(data + from, '\r', lf - from);
            if (!cr) {
                end = lf;
                break;
            }
            const std::size_t at = std::size_t(static_cast<const char*>(cr) - data);
            // A CR just before a real LF belongs to that line end. When no LF was found (lf ==
            // size) and the CR is the last byte, it is a lone CR, and the start >= size check
            // below ends without an empty line.
            if (at + 1 == lf && lf < size) {
                end = at;
                break;
            }
            // The lone CR closes its line; the search resumes after it, still bounded by the same
            // LF.
            lines.push_back(bytes.substr(start, at - start));
            start = at + 1;
            from = start;
            if (start >= size)
                return;
        }
        lines.push_back(bytes.substr(start, end - start));
        if (lf == size)
            return;
        start = lf + 1;
    }
}

}  // namespace

RulesLines::RulesLines(std::initializer_list<std::string_view> lines)
{
    for (const std::string_view line : lines)
        push_back(line);
}

RulesLines::RulesLines(const std::vector<std::string>& lines)
{
    // Totals the bytes first so one buffer holds every line without growing; views are cut only
    // after all appends. Example: "ab" and "c" give text "abc" and views [0,2) and [2,3).
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size();
    auto text = std::make_shared<std::string>();
    text->reserve(size);
    for (const std::string& line : lines)
        text->append(line);
    m_lines.reserve(lines.size());
    std::size_t at = 0;
    for (const std::string& line : lines) {
        m_lines.push_back(std::string_view(*text).substr(at, line.size()));
        at += line.size();
    }
    m_text.push_back(std::move(text));
}

void RulesLines::push_back(std::string_view line)
{
    // The string sits on the heap behind the shared pointer, so growing m_text moves only pointers
    // and the view keeps pointing at the same bytes.
    m_text.push_back(std::make_shared<const std::string>(line));
    m_lines.push_back(*m_text.back());
}

void RulesLines::append(const RulesLines& other)
{
    // Copying the shared pointers keeps `other`'s text alive here, so the copied views stay valid
    // even after `other` is cleared.
    m_text.insert(m_text.end(), other.m_text.begin(), other.m_text.end());
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
}

void RulesLines::appendText(std::string bytes)
{
    auto text = std::make_shared<const std::string>(std::move(bytes));
    splitInto(m_lines, *text);
    m_text.push_back(std::move(text));
}

void RulesLines::insert(std::vector<std::pair<std::size_t, std::string>> lines)
{
    if (lines.empty())
        return;
    // Example: lines A, B with pairs (1,x), (0,y), (1,z) give y, A, x, z, B; the stable sort keeps
    // x before z.
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string_view> out;
    out.reserve(m_lines.size() + lines.size());
    auto next = lines.begin();
    // i runs one past the last line so pairs for the line count land at the end.
    for (std::size_t i = 0; i <= m_lines.size(); ++i) {
        for (; next != lines.end() && next->first == i; ++next) {
            m_text.push_back(std::make_shared<const std::string>(std::move(next->second)));
            out.push_back(*m_text.back());
        }
        if (i < m_lines.size())
            out.push_back(m_lines[i]);
    }
    m_lines = std::move(out);
}

void RulesLines::clear()
{
    m_lines.clear();
    m_text.clear();
}

RulesLines splitLines(std::string_view bytes)
{
    // Both copy into a string that the moving overload then takes over; the const char* overload
    // copies only up to its first NUL, as std::string's constructor does.
    return splitLines(std::string(bytes));
}

RulesLines splitLines(const char* bytes)
{
    return splitLines(std::string(bytes));
}

RulesLines splitLines(std::string&& bytes)
{
    RulesLines lines;
    lines.appendText(std::move(bytes));
    return lines;
}

bool filterComments(RulesLines& lines, Progress& progress)
{
    // Progress counts in int, so counts past INT32_MAX are clamped; done runs from 0 to total - 1
    // in the loop, and total is reported once at the end.
    const int total = static_cast<int>(std::min<std::size_t>(lines.size(), INT32_MAX));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int done = static_cast<int>(std::min<std::size_t>(i, INT32_MAX));
        if (!progress.advance(done, total)) {
            lines.clear();
            return false;
        }
        const std::string_view line = lines[i];
        // Without a ';', find gives npos and substr(0, npos) keeps the whole line; narrow only
        // moves the view.
        lines.narrow(i, text::trimmed(line.substr(0, line.find(';'))));
    }
    progress.advance(total, total);
    return true;
}

Section::Section(std::span<const std::string_view> lines)
    : Section(lines, {})
{}

Section::Section(std::span<const std::string_view> over, std::span<const std::string_view> under)
    : m_lineCount(over.size() + under.size())
{
    // Cuts at the first '=', so a value may itself hold '='; lines without one are skipped in
    // every pass.
    const auto split = [](std::string_view line, Key& out) {
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return false;
        out = Key{text::trimmed(line.substr(0, eq)), text::trimmed(line.substr(eq + 1))};
        return true;
    };
    // Two passes over the lines rather than a list of them: the first counts the key lines and
    // finds whether any has no value.
    std::size_t keyLines = 0;
    bool valueless = false;
    Key l;
    for (const auto part : {over, under})
        for (const std::string_view line : part)
            if (split(line, l)) {
                ++keyLines;
                valueless = valueless || l.value.empty();
            }
    // The game drops a line without a value, so such a line never hides a line of the same key
    // that has one.
    std::unordered_set<std::string_view> valued;
    // The set is built only when some key line lacks a value. Names match as spelt, so "foo=" is
    // kept when only "FOO=1" has a value.
    if (valueless)
        for (const auto part : {over, under})
            for (const std::string_view line : part)
                if (split(line, l) && !l.value.empty())
                    valued.insert(l.name);
    m_order.reserve(keyLines);
    // Counts key lines, repeats and valueless ones included; the find methods take the indexed
    // path whenever m_slots is non-empty.
    const bool indexed = keyLines > kLinearKeys;
    if (indexed) {
        // A power of two, at least 64 and at least twice the key lines, so the mask works and
        // every probe ends at a free slot. Example: 100 key lines give 64, 128, then 256.
        std::size_t capacity = 64;
        while (capacity < 2 * keyLines)
            capacity *= 2;
        m_slots.assign(capacity, 0);
        m_hashes.reserve(keyLines);
    }
    for (const auto part : {over, under})
        for (const std::string_view line : part) {
            if (!split(line, l) || (l.value.empty() && valued.contains(l.name)))
                continue;
            if (!indexed) {
                // `over` is walked before `under`, so a spelling's first line wins and `over`
                // hides the same spelling in `under`.
                if (!findExact(l.name))
                    m_order.push_back(l);
                continue;
            }
            // The spelling's chain: a key already there keeps its first line.
            const std::uint32_t hash = hashIgnoringCase(l.name);
            const std::size_t mask = m_slots.size() - 1;
            std::size_t at = hash & mask;
            bool seen = false;
            for (; m_slots[at] != 0 && !seen; at = (at + 1) & mask) {
                const std::uint32_t i = m_slots[at] - 1;
                seen = m_hashes[i] == hash && m_order[i].name == l.name;
            }
            if (seen)
                continue;
            m_order.push_back(l);
            m_hashes.push_back(hash);
            // Slots hold index + 1 so that 0 means free. Spellings alike but for case hash alike
            // and are appended along one probe sequence in m_order's order, so the caseless search
            // meets the first spelling first.
            m_slots[at] = static_cast<std::uint32_t>(m_order.size());
        }
    m_read.assign(m_order.size(), false);
}

std::optional<std::size_t> Section::findIndexed(std::string_view key, bool caseless) const
{
    const std::uint32_t hash = hashIgnoringCase(key);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask; m_slots[at] != 0; at = (at + 1) & mask) {
        const std::uint32_t i = m_slots[at] - 1;
        if (m_hashes[i] == hash && (caseless ? equalsIgnoringCase(m_order[i].name, key) : m_order[i].name == key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> Section::findCaseless(std::string_view key) const
{
    if (!m_slots.empty())
        return findIndexed(key, true);
    for (std::size_t i = 0; i < m_order.size(); ++i)
        if (equalsIgnoringCase(m_order[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> Section::findExact(std::string_view key) const
{
    if (!m_slots.empty())
        return findIndexed(key, false);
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
    // Looks up as spelt, so a key that key() found under another case counts as read only when
    // asked with the file's spelling, as keys() gives it.
    const auto at = findExact(key);
    return at && m_read[*at];
}

namespace {

/// A hash of the bytes of `s`, eight at a time.
std::size_t exactHash(std::string_view s)
{
    return static_cast<std::size_t>(mixWords(0x9E3779B97F4A7C15ull, s));
}

std::size_t caselessHash(std::string_view s)
{
    return hashIgnoringCase(s);
}

}  // namespace

std::size_t SectionIndex::slotOf(const std::vector<std::uint32_t>& slots, std::string_view name, bool caseless) const
{
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = (caseless ? caselessHash(name) : exactHash(name)) & mask;; at = (at + 1) & mask) {
        const std::uint32_t e = slots[at];
        if (e == 0)
            return at;
        const std::string_view held = m_entries[e - 1].name;
        if (caseless ? equalsIgnoringCase(held, name) : held == name)
            return at;
    }
}

SectionIndex::SectionIndex(const RulesLines& lines, std::size_t secondFile)
    : m_lines(lines)
{
    // Room for every line that may be a header, at most half full: no table ever grows.
    std::size_t possible = 0;
    // Lines starting with '[' bound the header count, since some may lack ']'. Example: 10 such
    // lines give capacity 16, then 32.
    for (const std::string_view line : lines)
        possible += !line.empty() && line.front() == '[';
    std::size_t capacity = 16;
    while (capacity < 2 * possible)
        capacity *= 2;
    m_exact.assign(capacity, 0);
    m_caseless.assign(capacity, 0);
    // Reserving for every possible header means m_entries never reallocates, which keeps `open`, a
    // pointer into an entry, valid.
    m_entries.reserve(possible);

    LineRange* open = nullptr;  // the lines being collected (the entries never move)
    const auto index = [](std::size_t i) { return static_cast<std::uint32_t>(i); };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Checked before the header test, so a header on the second file's first line still closes
        // the first file's last section at the boundary.
        if (i == secondFile && open != nullptr) {
            open->end = index(i);  // a file's last section ends with the file
            open = nullptr;
        }
        // As the game reads a header: a line that starts with "[" and holds a "]"; the name is
        // the text between them, trimmed, and anything after the "]" does not count.
        const std::string_view line = lines[i];
        const std::size_t close = line.find(']');
        if (line.empty() || line.front() != '[' || close == std::string_view::npos)
            continue;
        if (open != nullptr)
            open->end = index(i);
        open = nullptr;
        // Example: "[ General ]x" trims to "General" and gets the name "[General]" kept in
        // m_ownNames, whose deque never moves its strings; "[General]x" keeps a view into its own
        // line.
        const std::string_view inner = line.substr(1, close - 1);
        const std::string_view trimmedName = text::trimmed(inner);
        std::string_view name = line.substr(0, close + 1);
        if (trimmedName.size() != inner.size()) {
            m_ownNames.push_back("[" + std::string(trimmedName) + "]");
            name = m_ownNames.back();
        }
        const LineRange found{index(i + 1), index(lines.size())};
        const std::size_t slot = slotOf(m_exact, name, false);
        if (m_exact[slot] == 0) {
            m_entries.push_back(Entry{name, found, {}, 0, 0, false, false, nullptr});
            const std::uint32_t added = index(m_entries.size());
            m_exact[slot] = added;
            open = &m_entries.back().lines;
            const std::size_t spelling = slotOf(m_caseless, name, true);
            // The first spelling ignoring case owns the caseless slot and tracks the chain's tail.
            // Example: "[Foo]", "[FOO]", "[foo]" become entries 1, 2, 3, linked 1 to 2 to 3, with
            // lastSpelling 3 on entry 1.
            if (m_caseless[spelling] == 0) {
                m_caseless[spelling] = added;
                m_entries.back().lastSpelling = added;
            } else {
                Entry& first = m_entries[m_caseless[spelling] - 1];
                m_entries[first.lastSpelling - 1].nextSpelling = added;
                first.lastSpelling = added;
            }
        } else if (Entry& e = m_entries[m_exact[slot] - 1];
                   i >= secondFile && e.lines.first <= secondFile && !e.hasSecond) {
            e.hasSecond = true;
            e.second = found;
            open = &e.second;
        }
    }
}

std::span<const std::string_view> SectionIndex::span(const LineRange& range) const
{
    return m_lines.lines().subspan(range.first, range.end - range.first);
}

const SectionIndex::Entry* SectionIndex::entry(std::string_view header) const
{
    const std::uint32_t e = m_exact[slotOf(m_exact, header, false)];
    return e == 0 ? nullptr : &m_entries[e - 1];
}

const Section* SectionIndex::find(std::string_view header) const
{
    const Entry* e = entry(header);
    if (e == nullptr)
        return nullptr;
    e->handled = true;
    if (!e->section) {
        // The second file's lines go in as `over`, so its keys win.
        if (e->hasSecond)
            e->section = std::make_unique<Section>(span(e->second), span(e->lines));
        else
            e->section = std::make_unique<Section>(span(e->lines));
    }
    return e->section.get();
}

std::vector<std::string_view> SectionIndex::otherSpellings(std::string_view header) const
{
    std::vector<std::string_view> out;
    // When no header matches ignoring case, the slot is free, e is 0 and the result is empty.
    for (std::uint32_t e = m_caseless[slotOf(m_caseless, header, true)]; e != 0; e = m_entries[e - 1].nextSpelling)
        if (m_entries[e - 1].name != header)
            out.push_back(m_entries[e - 1].name);
    return out;
}

void SectionIndex::markHandled(std::string_view header) const
{
    if (const Entry* e = entry(header))
        e->handled = true;
}

SectionIndex::Header SectionIndex::header(std::size_t i) const
{
    // i must be below headerCount(); m_entries is indexed unchecked.
    const Entry& e = m_entries[i];
    return {e.name,
            e.section.get(),
            e.handled,
            span(e.lines),
            e.hasSecond ? span(e.second) : std::span<const std::string_view>()};
}

}  // namespace qrvn::core
