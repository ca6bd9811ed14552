// qrvn-cli cameo and mix in a build without the art library (the Windows cross build has no
// Nettle, GMP or libpng): the commands exist, say why they cannot run, and fail.
#include "cli/cli.h"
#include "cli/commands.h"

namespace qrvn::cli {

namespace {

int unavailable(const char* name, std::ostream& err)
{
    return failure(
        command(name), err, "this build of qrvn-cli reads no game art (it was built without Nettle, GMP and libpng)");
}

}  // namespace

int runCameo(const Args&, std::ostream&, std::ostream& err)
{
    return unavailable("cameo", err);
}

int runMix(const Args&, std::ostream&, std::ostream& err)
{
    return unavailable("mix", err);
}

}  // namespace qrvn::cli
