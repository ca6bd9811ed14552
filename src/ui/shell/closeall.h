#pragma once
// The close-all sequence run before Open, Reopen and exit: every open settings window with
// uncommitted edits is asked about in a fixed order.

#include <QList>
#include <QString>

#include <map>

class QWidget;

namespace qrvn::ui {

class Prompter;

/// What the main window needs of a settings window (editor, Quick Change, Changes Browser).
class SettingsWindow
{
public:
    virtual ~SettingsWindow() = default;
    virtual bool isOpen() const = 0;
    /// The name in the close-all question ("Infantry", "AI", ...).
    virtual QString closeAllName() const = 0;
    virtual bool hasUncommitted() const = 0;
    /// Commits the working copy and closes.
    virtual void commitAndClose() = 0;
    /// Closes without committing and without its own close question.
    virtual void discardAndClose() = 0;
};

/// The order the sequence visits the windows in (lower first).
enum class CloseOrder
{
    AI,
    Countries,
    Weapons,
    Crates,
    Chronoshift,
    Vehicles,
    Multiplayer,
    Structures,
    Infantry,
    QuickChange,
    IQ,
    Income,
    SpecialWeapons,
    RepairRefit,
    Projectiles,
    Lands,
    AudioVisual,
    ComputerMovement,
    Difficulty,
    Recharge,
    Warheads,
    CombatDamage,
    Aftermath,
    ExtraRules,
    ChangesBrowser,  ///< closed last, without a question
};

class CloseAllSequence
{
public:
    void add(CloseOrder order, SettingsWindow* window) { m_windows[order] = window; }
    void remove(CloseOrder order) { m_windows.erase(order); }

    /// Runs the sequence; returns true when no settings window is left open.
    bool run(Prompter& prompter, QWidget* parent);
    bool anyOpen() const;

private:
    std::map<CloseOrder, SettingsWindow*> m_windows;
    bool m_running = false;
};

QString closeAllQuestion(const QString& name);

}  // namespace qrvn::ui
