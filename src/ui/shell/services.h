#pragma once
// What the windows use of the outside world. main.cpp builds the real ones; tests build
// scripted ones and a temporary program folder.

#include <QString>

namespace qrvn::core {
class PreferencesStore;
}

namespace qrvn::ui {

class Prompter;
class FilePicker;
class HelpProvider;
class ProcessLauncher;

struct Services
{
    Prompter& prompter;
    FilePicker& picker;
    HelpProvider& help;
    ProcessLauncher& launcher;
    core::PreferencesStore& store;
    /// The program's folder (templates, the relaunch); the executable's folder when empty.
    QString programFolder;
    /// The program itself, for the relaunch after the game; the running executable when empty.
    QString programPath;
    /// The name written as Author by New Based on Template; the login name when empty.
    QString userName;
    /// The user's data folder (the user's templates); the system's application data folder when
    /// empty.
    QString userDataFolder = {};
    /// Where the preferences are kept, as the messages name it.
    QString preferencesLocation = {};
    /// The latest-information page when the preferences name none (a packager's setting).
    QString latestInfoUrl = {};
    /// The user's documents folder, where the Remastered Collection keeps its mods; the system's
    /// documents folder when empty.
    QString documentsFolder = {};
};

}  // namespace qrvn::ui
