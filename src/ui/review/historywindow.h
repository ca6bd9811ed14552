#pragma once
// The History window: every change of the settings since the history began, with its time and
// label; the fields a selected change wrote (old → new, as the differences report words them);
// a double-click goes back (or forward) to that point, the later steps staying redoable until a
// new change; and the history exported as Markdown release notes.

#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace qrvn::ui {

class FilePicker;
class Prompter;
class SettingsDocument;

class HistoryWindow final : public QWidget
{
    Q_OBJECT

public:
    HistoryWindow(SettingsDocument& document, Prompter& prompter, FilePicker& picker, QWidget* parent = nullptr);

    /// Row 0 is where the history begins; row n the state after step n.
    QListWidget* list() const { return m_list; }
    QString detailsText() const;
    /// Says what began the history and whether older steps were let go.
    QString noteText() const;
    /// Undoes or redoes until the settings are as after row `row`.
    void goTo(int row);
    /// Writes the steps up to the current one as Markdown to a file the user names.
    bool exportMarkdown();

private:
    void rebuild();
    void showDetails();

    SettingsDocument& m_document;
    Prompter& m_prompter;
    FilePicker& m_picker;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_details = nullptr;
    QLabel* m_note = nullptr;
};

}  // namespace qrvn::ui
