/*
 * Collects the lines of a conversion log and formats elapsed times for it. beginBlock and endBlock
 * bracket a titled block, so that a block with nothing written under it leaves no trace.
 * elapsedSecondsText writes seconds with four significant digits and no exponent.
 */
#include "rules/importlog.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qrvn::core {

std::size_t ImportLog::beginBlock(std::string_view title, std::size_t dashes)
{
    m_lines.emplace_back(" ");
    m_lines.emplace_back(title);
    m_lines.emplace_back(dashes, '-');
    // The line count after the heading is the mark that endBlock compares against.
    return m_lines.size();
}

void ImportLog::endBlock(std::size_t mark)
{
    // The three heading lines are removed only when nothing was added after them, so the mark must
    // come from beginBlock with no lines removed since.
    if (m_lines.size() == mark && mark >= 3)
        m_lines.resize(mark - 3);
}

void ImportLog::internalError(std::string_view message, std::string_view stepText)
{
    m_lines.emplace_back("Oops! There was an internal error. Please send this log file and");
    m_lines.emplace_back("the file that you were converting to Pellmoor Software with a bug report.");
    m_lines.push_back("Mail it to " + std::string(kBugReportAddress));
    m_lines.push_back("Error : " + std::string(message) + " in " + std::string(stepText));
}

std::string elapsedSecondsText(double seconds, char decimalSeparator)
{
    // Zero, negative, infinite and NaN times all print "0".
    if (!std::isfinite(seconds) || seconds <= 0)
        return "0";
    // d.ddde±x: three digits after the point give four significant digits.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::scientific, 3);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits = std::string(sci.substr(0, 1)) + std::string(sci.substr(2, e - 2));
    // 12.345678 gives "1.235e+01", so digits 1235 and exponent 2, printed as "12.35". 0.0012 gives
    // "0.001200", trimmed to "0.0012". 123456 gives "123500", whose zeros stay because it has no
    // separator.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str()) + 1;  // value = 0.digits * 10^exponent
    std::string out;
    if (exponent <= 0) {
        out = "0" + std::string(1, decimalSeparator) + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    } else if (exponent >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<std::size_t>(exponent) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(exponent)) + decimalSeparator
              + digits.substr(static_cast<std::size_t>(exponent));
    }
    if (out.find(decimalSeparator) != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == decimalSeparator)
            out.pop_back();
    }
    return out;
}

}  // namespace qrvn::core
