#include "text/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace qrvn::core {
namespace {

// A finite non-zero magnitude as decimal digits d1 d2 ... (d1 not zero) and the exponent e with
// value = 0.d1d2... * 10^e.
struct Digits
{
    std::string digits;
    int exponent = 0;
};

// The exact decimal expansion of `magnitude` (> 0). A double's exact expansion never needs more
// than 767 significant digits, so with that precision to_chars has nothing left to round. Below
// 2^53 it has at most 17 digits before the point and one after it for each bit of the fraction,
// so far fewer digits do there.
Digits exactDigits(double magnitude)
{
    static constexpr int kExact = 770;
    int exponent2 = 0;
    std::frexp(magnitude, &exponent2);
    const int precision = exponent2 > 53 ? kExact : std::min(kExact, 17 + 53 - exponent2);
    char buf[kExact + 32];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision);
    const std::string_view text(buf, std::size_t(res.ptr - buf));
    const std::size_t e = text.find('e');
    Digits d;
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    int exp10 = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exp10);
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Keeps `keep` (>= 0) digits, rounding halves away from zero: the expansion is exact, so the
// first dropped digit decides.
Digits roundTo(Digits d, int keep)
{
    if (keep < 0)
        return {};
    if (std::size_t(keep) >= d.digits.size())
        return d;
    const bool up = d.digits[std::size_t(keep)] >= '5';
    d.digits.resize(std::size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[std::size_t(i)] == '9') {
            d.digits[std::size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[std::size_t(i)] = char(d.digits[std::size_t(i)] + 1);
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string plain(const Digits& d, bool negative)
{
    if (d.digits.empty())
        return "0";
    std::string out = negative ? "-" : "";
    if (d.exponent <= 0) {
        out += "0.";
        out.append(std::size_t(-d.exponent), '0');
        out += d.digits;
        return out;
    }
    const std::size_t whole = std::size_t(d.exponent);
    if (d.digits.size() <= whole) {
        out += d.digits;
        out.append(whole - d.digits.size(), '0');
        return out;
    }
    out += d.digits.substr(0, whole);
    out += '.';
    out += d.digits.substr(whole);
    return out;
}

}  // namespace

std::string decimalText(double value, int digits)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";
    return plain(roundTo(exactDigits(std::fabs(value)), digits), value < 0);
}

std::string trimmedFixedText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return "0";
    Digits d = roundTo(exactDigits(std::fabs(value)), 7);
    // Then no more than nine digits after the point.
    d = roundTo(d, d.exponent + 9);
    return plain(d, value < 0);
}

}  // namespace qrvn::core
