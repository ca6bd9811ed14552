/*
 * Runs the qrvn-cli command line. A fixed table pairs each subcommand's name with its usage line,
 * help text and run function, and run hands the arguments after the first to the command that
 * first argument names. For the length of one run call, the stream passed in serves as standard
 * input for every command through standardInput. Afterwards standard output is flushed and
 * checked, so that lost output becomes an error exit. Shared helpers prefix messages with the
 * command's name, check output paths against the inputs and against each other, and read rules
 * text from a file or from standard input.
 */
#include "cli/cli.h"

#include "cli/commands.h"
#include "files/settingsfile.h"
#include "io/inputread.h"
#include "io/safewrite.h"
#include "platform/pathtext.h"
#include "rules/importrun.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <ostream>

namespace qrvn::cli {
namespace {

// Every subcommand, in the order the usage text lists them.
constexpr std::array kCommands{
    Command{"new",
            "new -o FILE.qvs",
            "Writes a settings file holding the defaults.\n"
            "\n"
            "  -o FILE.qvs   the file to write (a regular file is replaced; a folder, device or pipe is refused)\n"
            "\n"
            "SOURCE_DATE_EPOCH (seconds since 1970, UTC), when set, is the creation date, so the file is\n"
            "reproducible.\n",
            runNew},
    Command{"dump",
            "dump FILE.qvs",
            "Prints every field of a settings or template file as one JSON object on standard output.\n"
            "Decimals that are no finite number are written as the strings \"NaN\", \"Infinity\" and\n"
            "\"-Infinity\". The whole shape is described in docs/formats/settings-json.md.\n",
            runDump},
    Command{"set",
            "set FILE.qvs PATH=VALUE ... [--drop-damaged-extra]",
            "Changes fields of a settings file in place; nothing is saved unless every assignment is valid.\n"
            "\n"
            "  PATH    GROUP.FIELD (general.CrateRegen), GROUP.RECORD.FIELD (vehicles.V2RL.Cost),\n"
            "          GROUP.RECORD.FIELD.ELEMENT (vehicles.1TNK.Owner.england, warheads.HE.Verses.2),\n"
            "          custom.GROUP.RECORD (custom.structures.IRON); `qrvn-cli dump` shows every name\n"
            "  VALUE   a number in the field's range, or for a field that selects from a list the\n"
            "          entry's name (vehicles.1TNK.Primary=75mm, vehicles.1TNK.Armor=heavy, none);\n"
            "          text as UTF-8 on one line, without \";\" in names; a field of several elements\n"
            "          given without an element takes a comma-separated list\n"
            "\n"
            "header.FileVersion stays 9; header.AddOnFlags takes 4 to 7.\n"
            "extra=@FRAGMENT.ini replaces the extra rules (sections and keys no field holds, written into\n"
            "every compile) with the fragment's text; extra= clears them. UTF-8 text is stored in the\n"
            "game's code page (Windows-1252), and a character that has no form there is refused; extra\n"
            "rules hold at most 67108864 bytes (64 MiB).\n"
            "target=1998|cncnet|remastered sets the game edition the settings are compiled for (Red Alert\n"
            "1998, Red Alert 1998 + CnCNet, Remastered Collection); a file for Red Alert 1998 keeps its\n"
            "16006-byte layout.\n"
            "A value outside the range its editor offers is set with a warning.\n"
            "\n"
            "  --drop-damaged-extra   save a file whose extra rules could not be read (they are damaged)\n"
            "                         without them; without it such a file is not changed\n",
            runSet},
    Command{"compile",
            "compile FILE.qvs (-o OUT.ini [--cs-installed] [--am-installed] | --game-dir DIR | --spawn-folder DIR | "
            "--mod-folder DIR --mod-name NAME [--author A] [--version X.Y] [--description D] [--workshop]) "
            "[--target 1998|cncnet|remastered] [--no-smart] "
            "[--cs-enhance] [--am-enhance] [--no-cs-enhance] [--no-am-enhance] [--warnings-as-errors]",
            "Compiles a settings file into rules text.\n"
            "\n"
            "  --target T             the game edition to compile for, instead of the one the settings\n"
            "                         name: 1998 (Red Alert 1998), cncnet (Red Alert 1998 + CnCNet) or\n"
            "                         remastered (Remastered Collection)\n"
            "  --spawn-folder DIR     online play (cncnet): SPAWN.XDP (and SPAWNAM.XDP) in DIR instead of\n"
            "                         RULES.INI and AFTRMATH.INI, old files kept as .BAK\n"
            "  --mod-folder DIR       a Remastered Collection mod (remastered): DIR/NAME/ccmod.json, and\n"
            "                         RULES.INI (AFTRMATH.INI) in DIR/NAME and DIR/NAME/Data\n"
            "  --mod-name NAME        the mod's name, also its folder's\n"
            "  --author A, --description D, --version X.Y\n"
            "                         the mod's manifest (version 1.0 unless given; X at least 1)\n"
            "  --workshop             a Steam Workshop upload: DIR/NAME_Workshop/NAME/...\n"
            "  -o OUT.ini             one file holding all text; an existing file is kept as OUT.BAK;\n"
            "                         -o - writes the text to standard output\n"
            "  --game-dir DIR         RULES.INI (and AFTRMATH.INI) in the game folder, old files kept as .BAK;\n"
            "                         the add-ons installed there are detected\n"
            "  --cs-installed         with -o: Counterstrike is installed\n"
            "  --am-installed         with -o: Aftermath (and so Counterstrike) is installed\n"
            "  --no-smart             write every key, not only those that differ from the game's own\n"
            "  --cs-enhance           write the Counterstrike enhancements\n"
            "  --am-enhance           write the Aftermath enhancements\n"
            "  --warnings-as-errors   exit 3 when the compile warns\n"
            "\n"
            "Warnings go to standard error. An output that is a folder, device or pipe, the settings\n"
            "file itself, a name ending .BAK (it would be its own backup) or a file marked read-only is\n"
            "refused and nothing is written.\n",
            runCompile},
    Command{"import",
            "import (RULES.INI | -) -o OUT.qvs [--aftermath FILE | --no-aftermath] [--merge BASE.qvs] [--log FILE] "
            "[--log-missing-keys] [--no-log-incorrect] [--no-log-missing-sections] [--no-log-successes] "
            "[--weapon-none-if-not-found] [--only GROUP,...] [--strict]",
            "Imports a rules file (or a .rap or map file) into a settings file; - reads standard input.\n"
            "\n"
            "  -o OUT.qvs                   the settings file to write\n"
            "  --aftermath FILE             append an Aftrmath.ini to the text read\n"
            "  --no-aftermath               do not mention an Aftrmath.ini standing beside the file\n"
            "  --merge BASE.qvs             start from these settings instead of the defaults\n"
            "  --log FILE                   write the conversion log there (default: standard output)\n"
            "  --log-missing-keys           log keys the file does not set\n"
            "  --no-log-incorrect           do not log values that are not valid\n"
            "  --no-log-missing-sections    do not log sections the file lacks\n"
            "  --no-log-successes           do not log the sections converted\n"
            "  --weapon-none-if-not-found   an unknown weapon name becomes none\n"
            "  --only GROUP,...             convert only these groups: general, multiplayer, recharge, ai, iq,\n"
            "                               countries, difficulty, infantry, vehicles, structures, weapons,\n"
            "                               projectiles, warheads, lands, powerups, aftermath\n"
            "  --strict                     exit 4 when the log holds invalid values, sections not found or\n"
            "                               values the settings cannot hold\n"
            "\n"
            "No output may be an input or the other output; a folder, device or pipe is refused. An input\n"
            "larger than 128 MiB (standard input too) is refused.\n",
            runImport},
    Command{"diff",
            "diff FILE.qvs [OTHER.qvs] [--verbose|--arrows] [--format text|md|csv|html|json]",
            "Lists the differences of a settings file from the defaults, or from OTHER.qvs.\n"
            "\n"
            "  --verbose   relations in words (\"up from\"), the default\n"
            "  --arrows    relations as ^, v and <>\n"
            "  --format F  the report as a whole: text (boxed, as the program saves it; --text for\n"
            "              short), md (Markdown), csv, html or json; UTF-8 except text. Without it: one\n"
            "              line per row, the four cells separated by tabs\n"
            "\n"
            "A settings file larger than 128 MiB is refused.\n"
            "Exit code 0: no differences, 1: differences, 2: an error.\n",
            runDiff},
    Command{"map",
            "map attach SETTINGS.qvs MAP.mpr [--no-smart] [--cs-enhance] [--am-enhance] [--cs-installed] "
            "[--am-installed] | map attach SETTINGS.qvs --to-folder OUT DIR_OR_MAPS... [compile options] | "
            "map detach MAP.mpr -o OUT.qvs [import options] | map remove MAP.mpr --yes",
            "Settings in map files.\n"
            "\n"
            "  attach SETTINGS.qvs MAP.mpr   compile the settings into the map (kept as MAP.BAK first);\n"
            "                                the compile options are those of qrvn-cli compile\n"
            "  attach SETTINGS.qvs --to-folder OUT DIR_OR_MAPS...\n"
            "                                attach the settings to copies of many maps in the folder OUT\n"
            "                                (made when missing); the maps stay as they are. A folder named\n"
            "                                gives its .mpr files and its .ini files with a [Basic] section.\n"
            "                                Files of the same base name (a preview picture, a description)\n"
            "                                are copied along; a copy that exists is kept as .BAK first, and\n"
            "                                a copy that would replace a map or a file read is refused. One\n"
            "                                line per map says what became of it; exit 1 when any was not\n"
            "                                attached\n"
            "  detach MAP.mpr -o OUT.qvs     import the settings of a map (options of qrvn-cli import)\n"
            "  remove MAP.mpr --yes          take the settings out of the map (kept as MAP.BAK first)\n",
            runMap},
    Command{"lint",
            "lint (FILE | -) [--format text|json] [--mplayer MPLAYER.INI] [--target 1998|cncnet|remastered]",
            "Lists what the game will make of a rules file, map or mission file (- reads standard input),\n"
            "one finding a line as FILE:LINE:COLUMN: KIND: MESSAGE (a finding about the whole file has line 0).\n"
            "\n"
            "  --format json         the findings as one JSON object (or an object holding \"error\")\n"
            "  --mplayer FILE        the MPLAYER.INI of the game's Aftermath data: a map's keys it sets\n"
            "                        in multiplayer games with Aftermath units are listed\n"
            "  --target T            the game edition that reads the file (default 1998): 1998, cncnet\n"
            "                        (CnCNet's keys are known; one read only from RULES.INI at start-up is\n"
            "                        listed in AFTRMATH.INI, SPAWNAM.XDP or a map) or remastered\n"
            "\n"
            "A file larger than 128 MiB is refused.\n"
            "Exit code 0: nothing found, 1: findings, 2: a file cannot be read or is no rules text (UTF-16\n"
            "text, binary data, a settings file), or a usage error.\n",
            runLint},
    Command{"fingerprint",
            "fingerprint (FILE | -)... [--target 1998|cncnet|remastered]",
            "Prints a short hash of what the game reads from rules files: RULES.INI alone, RULES.INI and\n"
            "AFTRMATH.INI in that order, or a map's rules; - reads standard input. Comments, blank lines,\n"
            "key order, line ends and the letter case of values the game ignores do not change it; any value the game "
            "reads\n"
            "differently does. Players compare it before a match. A line per file then says what the\n"
            "game compares of that file in network games. A file larger than 128 MiB is refused.\n"
            "\n"
            "--target names the game edition that reads the files (default 1998): the Remastered\n"
            "Collection reads no difficulty sections and holds 16.16 fixed point, CnCNet's edition reads its\n"
            "own keys (those read at start-up from the first file only).\n"
            "\n"
            "Exit code 2: a file cannot be read or is no rules text (UTF-16 text, binary data, a settings\n"
            "file), or a usage error.\n",
            runFingerprint},
    Command{"cameo",
            "cameo GAME_DIR ID... -o OUT_DIR [--settings FILE.qvs]",
            "Writes the cameos (the game's sidebar build icons) of objects as PNG files, read from the\n"
            "player's own game files in GAME_DIR as the game finds them: a loose file first, then the\n"
            "archives (REDALERT.MIX and the archives inside it, the add-ons' when present).\n"
            "\n"
            "  ID                 an infantry, vehicle or structure identifier (E1, 1TNK, FACF), or a\n"
            "                     superweapon icon (SONR ATOM WARP PBMB PINF CAM INFX GPSS)\n"
            "  -o OUT_DIR         the folder for ID.png (made when missing; a file there is replaced)\n"
            "  --settings FILE    follow the Image names and TechLevels of these settings\n"
            "\n"
            "Exit code 1 when any picture could not be written (an object the game draws no cameo for,\n"
            "a missing or damaged file).\n",
            runCameo},
    Command{"mix",
            "mix list ARCHIVE",
            "Lists the entries of one of the game's MIX archives: identifier (hexadecimal), offset, size,\n"
            "and the file name where it is one the program looks up. The first line describes the form\n"
            "(plain or extended, enciphered index, SHA-1 digest). Exit code 1 when the archive is\n"
            "damaged or its digest does not match.\n",
            runMix},
    Command{"balance",
            "balance FILE.qvs [--kind K] [--target ID] [--fps 15|20] [--country C] [--difficulty D] "
            "[--stance standing|scared|prone] [--power P] [--columns KEY,...] [--format text|csv|json|md] | "
            "balance FILE.qvs --matchup ATTACKER,... --vs DEFENDER,... [options]",
            "Prints what the settings make of every object of a kind: the stored values beside the\n"
            "computed ones (build time, refund, repair cost, cells per second, damage and damage per\n"
            "second against each armour class, per 1 000 credits, hits and time to kill), as the game\n"
            "computes them. Or the matchup grid: hits to kill and seconds for each attacker's primary\n"
            "weapon against each defender.\n"
            "\n"
            "  --kind K        infantry, vehicles (the default), ships, aircraft, structures, weapons or\n"
            "                  warheads\n"
            "  --target ID     the fight columns against this object (an identifier or display name);\n"
            "                  without it against heavy armour, with no hits or time to kill\n"
            "  --fps N         frames per second: 15 (the design rate, the default) or 20\n"
            "  --country C     both sides play this country (England ... Spain; none, the default, takes\n"
            "                  the difficulty alone, as a campaign does)\n"
            "  --difficulty D  Easy, Normal (the default) or Difficult for both sides\n"
            "  --stance S      infantry that is hit: scared (the default: prone after the first hit),\n"
            "                  standing or prone\n"
            "  --power P       power over drain in percent for build times (100 by default)\n"
            "  --columns K,... only these columns (their keys as the json format names them)\n"
            "  --format F      text (aligned columns, the default), csv, json or md; UTF-8\n"
            "  --matchup A,... --vs D,...   the grid of attackers against defenders\n"
            "\n"
            "Exit code 1: the settings file cannot be read; 2: a usage error or an unknown object.\n",
            runBalance},
    Command{"where-used",
            "where-used FILE.qvs NAME",
            "Lists what uses NAME in the settings: the objects carrying a weapon (primary, secondary),\n"
            "the weapons using a warhead or a projectile, the objects a structure unlocks as their\n"
            "prerequisite, the objects an owner (england, allies, ...) can build. Letter case is ignored.\n"
            "\n"
            "Exit code 1: the file cannot be read, or nothing is named NAME; 2: a usage error.\n",
            runWhereUsed},
    Command{"find",
            "find FILE.qvs TEXT [--format text|json]",
            "Finds what the main window's find box finds: objects, weapons, warheads and projectiles\n"
            "by rules identifier (2TNK, 75mm) or display name, the keys the editors write (Verses,\n"
            "Passengers), a record's key (\"2TNK Cost\"), and what uses an exactly named weapon,\n"
            "warhead, projectile, structure or owner. Letter case is ignored. Each line gives how it\n"
            "matched, its kind, identifier, name, the key its editor focuses and why it is listed;\n"
            "json adds the editor and control.\n"
            "\n"
            "Exit code 1: the file cannot be read, or nothing matches TEXT; 2: a usage error.\n",
            runFind},
};

// Writes each command's usage line in table order. runCommand sends this to standard error on a
// usage error and to standard output when help was asked for.
void printUsage(std::ostream& os)
{
    os << "usage: qrvn-cli COMMAND [ARGS]\n\ncommands:\n";
    for (const Command& c : kCommands)
        os << "  qrvn-cli " << c.usage << "\n";
    os << "\nqrvn-cli COMMAND --help describes one command.\n";
}

// The stream that standardInput returns. It is null outside run; run sets it for one command and
// then puts the previous value back.
std::istream* g_standardInput = nullptr;

// Every argument is checked, not only the first, so `qrvn-cli compile FILE.qvs --help` prints the
// compile help instead of compiling.
bool asksForHelp(const Args& args)
{
    return std::ranges::any_of(args, [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace

// Matches the table's names exactly and case-sensitively. A name not in the table gives the first
// entry, so the returned reference is always valid.
const Command& command(const char* name)
{
    for (const Command& c : kCommands)
        if (std::strcmp(c.name, name) == 0)
            return c;
    return kCommands.front();
}

// Builds the whole message as one string: the prefix "qrvn-cli NAME: ", then the text, then one
// final newline. For example, the text "a\nb" reported for set gives the line "qrvn-cli set: a"
// followed by the line "  b".
void report(const Command& c, std::ostream& err, std::string_view text)
{
    // One write: standard error is unbuffered, and a compile may report a thousand warnings.
    std::string line = "qrvn-cli " + std::string(c.name) + ": ";
    // Reserves room for the prefix, the text and the final newline. Each newline inside the text
    // needs two more characters beyond that.
    line.reserve(line.size() + text.size() + 1);
    // Two spaces after each embedded newline indent the continuation lines under the prefix.
    for (char ch : text) {
        line += ch;
        if (ch == '\n')
            line += "  ";
    }
    line += '\n';
    err << line;
}

// Reports the text and returns kExitError, so a command can simply end with `return failure(...)`.
int failure(const Command& c, std::ostream& err, std::string_view text)
{
    report(c, err, text);
    return kExitError;
}

// Uses the same prefix and indentation as report, with "warning: " before the text. It returns
// nothing, leaving the exit code to the caller.
void warning(const Command& c, std::ostream& err, std::string_view text)
{
    report(c, err, "warning: " + std::string(text));
}

// The problem goes out through report. The command's usage line follows without the prefix, and
// the exit code is kExitUsage.
int usageError(const Command& c, std::ostream& err, const std::string& problem)
{
    report(c, err, problem);
    err << "usage: qrvn-cli " << c.usage << "\n";
    return kExitUsage;
}

// Returns false after reporting the first refused output, so at most one message is written; true
// means every output passed. Each output is first checked by core::checkOutput against all inputs
// plus every other output. It is then compared with each later output for resolving to the same
// file.
bool checkOutputs(const Command& c,
                  const std::vector<std::filesystem::path>& outputs,
                  const std::vector<std::filesystem::path>& inputs,
                  std::ostream& err)
{
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // For outputs A and B with input I, A is checked against {I, B} and B against {I, A}.
        std::vector<std::filesystem::path> others = inputs;
        for (std::size_t j = 0; j < outputs.size(); ++j)
            if (j != i)
                others.push_back(outputs[j]);
        // core::checkOutput decides whether to refuse and supplies the message. failure's exit
        // code is dropped here, because the caller only sees false.
        if (const core::OutputCheck check = core::checkOutput(outputs[i], others); check.refused()) {
            failure(c, err, check.message);
            return false;
        }
        // Two new names for one file: the second write would replace the first.
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            // weakly_canonical resolves symbolic links and dot segments in the part of the path
            // that exists. So two spellings of an existing file, such as x.ini and ./x.ini,
            // compare equal. If either call fails, this pair is not judged here.
            std::error_code ec1, ec2;
            const auto a = std::filesystem::weakly_canonical(outputs[i], ec1);
            const auto b = std::filesystem::weakly_canonical(outputs[j], ec2);
            // Two outputs that resolve to the same path are refused even when core::checkOutput
            // let each of them pass.
            if (!ec1 && !ec2 && a == b) {
                failure(
                    c, err, "\"" + core::utf8Text(outputs[j]) + "\" is named for two outputs; nothing was written.");
                return false;
            }
        }
    }
    return true;
}

// Commands read standard input through this, so that run's caller can supply its own stream.
// Called outside run, it returns std::cin.
std::istream& standardInput()
{
    // The installed stream is only borrowed from run's caller and must stay alive for the whole
    // run call.
    return g_standardInput ? *g_standardInput : std::cin;
}

// Reads a whole rules file, or standard input when name equals kStandardStream, as raw bytes. On
// failure it returns nullopt and puts a one-line reason in problem.
std::optional<std::string> readRulesInput(const std::string& name, std::string& problem)
{
    std::string bytes;
    const bool standard = name == kStandardStream;
    // A folder gets its own message before any read is tried. Errors from this check are ignored,
    // and the read then reports whatever went wrong.
    if (!standard) {
        std::error_code ec;
        if (std::filesystem::is_directory(core::pathFromUtf8(name), ec)) {
            problem = "\"" + name + "\" is a folder, not a file; it could not be read.";
            return std::nullopt;
        }
    }
    // The size limit and read errors come from core::readInputStream and core::readInputFile. A
    // TooLarge error gets its own message naming the input, and other errors get the general read
    // message.
    const auto error = standard ? core::readInputStream(standardInput(), bytes, "standard input")
                                : core::readInputFile(core::pathFromUtf8(name), bytes);
    if (error) {
        problem = error->kind == core::FileError::Kind::TooLarge
                      ? core::inputTooLargeMessage(standard ? "standard input" : name)
                      : core::readErrorMessage(*error, standard ? "standard input" : name);
        return std::nullopt;
    }
    // Bytes that were read without error are still refused when core::looksLikeRulesText rejects
    // them, so UTF-16 text or binary data never reaches a command as rules text.
    if (!core::looksLikeRulesText(bytes)) {
        problem = (standard ? std::string("stdin") : name) + ": not a rules text file (UTF-16 text or binary data)";
        return std::nullopt;
    }
    // The bytes are returned exactly as read; no decoding happens here.
    return bytes;
}

// The overload for the real process: standard input is std::cin.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    return run(args, std::cin, out, err);
}

namespace {

// Every command that writes to standard output ends here: output that did not arrive (a full
// disk, a closed pipe) is an error, never a success with cut text.
int checkedOutput(int code, const char* name, std::ostream& out, std::ostream& err)
{
    // Whether the stream had already failed is noted before the flush. In that case errno no
    // longer describes the earlier failure.
    const bool failedBefore = !out;
    // Cleared so that any errno seen after the flush can only have been set by it.
    errno = 0;
    out.flush();
    // A stream that is still good after the flush keeps the command's own exit code, whatever it
    // was.
    if (out)
        return code;
    const int error = errno;
    err << "qrvn-cli" << (name ? std::string(" ") + name : std::string()) << ": standard output could not be written";
    // The system's reason is added only when the flush itself caused the failure and set errno.
    if (!failedBefore && error != 0)
        err << " (" << std::strerror(error) << ")";
    err << "; what it shows is incomplete\n";
    // kExitError replaces the command's code, even a success, because what was shown is
    // incomplete.
    return kExitError;
}

// With no arguments, the usage goes to standard error as a usage error. An explicit "--help", "-h"
// or "help" prints the same usage to standard output and succeeds.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printUsage(args.empty() ? err : out);
        return args.empty() ? kExitUsage : kExitOk;
    }
    // The first argument must equal a command's name exactly.
    for (const Command& c : kCommands)
        if (args[0] == c.name) {
            // rest leaves out the command name, so each run function sees only its own arguments.
            const Args rest(args.begin() + 1, args.end());
            if (asksForHelp(rest)) {
                // Prints the usage line, a blank line, then the help text, which ends with its own
                // newline.
                out << "usage: qrvn-cli " << c.usage << "\n\n" << c.help;
                return kExitOk;
            }
            // The command's return value becomes the exit code unless standard output then fails
            // to flush.
            return c.run(rest, out, err);
        }
    // An unknown first argument, such as a misspelt command, is reported with the full usage and
    // gives kExitUsage.
    err << "qrvn-cli: unknown command \"" << args[0] << "\"\n";
    printUsage(err);
    return kExitUsage;
}

}  // namespace

// Installs in as the standard input that commands see, runs the command, then checks standard
// output. The stream that was installed before comes back when run returns, so a run called during
// another run leaves the outer stream in place.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err)
{
    std::istream* const previous = g_standardInput;
    g_standardInput = &in;
    struct Restore
    {
        std::istream* previous;
        // Restoring in a destructor means the reset also happens when runCommand leaves through an
        // exception.
        ~Restore() { g_standardInput = previous; }
    } restore{previous};
    // Every read through standardInput during the command goes to in.
    const int code = runCommand(args, out, err);
    // The name in the message is the first argument as typed, whether or not it named a command.
    // With no arguments, the message carries no name.
    return checkedOutput(code, args.empty() ? nullptr : args[0].c_str(), out, err);
}

}  // namespace qrvn::cli
