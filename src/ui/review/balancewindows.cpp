/*
 * Hooks the workbench's menu entries and a new toolbar action to one Balance Workbench window at a
 * time. The constructor connects whichever of the two named menu actions exist, plus the toolbar
 * action, to open(). open() builds the window on first use or after the previous one was closed.
 * It passes the main window's document, the stored services and whatever picture source the
 * callback gives at that moment, then brings the window forward.
 */
#include "review/balancewindows.h"

#include "review/balanceworkbench.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QIcon>
#include <QMenuBar>

namespace qrvn::ui {

BalanceWindows::BalanceWindows(TMain& main, const Services& services, std::function<const PictureSource*()> pictures)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_pictures(std::move(pictures))
{
    // findChild searches the whole menu bar, and a name it does not find is skipped, so either
    // menu may lack the entry.
    for (const QString& name : {QStringLiteral("MnuUtilBalance"), QStringLiteral("MnuViewBalance")})
        if (QAction* a = m_main.menuBar()->findChild<QAction*>(name))
            connect(a, &QAction::triggered, this, [this] { open(); });
    // Its button closes the main toolbar, whatever buttons the toolbar's configuration lists.
    auto* button = new QAction(QIcon(QStringLiteral(":/icons/balance.svg")), QStringLiteral("Balance"), this);
    button->setObjectName(QStringLiteral("BalanceWorkbenchBtn"));
    button->setIconText(QStringLiteral("Balance"));
    button->setToolTip(QStringLiteral("Show the Balance Workbench"));
    button->setStatusTip(
        QStringLiteral("Show the Balance Workbench: every object side by side, and what it does in a fight"));
    connect(button, &QAction::triggered, this, [this] { open(); });
    m_main.toolbar()->addFixedAction(button);
}

BalanceWorkbench* BalanceWindows::open()
{
    if (!m_workbench) {
        m_workbench = new BalanceWorkbench(m_main.document(),
                                           m_services.prompter,
                                           m_services.picker,
                                           m_services.store,
                                           m_pictures ? m_pictures() : nullptr,
                                           &m_main,
                                           m_services.programFolder);
        // With delete-on-close the QPointer goes null once the window closes, so the next open()
        // builds a fresh workbench.
        m_workbench->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A minimized window is restored first, since show() and raise() alone leave it minimized.
    if (m_workbench->isMinimized())
        m_workbench->showNormal();
    m_workbench->show();
    m_workbench->raise();
    m_workbench->activateWindow();
    return m_workbench;
}

}  // namespace qrvn::ui
