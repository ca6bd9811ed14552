#pragma once
// The setup wizard, run with the SETUP switch instead of the main window: shortcuts and file
// types for the current user, chosen automatically or page by page. Finish creates the links,
// then registers the chosen types; any failure is reported and the wizard stays open, so no
// success message ever follows a failed step.

#include "shell/desktopfiles.h"
#include "shell/services.h"

#include <QDialog>

#include <set>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace qrvn::ui {

class DesktopIntegration;
class LinkChoicesBox;

class TF_SetupWiz final : public QDialog
{
    Q_OBJECT

public:
    TF_SetupWiz(const Services& services, DesktopIntegration& desktop, QWidget* parent = nullptr);

    /// The page shown: 1 welcome, 2 finish, 3 and 4 the custom pages.
    int page() const;
    void next();
    void back();
    LinkChoicesBox* choices() const { return m_choices; }
    QCheckBox* typeBox(core::desktop::FileType type) const;
    /// The finish step; true when everything was done and the wizard closed.
    bool finish();

private:
    void showPage(int page);
    void fillAutomatic();
    void refreshSummary();
    std::set<core::desktop::FileType> chosenTypes() const;

    Services m_services;
    DesktopIntegration& m_desktop;
    QStackedWidget* m_pages;
    QRadioButton* m_automatic;
    QRadioButton* m_custom;
    LinkChoicesBox* m_choices;
    QList<QCheckBox*> m_types;
    QLabel* m_summary;
    QPushButton* m_back;
    QPushButton* m_next;
};

inline constexpr char kShortcutsFailed[] =
    "An Error Occurred During The Creation of The Shortcuts, please contact Pellmoor Software Tech Support.";

/// Runs the wizard modally with the program's own desktop integration; the exit code.
int runSetupWizard(const Services& services);

}  // namespace qrvn::ui
