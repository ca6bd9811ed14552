/*
 * Byte-wise ASCII helpers. trimWhiteSpace only narrows the view, so its result points into the
 * caller's storage and must not outlive it. lowerAscii and upperAscii copy the input and change
 * only the 26 letters of one case.
 */
#include "text/asciitext.h"

namespace qrvn::core::text {
namespace {

constexpr bool isWhiteSpace(char c)
{
    // The range '\t' to '\r' is the contiguous run of bytes 9 to 13. Bytes of 0x80 and above never
    // count as white space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string_view trimWhiteSpace(std::string_view s)
{
    while (!s.empty() && isWhiteSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isWhiteSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string upperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

}  // namespace qrvn::core::text
