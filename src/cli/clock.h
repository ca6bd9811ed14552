#pragma once

namespace qrvn::cli {

/// Now as an OLE date (local time); SOURCE_DATE_EPOCH, when set, makes output reproducible.
double commandNow();

}  // namespace qrvn::cli
