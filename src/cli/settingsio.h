#pragma once
// Loading settings files for the subcommands, with the program's own messages on failure.

#include "cli/commands.h"
#include "model/settingsblock.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace qrvn::cli {

/// Loads a settings or template file as the program's Open does; on failure prints the
/// program's message on `err` as a message of `command` and returns false. A file whose extra
/// rules are damaged loads without them, with the window's notice as a warning;
/// `extraRulesDamaged` then says so.
bool loadSettingsOrReport(const Command& command,
                          const std::string& file,
                          core::SettingsBlock& block,
                          std::ostream& err,
                          bool* extraRulesDamaged = nullptr);
/// The refusal to write a file back whose extra rules could not be read; kExitError.
int refuseDamagedOverwrite(const Command& command, const std::string& file, std::ostream& err);

}  // namespace qrvn::cli
