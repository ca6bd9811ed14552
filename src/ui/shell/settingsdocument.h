#pragma once
// The one live set of settings and what the main window keeps with it (file name, modified
// mark, caption), over the core session that alone writes the settings. Every change is one step
// of the document's undo stack; windows read the block through it and follow `changed`, which
// names the fields each change, undo or redo wrote. The modified mark is the stack's clean state.

#include "files/session.h"
#include "rules/compiledriver.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qrvn::ui {

class ChangeCommand;

class SettingsDocument final : public QObject
{
    Q_OBJECT

public:
    /// What listeners hear of one change: the change, and whether it was just made, undone or
    /// redone (the fields are the same either way).
    struct Changed
    {
        enum class Step
        {
            Done,
            Undone,
            Redone
        };
        std::shared_ptr<const core::Change> change;
        Step step = Step::Done;

        core::ChangeKind kind() const { return change->kind; }
        const std::vector<core::FieldPath>& fields() const { return change->fields; }
        bool touches(core::GroupId g) const { return change->touches(g); }
        /// "Vehicle Settings: 1TNK", "Undo Vehicle Settings: 1TNK" or "Redo Vehicle Settings: 1TNK".
        QString description() const;
    };

    /// The history keeps at least this many steps, unless they hold more than kHistoryBytes.
    static constexpr int kHistorySteps = 200;
    static constexpr std::size_t kHistoryBytes = 64u << 20;

    explicit SettingsDocument(QObject* parent = nullptr);
    ~SettingsDocument() override;

    const core::SettingsBlock& block() const { return m_session.block(); }

    /// The extra rules lines that override a field of the settings, worked out once for each state
    /// of the settings: the editors ask for them at every keystroke.
    const std::vector<core::ExtraOverride>& extraOverrides() const;

    /// The one way a window changes the settings: `write` runs on a copy of them; when the copy
    /// differs it becomes the settings, one step of the history, and every listener hears which
    /// fields changed. False when nothing changed. A non-empty `mergeKey` lets repeated edits of
    /// one control within a second become one step.
    bool apply(core::ChangeKind kind,
               const QString& label,
               const std::function<void(core::SettingsBlock&)>& write,
               const QString& mergeKey = {});
    /// Makes `target` the game edition the settings are for: one undoable step labelled
    /// "Target: <name>". False when it is the target already.
    bool setTarget(core::GameTarget target);

    // The file commands of the session. New, a load and a template start a new history.
    core::LoadReport load(const QString& fileName, bool remember);
    core::SaveReport save(const QString& fileName, bool remember, bool replaceReadOnly = false);
    void newSettings();
    core::LoadReport useTemplate(const QString& fileName, std::string_view userName);
    bool compiledWithKnownFolder() const { return m_session.compiledWithKnownFolder(); }
    void setCompiledWithKnownFolder(bool value) { m_session.setCompiledWithKnownFolder(value); }

    QString currentFile() const;
    bool isUntitled() const { return m_session.isUntitled(); }
    bool isModified() const { return !m_stack.isClean(); }
    /// Marks the settings as differing from their file (true) or as saved (false).
    void setModified(bool modified);
    /// The main window caption for the current state.
    QString caption() const;

    QUndoStack& undoStack() { return m_stack; }
    /// The change of step `index` of the undo stack (0 = oldest kept).
    std::shared_ptr<const core::Change> changeAt(int index) const;
    /// What began the history: "Open MINE.QVS", "New", "Template X.QVT", or empty at start-up.
    QString historyStart() const { return m_historyStart; }
    /// How many older steps were let go to keep the history within its bounds.
    int stepsLetGo() const { return m_letGo; }
    /// The memory the kept steps hold.
    std::size_t historyBytes() const;

signals:
    void changed(const qrvn::ui::SettingsDocument::Changed& change);
    /// The file name, the caption or the modified mark changed.
    void fileStateChanged();
    /// The history began anew or let older steps go.
    void historyReset();

private:
    friend class ChangeCommand;
    void push(core::Change change);
    /// A change of the session that replaced the settings wholesale: the history starts again.
    void startHistory(const core::Change& change);
    void applyLoadChanges(std::vector<core::Change>& changes);
    void stepped(const std::shared_ptr<const core::Change>& change, Changed::Step step);
    void trimHistory();
    void announce(std::shared_ptr<const core::Change> change, Changed::Step step);

    core::SettingsSession m_session;
    mutable std::optional<core::SettingsBlock> m_overridesOf;
    mutable std::vector<core::ExtraOverride> m_overrides;
    QUndoStack m_stack;
    QString m_historyStart;
    int m_letGo = 0;
    bool m_rebuilding = false;  ///< the stack is being filled again: its commands write nothing
    bool m_merged = false;      ///< the last push merged into the step before it
};

/// One step of the document's undo stack: a core change whose undo and redo put its snapshots back.
class ChangeCommand final : public QUndoCommand
{
public:
    ChangeCommand(SettingsDocument& document, std::shared_ptr<const core::Change> change);
    const std::shared_ptr<const core::Change>& change() const { return m_change; }
    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    SettingsDocument& m_document;
    std::shared_ptr<const core::Change> m_change;
    bool m_applied = true;  ///< pushed after the session applied it: the first redo writes nothing
};

/// The current moment as an OLE date (local time), for DateCreated.
double nowAsOleDate();
/// A path from the core's byte text, and back (UTF-8 on every system).
QString fromStd(const std::string& text);
std::string toStd(const QString& text);

}  // namespace qrvn::ui
