#pragma once
// The Quick Change window: sets chosen properties of many structures, vehicles or infantry types
// at once, straight into the settings. An open editor of the same group takes over the fields
// written and keeps its other unsaved edits.

#include "review/quickchangeplan.h"
#include "shell/closeall.h"
#include "shell/settingsdocument.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QTabWidget;

namespace qrvn::core {
struct Preferences;
}

namespace qrvn::ui {

class EditorWindows;
class HelpProvider;
class Prompter;
class QuickChangeTab;

class TF_QuickChange final : public QWidget, public SettingsWindow
{
    Q_OBJECT

public:
    TF_QuickChange(SettingsDocument& document,
                   EditorWindows& editors,
                   Prompter& prompter,
                   HelpProvider& help,
                   QWidget* parent = nullptr);

    QuickChangeTab* tab(core::QuickGroup g) const { return m_tabs[std::size_t(g)]; }
    /// Whether any property box on any tab is ticked.
    bool ChangesPending() const;
    /// Applies the three groups in order; a group stopped by a Cancel or a refusal keeps its boxes.
    void ApplyButtonClick();
    /// Applies, then closes.
    void OKButtonClick();
    /// Applies one group; false when it was stopped (nothing of it written).
    bool SaveSettings(core::QuickGroup g);
    /// "Select All" on the current tab.
    void selectAllClick();

    // The close-all sequence.
    bool isOpen() const override { return isVisible(); }
    QString closeAllName() const override { return QStringLiteral("Quick Change"); }
    bool hasUncommitted() const override { return ChangesPending(); }
    void commitAndClose() override { OKButtonClick(); }
    void discardAndClose() override;

signals:
    void shown(bool visible);
    /// Apply or OK has written: how many objects it changed, for the status line.
    void applied(const QString& status);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void settingsChanged(const SettingsDocument::Changed& change);
    /// The group's open editor with unsaved edits is asked about first; false on Cancel.
    bool settleEditor(core::QuickGroup g);
    void refuse(const core::QuickPlan& plan);

    SettingsDocument& m_document;
    EditorWindows& m_editors;
    Prompter& m_prompter;
    HelpProvider& m_help;
    QTabWidget* m_pages = nullptr;
    QCheckBox* m_autoShow = nullptr;
    std::array<QuickChangeTab*, 3> m_tabs{};
    int m_changedObjects = 0;  ///< by the Apply running now
    bool m_noPrompt = false;   ///< closed by the close-all sequence without applying: ask nothing
};

}  // namespace qrvn::ui
