/*
 * Plans how to start the game without starting it, and builds the arguments for a relaunch
 * afterwards. planGameLaunch always sets the working folder. On Windows it runs the executable
 * directly. Elsewhere it runs the executable through a launcher chosen by edition, preferring the
 * one the user set over the one found. When no launcher is available, the plan has an empty
 * program and a notice saying so.
 */
#include "game/launcher.h"

#include "game/gameinstall.h"

namespace qrvn::core {

namespace {

std::string chosenLauncher(const std::string& configured, const std::string& found)
{
    // A launcher the user set wins. Otherwise the found one is used, and if both are empty the
    // result is empty.
    return configured.empty() ? found : configured;
}

}  // namespace

LaunchPlan
planGameLaunch(const std::filesystem::path& gameFolder, bool windowsEdition, bool runInWin, const LaunchHost& host)
{
    LaunchPlan plan;
    plan.workingFolder = gameFolder;
    // Asking for MS-DOS mode only adds a notice; the plan still runs the game inside the desktop.
    if (!windowsEdition && !runInWin)
        plan.notice = std::string(kNoDosModeNotice);
    const std::string exeName(gameExecutableName(windowsEdition));
    // If the executable is not found, the plan still uses the folder joined with the upper-case
    // name.
    const auto exe = findGameFile(gameFolder, exeName).value_or(gameFolder / exeName);
    if (host.windows) {
        plan.program = exe.string();
        return plan;
    }
    const std::string launcher = windowsEdition ? chosenLauncher(host.windowsLauncher, host.foundWine)
                                                : chosenLauncher(host.dosLauncher, host.foundDosbox);
    if (launcher.empty()) {
        // A newline keeps the MS-DOS notice and the failure apart in one message.
        if (!plan.notice.empty())
            plan.notice += "\n";
        plan.notice += windowsEdition ? "Red Alert could not be started: no launcher for Windows programs (wine) "
                                        "was found. Set one in the preferences."
                                      : "Red Alert could not be started: no MS-DOS emulator (dosbox) was found. "
                                        "Set one in the preferences.";
        return plan;
    }
    plan.program = launcher;
    // The executable is passed to the launcher as a single argument.
    plan.args = {exe.string()};
    return plan;
}

std::vector<std::string> relaunchArguments(const std::string& currentFile)
{
    // Only this exact name counts as untitled, so no -File is passed.
    if (currentFile == "Untitled.qvs")
        return {"-RunOnceRecover"};
    return {"-RunOnceRecover", "-File", currentFile};
}

}  // namespace qrvn::core
