#include "cli/settingsio.h"

#include "files/session.h"

#include <ostream>

namespace qrvn::cli {

bool loadSettingsOrReport(const std::string& file, core::SettingsBlock& block, std::ostream& err)
{
    using namespace core;
    if (isImportName(file)) {
        err << "\"" << file << "\" is a rules, Red Alchemist or map file: use qrvn-cli import\n";
        return false;
    }
    if (const ReadOutcome error = readSettingsFile(file, block)) {
        err << (error->kind == FileError::Kind::Truncated ? loadErrorMessage(upperCaseName(file))
                                                          : readErrorMessage(*error, file))
            << "\n";
        return false;
    }
    return true;
}

}  // namespace qrvn::cli
