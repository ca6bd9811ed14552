#pragma once
// Loading settings files for the subcommands, with the program's own messages on failure.

#include "cli/commands.h"
#include "model/settingsblock.h"

#include <iosfwd>
#include <string>

namespace qrvn::cli {

/// Loads a settings or template file as the program's Open does; on failure prints the
/// program's message on `err` as a message of `command` and returns false.
bool loadSettingsOrReport(const Command& command,
                          const std::string& file,
                          core::SettingsBlock& block,
                          std::ostream& err);

}  // namespace qrvn::cli
