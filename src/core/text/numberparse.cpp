/*
 * Parses rules text into numbers with std::from_chars, which ignores the locale. trimmed cuts
 * every byte up to and including the space from both ends. parseDecimal trims first, then checks
 * its own plain decimal grammar before converting, so any form from_chars would accept beyond that
 * grammar is rejected. parseWholeNumber skips only leading blanks and reads an unsigned magnitude,
 * then applies the sign.
 */
#include "text/numberparse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qrvn::core::text {

std::string_view trimmed(std::string_view s)
{
    std::size_t begin = 0;
    std::size_t end = s.size();
    // This trims more than trimWhiteSpace: every control byte counts as a blank, not only tab
    // through carriage return.
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

namespace {

// The plain decimal grammar, checked before from_chars so that "inf", "nan" and other forms
// from_chars would take never count as numbers.
bool isDecimalForm(std::string_view s)
{
    std::size_t i = 0;
    // The lambda advances the shared index i past a run of ASCII digits and returns how many it
    // consumed.
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // At least one digit must appear before or after the point. "5." and ".5" pass; ".", "+" and
    // "" do not.
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        // An exponent marker needs at least one digit after its optional sign, so "2E" and "2E+"
        // are rejected.
        if (digits() == 0)
            return false;
    }
    return i == s.size();
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text)
{
    std::string_view s = trimmed(text);
    if (!isDecimalForm(s))
        return std::nullopt;
    if (s.front() == '+')  // from_chars takes no plus sign
        s.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A value too small for a double is zero for our purposes; too large is no number.
    if (ec == std::errc::result_out_of_range) {
        const auto e = s.find_first_of("eE");
        if (e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-')
            return 0.0;
        return std::nullopt;
    }
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text)
{
    // Only leading blanks are skipped. A trailing blank leaves end short of the string's end, so "
    // 12 " gives nullopt.
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::string_view s = text.substr(i);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "-", "+-5" and " -" give nullopt before from_chars
    // runs.
    if (s.empty() || s.front() < '0' || s.front() > '9')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // Limiting the magnitude to INT64_MAX keeps the negation below from overflowing. As a result,
    // -9223372036854775808 itself is rejected.
    if (ec != std::errc() || end != s.data() + s.size() || magnitude > std::uint64_t{INT64_MAX})
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return negative ? -value : value;
}

}  // namespace qrvn::core::text
