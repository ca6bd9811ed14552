#pragma once
// How the game is started on this machine, decided without starting anything.
//
// On Windows the chosen executable runs directly. Elsewhere the Windows edition runs through a
// launcher command (wine by default) and the MS-DOS edition through an emulator (dosbox by
// default). MS-DOS mode (leaving Windows to run the game) does not exist on the systems this
// program runs on, so the MS-DOS edition always runs inside the desktop.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qrvn::core {

struct LaunchHost
{
    bool windows = false;
    /// The launcher commands the user set (may be empty) and those found on the path.
    std::string windowsLauncher;
    std::string dosLauncher;
    std::string foundWine;    ///< full path of wine, or empty
    std::string foundDosbox;  ///< full path of dosbox, or empty
};

struct LaunchPlan
{
    std::string program;            ///< what to start; empty when the game cannot be started
    std::vector<std::string> args;  ///< passed as separate arguments, never through a shell
    std::filesystem::path workingFolder;
    std::string notice;  ///< what to tell the user before (or instead of) starting
};

inline constexpr std::string_view kNoDosModeNotice =
    "MS-DOS mode is not available on this system, so the Dos version of Red Alert will run inside the desktop.";

/// The start of the game in `gameFolder`. `runInWin` false asks for MS-DOS mode, which is
/// replaced by a run inside the desktop with kNoDosModeNotice.
LaunchPlan
planGameLaunch(const std::filesystem::path& gameFolder, bool windowsEdition, bool runInWin, const LaunchHost& host);

/// The arguments a relaunch after the game passes to the program: "-RunOnceRecover", plus
/// "-File" and the file unless the settings are untitled.
std::vector<std::string> relaunchArguments(const std::string& currentFile);

}  // namespace qrvn::core
