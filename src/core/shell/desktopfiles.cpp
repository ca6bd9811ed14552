/*
 * Writes and removes the per-user desktop integration: shared-mime-info packages, desktop entries,
 * the program's entries in mimeapps.list, and shortcut link files. Text builders produce each
 * file's contents, and readGroup, execArguments and splitList read those texts back by the same
 * rules, so registeredTypes can tell what is installed. Every file goes through writeTextFile,
 * which writes a temporary file beside the target and then replaces the target. Every write,
 * removal and command result is gathered in one Outcome. registerTypes runs host commands only
 * after all of its file changes succeeded.
 */
#include "shell/desktopfiles.h"

#include "io/safewrite.h"
#include "platform/oslayer.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qrvn::core::desktop {

namespace fs = std::filesystem;

namespace {

// One row per FileType: its mime type, its extension without the dot, the comment for its package
// and its glob weight.
struct TypeInfo
{
    FileType type;
    std::string_view mime;
    std::string_view extension;
    std::string_view comment;
    int globWeight;  ///< 50 is shared-mime-info's usual weight
};

// mimePackage returns nothing for Ini, so that row's empty comment and zero weight never reach a
// file.
constexpr TypeInfo kTypes[] = {
    {FileType::Qvs, "application/x-quorvane98-settings", "qvs", "Quorvane 98 Settings", 50},
    {FileType::Qvt, "application/x-quorvane98-template", "qvt", "Quorvane 98 Settings Template", 50},
    {FileType::Rap, "application/x-red-alchemist-settings", "rap", "Red Alchemist Settings", 10},
    // The system's own type of .ini files.
    {FileType::Ini, "application/x-wine-extension-ini", "ini", "", 0},
};

// A linear search of kTypes. A value missing from the table falls back to the first row, so a
// valid static reference is always returned.
const TypeInfo& info(FileType type)
{
    for (const auto& t : kTypes) {
        if (t.type == type)
            return t;
    }
    return kTypes[0];
}

// caption is the text shown for the choice, target is a file name inside the program's folder, and
// linkName is the file name of the link.
struct LinkInfo
{
    LinkChoice choice;
    std::string_view caption;
    std::string_view target;
    std::string_view linkName;  ///< without ".desktop"
};

// The WebSites row has an empty linkName, which is how removeShortcuts skips it; its links come
// from kWebSites instead.
constexpr LinkInfo kLinks[] = {
    {LinkChoice::Application, "Application File", "", "Quorvane 98"},
    {LinkChoice::Help, "On-Line Help", "Quorvane.hlp", "Quorvane 98 Manual"},
    {LinkChoice::Support, "Pellmoor On-Line Support Client", "PellmoorSupp.exe", "Pellmoor Software Support Client"},
    {LinkChoice::ReadMe, "Read Me File", "read_me.txt", "Read Me File"},
    {LinkChoice::StrategyGuide, "Red Alert Strategy Guide", "ra_faq.hlp", "Red Alert Strategy Guide"},
    {LinkChoice::WebSites, "Create Links To Quorvane Web Sites", "", ""},
};

// Falls back to the Application row for a value not in kLinks.
const LinkInfo& linkInfo(LinkChoice choice)
{
    for (const auto& l : kLinks) {
        if (l.choice == choice)
            return l;
    }
    return kLinks[0];
}

// Any of these characters in an Exec argument forces the argument into double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

std::string errorText(const std::error_code& ec)
{
    return ec.message();
}

std::string quoted(const fs::path& p)
{
    return "\"" + p.string() + "\"";
}

// An absent path is no failure and records nothing. symlink_status does not follow links, so a
// dangling link still counts as present and is removed. An error from symlink_status gives a
// status that does not exist, and the path is then treated as absent.
std::string removeFile(const fs::path& path, Outcome& outcome)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec)))
        return {};
    // remove returning false also counts as a failure, even when no error code is set.
    if (!fs::remove(path, ec) || ec) {
        const std::string failure = "Could not remove " + quoted(path) + ": " + errorText(ec);
        outcome.failures.push_back(failure);
        return failure;
    }
    outcome.removed.push_back(path);
    return {};
}

// Records either the failure text or the written path, never both.
void writeInto(const fs::path& path, std::string_view text, bool executable, Outcome& outcome)
{
    if (const std::string failure = writeTextFile(path, text, executable); !failure.empty())
        outcome.failures.push_back(failure);
    else
        outcome.written.push_back(path);
}

// Reads in binary, so "\r" bytes are kept. nullopt means the file could not be opened; an empty
// file gives "".
std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty items are dropped and nothing is trimmed: "a;;b;" gives {"a", "b"}.
std::vector<std::string> splitList(std::string_view value)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < value.size()) {
        // find returns npos once no ';' remains, and min clamps that to the size, so the last item
        // ends at the end of the value.
        const auto end = std::min(value.find(';', start), value.size());
        if (end > start)
            items.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

std::string unescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += value[i];
            break;
        }
    }
    return out;
}

void removeFolderIfEmpty(const fs::path& folder, Outcome& outcome)
{
    std::error_code ec;
    // A missing or non-empty folder, or an error while checking it, is left alone silently. User
    // files keep the folder in place.
    if (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec))
        return;
    if (!fs::remove(folder, ec) || ec)
        outcome.failures.push_back("Could not remove the folder " + quoted(folder) + ": " + errorText(ec));
    else
        outcome.removed.push_back(folder);
}

}  // namespace

std::string_view mimeTypeOf(FileType type)
{
    return info(type).mime;
}

std::string_view extensionOf(FileType type)
{
    return info(type).extension;
}

bool isOwnType(FileType type)
{
    return type == FileType::Qvs || type == FileType::Qvt;
}

// ---- texts ----

std::string quoteExecArgument(std::string_view argument)
{
    // Percent signs are doubled before quoting, so "50%" becomes "50%%" and is returned bare,
    // because it holds no reserved character.
    std::string percent;
    for (const char c : argument) {
        percent += c;
        if (c == '%')
            percent += '%';
    }
    // An empty argument is always quoted, giving "" on the line, so it does not vanish when the
    // line is split again.
    if (!argument.empty() && argument.find_first_of(kReserved) == std::string_view::npos)
        return percent;
    std::string out = "\"";
    for (const char c : percent) {
        // Backslash-escaping comes after the doubling, so "my $x" becomes "my \$x" inside double
        // quotes.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Only a space at position 0 becomes \s; inner spaces stay as they are.
std::string escapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && i == 0)
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::string execValue(std::string_view program, const std::vector<std::string>& arguments, bool withFile)
{
    std::string line = quoteExecArgument(program);
    for (const auto& a : arguments)
        line += " " + quoteExecArgument(a);
    if (withFile)
        line += " %f";
    return escapeValue(line);
}

// Undoes execValue in reverse order: it unescapes the value, splits on spaces while honouring
// double quotes (backslash escapes count only inside quotes), then undoubles %. For example, `"/a
// b/q" -file %f` gives {"/a b/q", "-file", "%f"}.
std::vector<std::string> execArguments(std::string_view value)
{
    const std::string line = unescapeValue(value);
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '\\' && i + 1 < line.size())
                current += line[++i];
            else if (c == '"')
                inQuotes = false;
            else
                current += c;
        } else if (c == ' ') {
            // Runs of spaces produce no empty arguments. A pair of empty quotes still does,
            // because the quote sets inArgument.
            if (inArgument)
                args.push_back(current);
            current.clear();
            inArgument = false;
        } else if (c == '"') {
            inQuotes = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        args.push_back(current);
    // A doubled % is one literal %; field codes stay as written.
    for (auto& a : args) {
        std::string out;
        // "50%%" becomes "50%", while "%f" passes through unchanged.
        for (std::size_t i = 0; i < a.size(); ++i) {
            out += a[i];
            if (a[i] == '%' && i + 1 < a.size() && a[i + 1] == '%')
                ++i;
        }
        a = out;
    }
    return args;
}

// MimeType lists the given types in kFileTypes order, each followed by ';'. Ini contributes the
// system's own type. NoDisplay keeps the entry out of menus while it still serves the file
// associations. The main Exec passes -file %f and the Compile action passes -compile %f.
std::string programEntry(std::string_view program, const std::set<FileType>& types)
{
    std::string mime;
    for (const FileType t : kFileTypes) {
        if (types.count(t))
            mime += std::string(mimeTypeOf(t)) + ";";
    }
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.0\n"
                       "Name=Quorvane 98\n"
                       "GenericName=Red Alert Settings Editor\n"
                       "Comment=Open in Quorvane 98\n"
                       "Exec="
                       + execValue(program, {"-file"}, true)
                       + "\n"
                         "Terminal=false\n"
                         "NoDisplay=true\n"
                         "Categories=Game;Utility;\n"
                         "MimeType="
                       + mime
                       + "\n"
                         "Actions=Compile;\n"
                         "\n"
                         "[Desktop Action Compile]\n"
                         "Name=Compile for use with Red Alert\n"
                         "Exec="
                       + execValue(program, {"-compile"}, true) + "\n";
    return text;
}

// The compile entry is tied to the Qvs type only; registerTypes writes it only when Qvs is wanted.
std::string compileEntry(std::string_view program)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Compile for use with Red Alert\n"
           "Comment=Compile these Quorvane 98 settings into the game's rules\n"
           "Exec="
           + execValue(program, {"-compile"}, true)
           + "\n"
             "Terminal=false\n"
             "NoDisplay=true\n"
             "MimeType="
           + std::string(mimeTypeOf(FileType::Qvs)) + ";\n";
}

// The weight attribute is written only when it is not 50: Rap gets weight="10", while Qvs and Qvt
// get none.
std::optional<std::string> mimePackage(FileType type)
{
    const TypeInfo& t = info(type);
    if (type == FileType::Ini)
        return std::nullopt;
    std::string glob = "    <glob pattern=\"*." + std::string(t.extension) + "\"";
    if (t.globWeight != 50)
        glob += " weight=\"" + std::to_string(t.globWeight) + "\"";
    glob += "/>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\""
           + std::string(t.mime)
           + "\">\n"
             "    <comment>"
           + std::string(t.comment) + "</comment>\n" + glob
           + "  </mime-type>\n"
             "</mime-info>\n";
}

// Carriage returns, blank lines and lines starting with '#' are skipped. Keys before any group
// heading, or in other groups, are ignored. Spaces before '=' and after it are trimmed. A repeated
// key keeps its first value, because emplace does not overwrite. A second heading of the same
// group resumes reading.
std::map<std::string, std::string> readGroup(std::string_view text, std::string_view group)
{
    std::map<std::string, std::string> keys;
    bool inGroup = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // A heading must match exactly: "[Desktop Entry]" for group "Desktop Entry".
            inGroup = line == "[" + std::string(group) + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inGroup || eq == std::string_view::npos)
            continue;
        std::string key(line.substr(0, eq));
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::string_view value = line.substr(eq + 1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        // Exec stays escaped so that execArguments unescapes it exactly once.
        keys.emplace(key, key == "Exec" ? std::string(value) : unescapeValue(value));
    }
    return keys;
}

// Works line by line. Only a line whose key equals a mime type of one of the given types has the
// two entry ids removed from its list. This applies in every group, both defaults and added
// associations. If nothing is left in the list, the line is dropped. For example,
// "type=quorvane98.desktop;other.desktop;" becomes "type=other.desktop;". A missing final newline
// is preserved.
std::string withoutProgram(std::string_view mimeappsText, const std::set<FileType>& types)
{
    std::string out;
    std::size_t start = 0;
    while (start < mimeappsText.size()) {
        auto end = mimeappsText.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = mimeappsText.size();
        const std::string_view line = mimeappsText.substr(start, end - start);
        start = end + 1;
        const auto eq = line.find('=');
        bool ours = false;
        // eq is tested first, so front is read only on a line with at least one character. Keys
        // are compared as written, without trimming.
        if (eq != std::string_view::npos && line.front() != '[' && line.front() != '#') {
            for (const FileType t : types)
                ours = ours || line.substr(0, eq) == mimeTypeOf(t);
        }
        if (!ours) {
            out += line;
            if (!lastLine)
                out += '\n';
            continue;
        }
        std::string kept;
        for (const auto& id : splitList(line.substr(eq + 1))) {
            if (id != kProgramEntryId && id != kCompileEntryId)
                kept += id + ";";
        }
        if (!kept.empty()) {
            out += std::string(line.substr(0, eq + 1)) + kept;
            if (!lastLine)
                out += '\n';
        }
    }
    return out;
}

std::string fileUrl(const fs::path& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/'
                           || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += char(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

// ---- the user's folders ----

fs::path programEntryPath(const Places& places)
{
    return places.dataHome / "applications" / std::string(kProgramEntryId);
}

fs::path compileEntryPath(const Places& places)
{
    return places.dataHome / "applications" / std::string(kCompileEntryId);
}

fs::path mimePackagePath(const Places& places, FileType type)
{
    // One XML file per type, named after its extension.
    return places.dataHome / "mime" / "packages" / ("quorvane98-" + std::string(extensionOf(type)) + ".xml");
}

fs::path mimeappsPath(const Places& places)
{
    return places.configHome / "mimeapps.list";
}

// The steps run in order: create the folders, let checkOutput refuse or choose check.target, write
// a temporary file beside check.target, add the owner's execute bit, then replace check.target.
// The target is replaced only once the whole text is in the temporary file.
std::string writeTextFile(const fs::path& path, std::string_view text, bool executable)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        return "Could not create the folder " + quoted(path.parent_path()) + ": " + errorText(ec);
    const OutputCheck check = checkOutput(path);
    if (check.refused())
        return check.message;
    const TemporaryWrite temporary = writeTemporaryBeside(check.target, text);
    // An empty temporary path or a nonzero errno both mean nothing usable was written. That error
    // number is reported through the generic category.
    if (temporary.path.empty() || temporary.error != 0)
        return "Could not write " + quoted(path) + ": " + std::generic_category().message(temporary.error);
    if (executable)
        fs::permissions(temporary.path, fs::perms::owner_exec, fs::perm_options::add, ec);
    // An error while setting the permissions skips the replace, so a launcher never lands without
    // its execute bit.
    if (!ec)
        if (const int error = os::replaceFile(temporary.path, check.target); error != 0)
            ec = std::error_code(error, std::generic_category());
    // The temporary file is deleted only on failure; after a successful replace it has become the
    // target.
    if (ec) {
        std::error_code ignored;
        fs::remove(temporary.path, ignored);
    }
    // forgetTemporary runs on every path past the write, whether the replace succeeded or not.
    forgetTemporary(temporary.path);
    if (ec)
        return "Could not write " + quoted(path) + ": " + errorText(ec);
    return {};
}

// ---- file types ----

std::set<FileType> registeredTypes(const Places& places, std::string_view program)
{
    // A missing entry, a missing Exec, or an Exec whose first argument differs from program in any
    // byte all give an empty set.
    std::set<FileType> types;
    const auto text = readFile(programEntryPath(places));
    if (!text)
        return types;
    const auto entry = readGroup(*text, "Desktop Entry");
    const auto exec = entry.find("Exec");
    if (exec == entry.end())
        return types;
    const auto args = execArguments(exec->second);
    if (args.empty() || args.front() != program)
        return types;
    const auto mime = entry.find("MimeType");
    const auto listed = splitList(mime == entry.end() ? std::string() : mime->second);
    for (const FileType t : kFileTypes) {
        bool present = false;
        for (const auto& m : listed)
            present = present || m == mimeTypeOf(t);
        // A type with a package counts only when its package file also exists. Ini has no package,
        // so being listed in the entry is enough for it.
        if (present && mimePackage(t)) {
            std::error_code ec;
            present = fs::is_regular_file(mimePackagePath(places, t), ec);
        }
        if (present)
            types.insert(t);
    }
    return types;
}

Outcome registerTypes(const Places& places,
                      std::string_view program,
                      const std::set<FileType>& wanted,
                      const CommandRunner& run)
{
    // Files come first, then commands.
    Outcome outcome;
    bool packagesChanged = false;
    for (const FileType t : kFileTypes) {
        const auto package = mimePackage(t);
        if (!package)
            continue;
        const fs::path path = mimePackagePath(places, t);
        if (wanted.count(t)) {
            // A package is rewritten only when its text differs, and a missing file reads as
            // nullopt, which always differs. An unchanged package therefore never triggers
            // update-mime-database.
            if (readFile(path) != *package) {
                writeInto(path, *package, false, outcome);
                packagesChanged = true;
            }
        } else {
            const auto before = outcome.removed.size();
            removeFile(path, outcome);
            // A removal counts as a change only when a file was actually removed.
            packagesChanged = packagesChanged || outcome.removed.size() != before;
        }
    }
    // An empty wanted set removes the program entry itself.
    if (wanted.empty())
        removeFile(programEntryPath(places), outcome);
    else
        writeInto(programEntryPath(places), programEntry(program, wanted), false, outcome);
    if (wanted.count(FileType::Qvs))
        writeInto(compileEntryPath(places), compileEntry(program), false, outcome);
    else
        removeFile(compileEntryPath(places), outcome);

    // The program's defaults and offers for the types no longer wanted leave mimeapps.list.
    std::set<FileType> unwanted;
    for (const FileType t : kFileTypes) {
        if (!wanted.count(t))
            unwanted.insert(t);
    }
    // Every type not wanted, including Rap and Ini, is cleaned. A missing or unreadable
    // mimeapps.list is left alone, and the file is rewritten only when cleaning changed it.
    if (const auto list = readFile(mimeappsPath(places))) {
        const std::string cleaned = withoutProgram(*list, unwanted);
        if (cleaned != *list)
            writeInto(mimeappsPath(places), cleaned, false, outcome);
    }
    // Any file failure returns before any command runs.
    if (!outcome.ok())
        return outcome;

    // The command is recorded even when it fails, so commands lists what was attempted.
    auto runChecked = [&](const Command& command) {
        outcome.commands.push_back(command);
        if (const std::string failure = run(command); !failure.empty())
            outcome.failures.push_back(failure);
    };
    if (packagesChanged)
        runChecked({"update-mime-database", {(places.dataHome / "mime").string()}});
    // xdg-mime default runs only for wanted Qvs and Qvt. outcome.ok() is checked on each pass, so
    // after a failure, including one from update-mime-database, no further command runs.
    for (const FileType t : kFileTypes) {
        if (outcome.ok() && isOwnType(t) && wanted.count(t))
            runChecked({"xdg-mime", {"default", std::string(kProgramEntryId), std::string(mimeTypeOf(t))}});
    }
    return outcome;
}

// ---- shortcuts ----

std::string_view linkCaption(LinkChoice choice)
{
    return linkInfo(choice).caption;
}

std::string_view linkTarget(LinkChoice choice)
{
    return linkInfo(choice).target;
}

std::optional<std::string_view> checkShortcutPlan(const ShortcutPlan& plan)
{
    // Links are checked first, so a plan with neither links nor a folder gets kNoLinkChosen. A
    // plan with only WebSites chosen passes.
    if (plan.links.empty())
        return kNoLinkChosen;
    if (!plan.startMenuGroup && !plan.desktopFolder)
        return kNoFolderChosen;
    return std::nullopt;
}

fs::path menuFolder(const Places& places)
{
    return places.dataHome / "applications" / "quorvane98";
}

fs::path desktopFolder(const Places& places)
{
    return places.desktop / "Quorvane 98";
}

fs::path desktopLinkPath(const Places& places)
{
    return places.desktop / "Quorvane 98.desktop";
}

namespace {

std::string applicationLink(std::string_view program, const fs::path& programFolder)
{
    // Path makes the program's folder the working directory. The Exec has no %f, so the link opens
    // no file.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Quorvane 98\n"
           "Comment=Red Alert Settings Editor\n"
           "Exec="
           + execValue(program, {}, false) + "\nPath=" + escapeValue(programFolder.string())
           + "\n"
             "Terminal=false\n"
             "Categories=Game;Utility;\n";
}

std::string urlLink(std::string_view name, std::string_view url)
{
    return "[Desktop Entry]\n"
           "Type=Link\n"
           "Version=1.0\n"
           "Name="
           + escapeValue(name) + "\nURL=" + escapeValue(url) + "\n";
}

fs::path linkPath(const fs::path& folder, std::string_view name)
{
    return folder / (std::string(name) + ".desktop");
}

}  // namespace

// Folders are visited in the order menu, then desktop, and links in kLinkChoices order. With both
// folders and {Application, Help} chosen, that gives four files. Help, Support, ReadMe and
// StrategyGuide become Link entries pointing at a file: URL of their target inside programFolder.
std::vector<LinkFile>
shortcutFiles(const Places& places, std::string_view program, const fs::path& programFolder, const ShortcutPlan& plan)
{
    std::vector<LinkFile> files;
    std::vector<fs::path> folders;
    if (plan.startMenuGroup)
        folders.push_back(menuFolder(places));
    if (plan.desktopFolder)
        folders.push_back(desktopFolder(places));
    for (const fs::path& folder : folders) {
        for (const LinkChoice c : kLinkChoices) {
            if (!plan.links.count(c) || c == LinkChoice::WebSites)
                continue;
            const LinkInfo& l = linkInfo(c);
            if (c == LinkChoice::Application)
                files.push_back({linkPath(folder, l.linkName), applicationLink(program, programFolder)});
            else
                files.push_back({linkPath(folder, l.linkName),
                                 urlLink(l.linkName, fileUrl(programFolder / std::string(l.target)))});
        }
    }
    // The web links go to the folder handled last.
    if (plan.links.count(LinkChoice::WebSites) && !folders.empty()) {
        for (const WebSite& site : kWebSites) {
            if (const auto it = plan.webSites.find(std::string(site.name)); it != plan.webSites.end())
                files.push_back({linkPath(folders.back(), site.name), urlLink(site.name, it->second)});
        }
    }
    // The desktop link needs the Application choice but no folder; createShortcuts still refuses a
    // plan without a folder.
    if (plan.desktopLink && plan.links.count(LinkChoice::Application))
        files.push_back({desktopLinkPath(places), applicationLink(program, programFolder)});
    return files;
}

Outcome
createShortcuts(const Places& places, std::string_view program, const fs::path& programFolder, const ShortcutPlan& plan)
{
    Outcome outcome;
    if (const auto refusal = checkShortcutPlan(plan)) {
        outcome.failures.emplace_back(*refusal);
        return outcome;
    }
    for (const LinkFile& f : shortcutFiles(places, program, programFolder, plan))
        writeInto(f.path, f.text, true, outcome);
    return outcome;
}

Outcome removeShortcuts(const Places& places)
{
    Outcome outcome;
    // Every name the program can create is removed from both folders, whatever was actually made.
    // Failures are recorded and the loop goes on. Each folder is removed only if it is left empty
    // afterwards.
    for (const fs::path& folder : {menuFolder(places), desktopFolder(places)}) {
        for (const LinkInfo& l : kLinks) {
            if (!l.linkName.empty())
                removeFile(linkPath(folder, l.linkName), outcome);
        }
        for (const WebSite& site : kWebSites)
            removeFile(linkPath(folder, site.name), outcome);
        removeFolderIfEmpty(folder, outcome);
    }
    removeFile(desktopLinkPath(places), outcome);
    return outcome;
}

}  // namespace qrvn::core::desktop
