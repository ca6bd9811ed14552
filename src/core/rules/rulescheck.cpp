/*
 * Checks a rules text or a map line by line against what the game reads, and lists findings with
 * their line, column, section and key. checkRulesText splits the text at line feeds and feeds each
 * complete line to a Checker, then calls finish, then checks a map's [Digest] and sorts the
 * findings by line. Checker keeps the current section's state. Each new header or finish first
 * closes the previous section, which adds its missing-key and success findings. Names are recorded
 * in FirstLines tables as views into the text, so the text must outlive the checker. Progress is
 * polled every 256 lines, and a cancel returns the findings gathered so far.
 */
#include "rules/rulescheck.h"

#include "files/mapdigest.h"
#include "game/gamekeys.h"
#include "game/targetkeys.h"
#include "rules/fingerprint.h"
#include "rules/gamereader.h"
#include "rules/valuecheck.h"
#include "text/asciitext.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <unordered_map>

namespace qrvn::core::rules {
namespace {

// One row for each check: its kind, its short name, its group (which CheckOptions switches on or
// off), its severity and its description. checkRow searches this table and dereferences the
// result, so every CheckKind needs a row here.
constexpr CheckRow kRows[] = {
    {CheckKind::SectionCase,
     "section-case",
     CheckGroup::IncorrectKeys,
     Severity::Error,
     "a section the game reads, spelt with other letter case"},
    {CheckKind::KeyCase,
     "key-case",
     CheckGroup::IncorrectKeys,
     Severity::Error,
     "a key the game reads, spelt with other letter case"},
    {CheckKind::UnknownKey,
     "unknown-key",
     CheckGroup::IncorrectKeys,
     Severity::Warning,
     "a key the game reads nowhere in this kind of section"},
    {CheckKind::LongLine,
     "long-line",
     CheckGroup::Warnings,
     Severity::Warning,
     "a line over 127 characters loses the rest"},
    {CheckKind::SemicolonInValue,
     "semicolon-in-value",
     CheckGroup::Warnings,
     Severity::Warning,
     "a \";\" right after value text ends the value there"},
    {CheckKind::EmptyValue, "empty-value", CheckGroup::Warnings, Severity::Warning, "a key without a value is dropped"},
    {CheckKind::NoEquals,
     "no-equals",
     CheckGroup::Warnings,
     Severity::Warning,
     "a line without \"=\" or without a key before it, which the game ignores"},
    {CheckKind::NoFinalLineBreak,
     "no-final-line-break",
     CheckGroup::Warnings,
     Severity::Warning,
     "a last line without a line break is lost"},
    {CheckKind::DuplicateSection,
     "duplicate-section",
     CheckGroup::Warnings,
     Severity::Warning,
     "a section written twice: which one the game finds is undefined"},
    {CheckKind::DuplicateKey,
     "duplicate-key",
     CheckGroup::Warnings,
     Severity::Warning,
     "a key written twice in one section: which one the game finds is undefined"},
    {CheckKind::MisspeltKey,
     "misspelt-key",
     CheckGroup::IncorrectKeys,
     Severity::Error,
     "a known misspelling of a key the game reads"},
    {CheckKind::NumberExponent,
     "number-exponent",
     CheckGroup::Warnings,
     Severity::Warning,
     "a number with an exponent, which the game does not read"},
    {CheckKind::PercentFraction,
     "percent-fraction",
     CheckGroup::Warnings,
     Severity::Warning,
     "a per cent with a fraction or a sign, which the game does not read as a per cent"},
    {CheckKind::FixedOutOfRange,
     "fixed-range",
     CheckGroup::Warnings,
     Severity::Warning,
     "a fixed-point value below 0 or over 255.996, which wraps round"},
    {CheckKind::FractionInWholeNumber,
     "whole-number-fraction",
     CheckGroup::Warnings,
     Severity::Warning,
     "a fraction in a key of whole numbers, which the game cuts off"},
    {CheckKind::WordInNumber,
     "word-in-number",
     CheckGroup::Warnings,
     Severity::Warning,
     "a yes in a flag the game reads as a number, where it reads as no"},
    {CheckKind::UnknownName,
     "unknown-name",
     CheckGroup::IncorrectKeys,
     Severity::Error,
     "a name of a weapon, projectile, warhead, sound, house or structure the game does not know"},
    {CheckKind::PrerequisiteWrap,
     "prerequisite-wrap",
     CheckGroup::Warnings,
     Severity::Warning,
     "a prerequisite past the game's first 32 structures, which takes another structure's place"},
    {CheckKind::NoValidOwner,
     "no-owner",
     CheckGroup::Warnings,
     Severity::Warning,
     "an owner list naming no house the game knows"},
    {CheckKind::ByteOrderMark,
     "byte-order-mark",
     CheckGroup::Warnings,
     Severity::Warning,
     "a byte-order mark before the first section, which hides that section"},
    {CheckKind::RulesOnlySection,
     "rules-only-section",
     CheckGroup::Warnings,
     Severity::Warning,
     "in a map: a section the game reads only from RULES.INI or AFTRMATH.INI"},
    {CheckKind::DigestMismatch,
     "digest-mismatch",
     CheckGroup::Warnings,
     Severity::Error,
     "in a map: a [Digest] that does not match the map"},
    {CheckKind::MplayerOverwrites,
     "mplayer-overwrites",
     CheckGroup::Warnings,
     Severity::Warning,
     "in a map: a key MPLAYER.INI sets again in multiplayer games with Aftermath units"},
    {CheckKind::NotReadByTarget,
     "not-read-by-target",
     CheckGroup::IncorrectKeys,
     Severity::Warning,
     "a key the chosen game edition does not read"},
    {CheckKind::StartUpOnlyKey,
     "start-up-only-key",
     CheckGroup::Warnings,
     Severity::Warning,
     "a key CnCNet's edition reads only from RULES.INI at start-up, placed in AFTRMATH.INI or a map"},
    {CheckKind::TargetOverride,
     "target-override",
     CheckGroup::Warnings,
     Severity::Warning,
     "a value the Remastered Collection sets itself in multiplayer"},
    {CheckKind::MissingSection,
     "missing-section",
     CheckGroup::MissingSections,
     Severity::Note,
     "a section the game reads is absent"},
    {CheckKind::MissingKey,
     "missing-key",
     CheckGroup::MissingKeys,
     Severity::Note,
     "a key the game reads is absent from its section"},
    {CheckKind::SectionRead,
     "section-read",
     CheckGroup::Successes,
     Severity::Note,
     "a section the game reads, without problems"},
};

// The game keeps the first 127 characters of a line. A LongLine finding points at column 128, the
// first character lost.
constexpr std::size_t kLineLimit = 127;

// Misspellings the stock files and their copies are known for, and the key the game reads.
constexpr std::pair<std::string_view, std::string_view> kMisspellings[] = {
    {"GameSpeeBias", "GameSpeedBias"},
    {"Inaccurate", "Inaccuate"},  // the game's own key is misspelt
    {"Repariable", "Repairable"},
    {"BaseDefenceDelay", "BaseDefenseDelay"},
    {"Suppress", "Supress"},  // the game's own key is misspelt
    {"FireSuppress", "FireSupress"},
};

// What a scenario reads in a house's section besides the rules' country keys.
constexpr std::string_view kScenarioHouseKeys[] = {"Allies",
                                                   "Credits",
                                                   "Edge",
                                                   "IQ",
                                                   "MaxAircraft",
                                                   "MaxBuilding",
                                                   "MaxInfantry",
                                                   "MaxUnit",
                                                   "MaxVessel",
                                                   "PlayerControl",
                                                   "TechLevel"};

using text::trimWhiteSpace;

std::string quoted(std::string_view s)
{
    // Adds no escaping: a quote inside `s` shows as it stands.
    return "\"" + std::string(s) + "\"";
}

// The checker's state while it walks the lines.
/// Names with the line of their first appearance, in one flat table (open addressing, grown at
/// half full): a text of millions of sections costs no node for each. Each entry keeps its name's
/// hash (in the room its padding leaves), so that a probe past another name and a growth of the
/// table never read the names again.
class FirstLines
{
public:
    // The slot count stays a power of two, because slotOf masks with size - 1. It is at least 64
    // and at least twice `expected`, so an expected 100 gives 256 slots.
    explicit FirstLines(std::size_t expected)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, 0);
        m_entries.reserve(expected);
    }
    /// The line of `name`'s first appearance, and whether this is it (then `line` is kept).
    std::pair<int, bool> tryEmplace(std::string_view name, int line)
    {
        const std::uint32_t hash = hashOf(name);
        // slotOf returns either the slot already holding `name` or the first empty slot on its
        // probe path.
        std::size_t at = slotOf(name, hash);
        if (m_slots[at] != 0)
            return {m_entries[m_slots[at] - 1].line, false};
        m_entries.push_back({name, line, hash});
        // Slots hold the entry's index plus one, so that 0 can mean empty.
        m_slots[at] = static_cast<std::uint32_t>(m_entries.size());
        // The table grows once entries pass half the slots, so 64 slots grow to 128 on the 33rd
        // name. Names are all distinct, so the rehash places each stored hash at its first free
        // slot without comparing names.
        if (2 * m_entries.size() > m_slots.size()) {
            m_slots.assign(2 * m_slots.size(), 0);
            const std::size_t mask = m_slots.size() - 1;
            for (std::size_t i = 0; i < m_entries.size(); ++i) {
                std::size_t free = m_entries[i].hash & mask;
                while (m_slots[free] != 0)
                    free = (free + 1) & mask;
                m_slots[free] = static_cast<std::uint32_t>(i + 1);
            }
        }
        return {line, true};
    }
    bool contains(std::string_view name) const { return m_slots[slotOf(name, hashOf(name))] != 0; }
    /// Room for `count` names, so that a table of millions is never copied as it grows (only the
    /// room taken costs memory).
    void reserve(std::size_t count) { m_entries.reserve(count); }
    /// Forgets every name (keeping the room for them); after a large table a small one, so that
    /// the small sections after a large one cost no more than their own names.
    void clear()
    {
        // A table grown past 64 slots gives its memory back. A small one is only zeroed, and only
        // when it holds something.
        if (m_slots.size() > 64) {
            m_entries.clear();
            m_slots.assign(64, 0);
            m_slots.shrink_to_fit();
        } else if (!m_entries.empty()) {
            m_entries.clear();
            std::fill(m_slots.begin(), m_slots.end(), 0);
        }
    }

private:
    struct Entry
    {
        // A view: whoever inserts must keep the characters alive as long as the table.
        // Checker::stable does this.
        std::string_view name;
        int line;
        std::uint32_t hash;  ///< the low bits of the name's hash: a table never holds 2^32 slots
    };
    static std::uint32_t hashOf(std::string_view name)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>()(name));
    }
    std::size_t slotOf(std::string_view name, std::uint32_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing ends because the table is never more than half full, so an empty slot is
        // always reached.
        std::size_t at = hash & mask;
        while (m_slots[at] != 0) {
            const Entry& e = m_entries[m_slots[at] - 1];
            if (e.hash == hash && e.name == name)
                break;
            at = (at + 1) & mask;
        }
        return at;
    }
    std::vector<std::uint32_t> m_slots;
    std::vector<Entry> m_entries;
};

class Checker
{
public:
    // The '[' count bounds the number of section headers, and the keys' table is sized from the
    // smaller of the '=' count and a line count. The MPLAYER.INI database is loaded only for a
    // map.
    Checker(const CheckOptions& options, CheckResult& result, bool map, std::string_view text)
        : m_options(options)
        , m_result(result)
        , m_sectionsSeen(std::size_t(std::count(text.begin(), text.end(), '[')))
        , m_map(map)
        , m_text(text)
    {
        if (map && !options.mplayerText.empty())
            m_mplayer = game::RulesDatabase::load(options.mplayerText);
        // A key line holds a "=" and ends at a line break (or the text's end).
        m_keysSeen.reserve(std::min(std::size_t(std::count(text.begin(), text.end(), '=')),
                                    std::size_t(std::count(text.begin(), text.end(), '\n'))
                                        + std::size_t(std::count(text.begin(), text.end(), '\r')) + 1));
    }

    void add(CheckKind kind, int line, int column, std::string message)
    {
        // The message is moved out of the lambda, so a listed finding costs no second copy.
        addMade(kind, line, column, [&message] { return std::move(message); });
    }

    /// The same with a message made only when the finding is listed: past the finding limit a
    /// text of a million unknown keys costs no message for each.
    template <class Make> void addMade(CheckKind kind, int line, int column, Make&& make)
    {
        // The section's problem mark is set before the group and limit filters, so a section with
        // an unlisted or left-out problem still gets no SectionRead finding.
        if (kind != CheckKind::SectionRead && kind != CheckKind::MissingSection && kind != CheckKind::MissingKey)
            m_sectionHasProblem = true;
        if (!m_options.reports(checkRow(kind).group))
            return;
        // Past the limit a finding is only counted in findingsLeftOut.
        if (m_result.findings.size() >= m_options.findingLimit) {
            ++m_result.findingsLeftOut;
            return;
        }
        m_result.findings.push_back({kind, line, column, m_section, m_currentKey, make()});
    }

    void line(std::string_view raw, int number)
    {
        // Cleared first, so that findings on headers and keyless lines carry no key.
        m_currentKey.clear();
        // The game discards CR bytes wherever they are. Only a line with one before its end needs
        // a copy; the others are read where they stand.
        std::string_view text = raw;
        while (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        // A CR inside the line makes a copy without any CR. `text` then views m_copy, which the
        // next copied line overwrites, so names from it must pass through stable().
        if (text.find('\r') != std::string_view::npos) {
            m_copy.clear();
            for (char c : text)
                if (c != '\r')
                    m_copy.push_back(c);
            text = m_copy;
        }
        std::string_view kept = text;
        if (kept.size() > kLineLimit) {
            kept = kept.substr(0, kLineLimit);
            // The cut still happens outside a section, but is reported only inside one.
            if (m_inSection)
                add(CheckKind::LongLine,
                    number,
                    int(kLineLimit) + 1,
                    "line is " + std::to_string(text.size()) + " characters long; the game reads the first "
                        + std::to_string(kLineLimit) + " and loses " + quoted(text.substr(kLineLimit)));
        }
        const std::string_view line = trimWhiteSpace(kept);
        // The header test runs before the in-section test, so a header is always recognised. The
        // name is what stands between the "[" and the first "]", trimmed.
        if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
            startSection(trimWhiteSpace(line.substr(1, line.find(']') - 1)), number);
            return;
        }
        // Lines before the first section are never read.
        if (!m_inSection)
            return;
        // Everything from the first ";" on is a comment; a blank or comment-only line leaves here
        // without a finding.
        const auto semicolon = kept.find(';');
        const std::string_view body = trimWhiteSpace(kept.substr(0, semicolon));
        const auto equals = body.find('=');
        if (body.empty())
            return;
        // Columns are 1-based positions of the first match in the kept line.
        const int bodyColumn = int(kept.find(body)) + 1;
        if (equals == std::string_view::npos) {
            add(CheckKind::NoEquals, number, bodyColumn, quoted(body) + " has no \"=\"; the game ignores this line");
            return;
        }
        const std::string_view key = trimWhiteSpace(body.substr(0, equals));
        const std::string_view value = trimWhiteSpace(body.substr(equals + 1));
        if (key.empty()) {
            add(CheckKind::NoEquals,
                number,
                bodyColumn,
                quoted(body) + " has no key before \"=\"; the game ignores this line");
            return;
        }
        // Set here, so every finding below records the key.
        m_currentKey = std::string(key);
        const int keyColumn = int(kept.find(key)) + 1;
        if (value.empty()) {
            add(CheckKind::EmptyValue,
                number,
                keyColumn,
                quoted(key) + " has no value; the game drops the line and keeps the earlier value");
            return;
        }
        // Only a ";" glued to the value on both sides counts. "Cost=100;200" is reported as read
        // "100". "Cost=100 ;x" and "Cost=100; note" are not, nor is a ";" before the "=".
        if (semicolon != std::string_view::npos && semicolon > 0
            && !std::isspace(static_cast<unsigned char>(kept[semicolon - 1])) && kept.find('=') < semicolon) {
            const std::string_view rest = trimWhiteSpace(kept.substr(semicolon + 1));
            if (!rest.empty() && !std::isspace(static_cast<unsigned char>(kept[semicolon + 1])))
                add(CheckKind::SemicolonInValue,
                    number,
                    int(semicolon) + 1,
                    "the value of " + quoted(key) + " ends at \";\": the game reads " + quoted(value) + ", not "
                        + quoted(trimWhiteSpace(kept.substr(kept.find('=') + 1))));
        }
        ++m_result.keys;
        ++m_sectionKeys;
        // stable() keeps the key's characters alive for the table even when the line was a copy.
        if (const auto [first, isNew] = m_keysSeen.tryEmplace(stable(key), number); !isNew) {
            add(CheckKind::DuplicateKey,
                number,
                keyColumn,
                quoted(key) + " appears twice in [" + m_section + "] (first on line " + std::to_string(first)
                    + "); which one the game reads is undefined");
        }
        // This applies when the MPLAYER.INI database holds a value for this section and key, and
        // only in maps; for other texts the database stays empty.
        if (m_map && m_mplayer.value(m_section, std::string(key)))
            add(CheckKind::MplayerOverwrites,
                number,
                keyColumn,
                "MPLAYER.INI sets " + quoted(key) + " of [" + m_section
                    + "] again in multiplayer games with Aftermath units: this value is lost there");
        // A section of unknown kind gets no key checks. Its letter case was already checked in
        // startSection.
        if (m_kind.empty())
            return;
        const GameTarget target = m_options.target;
        const game::KeyPlace place = game::keyPlace(target, m_kind, key);
        if (const auto* over = game::findTargetOverride(target, m_section, key))
            add(CheckKind::TargetOverride,
                number,
                keyColumn,
                quoted(key) + " of [" + m_section + "] is " + std::string(over->reason));
        // A key the edition does not read stops here. Otherwise its value is checked, and each
        // problem's offset is added to the value's column. The value is searched after the first
        // "=", so a key equal to its value is not matched.
        if (const auto* k = game::findGameKey(m_kind, key)) {
            if (place == game::KeyPlace::NotRead) {
                add(CheckKind::NotReadByTarget,
                    number,
                    keyColumn,
                    "the " + std::string(targetName(target)) + " does not read " + quoted(key) + " in [" + m_section
                        + "]; this line is ignored there");
                return;
            }
            const std::size_t valueColumn = kept.find(value, kept.find('=') + 1) + 1;
            for (const ValueProblem& p : checkValue(k->parser, key, value, target))
                add(p.kind, number, int(valueColumn + p.offset), p.message);
            return;
        }
        // Keys that only some edition added are checked the same way, plus the start-up rule for
        // maps and AFTRMATH.INI.
        if (const auto* added = game::findAddedKey(m_kind, key)) {
            if (place == game::KeyPlace::NotRead) {
                add(CheckKind::NotReadByTarget,
                    number,
                    keyColumn,
                    quoted(key) + " is "
                        + (target == GameTarget::Remastered ? std::string("ignored by the Remastered Collection")
                                                            : std::string(game::kIgnoredBy1998))
                        + " (only " + std::string(targetName(added->target)) + " reads it); this line is ignored");
                return;
            }
            if (place == game::KeyPlace::StartUpRules && (m_map || m_options.aftermathFile))
                add(CheckKind::StartUpOnlyKey,
                    number,
                    keyColumn,
                    std::string(targetName(target)) + " reads " + quoted(key) + " only from RULES.INI, at start-up: in "
                        + (m_map ? "a map" : "AFTRMATH.INI") + " it is ignored");
            const std::size_t valueColumn = kept.find(value, kept.find('=') + 1) + 1;
            for (const ValueProblem& p : checkValue(added->parser, key, value, target))
                add(p.kind, number, int(valueColumn + p.offset), p.message);
            return;
        }
        // In a map these keys of a Country section are scenario house settings, not unknown keys.
        if (m_map && m_kind == "Country" && std::ranges::find(kScenarioHouseKeys, key) != std::end(kScenarioHouseKeys))
            return;  // the scenario's house settings
        for (const auto& [wrong, right] : kMisspellings) {
            // A misspelling is reported only when its right spelling is a key of this section
            // kind.
            if (key == wrong && game::findGameKey(m_kind, right)) {
                add(CheckKind::MisspeltKey,
                    number,
                    keyColumn,
                    "the game reads " + quoted(right) + ", not " + quoted(key) + "; this line is ignored");
                return;
            }
        }
        if (const auto* k = game::findGameKeyIgnoringCase(m_kind, key)) {
            add(CheckKind::KeyCase,
                number,
                keyColumn,
                "the game reads " + quoted(k->key) + ", not " + quoted(key)
                    + " (key names are case-sensitive); this line is ignored");
            return;
        }
        // The most common finding in a large foreign text, so its message is built only when the
        // finding is listed.
        addMade(CheckKind::UnknownKey, number, keyColumn, [&] {
            return "the game never reads " + quoted(key) + " in [" + m_section + "]; this line is ignored";
        });
    }

    void finish(std::string_view text, int lastLine)
    {
        // This closes the last section so it is counted and gets its missing-key and success
        // findings.
        endSection();
        // checkRulesText never passes a last line without a line feed to line(), so it is reported
        // only here. The report uses column 0 and the line number that line would have had.
        if (!text.empty() && text.back() != '\n') {
            // The loader's last line without a line break never reaches the game.
            const auto start = text.find_last_of('\n');
            const std::string_view last = trimWhiteSpace(text.substr(start == std::string_view::npos ? 0 : start + 1));
            if (!last.empty()) {
                m_currentKey.clear();
                add(CheckKind::NoFinalLineBreak,
                    lastLine,
                    0,
                    "the last line " + quoted(last) + " has no line break; the game never reads it");
            }
        }
        m_section.clear();
        m_currentKey.clear();
        // Missing sections bypass add(): they are gated only by their own option, and the finding
        // limit does not cap them. Sections of a kind the chosen edition does not read are left
        // out.
        if (m_options.missingSections) {
            for (const auto& s : game::knownSections())
                if (!m_sectionsSeen.contains(s) && game::readsKind(m_options.target, game::sectionKind(s)))
                    m_result.findings.push_back({CheckKind::MissingSection,
                                                 0,
                                                 0,
                                                 s,
                                                 {},
                                                 "[" + s + "] is not in the text; the game keeps its built-in values"});
        }
    }

private:
    void startSection(std::string_view name, int number)
    {
        // The previous section is closed before any per-section state is reset; otherwise its keys
        // would be lost to the missing-key check.
        endSection();
        m_section = std::string(name);
        m_sectionLine = number;
        m_inSection = true;
        m_keysSeen.clear();
        m_sectionKeys = 0;
        m_sectionHasProblem = false;
        m_kind = game::sectionKind(name);
        // Column 2 is the name's first character when the "[" starts the line.
        if (m_map && (m_kind == "Maximums" || m_kind == "MultiplayerDefaults"))
            add(CheckKind::RulesOnlySection,
                number,
                2,
                "the game reads [" + m_section
                    + "] only from RULES.INI and AFTRMATH.INI, at start-up: in a map it "
                      "is ignored");
        // stable() keeps the name alive for the whole text, as this table is never cleared.
        if (const auto [first, isNew] = m_sectionsSeen.tryEmplace(stable(name), number); !isNew)
            add(CheckKind::DuplicateSection,
                number,
                2,
                "[" + m_section + "] appears twice (first on line " + std::to_string(first)
                    + "); which one the game reads is undefined");
        // A case-insensitive match is looked for only when the exact name has no kind.
        if (m_kind.empty()) {
            if (const auto known = game::findSectionIgnoringCase(name); !known.empty())
                add(CheckKind::SectionCase,
                    number,
                    2,
                    "the game reads [" + known + "], not [" + m_section
                        + "] (section names are case-sensitive); this section is ignored");
        }
    }

    void endSection()
    {
        if (!m_inSection)
            return;
        // A section counts in the result only when it held at least one key line.
        if (m_sectionKeys > 0)
            ++m_result.sections;
        if (!m_kind.empty()) {
            if (m_options.missingKeys) {
                // Each key of this kind absent from the section is listed at the section's header
                // line, again bypassing add() and the finding limit.
                for (const auto& k : game::gameKeys())
                    if (k.kind == m_kind && !m_keysSeen.contains(k.key))
                        m_result.findings.push_back(
                            {CheckKind::MissingKey,
                             m_sectionLine,
                             0,
                             m_section,
                             std::string(k.key),
                             quoted(k.key) + " is not in [" + m_section + "]; the game keeps its earlier value"});
            }
            if (m_options.successes && !m_sectionHasProblem)
                m_result.findings.push_back({CheckKind::SectionRead,
                                             m_sectionLine,
                                             0,
                                             m_section,
                                             {},
                                             "[" + m_section + "] read: " + std::to_string(m_sectionKeys)
                                                 + (m_sectionKeys == 1 ? " key" : " keys")});
        }
        // After this, lines until the next header are ignored by line().
        m_inSection = false;
    }

    const CheckOptions& m_options;
    CheckResult& m_result;
    std::string m_section;
    std::string m_currentKey;
    std::string_view m_kind;
    int m_sectionLine = 0;
    int m_sectionKeys = 0;
    bool m_inSection = false;
    bool m_sectionHasProblem = false;
    // Names seen, with the line of their first appearance: views into the text (or into
    // m_owned for a line that had to be copied), so that a large text costs no copy of each name.
    FirstLines m_keysSeen{0};
    FirstLines m_sectionsSeen;
    bool m_map = false;
    std::string_view m_text;
    std::string m_copy;               ///< the current line without its CR bytes, when it had to be copied
    std::deque<std::string> m_owned;  ///< names of copied lines
    game::RulesDatabase m_mplayer;

    /// `name` as a view that lives as long as the checker.
    std::string_view stable(std::string_view name)
    {
        // A name inside the text is returned as it stands. A name from a copied line goes into a
        // deque, whose elements never move on emplace_back, so earlier views stay valid.
        const auto* const begin = m_text.data();
        if (name.data() >= begin && name.data() + name.size() <= begin + m_text.size())
            return name;
        return m_owned.emplace_back(name);
    }
};

}  // namespace

std::span<const CheckRow> checkRows()
{
    return kRows;
}

const CheckRow& checkRow(CheckKind kind)
{
    return *std::ranges::find(kRows, kind, &CheckRow::kind);
}

bool CheckOptions::reports(CheckGroup group) const
{
    switch (group) {
    case CheckGroup::IncorrectKeys:
        return incorrectKeys;
    case CheckGroup::MissingKeys:
        return missingKeys;
    case CheckGroup::MissingSections:
        return missingSections;
    case CheckGroup::Warnings:
        return warnings;
    case CheckGroup::Successes:
        return successes;
    }
    // Reached only for a value outside the enumeration; such a group is reported.
    return true;
}

CheckResult checkRulesText(std::string_view text, const CheckOptions& options, Progress* progress)
{
    CheckResult result;
    // With FileKind::Auto the text itself decides whether map-only checks apply.
    const bool map =
        options.fileKind == FileKind::Map || (options.fileKind == FileKind::Auto && game::looksLikeMap(text));
    Checker checker(options, result, map, text);
    // The mark is reported apart from the lines. When the first line after it starts with "[", the
    // message names that hidden section.
    if (text.starts_with("\xEF\xBB\xBF") && options.reports(checkRow(CheckKind::ByteOrderMark).group)) {
        const std::string_view first =
            text.substr(3, text.find('\n') == std::string_view::npos ? std::string_view::npos : text.find('\n') - 3);
        const bool header = first.starts_with('[');
        result.findings.push_back({CheckKind::ByteOrderMark,
                                   1,
                                   1,
                                   {},
                                   {},
                                   header ? "a byte-order mark stands before " + std::string(trimWhiteSpace(first))
                                                + ": the game does not see this section and ignores its keys"
                                          : "a byte-order mark starts the file: save it without one, as the game "
                                            "does not know it"});
    }
    // Counts a last line without a line feed too, so the final advance reports the same total.
    const int total = int(std::count(text.begin(), text.end(), '\n')) + 1;
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        ++number;
        if (end == std::string_view::npos)
            break;  // a last line without a line break is lost: the finish reports it
        checker.line(text.substr(pos, end - pos), number);
        // Polled every 256 lines. A cancel returns before finish, so no missing or success
        // findings are added.
        if (progress && number % 256 == 0 && !progress->advance(number, total)) {
            result.cancelled = true;
            return result;
        }
        pos = end + 1;
    }
    checker.finish(text, number);
    if (map && options.reports(checkRow(CheckKind::DigestMismatch).group))
        if (const auto digest = checkMapDigest(text); digest && !digest->matches)
            result.findings.push_back({CheckKind::DigestMismatch,
                                       digest->line,
                                       2,
                                       "Digest",
                                       {},
                                       "the [Digest] does not match the map's content: the unpatched game refuses "
                                       "the map"});
    if (progress)
        progress->advance(total, total);
    std::ranges::stable_sort(result.findings, {}, &CheckFinding::line);
    return result;
}

}  // namespace qrvn::core::rules
