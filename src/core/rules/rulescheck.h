#pragma once

// The syntax check of a rules text, read as the game reads it: one checker behind the rules text
// editor, the lint of the command line and the compile's warnings. Every kind of finding is one
// row of a table with its options group, so front ends filter and name them alike.

#include "game/gametarget.h"
#include "rules/progress.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::rules {

enum class CheckKind
{
    SectionCase,            ///< a section the game reads, spelt with other letter case
    KeyCase,                ///< a key the game reads in this section, spelt with other letter case
    UnknownKey,             ///< a key the game reads nowhere in this kind of section
    LongLine,               ///< over 127 characters: the rest is lost
    SemicolonInValue,       ///< ";" right after value text: the value ends there
    EmptyValue,             ///< "Key=" is dropped by the game
    NoEquals,               ///< a line without "=" (or with nothing before it) is ignored by the game
    NoFinalLineBreak,       ///< the last line is lost
    DuplicateSection,       ///< which of the two the game finds is undefined
    DuplicateKey,           ///< which of the two the game finds is undefined
    MisspeltKey,            ///< a known misspelling of a key the game reads in this section
    NumberExponent,         ///< "1E3": the game reads no exponent ("1E3" is 1)
    PercentFraction,        ///< "12.5%" or "-50%": read as 12.5 and 206, not as per cents
    FixedOutOfRange,        ///< a fixed-point value below 0 or over 255.996 wraps round
    FractionInWholeNumber,  ///< "1.5" in a key of whole numbers reads 1
    WordInNumber,           ///< "yes" in a flag the game reads as a number reads 0
    UnknownName,            ///< a weapon, projectile, warhead, sound, house or structure the game does not know
    PrerequisiteWrap,       ///< a prerequisite past the game's first 32 structures takes another's place
    NoValidOwner,           ///< an owner list that names no house the game knows
    ByteOrderMark,          ///< a byte-order mark before the first section hides that section
    RulesOnlySection,       ///< in a map: a section the game reads only from RULES.INI or AFTRMATH.INI
    DigestMismatch,         ///< in a map: a [Digest] that does not match the map
    MplayerOverwrites,      ///< in a map: a key MPLAYER.INI sets again in multiplayer games with Aftermath units
    NotReadByTarget,        ///< a key the chosen edition ignores (another edition's key, or one it dropped)
    StartUpOnlyKey,         ///< a key CnCNet's edition reads only from RULES.INI at start-up, placed elsewhere
    TargetOverride,         ///< a value the Remastered Collection's own code replaces in multiplayer
    MissingSection,         ///< a section the game reads is absent: it keeps its built-in values
    MissingKey,             ///< a key the game reads is absent from its section
    SectionRead,            ///< a known section without problems
};

/// Which groups of findings a check reports (the rules text editor's checking options).
enum class CheckGroup
{
    IncorrectKeys,
    MissingKeys,
    MissingSections,
    Warnings,
    Successes,
};

enum class Severity
{
    Error,
    Warning,
    Note
};

/// One row of the table of finding kinds.
struct CheckRow
{
    CheckKind kind;
    std::string_view id;  ///< stable name for scripts ("key-case", "long-line", ...)
    CheckGroup group;
    Severity severity;
    std::string_view description;
};

std::span<const CheckRow> checkRows();
const CheckRow& checkRow(CheckKind kind);

/// Whether the text is a rules file or a map (a map or mission file: the game reads fewer of its
/// sections, and its [Digest] must match).
enum class FileKind
{
    Auto,  ///< a map when it has a [Basic] or [Map] section
    Rules,
    Map,
};

struct CheckOptions
{
    FileKind fileKind = FileKind::Auto;
    /// The text of the game's MPLAYER.INI (Aftermath data), when known: a map's keys it sets again
    /// are reported.
    std::string_view mplayerText;
    /// The game edition that reads the text: which keys it reads, where, and its value ranges.
    GameTarget target = GameTarget::Ra1998;
    /// The text is AFTRMATH.INI (SPAWNAM.XDP in online play), not RULES.INI: keys read only from
    /// RULES.INI at start-up are reported.
    bool aftermathFile = false;
    bool incorrectKeys = true;
    bool missingKeys = false;
    bool missingSections = true;
    bool warnings = true;
    bool successes = true;
    /// Findings after this many are only counted (CheckResult::findingsLeftOut).
    std::size_t findingLimit = std::size_t(-1);

    bool reports(CheckGroup group) const;
};

struct CheckFinding
{
    CheckKind kind;
    int line = 0;    ///< 1-based; 0 for findings about the whole text (missing sections)
    int column = 0;  ///< 1-based; 0 when the whole line is meant
    std::string section;
    std::string key;
    std::string message;
};

struct CheckResult
{
    std::vector<CheckFinding> findings;  ///< in line order
    bool cancelled = false;
    int sections = 0;                 ///< sections the game would store
    int keys = 0;                     ///< keys the game would store
    std::size_t findingsLeftOut = 0;  ///< findings past CheckOptions::findingLimit
};

/// Checks `text` (any line ends, bytes as in the file). `progress` gets the lines done of the
/// total and may cancel; the findings up to there are kept.
CheckResult checkRulesText(std::string_view text, const CheckOptions& options = {}, Progress* progress = nullptr);

}  // namespace qrvn::core::rules
