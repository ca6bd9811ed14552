#include "cli/cli.h"
#include "cli/commands.h"

#include <ostream>

namespace qrvn::cli {

int runNew(const Args&, std::ostream&, std::ostream& err) { return usageError(command("new"), err, "not yet"); }
int runDump(const Args&, std::ostream&, std::ostream& err) { return usageError(command("dump"), err, "not yet"); }
int runSet(const Args&, std::ostream&, std::ostream& err) { return usageError(command("set"), err, "not yet"); }

}  // namespace qrvn::cli
