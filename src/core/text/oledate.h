#pragma once
// Dates as the settings block stores them: days since 30 December 1899 in local time, the time
// of day as the fraction (the OLE automation date). 0 means "not set".

#include <ctime>
#include <string>

namespace qrvn::core {

/// The OLE date of a moment, in the local time zone.
double oleDateFromTime(std::time_t t);
/// The moment an OLE date stands for, read as local time.
std::time_t timeFromOleDate(double date);
/// "YYYY-MM-DD" and "HH:MM:SS" of an OLE date (no time zone conversion: the date already is local).
std::string oleDateText(double date);
std::string oleTimeText(double date);

}  // namespace qrvn::core
