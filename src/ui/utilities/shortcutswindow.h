#pragma once
// "Create Windows Shell Shortcuts": links to the program and its files in the user's menu
// folder and in a folder on the desktop (on a free desktop, desktop entries), and the removal of
// every link the program made. The link choices are shared with the setup wizard.

#include "shell/desktopfiles.h"
#include "shell/services.h"

#include <QDialog>
#include <QWidget>

#include <map>

class QCheckBox;

namespace qrvn::ui {

class DesktopIntegration;

/// The link choices, each disabled when the file it opens is missing from the program's folder
/// (the web sites when no address is set), and the folders the links go to.
class LinkChoicesBox final : public QWidget
{
    Q_OBJECT

public:
    LinkChoicesBox(DesktopIntegration& desktop,
                   const std::map<std::string, std::string>& webSites,
                   bool withDesktopLink,
                   QWidget* parent = nullptr);

    QCheckBox* choice(core::desktop::LinkChoice c) const { return m_choices.at(c); }
    QCheckBox* startMenuGroup() const { return m_startMenu; }
    QCheckBox* desktopFolder() const { return m_desktopFolder; }
    QCheckBox* desktopLink() const { return m_desktopLink; }
    core::desktop::ShortcutPlan plan() const;
    /// Ticks the application link and every enabled file link.
    void tickAllFiles();
    /// The automatic choices of the setup wizard: every enabled link, the menu group and the
    /// desktop link, no desktop folder.
    void tickAutomatic();

private:
    std::map<core::desktop::LinkChoice, QCheckBox*> m_choices;
    std::map<std::string, std::string> m_webSites;
    QCheckBox* m_startMenu;
    QCheckBox* m_desktopFolder;
    QCheckBox* m_desktopLink = nullptr;
};

/// The web site addresses the preferences hold (link name -> address).
std::map<std::string, std::string> webSiteAddresses(const core::PreferencesStore& store);

class TF_CreateShortcuts final : public QDialog
{
    Q_OBJECT

public:
    TF_CreateShortcuts(const Services& services, DesktopIntegration& desktop, QWidget* parent = nullptr);
    LinkChoicesBox* choices() const { return m_choices; }
    /// "&Apply": checks the choices and creates the links.
    void apply();
    /// "&Remove Shortcuts": removes every link the program made.
    void removeAll();

private:
    Services m_services;
    DesktopIntegration& m_desktop;
    LinkChoicesBox* m_choices;
};

inline constexpr char kMissingLinksNote[] =
    "If any shortcut links are disabled, that is because the file has not been found.";

}  // namespace qrvn::ui
