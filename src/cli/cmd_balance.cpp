// qrvn-cli balance, where-used and find: the workbench's tables, matchup grid, where-used answers
// and the main window's find box.
#include "balance/balancetable.h"
#include "balance/finder.h"
#include "balance/whereused.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/settingsio.h"
#include "model/catalogue.h"
#include "text/asciitext.h"

#include <ostream>

namespace qrvn::cli {
namespace {

using namespace core;
using namespace core::balance;

// Splits on commas and drops empty pieces, so "a,,b," gives {"a","b"} and "" gives nothing.
// Running the loop up to and including text.size() collects the last piece, which has no comma
// after it.
std::vector<std::string> splitList(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start)
            out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// "none" in any case gives -1. Any other name is looked up in the country list, and nullopt means
// no match.
std::optional<int> countryNamed(std::string_view name)
{
    if (text::lowerAscii(name) == "none")
        return -1;
    return findNumber(countryList(), name, true, 0);
}

}  // namespace

// Prints either a matchup grid, when --matchup and --vs are given, or the table for one kind.
// Repeating an option keeps its last value.
int runBalance(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("balance");
    std::string file;
    Kind kind = Kind::Vehicles;
    Options options;
    TableFormat format = TableFormat::Text;
    std::optional<std::string> target;
    std::optional<std::string> matchup;
    std::optional<std::string> versus;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and advances i past it. It fails when the
        // option is the last argument.
        const auto value = [&](std::string& into) {
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        std::string v;
        // All value-taking options have their value taken here first and are then handled by the
        // chain below.
        if (a == "--kind" || a == "--target" || a == "--fps" || a == "--country" || a == "--difficulty"
            || a == "--format" || a == "--matchup" || a == "--vs" || a == "--columns" || a == "--stance"
            || a == "--power") {
            if (!value(v))
                return usageError(self, err, a + " needs a value");
        } else if (a.starts_with("-")) {
            return usageError(self, err, "unknown option " + a);
        } else if (file.empty()) {
            file = a;
            continue;
        } else {
            return usageError(self, err, "expected one settings file");
        }
        if (a == "--kind") {
            const auto k = kindNamed(text::lowerAscii(v));
            if (!k)
                return usageError(self,
                                  err,
                                  "unknown kind " + v
                                      + " (infantry, vehicles, ships, aircraft, structures, weapons or warheads)");
            kind = *k;
        } else if (a == "--target") {
            target = v;
        } else if (a == "--fps") {
            if (v != "15" && v != "20")
                return usageError(self, err, "--fps is 15 or 20");
            // Only "15" or "20" reach stoi here.
            options.fps = std::stoi(v);
        } else if (a == "--country") {
            const auto c = countryNamed(v);
            if (!c)
                return usageError(self, err, "unknown country " + v);
            // The same country applies to both attacker and defender, and so does the difficulty
            // below.
            options.attacker.country = options.defender.country = *c;
        } else if (a == "--difficulty") {
            const auto d = findNumber(difficultyList(), v, true, 0);
            if (!d)
                return usageError(self, err, "unknown difficulty " + v + " (Easy, Normal or Difficult)");
            options.attacker.difficulty = options.defender.difficulty = *d;
        } else if (a == "--stance") {
            if (v == "standing")
                options.stance = Stance::Standing;
            else if (v == "scared")
                options.stance = Stance::Scared;
            else if (v == "prone")
                options.stance = Stance::Prone;
            else
                return usageError(self, err, "--stance is standing, scared or prone");
        } else if (a == "--power") {
            // A single trailing "%" is dropped, so "75%" becomes "75".
            const std::string digits = v.ends_with("%") ? v.substr(0, v.size() - 1) : v;
            // Limiting the length to three digits before calling stoi keeps it in range. "100"
            // passes and "101" or "0100" fail.
            if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos
                || std::stoi(digits) > 100)
                return usageError(self, err, "--power is a percentage from 0 to 100");
            options.powerPercent = std::stoi(digits);
        } else if (a == "--format") {
            const auto f = tableFormatNamed(v);
            if (!f)
                return usageError(self, err, "unknown format " + v + " (text, csv, json or md)");
            format = *f;
        } else if (a == "--matchup") {
            matchup = v;
        } else if (a == "--vs") {
            versus = v;
        } else if (a == "--columns") {
            // Only a known column can pass, because each key is checked against the computed table
            // further down.
            keys = splitList(v);
        }
    }
    if (file.empty())
        return usageError(self, err, "expected a settings file");
    // The two options must come together; one without the other is a usage error.
    if (matchup.has_value() != versus.has_value())
        return usageError(self, err, "--matchup and --vs go together");

    // Unlike cameo, this command needs a settings file and has no default block.
    SettingsBlock block;
    if (!loadSettingsOrReport(self, file, block, err))
        return kExitError;

    // Resolves a comma list of names against the loaded block. It stops at the first unknown name
    // after reporting it.
    const auto objects = [&](const std::string& list, std::vector<ObjectRef>& into) {
        for (const std::string& name : splitList(list)) {
            const auto o = findObjectNamed(block, name);
            if (!o) {
                report(self, err, "unknown object " + name);
                return false;
            }
            into.push_back(*o);
        }
        return true;
    };
    if (matchup) {
        std::vector<ObjectRef> attackers;
        std::vector<ObjectRef> defenders;
        // An unknown object name exits with the usage code 2, though its message goes through
        // report.
        if (!objects(*matchup, attackers) || !objects(*versus, defenders))
            return kExitUsage;
        // A list made only of commas, such as ",", splits to nothing and is caught here.
        if (attackers.empty() || defenders.empty())
            return usageError(self, err, "--matchup and --vs each need at least one object");
        const Arithmetic math(block, options);
        out << formatMatchup(computeMatchup(math, attackers, defenders), format, options.fps);
        return kExitOk;
    }

    std::optional<ObjectRef> targetObject;
    // An unknown --target gets the same handling as an unknown matchup name, exit code 2.
    if (target) {
        targetObject = findObjectNamed(block, *target);
        if (!targetObject) {
            report(self, err, "unknown object " + *target);
            return kExitUsage;
        }
    }
    const Table table = computeTable(block, kind, options, targetObject);
    // Keys are checked only after the table is built, because the available columns depend on the
    // kind and the target. The message lists every valid key.
    for (const std::string& k : keys)
        if (!findColumn(table.columns, k)) {
            std::string known;
            for (const Column& c : table.columns)
                known += (known.empty() ? "" : ", ") + c.key;
            return usageError(self, err, "unknown column " + k + " (" + known + ")");
        }
    out << formatTable(block, table, format, keys);
    return kExitOk;
}

// Any argument starting with "-", a lone "-" included, is rejected before the count check.
int runWhereUsed(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("where-used");
    for (const std::string& a : args)
        if (a.starts_with("-"))
            return usageError(self, err, "unknown option " + a);
    if (args.size() != 2)
        return usageError(self, err, "expected a settings file and a name");
    SettingsBlock block;
    if (!loadSettingsOrReport(self, args[0], block, err))
        return kExitError;
    const auto found = whereUsed(block, args[1]);
    // An empty answer is treated as an unknown name and exits 1.
    if (found.empty()) {
        report(self, err, "no weapon, warhead, projectile, structure or owner is named " + args[1]);
        return kExitError;
    }
    out << whereUsedText(found);
    return kExitOk;
}

int runFind(const Args& args, std::ostream& out, std::ostream& err)
{
    const Command& self = command("find");
    std::vector<std::string> positional;
    bool json = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--format") {
            if (i + 1 >= args.size())
                return usageError(self, err, "--format needs a value");
            const std::string& v = args[++i];
            if (v != "text" && v != "json")
                return usageError(self, err, "unknown format " + v + " (text or json)");
            json = v == "json";
        } else if (a.starts_with("-") && a != "-") {
            return usageError(self, err, "unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2)
        return usageError(self, err, "expected a settings file and a text to find");
    SettingsBlock block;
    if (!loadSettingsOrReport(self, positional[0], block, err))
        return kExitError;
    // Searches with kFindAll. No match at all exits 1, after the message on err.
    const auto found = Finder(block).find(positional[1], kFindAll);
    if (found.empty()) {
        report(self, err, "nothing matches " + positional[1]);
        return kExitError;
    }
    out << (json ? findJson(found) : findText(found));
    return kExitOk;
}

}  // namespace qrvn::cli
