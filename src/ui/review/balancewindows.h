#pragma once
// Opens the Balance Workbench from the Utilities menu, the View menu and its button on the main
// toolbar, one window at a time.

#include "review/balanceworkbench.h"
#include "shell/services.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace qrvn::ui {

class PictureSource;
class TMain;

class BalanceWindows final : public QObject
{
    Q_OBJECT

public:
    /// `pictures` gives the objects' pictures when the workbench opens (may give null).
    BalanceWindows(TMain& main, const Services& services, std::function<const PictureSource*()> pictures);

    /// Opens the workbench, or brings it forward.
    BalanceWorkbench* open();
    BalanceWorkbench* workbench() const { return m_workbench; }

private:
    TMain& m_main;
    Services m_services;
    std::function<const PictureSource*()> m_pictures;
    QPointer<BalanceWorkbench> m_workbench;
};

}  // namespace qrvn::ui
