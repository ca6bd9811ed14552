#pragma once

// A model of how the game itself reads a rules file: its loader (127-character lines, comments
// from the first ";", empty values dropped, a last line without a line break lost, empty
// sections discarded, case-sensitive look-up, the first of duplicate keys) and its value
// parsers (atoi, 8.8 fixed point without exponent, booleans by their first letter, owner and
// prerequisite lists). The compile checks and the differences report ask it what the game
// would make of a text.

#include "game/gametarget.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::game {

/// Walks `text` (any line ends) line by line as the game's loader reads it, in file order:
/// `section` for each section header (its trimmed name and 1-based line number), `entry` for each
/// key line below a header that the game keeps (comment cut, key and value trimmed and not empty).
/// Duplicates are passed on; empty sections are reported like any other.
void readAsTheGame(std::string_view text,
                   const std::function<void(std::string_view name, int line)>& section,
                   const std::function<void(std::string_view key, std::string_view value)>& entry);

/// One loaded rules file: sections and their keys as the game stores them.
class RulesDatabase
{
public:
    /// Loads `text` (any line ends) the way the game does.
    static RulesDatabase load(std::string_view text);

    using Keys = std::map<std::string, std::string, std::less<>>;
    using Sections = std::map<std::string, Keys, std::less<>>;

    bool hasSection(std::string_view section) const { return m_sections.contains(section); }
    /// The value of `key` in `section`, or nullopt when either is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    /// The same without a copy: nullptr when either is absent.
    const std::string* find(std::string_view section, std::string_view key) const;
    const Sections& sections() const { return m_sections; }

private:
    Sections m_sections;
};

/// The keys a list of lines gives the game, found without joining the lines into one text or
/// copying them: each line read as RulesDatabase::load reads it after joinLines (a line end after
/// every line), so that find() answers what that database's find() answers. The lines are kept.
class LinesDatabase
{
public:
    explicit LinesDatabase(std::vector<std::string> lines);

    /// The value of `key` in `section` (the first line of the key), or nullptr when either is
    /// absent.
    const std::string_view* find(std::string_view section, std::string_view key) const;

private:
    struct Entry
    {
        std::string_view section;
        std::string_view key;
        std::string_view value;
        std::uint64_t hash;
    };
    /// The hash of a key in a section whose name hashes to `sectionHash`.
    static std::uint64_t hashOf(std::uint64_t sectionHash, std::string_view key);
    static std::uint64_t sectionHashOf(std::string_view section);
    std::size_t slotOf(std::uint64_t hash, std::string_view section, std::string_view key) const;
    void grow();

    std::vector<std::string> m_lines;
    std::deque<std::string> m_cleaned;  ///< lines that held a CR, without it (never move)
    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots;  ///< open addressing: entry + 1, 0 for free
};

/// What the `target` edition holds for `key` of `section` after reading `files` in order (RULES.INI
/// first, then AFTRMATH.INI or a map): the value text of the last file that sets it where the
/// edition reads it, nullopt when none does. The editions differ in what they read (the
/// Remastered Collection no difficulty section and no EnemyHealth; CnCNet's edition its own keys,
/// its start-up keys from the first file only); the value's meaning then follows the edition's
/// parsers (parseFixed16 for the Remastered Collection's fixed point).
std::optional<std::string> editionValue(GameTarget target,
                                        const std::vector<const RulesDatabase*>& files,
                                        std::string_view section,
                                        std::string_view key);

/// atoi with the game's hexadecimal forms ("$1F", "10h").
std::int32_t parseInt(std::string_view text);
/// The 8.8 fixed-point value as its raw 16-bit number (256 = 1.0): "50%" is 128, "1E3" is 256,
/// "1000" is 232 * 256.
std::uint16_t parseFixed(std::string_view text);
/// The Remastered Collection's 16.16 fixed-point value as its raw 32-bit number (65536 = 1.0):
/// the same reading as parseFixed with a 16-bit whole part and a 16-bit fraction. How its
/// arithmetic treats fractions of many digits is not known; the compile writes at most four
/// decimals for it, which no reading of that kind can get wrong.
std::uint32_t parseFixed16(std::string_view text);
/// The first letter decides (Y, T, 1 true; N, F, 0 false); nullopt keeps the current value.
std::optional<bool> parseBool(std::string_view text);
/// Speeds: atoi clamped to 0..100, scaled to 0..255.
int parseMph(std::string_view text);
/// The houses an Owner list names (allies and soviet expanded, unknown words ignored, tokens
/// not trimmed), as lower-case house names.
std::set<std::string> parseOwners(std::string_view text);
/// The structure names of a Prerequisite list that the game knows, upper case; "None" and
/// other unknown names are ignored.
std::set<std::string> parsePrerequisites(std::string_view text);

/// A list value split as the game splits it (strtok on ","): empty parts collapse, parts are not
/// trimmed.
std::vector<std::string_view> listTokens(std::string_view s);

}  // namespace qrvn::core::game
