#pragma once
// The Extra Rules window: the rules text kept with the settings for the sections and keys no
// editor holds, in the rules text editor with its game-aware check. Apply (or OK) writes the text
// through the document, which marks the settings modified; a change of the settings from elsewhere
// (an import, New, a template) shows the new text unless the window holds edits of its own.
// For a target that reads keys of its own (CnCNet's edition), a list of those keys with their
// type, default and meaning sits above the text; a key of it is inserted into its section.

#include "game/gametarget.h"
#include "shell/closeall.h"

#include <QWidget>

#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace qrvn::ui {

class HelpProvider;
class Prompter;
class RulesTextWidget;
class SettingsDocument;

inline constexpr char kExtraRulesApplyQuestion[] = "Apply the changes to the extra rules?";

class TF_ExtraRules final : public QWidget, public SettingsWindow
{
    Q_OBJECT

public:
    TF_ExtraRules(SettingsDocument& document, Prompter& prompter, QWidget* parent = nullptr);

    RulesTextWidget* textWidget() const { return m_text; }
    /// Shows the settings' extra rules, dropping any edits.
    void reload();
    /// The text differs from the extra rules it was loaded from or last applied.
    bool isEdited() const;
    /// Writes the text into the settings (stored with CR LF line ends); false when it holds a
    /// character the game's code page lacks (after saying so).
    bool apply();
    /// Runs the check over the text and lists its findings; returns how many problems it found.
    int check();
    /// Selects the section's header in the text.
    bool findSection(const QString& name);
    /// The list of the keys the settings' target adds; hidden for a target that adds none.
    QTreeWidget* targetKeyList() const { return m_keys; }
    /// Puts "KEY=DEFAULT" of row `row` of the list at the end of its section (made when missing),
    /// or goes to the key's line when the section has it already; the caret goes to the line.
    void insertTargetKey(int row);

    // The close-all sequence.
    bool isOpen() const override { return isVisible(); }
    QString closeAllName() const override { return QStringLiteral("Extra Rules"); }
    bool hasUncommitted() const override { return isEdited(); }
    void commitAndClose() override;
    void discardAndClose() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateState();
    void refreshTargetKeys();

    SettingsDocument& m_document;
    Prompter& m_prompter;
    RulesTextWidget* m_text = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
    QGroupBox* m_keysBox = nullptr;
    QTreeWidget* m_keys = nullptr;
    core::GameTarget m_keysTarget = core::GameTarget::Ra1998;  ///< the target the list was made for
    std::string m_shown;                                       ///< the stored text the window last loaded or applied
    bool m_loading = false;
    bool m_discarding = false;
};

}  // namespace qrvn::ui
