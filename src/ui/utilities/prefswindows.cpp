/*
 * Hooks three preference windows into the main window: window handler 19 opens Options on the page
 * the main window asks for, and two menu commands open the toolbar editor and the shortcut window.
 * Each window is built on the stack and run with exec(), so it is gone when the handler returns.
 */
#include "utilities/prefswindows.h"

#include "platform/desktopintegration.h"
#include "shell/mainwindow.h"
#include "utilities/optionsform.h"
#include "utilities/shortcutswindow.h"
#include "utilities/toolbareditor.h"

namespace qrvn::ui {

PreferenceWindows::PreferenceWindows(TMain& main, const Services& services)
    : PreferenceWindows(
        main, services, std::make_unique<SystemDesktopIntegration>(services.programPath, services.programFolder))
{}

PreferenceWindows::PreferenceWindows(TMain& main, const Services& services, std::unique_ptr<DesktopIntegration> desktop)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_desktop(std::move(desktop))
{
    m_main.setWindowHandler(19, [this](QToolButton*) {
        TOptsForm options(m_main, m_services, *m_desktop, &m_main);
        options.showPage(m_main.preferencesPage());
        options.exec();
    });
    m_main.setMenuCommand("MnuOptToolbar", [this] {
        TF_TBEdit editor(m_main, m_services, &m_main);
        editor.exec();
    });
    m_main.setMenuCommand("MnuUtilShortcuts", [this] {
        TF_CreateShortcuts shortcuts(m_services, *m_desktop, &m_main);
        shortcuts.exec();
    });
}

PreferenceWindows::~PreferenceWindows() = default;

}  // namespace qrvn::ui
