#pragma once
// The main window's toolbar: one button per window number of the configuration string, with
// the application title drawn behind the buttons in the free part of the bar.

#include "prefs/preferences.h"

#include <QToolBar>

#include <functional>

class QMenu;
class QToolButton;

namespace qrvn::ui {

class MainToolbar final : public QToolBar
{
    Q_OBJECT

public:
    explicit MainToolbar(QWidget* parent = nullptr);

    /// Rebuilds the buttons; returns the configuration to store (the default layout for a
    /// string without a comma).
    std::string build(const std::string& config);
    /// A button of the program's own after the configured ones, behind a separator: it stays when
    /// the configuration rebuilds the bar, and no configuration lists it.
    void addFixedAction(QAction* action);
    /// The button of window number n, if it is on the toolbar.
    QToolButton* buttonFor(int number) const;
    /// Window numbers of the buttons, in order (0 for separators).
    QList<int> layout() const { return m_layout; }
    /// The menu of the bar's extension button: the buttons that do not fit the bar's width
    /// (none while every button fits).
    QMenu* overflowMenu() const;
    /// Where the title goes: the part of the bar right of the last shown button (empty when
    /// there is no room, or the title is switched off).
    QRect titleArea() const;

    void setShowCaptions(bool show);
    void setFlat(bool flat);
    void setBackgroundText(bool show, core::TextAlign align);
    void setAvailable(const std::function<bool(int)>& available);

signals:
    void buttonClicked(QToolButton* button, int number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addFixedButtons();
    void addFixedButton(QAction* action);

    QList<int> m_layout;
    QList<QAction*> m_fixed;
    bool m_showText = true;
    core::TextAlign m_align = core::TextAlign::Centre;
};

/// The picture of window number n: the desktop theme's icon where the command has a standard
/// one, else the program's own drawing.
QIcon toolbarIcon(int number);

}  // namespace qrvn::ui
