#pragma once
// The program in the desktop of a free desktop (Linux and the like), for the current user only:
// file types, the program's menu entry and the shortcuts. Everything goes below the user's own
// data and desktop folders, only when asked for, and everything written can be taken away again.
//
// File types: .qvs and .qvt are the program's own. Each gets a shared-mime-info type of ours
// (mime/packages/quorvane98-<ext>.xml, then update-mime-database) and the program becomes the
// default application for it (xdg-mime default). .rap and .ini belong to other programs: the
// program is only offered for them ("Open with"), never made their default. .ini files already
// have the system's type; .rap gets a type of ours with a low glob weight, so any other
// program's definition of *.rap wins.
//
// The program's entry (applications/quorvane98.desktop) lists the registered types and carries
// the Compile action; a second entry (quorvane98-compile.desktop) offers "Compile for use with
// Red Alert" in a file manager's "Open with" list for settings files.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::desktop {

enum class FileType
{
    Qvs,
    Qvt,
    Rap,
    Ini
};
inline constexpr FileType kFileTypes[] = {FileType::Qvs, FileType::Qvt, FileType::Rap, FileType::Ini};

std::string_view mimeTypeOf(FileType type);
/// The extension without its dot ("qvs").
std::string_view extensionOf(FileType type);
/// .qvs and .qvt: a type of ours whose default application the program may be.
bool isOwnType(FileType type);

inline constexpr std::string_view kProgramEntryId = "quorvane98.desktop";
inline constexpr std::string_view kCompileEntryId = "quorvane98-compile.desktop";

/// The user's folders: XDG_DATA_HOME (~/.local/share), XDG_CONFIG_HOME (~/.config) and the
/// desktop folder.
struct Places
{
    std::filesystem::path dataHome;
    std::filesystem::path configHome;
    std::filesystem::path desktop;
};

// ---- texts ----

/// One argument of an Exec line, quoted where the desktop entry rules require it (reserved
/// characters inside double quotes, with ", `, $ and \ escaped) and "%" doubled. The result is
/// still to be escaped as a string value (escapeValue) before it goes into the file.
std::string quoteExecArgument(std::string_view argument);
/// A string value as a desktop entry holds it: \\, \n, \t, \r and a leading space as \s.
std::string escapeValue(std::string_view value);
/// The Exec value: the quoted program, its arguments and "%f" (the file), escaped.
std::string execValue(std::string_view program, const std::vector<std::string>& arguments, bool withFile);
/// The arguments of an Exec value, read back by the same rules (field codes kept as written).
std::vector<std::string> execArguments(std::string_view value);

std::string programEntry(std::string_view program, const std::set<FileType>& types);
std::string compileEntry(std::string_view program);
/// The shared-mime-info package of a type of ours (nothing for .ini, the system's type).
std::optional<std::string> mimePackage(FileType type);

/// The keys of group `group` ("Desktop Entry") of a desktop entry or mimeapps.list text, with
/// string values unescaped, except Exec, which stays as written for execArguments.
std::map<std::string, std::string> readGroup(std::string_view text, std::string_view group);
/// The text of a mimeapps.list without the program as default or added application of any type
/// in `types`; every other line stays as it was.
std::string withoutProgram(std::string_view mimeappsText, const std::set<FileType>& types);

/// A path as a file: URL (%-encoded).
std::string fileUrl(const std::filesystem::path& path);

// ---- the user's folders ----

std::filesystem::path programEntryPath(const Places& places);
std::filesystem::path compileEntryPath(const Places& places);
std::filesystem::path mimePackagePath(const Places& places, FileType type);
std::filesystem::path mimeappsPath(const Places& places);

/// A command for the host: the program's name (looked up on the path by the runner) and its
/// arguments, never a shell line.
struct Command
{
    std::string program;
    std::vector<std::string> arguments;
    friend bool operator==(const Command&, const Command&) = default;
};
/// Runs a command; returns what went wrong ("update-mime-database was not found"), or "" when it
/// ran and ended with exit code 0.
using CommandRunner = std::function<std::string(const Command&)>;

/// What a registration or shortcut step did. Every write, removal and command is checked: a step
/// that failed is named in `failures`, and the caller reports it in place of any success.
struct Outcome
{
    std::vector<std::string> failures;
    std::vector<std::filesystem::path> written;
    std::vector<std::filesystem::path> removed;
    std::vector<Command> commands;
    bool ok() const { return failures.empty(); }
};

/// The types registered now: the program's entry runs `program` and lists the type, and for a
/// type of ours its package is in place.
std::set<FileType> registeredTypes(const Places& places, std::string_view program);
/// Makes the registration exactly `wanted`: writes the entries and packages of the wanted types,
/// removes those of the others (and the program's defaults for them from mimeapps.list), runs
/// update-mime-database when a package changed and xdg-mime default for wanted types of ours.
Outcome registerTypes(const Places& places,
                      std::string_view program,
                      const std::set<FileType>& wanted,
                      const CommandRunner& run);

// ---- shortcuts ----

enum class LinkChoice
{
    Application,
    Help,
    Support,
    ReadMe,
    StrategyGuide,
    WebSites
};
inline constexpr LinkChoice kLinkChoices[] = {LinkChoice::Application,
                                              LinkChoice::Help,
                                              LinkChoice::Support,
                                              LinkChoice::ReadMe,
                                              LinkChoice::StrategyGuide,
                                              LinkChoice::WebSites};

std::string_view linkCaption(LinkChoice choice);
/// The file in the program's folder the link opens (empty for the program and the web sites).
std::string_view linkTarget(LinkChoice choice);

/// The web site links: their link names ("Quorvane UK Home Site") and preference keys.
struct WebSite
{
    std::string_view name;
    std::string_view key;
};
inline constexpr WebSite kWebSites[] = {{"Quorvane UK Home Site", "WebSiteUK"},
                                        {"Quorvane USA Site", "WebSiteUSA"},
                                        {"Quorvane Australian Site", "WebSiteAustralia"}};

struct ShortcutPlan
{
    std::set<LinkChoice> links;
    bool startMenuGroup = false;
    bool desktopFolder = false;
    /// The application link straight on the desktop (with the Application choice only).
    bool desktopLink = false;
    /// The address of each web site link that has one (name -> address).
    std::map<std::string, std::string> webSites = {};
};

inline constexpr std::string_view kNoLinkChosen = "You Must Select a file to link to!";
inline constexpr std::string_view kNoFolderChosen =
    "You Must Select either to create a start menu group or a desktop folder";
/// The refusal of a plan, or nothing when it may be carried out.
std::optional<std::string_view> checkShortcutPlan(const ShortcutPlan& plan);

/// Where the links go: the program's menu folder below applications, "Quorvane 98" on the
/// desktop, and the application link on the desktop itself.
std::filesystem::path menuFolder(const Places& places);
std::filesystem::path desktopFolder(const Places& places);
std::filesystem::path desktopLinkPath(const Places& places);

/// The link files of a plan, in order, with their texts (not yet written).
struct LinkFile
{
    std::filesystem::path path;
    std::string text;
};
std::vector<LinkFile> shortcutFiles(const Places& places,
                                    std::string_view program,
                                    const std::filesystem::path& programFolder,
                                    const ShortcutPlan& plan);
/// Writes the plan's link files (desktop entries, executable by their owner, as desktops require
/// of trusted launchers); checks the plan first.
Outcome createShortcuts(const Places& places,
                        std::string_view program,
                        const std::filesystem::path& programFolder,
                        const ShortcutPlan& plan);
/// Removes every link the program may have made, and its folders when they are left empty.
Outcome removeShortcuts(const Places& places);

/// Writes `text` to `path` (folders created, the file replaced only once complete); returns what
/// went wrong, or "".
std::string writeTextFile(const std::filesystem::path& path, std::string_view text, bool executable = false);

}  // namespace qrvn::core::desktop
