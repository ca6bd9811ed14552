#pragma once
// Opens the Quick Change window (window number 21: the Utilities menu, the toolbar) or brings it
// forward, shows its View menu item while it is open, and stands for it in the close-all sequence.

#include "shell/closeall.h"
#include "shell/services.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace qrvn::ui {

class EditorWindows;
class TF_QuickChange;
class TMain;

class QuickChangeRouter final : public QObject
{
    Q_OBJECT

public:
    QuickChangeRouter(TMain& main, const Services& services, EditorWindows& editors);
    ~QuickChangeRouter() override;

    /// Opens the window or brings it forward.
    TF_QuickChange* open();
    /// The open window, or nullptr.
    TF_QuickChange* window() const;

private:
    class Slot;
    void focus();

    TMain& m_main;
    Services m_services;
    EditorWindows& m_editors;
    QPointer<TF_QuickChange> m_window;
    std::unique_ptr<Slot> m_slot;
};

}  // namespace qrvn::ui
