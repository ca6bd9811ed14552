#include "cli/cli.h"

#include "cli/commands.h"

#include <array>
#include <cstring>
#include <ostream>

namespace qrvn::cli {
namespace {

// Every subcommand, in the order the usage text lists them.
constexpr std::array kCommands{
    Command{"new", "new -o FILE.qvs", runNew},
    Command{"dump", "dump FILE.qvs", runDump},
    Command{"set", "set FILE.qvs PATH=VALUE ...", runSet},
    Command{"compile",
            "compile FILE.qvs (-o OUT.ini [--cs-installed] [--am-installed] | --game-dir DIR) [--no-smart] "
            "[--cs-enhance] [--am-enhance] [--no-cs-enhance] [--no-am-enhance] [--warnings-as-errors]",
            runCompile},
    Command{"import",
            "import RULES.INI -o OUT.qvs [--aftermath FILE | --no-aftermath] [--merge BASE.qvs] [--log FILE] "
            "[--log-missing-keys] [--no-log-incorrect] [--no-log-missing-sections] [--no-log-successes] "
            "[--weapon-none-if-not-found] [--only GROUP,...]",
            runImport},
    Command{"diff", "diff FILE.qvs [OTHER.qvs] [--verbose|--arrows] [--text]", runDiff},
    Command{"map",
            "map attach SETTINGS.qvs MAP.mpr [--no-smart] [--cs-enhance] [--am-enhance] [--cs-installed] "
            "[--am-installed] | map detach MAP.mpr -o OUT.qvs [import options] | map remove MAP.mpr --yes",
            runMap},
};

void printUsage(std::ostream& os)
{
    os << "usage: qrvn-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const Command& c : kCommands)
        os << "  qrvn-cli " << c.usage << "\n";
}

}  // namespace

const Command& command(const char* name)
{
    for (const Command& c : kCommands)
        if (std::strcmp(c.name, name) == 0)
            return c;
    return kCommands.front();
}

int usageError(const Command& c, std::ostream& err, const std::string& problem)
{
    err << "qrvn-cli " << c.name << ": " << problem << "\nusage: qrvn-cli " << c.usage << "\n";
    return kExitUsage;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(args.empty() ? err : out);
        return args.empty() ? kExitUsage : kExitOk;
    }
    for (const Command& c : kCommands)
        if (args[0] == c.name)
            return c.run(Args(args.begin() + 1, args.end()), out, err);
    err << "qrvn-cli: unknown command \"" << args[0] << "\"\n";
    printUsage(err);
    return kExitUsage;
}

}  // namespace qrvn::cli
