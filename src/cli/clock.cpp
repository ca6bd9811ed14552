/*
 * Gives the current time as an OLE date, taking seconds from a non-empty SOURCE_DATE_EPOCH instead
 * of the system clock.
 */
#include "cli/clock.h"

#include "text/oledate.h"

#include <cstdlib>
#include <ctime>

namespace qrvn::cli {

double commandNow()
{
    std::time_t t = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch)
        t = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    return core::oleDateFromTime(t);
}

}  // namespace qrvn::cli
