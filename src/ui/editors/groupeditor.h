#pragma once
// The shape of an editor of one group of settings (the general settings' parts, recharge times,
// the computer players, IQ, multiplayer, Aftermath): the form, then Help, Reset, OK with the
// shared Save menu, and Cancel. No records to step through. The window keeps a working copy;
// nothing reaches the settings before a commit.

#include "editors/editorwindow.h"

class QMenu;
class QPushButton;

namespace qrvn::core {
struct Preferences;
}

namespace qrvn::ui {

class HelpProvider;
class Prompter;
class SettingsDocument;

class GroupEditor final : public EditorWindow
{
    Q_OBJECT

public:
    GroupEditor(const core::editors::EditorForm& form,
                SettingsDocument& document,
                Prompter& prompter,
                HelpProvider& help,
                const core::Preferences& prefs,
                QWidget* parent = nullptr);

    const core::editors::EditorForm& form() const override { return m_copy.form(); }
    FormView* view() const override { return m_view; }
    const core::editors::WorkingCopy& workingCopy() const override { return m_copy; }
    bool DataHasChanged() const override;
    bool commit() override;
    /// The group's defaults into the working copy (asking first where the editor asks).
    void reset();

    bool isOpen() const override { return isVisible(); }
    QString closeAllName() const override;
    bool hasUncommitted() const override { return DataHasChanged() || m_copy.storesPending(); }

protected:
private:
    /// Another window changed, undid or redid fields this window holds: the working copy and the
    /// displayed controls take them over; every other unsaved edit stays as it is.
    void settingsChanged(const SettingsDocument::Changed& change);
    void display();
    void refresh();
    void moveOverride(std::size_t index);
    void wireIQ();
    void wireAIResets(QPushButton* button);

    SettingsDocument& m_document;
    Prompter& prompter() const override { return m_prompter; }
    Prompter& m_prompter;
    HelpProvider& m_help;
    const core::Preferences& m_prefs;
    core::editors::WorkingCopy m_copy;
    core::SettingsBlock m_checked;  ///< the values as the controls describe them, for the checks
    bool m_displaying = false;
    FormView* m_view = nullptr;
    QMenu* m_saveMenu = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace qrvn::ui
