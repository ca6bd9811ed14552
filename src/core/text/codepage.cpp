/*
 * Converts text between the 8-bit code page and Unicode. The 32-entry table covers bytes 0x80 to
 * 0x9F; every other byte is its own code point. codePageToUtf8 widens each byte through that
 * mapping. convertUtf8 decodes UTF-8 by hand, narrows each code point through the reverse mapping,
 * and collects the code points that have no byte. utf8ToCodePage accepts a result only when it is
 * complete. characterName formats a single code point for messages.
 */
#include "text/codepage.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qrvn::core {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes only the one-, two- and three-byte forms. That is enough here because every value
// codePageToUnicode returns is below 0x10000.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t codePageToUnicode(std::uint8_t byte)
{
    // The table is indexed by offset from 0x80, so byte 0x85 reads entry 5. Any byte outside
    // 0x80..0x9F is returned unchanged as its code point.
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80u] : char32_t{byte};
}

std::optional<std::uint8_t> unicodeToCodePage(char32_t cp)
{
    // These code points map to the byte of the same value. Anything else, including the five
    // pass-through C1 controls, is found only by the table search below.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<std::uint8_t>(cp);
    // This is a linear search over the 32 entries. The index found becomes byte 0x80 plus that
    // index, the inverse of codePageToUnicode.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string codePageToUtf8(std::string_view bytes)
{
    std::string out;
    // Each input byte yields one to three UTF-8 bytes, so the input size is a lower bound on the
    // output.
    out.reserve(bytes.size());
    for (char c : bytes)
        appendUtf8(out, codePageToUnicode(static_cast<std::uint8_t>(c)));
    return out;
}

CodePageConversion convertUtf8(std::string_view utf8)
{
    CodePageConversion result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // The lead byte is classified by its top bits: 0xxxxxxx takes no continuation bytes,
        // 110xxxxx one, 1110xxxx two and 11110xxx three. A stray continuation byte (10xxxxxx) or a
        // byte of 0xF8 or above gets -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // The check fails when the last continuation byte would lie at or past the end. An early
        // return yields a default CodePageConversion: validUtf8 is false and both bytes and
        // missing are empty, even if some text had already been converted.
        if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= utf8.size()))
            return {};
        // The mask 0x3F >> extra keeps 5, 4 or 3 payload bits of the lead byte. For example, C3 A9
        // gives (0xC3 & 0x1F) = 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            const auto cont = static_cast<std::uint8_t>(utf8[i + std::size_t(k)]);
            if ((cont & 0xC0) != 0x80)
                return {};
            cp = (cp << 6) | (cont & 0x3Fu);
        }
        if (const auto byte = unicodeToCodePage(cp))
            result.bytes += static_cast<char>(*byte);
        else if (std::find(result.missing.begin(), result.missing.end(), cp) == result.missing.end())
            result.missing.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    // The flag is set only after the whole input has decoded, so every early return above leaves
    // it false.
    result.validUtf8 = true;
    return result;
}

std::optional<std::string> utf8ToCodePage(std::string_view utf8)
{
    CodePageConversion converted = convertUtf8(utf8);
    if (!converted.validUtf8 || !converted.missing.empty())
        return std::nullopt;
    return std::move(converted.bytes);
}

std::string characterName(char32_t cp)
{
    char number[16];
    // "%04X" pads to at least four hex digits, giving "U+0041" for 'A'. Code points above 0xFFFF
    // print five or six digits.
    std::snprintf(number, sizeof number, "U+%04X", unsigned(cp));
    std::string utf8;
    // Unlike appendUtf8, this also writes the four-byte form, because any code point can be named,
    // not only those the code page produces.
    if (cp < 0x80) {
        utf8 += char(cp);
    } else if (cp < 0x800) {
        utf8 += char(0xC0 | (cp >> 6));
        utf8 += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        utf8 += char(0xE0 | (cp >> 12));
        utf8 += char(0x80 | ((cp >> 6) & 0x3F));
        utf8 += char(0x80 | (cp & 0x3F));
    } else {
        utf8 += char(0xF0 | (cp >> 18));
        utf8 += char(0x80 | ((cp >> 12) & 0x3F));
        utf8 += char(0x80 | ((cp >> 6) & 0x3F));
        utf8 += char(0x80 | (cp & 0x3F));
    }
    return std::string(number) + " (" + utf8 + ")";
}

}  // namespace qrvn::core
