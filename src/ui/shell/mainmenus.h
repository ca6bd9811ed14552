#pragma once
// The main window's menu bar, built from one table. Every item is a QAction named after its
// menu and caption ("MnuFileNew", "MnuViewAI"); items that perform a window number carry it in
// the property "windowNumber".

#include <QString>

class QMenuBar;
class QAction;
class QMenu;

namespace qrvn::ui {

inline constexpr char kWindowNumberProperty[] = "windowNumber";
/// The preference key of a web site link's address, on the link's menu entry.
inline constexpr char kWebLinkKeyProperty[] = "webLinkKey";

struct MainMenus
{
    QMenu* file = nullptr;
    QMenu* reopen = nullptr;
    QMenu* edit = nullptr;
    QAction* undo = nullptr;          ///< MnuEditUndo
    QAction* redo = nullptr;          ///< MnuEditRedo
    QAction* historyStart = nullptr;  ///< MnuEditHistoryStart: what began the history, disabled
    QMenu* settings = nullptr;
    QMenu* view = nullptr;
    QMenu* utilities = nullptr;
    QAction* reopenEntries[4] = {};
    QAction* viewSeparator = nullptr;  ///< MnuViewSep1
};

/// Fills `bar` with the menus in order; actions are children of `bar`.
MainMenus buildMainMenus(QMenuBar* bar);

/// The View menu items of the settings windows (object name, caption), in menu order.
struct ViewItem
{
    const char* name;
    const char* caption;
};
extern const ViewItem kViewItems[24];

}  // namespace qrvn::ui
