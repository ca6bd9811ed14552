/*
 * Loads settings files for the commands and turns each failure into the program's message. A file
 * named like a rules, Red Alchemist or map file is refused before any read. A truncated file gets
 * the load message with its name in upper case, and every other read error gets readErrorMessage.
 * If only the extra rules are damaged, the load still succeeds with a warning and the caller's
 * flag set.
 */
#include "cli/settingsio.h"

#include "files/session.h"
#include "platform/pathtext.h"

#include <ostream>

namespace qrvn::cli {

bool loadSettingsOrReport(const Command& command,
                          const std::string& file,
                          core::SettingsBlock& block,
                          std::ostream& err,
                          bool* extraRulesDamaged)
{
    using namespace core;
    if (isImportName(file)) {
        failure(command, err, "\"" + file + "\" is a rules, Red Alchemist or map file: use qrvn-cli import");
        return false;
    }
    std::string damaged;
    // The flag is cleared first, so a caller always reads a defined value even when the load
    // fails.
    if (extraRulesDamaged)
        *extraRulesDamaged = false;
    if (const ReadOutcome error = readSettingsFile(pathFromUtf8(file), block, &damaged)) {
        failure(command,
                err,
                error->kind == FileError::Kind::Truncated ? loadErrorMessage(upperCaseName(file))
                                                          : readErrorMessage(*error, file));
        return false;
    }
    // The window's notice: the settings loaded, their extra rules did not.
    if (!damaged.empty()) {
        warning(command, err, damagedExtraRulesMessage(fileNameOnly(file), damaged));
        if (extraRulesDamaged)
            *extraRulesDamaged = true;
    }
    return true;
}

int refuseDamagedOverwrite(const Command& command, const std::string& file, std::ostream& err)
{
    return failure(command,
                   err,
                   "\"" + file
                       + "\" was not changed: its extra rules could not be read and saving would lose them"
                         " for good (--drop-damaged-extra saves it without them).");
}

}  // namespace qrvn::cli
