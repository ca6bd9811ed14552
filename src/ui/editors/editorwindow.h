#pragma once
// What the router and the close-all sequence need of any editor window, whether it steps
// through records (RecordEditor) or edits one group (GroupEditor).

#include "editors/workingcopy.h"
#include "rules/compiledriver.h"
#include "shell/closeall.h"
#include "shell/settingsdocument.h"

#include <QWidget>

class QLabel;

namespace qrvn::ui {

class FormView;
class HelpProvider;
class Prompter;

class EditorWindow : public QWidget, public SettingsWindow
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    virtual const core::editors::EditorForm& form() const = 0;
    virtual FormView* view() const = 0;
    virtual const core::editors::WorkingCopy& workingCopy() const = 0;
    /// The displayed controls differ from the working copy.
    virtual bool DataHasChanged() const = 0;
    /// Stores the displayed values, then copies the working copy into the settings.
    virtual bool commit() = 0;

    // The close-all sequence.
    void commitAndClose() override;
    void discardAndClose() override;

    /// What the window last said about a change another window made, undid or redid.
    QString statusText() const;

signals:
    void shown(bool visible);
    /// The window became the active window.
    void activated();

protected:
    virtual Prompter& prompter() const = 0;
    /// F1 help, Ctrl+S Save and Continue, Ctrl+Return Save and Close, Esc Cancel.
    void addStandardKeys(HelpProvider& help);
    /// The close question: the window closes when nothing is uncommitted, else the user decides.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

    /// Sizes the window to its form, within the screen's free area.
    void fitToScreen();
    /// The history's label for moving an extra rules line's value into its field.
    static QString moveLabel(const core::ExtraOverride& o);
    /// The line at the bottom that says what the window took over from the settings.
    QLabel* makeStatusLine();
    /// The fields of `change` this window edits; empty while the change is the window's own commit.
    std::vector<core::FieldPath> heldFields(const SettingsDocument::Changed& change) const;
    /// Says in the status line that `count` fields were taken over from `change`.
    void sayTakenOver(const SettingsDocument::Changed& change, std::size_t count);

    bool m_discard = false;     ///< closed by the close-all sequence without saving: ask nothing more
    bool m_fitted = false;      ///< sized to the screen at the first show
    bool m_committing = false;  ///< the window's own commit is being applied
    QLabel* m_statusLine = nullptr;
};

}  // namespace qrvn::ui
