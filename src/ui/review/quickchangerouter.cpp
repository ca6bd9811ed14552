/*
 * Creates the Quick Change window on demand as a child of the main window, tracks it with a
 * QPointer, and brings it forward. A Slot, registered once at construction, stands for the window
 * in the close-all sequence. It reads the same QPointer on every call, so it answers for a window
 * that was never opened or was deleted on close. Window handler 21 opens the window. The View menu
 * action only focuses a window that already exists, and it is visible only while the window is.
 */
#include "review/quickchangerouter.h"

#include "review/quickchange.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QMenuBar>

namespace qrvn::ui {

// Stands in the close-all sequence for the window whether or not it exists.
class QuickChangeRouter::Slot final : public SettingsWindow
{
public:
    explicit Slot(const QPointer<TF_QuickChange>& w)
        : window(w)
    {}
    // window is null when the window was never opened or has been deleted. The slot then reports
    // it closed with nothing uncommitted, and its close calls do nothing.
    bool isOpen() const override { return window && window->isOpen(); }
    QString closeAllName() const override { return QStringLiteral("Quick Change"); }
    bool hasUncommitted() const override { return window && window->hasUncommitted(); }
    void commitAndClose() override
    {
        if (window)
            window->commitAndClose();
    }
    void discardAndClose() override
    {
        if (window)
            window->discardAndClose();
    }

    // A reference to the router's QPointer, so a window created later, or deleted on close, is
    // seen at once.
    const QPointer<TF_QuickChange>& window;
};

QuickChangeRouter::QuickChangeRouter(TMain& main, const Services& services, EditorWindows& editors)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_editors(editors)
    , m_slot(std::make_unique<Slot>(m_window))
{
    // m_window is declared before m_slot, so the pointer the Slot refers to already exists when
    // the Slot is built.
    m_main.settingsWindows().add(CloseOrder::QuickChange, m_slot.get());
    m_main.setWindowHandler(21, [this](QToolButton*) { open(); });
    if (QAction* view = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewQC")))
        connect(view, &QAction::triggered, this, [this] {
            // The View item only brings back an existing window; it never creates one.
            if (m_window)
                focus();
        });
}

// A child of the main window, gone with it: its slot leaves the close-all sequence together.
QuickChangeRouter::~QuickChangeRouter() = default;

TF_QuickChange* QuickChangeRouter::window() const
{
    return m_window;
}

TF_QuickChange* QuickChangeRouter::open()
{
    if (!m_window) {
        m_window = new TF_QuickChange(m_main.document(), m_editors, m_services.prompter, m_services.help, &m_main);
        // The action is looked up once per window and may be null; the lambdas check it before
        // use.
        QAction* view = m_main.menuBar()->findChild<QAction*>(QStringLiteral("MnuViewQC"));
        connect(m_window, &TF_QuickChange::shown, this, [view](bool visible) {
            if (view)
                view->setVisible(visible);
        });
        connect(m_window, &TF_QuickChange::applied, &m_main, &TMain::setStatusText);
        // destroyed also hides the View item once the window is gone.
        connect(m_window, &QObject::destroyed, this, [view] {
            if (view)
                view->setVisible(false);
        });
    }
    focus();
    return m_window;
}

void QuickChangeRouter::focus()
{
    // m_window must be set, which both callers ensure. showNormal restores a minimized window
    // before it is raised and activated.
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace qrvn::ui
