#pragma once
// Extra rules: the sections and keys of a rules file that no setting holds (a mod's raised
// [Maximums], Passengers, the keys of patched game editions, whole sections of new objects),
// kept beside the settings block as rules text so that importing a mod and compiling it back
// gives the game what the mod gave it.
//
// The text is ordinary rules text (Windows-1252 bytes). The import writes it in a canonical form,
// "[Section]" then "Key=Value" lines, an empty line between sections, CR LF after every line; the
// user may edit it freely, comments included. A compile reads it as the game would: comments cut,
// the first line of a key within a section counts, a section written twice is one section.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

struct ExtraKey
{
    std::string name;   ///< as spelt (the game looks keys up by their exact spelling)
    std::string value;  ///< trimmed, comment cut; may be empty (the game drops such a line)
    friend bool operator==(const ExtraKey&, const ExtraKey&) = default;
};

struct ExtraSection
{
    std::string name;  ///< between the brackets, trimmed, as spelt
    std::vector<ExtraKey> keys;
    friend bool operator==(const ExtraSection&, const ExtraSection&) = default;
};

using ExtraRules = std::vector<ExtraSection>;

/// The sections and keys of an extra rules text, read as the game reads a rules file: lines before
/// the first header and lines without "=" or with an empty key are dropped, comments are cut, the
/// first line of a key (exact spelling) in a section counts, and a section header that appears
/// again continues the earlier section.
ExtraRules parseExtraRules(std::string_view text);

/// The sections and keys of an extra rules text as views into the text, laid out as
/// parseExtraRules lays them out (the sections in order of first appearance, each key once, the
/// keys of a section together in text order), without a copy of any name or value.
struct ExtraRulesView
{
    struct Key
    {
        std::string_view name;
        std::string_view value;
    };
    struct Section
    {
        std::string_view name;
        std::size_t first = 0;  ///< into keys
        std::size_t count = 0;
    };
    std::vector<Section> sections;
    std::vector<Key> keys;

    std::span<const Key> keysOf(const Section& s) const { return std::span(keys).subspan(s.first, s.count); }
};
/// parseExtraRules(text) as views into `text`, which must outlive the result.
ExtraRulesView viewExtraRules(std::string_view text);

/// Calls `visit(section, key, value)` for every key line of an extra rules text in text order,
/// read as parseExtraRules reads them, but every line of a key (not the first only).
void visitExtraKeys(std::string_view text,
                    const std::function<void(std::string_view, std::string_view, std::string_view)>& visit);

/// The canonical text of `rules`: "[Section]", its "Key=Value" lines, an empty line between
/// sections, CR LF after every line. Empty for no sections.
std::string extraRulesText(const ExtraRules& rules);

/// `text` as the settings store it, lines and comments as they stand: every line ended by CR LF
/// (LF or a lone CR become CR LF, a last line gets one), trailing empty lines dropped.
std::string storedExtraRules(std::string_view text);

/// Adds `added` to `rules`: a key `rules` already holds in that section (same spelling) takes the
/// new value in its place; other keys and sections are appended in their order. `added` holds
/// each section and each key of a section once, as parseExtraRules and the import give them.
void mergeExtraRules(ExtraRules& rules, ExtraRules added);

/// The number of key lines.
std::size_t extraKeyCount(const ExtraRules& rules);

/// How addExtraRules adds lines: one element each, or packed: the lines added together (the keys
/// joining one place of a section, and all sections that follow everything) in one element,
/// joined with CR LF, so that millions of keys cost no string each. Lines joined with a CR LF after
/// each element read the same either way; only a caller that joins them so asks for packed lines.
enum class ExtraLines
{
    OnePerElement,
    Packed
};

/// Puts the extra rules into a compile's text. `main` is the Rules.INI text (or the one named
/// file), `aftermath` the separate Aftrmath.INI text or nullptr. A key the compile already writes
/// in that section takes the extra value in its place (a key written twice is undefined for the
/// game), except that an empty extra value never replaces a written one; other keys go at the end
/// of the section of that name (in `main` when both texts hold it); sections neither text holds
/// follow after everything in `main`. No section is ever written twice.
void addExtraRules(std::vector<std::string>& main,
                   std::vector<std::string>* aftermath,
                   ExtraRules extra,
                   ExtraLines lines = ExtraLines::OnePerElement);
/// The same for an extra rules text, read as parseExtraRules reads it, without a copy of its keys.
void addExtraRules(std::vector<std::string>& main,
                   std::vector<std::string>* aftermath,
                   std::string_view text,
                   ExtraLines lines = ExtraLines::OnePerElement);

/// Whether a compile writes this very line whatever the settings (the fixed [ThemeControl],
/// [Maximums] and mission texts): the import need not keep it.
bool compileWritesAnyway(std::string_view section, const ExtraKey& key);

}  // namespace qrvn::core
