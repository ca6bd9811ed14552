#pragma once

// The syntax check of a rules text, read as the game reads it: one checker behind the rules text
// editor, the lint of the command line and the compile's warnings. Every kind of finding is one
// row of a table with its options group, so front ends filter and name them alike.

#include "rules/progress.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::rules {

enum class CheckKind
{
    SectionCase,       ///< a section the game reads, spelt with other letter case
    KeyCase,           ///< a key the game reads in this section, spelt with other letter case
    UnknownKey,        ///< a key the game reads nowhere in this kind of section
    LongLine,          ///< over 127 characters: the rest is lost
    SemicolonInValue,  ///< ";" right after value text: the value ends there
    EmptyValue,        ///< "Key=" is dropped by the game
    NoFinalLineBreak,  ///< the last line is lost
    DuplicateSection,  ///< which of the two the game finds is undefined
    DuplicateKey,      ///< which of the two the game finds is undefined
    MissingSection,    ///< a section the game reads is absent: it keeps its built-in values
    MissingKey,        ///< a key the game reads is absent from its section
    SectionRead,       ///< a known section without problems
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

struct CheckOptions
{
    bool incorrectKeys = true;
    bool missingKeys = false;
    bool missingSections = true;
    bool warnings = true;
    bool successes = true;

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
    int sections = 0;  ///< sections the game would store
    int keys = 0;      ///< keys the game would store
};

/// Checks `text` (any line ends, bytes as in the file). `progress` gets the lines done of the
/// total and may cancel; the findings up to there are kept.
CheckResult checkRulesText(std::string_view text, const CheckOptions& options = {}, Progress* progress = nullptr);

}  // namespace qrvn::core::rules
