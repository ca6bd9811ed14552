#pragma once
// Putting the program into the user's desktop: file types, and the shortcuts of the setup
// wizard and the shortcut window. Per user only, and only when the user asks.
//
// On a free desktop the core writes desktop entries and shared-mime-info packages below the
// user's data folder and runs update-mime-database and xdg-mime (found on the search path, given
// argument lists, never a shell). On Windows the same file-type choices go to the current user's
// classes (HKEY_CURRENT_USER\Software\Classes), never the machine's.

#include "shell/desktopfiles.h"

#include <QString>
#include <QStringList>

#include <set>

namespace qrvn::ui {

class DesktopIntegration
{
public:
    virtual ~DesktopIntegration() = default;
    /// The file types registered for this program now.
    virtual std::set<core::desktop::FileType> registeredTypes() const = 0;
    /// Makes the registration exactly `wanted` (the others are unregistered). Returns what went
    /// wrong; empty when every step succeeded.
    virtual QStringList registerTypes(const std::set<core::desktop::FileType>& wanted) = 0;
    /// Creates the plan's shortcuts; returns what went wrong (empty when done).
    virtual QStringList createShortcuts(const core::desktop::ShortcutPlan& plan) = 0;
    /// Removes every shortcut the program may have made; returns what went wrong.
    virtual QStringList removeShortcuts() = 0;
    /// Whether the file a link choice opens is in the program's folder (always for the program
    /// itself and the web sites).
    virtual bool targetExists(core::desktop::LinkChoice choice) const = 0;
};

class SystemDesktopIntegration final : public DesktopIntegration
{
public:
    /// The running program and its folder where the arguments are empty; the user's own places.
    SystemDesktopIntegration(const QString& program, const QString& programFolder);
    /// Given places and command runner (tests).
    SystemDesktopIntegration(const QString& program,
                             const QString& programFolder,
                             core::desktop::Places places,
                             core::desktop::CommandRunner run);

    std::set<core::desktop::FileType> registeredTypes() const override;
    QStringList registerTypes(const std::set<core::desktop::FileType>& wanted) override;
    QStringList createShortcuts(const core::desktop::ShortcutPlan& plan) override;
    QStringList removeShortcuts() override;
    bool targetExists(core::desktop::LinkChoice choice) const override;

private:
    QString m_program;
    QString m_folder;
    core::desktop::Places m_places;
    core::desktop::CommandRunner m_run;
};

/// The user's places: $XDG_DATA_HOME (~/.local/share), $XDG_CONFIG_HOME (~/.config) and the
/// desktop folder.
core::desktop::Places userPlaces();
/// Runs a command found on the search path with its arguments, waiting for it to end; the
/// failure text names a command that is missing, could not start, timed out or failed.
std::string runSystemCommand(const core::desktop::Command& command);

}  // namespace qrvn::ui
