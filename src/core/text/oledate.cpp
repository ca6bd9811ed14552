/*
 * Converts between time_t moments and OLE dates by way of local broken-down time. oleDateFromTime
 * turns the local civil date into days since 1970 with daysFromCivil, shifts them by 25569, and
 * adds the time of day as a fraction. timeFromOleDate reverses this with civilFromDays and lets
 * mktime resolve the local time. The two text functions format the civil date and the rounded time
 * of day, with no time zone step.
 */
#include "text/oledate.h"

#include "platform/oslayer.h"

#include <cmath>
#include <cstdio>

namespace qrvn::core {
namespace {

// OLE day 25569.0 is midnight at the start of 1970-01-01, the zero point of daysFromCivil and
// civilFromDays.
constexpr long long kDaysFrom1899To1970 = 25569;
constexpr double kSecondsPerDay = 86400.0;

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, so February, with its leap day, is the last month of the
    // computed year.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct Civil
{
    long long year;
    unsigned month, day;
};

Civil civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

}  // namespace

double oleDateFromTime(std::time_t t)
{
    // When os::localTime gives no value, a zeroed tm is used instead: tm_year 0, tm_mon 0 and
    // tm_mday 0.
    const std::tm local = os::localTime(t).value_or(std::tm{});
    const long long days = daysFromCivil(local.tm_year + 1900LL, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // For example, 1970-01-01 12:00:00 local time gives 0 + 25569 days plus 43200 / 86400, which
    // is 25569.5.
    return double(days + kDaysFrom1899To1970) + seconds / kSecondsPerDay;
}

std::time_t timeFromOleDate(double date)
{
    const double whole = std::floor(date);
    const Civil c = civilFromDays(static_cast<long long>(whole) - kDaysFrom1899To1970);
    // All of the time of day goes into tm_sec, with hours and minutes left at zero. mktime
    // normalises it, including a fraction that rounds up to 86400 seconds, which becomes midnight
    // of the next day.
    const auto seconds = static_cast<long long>(std::llround((date - whole) * kSecondsPerDay));
    std::tm local{};
    local.tm_year = int(c.year - 1900);
    local.tm_mon = int(c.month) - 1;
    local.tm_mday = int(c.day);
    local.tm_sec = int(seconds);
    // A value of -1 lets mktime decide whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::string oleDateText(double date)
{
    const Civil c = civilFromDays(static_cast<long long>(std::floor(date)) - kDaysFrom1899To1970);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", c.year, c.month, c.day);
    return buf;
}

std::string oleTimeText(double date)
{
    // The modulo turns a fraction that rounds to 86400 into 00:00:00, while oleDateText still
    // shows the earlier day. For example, 0.75 gives 64800 seconds, shown as 18:00:00.
    const auto seconds = static_cast<long long>(std::llround((date - std::floor(date)) * kSecondsPerDay)) % 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

}  // namespace qrvn::core
