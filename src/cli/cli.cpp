#include "cli/cli.h"

#include <ostream>

namespace qrvn::cli {

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    (void)args;
    (void)out;
    err << "usage: qrvn-cli COMMAND ...\n";
    return kExitUsage;
}

}  // namespace qrvn::cli
