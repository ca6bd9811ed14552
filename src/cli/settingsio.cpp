#include "cli/settingsio.h"

#include "files/session.h"

#include <ostream>

namespace qrvn::cli {

bool loadSettingsOrReport(const Command& command,
                          const std::string& file,
                          core::SettingsBlock& block,
                          std::ostream& err)
{
    using namespace core;
    if (isImportName(file)) {
        failure(command, err, "\"" + file + "\" is a rules, Red Alchemist or map file: use qrvn-cli import");
        return false;
    }
    if (const ReadOutcome error = readSettingsFile(file, block)) {
        failure(command,
                err,
                error->kind == FileError::Kind::Truncated ? loadErrorMessage(upperCaseName(file))
                                                          : readErrorMessage(*error, file));
        return false;
    }
    return true;
}

}  // namespace qrvn::cli
