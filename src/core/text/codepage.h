#pragma once
// The Windows ANSI code page (1252) that every string of the settings block and the rules files
// is stored in, and its conversion to and from UTF-8 at the program's edges.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// The Unicode code point of a code-page byte; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unmapped
/// and pass through as the C1 control of the same number.
char32_t codePageToUnicode(std::uint8_t byte);
/// The code-page byte of a code point, or nullopt when the code page has none.
std::optional<std::uint8_t> unicodeToCodePage(char32_t cp);

std::string codePageToUtf8(std::string_view bytes);
/// nullopt when the text is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> utf8ToCodePage(std::string_view utf8);

/// UTF-8 text converted character by character.
struct CodePageConversion
{
    bool validUtf8 = false;         ///< false: `bytes` is empty and nothing else is set
    std::string bytes;              ///< the code-page text, characters without a code-page form left out
    std::vector<char32_t> missing;  ///< those characters, each once, in order of appearance
};
CodePageConversion convertUtf8(std::string_view utf8);
/// "U+2192 (→)": a character named for a message, its UTF-8 form in parentheses.
std::string characterName(char32_t cp);

}  // namespace qrvn::core
