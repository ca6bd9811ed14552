#pragma once
// Opens the preference windows from the main window: Options (window 19), the toolbar editor
// (Options menu and the toolbar's "&Properties") and the shortcut window (Utilities menu).

#include "shell/services.h"

#include <QObject>

#include <memory>

namespace qrvn::ui {

class DesktopIntegration;
class TMain;

class PreferenceWindows final : public QObject
{
    Q_OBJECT

public:
    /// With the user's own desktop integration.
    PreferenceWindows(TMain& main, const Services& services);
    /// With a given one (tests).
    PreferenceWindows(TMain& main, const Services& services, std::unique_ptr<DesktopIntegration> desktop);
    ~PreferenceWindows() override;

    DesktopIntegration& desktop() { return *m_desktop; }

private:
    TMain& m_main;
    Services m_services;
    std::unique_ptr<DesktopIntegration> m_desktop;
};

}  // namespace qrvn::ui
