#pragma once
// The JSON dump of a settings block: every field by its registry name.

#include "model/settingsblock.h"

#include <iosfwd>

namespace qrvn::cli {

void writeSettingsJson(std::ostream& out, const core::SettingsBlock& block);

}  // namespace qrvn::cli
