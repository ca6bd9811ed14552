#pragma once
// The File Editor: a rules file as plain text in the rules text widget, with the section menu,
// the syntax check, Save (the game's code page, CR LF, the replaced file kept as .BAK) and the
// transfer of the text back into the settings. While it is open the other windows wait
// (application modal).

#include "prefs/preferences.h"
#include "rules/compiledriver.h"
#include "rules/rulescheck.h"

#include <QMainWindow>

#include <functional>

class QLabel;
class QMenu;
class QProgressBar;

namespace qrvn::ui {

class FilePicker;
class HelpProvider;
class Prompter;
class RulesTextWidget;
class SettingsDocument;

struct TextEditorContext
{
    SettingsDocument& document;
    Prompter& prompter;
    FilePicker& picker;
    HelpProvider& help;
    const core::Preferences& prefs;
    /// Before a transfer: the open editors are settled (their edits committed or dropped, as the
    /// user answers) and closed; false stops the transfer. Empty: nothing to settle.
    std::function<bool()> settleEditors = {};
    /// After a transfer: the editors closed for it open again on the new settings.
    std::function<void()> reopenEditors = {};
};

inline constexpr char kTextEditorCaption[] = "File Editor";
inline constexpr char kSaveFilter[] = "Red Alert Rules INIs (*.ini)|*.ini|All Files (*.*)|*.*";

class TF_WordPro final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TF_WordPro(TextEditorContext context, QWidget* parent = nullptr);

    /// Loads a rules file; the message to show when it cannot be read, empty on success.
    QString loadFile(const QString& file);
    RulesTextWidget* textWidget() const { return m_text; }

    /// "&Save": asks for a name ("Save File As") and writes the text there; true when written.
    bool save();
    /// Writes the text to `file`: the code page, CR LF after every line, a file standing there
    /// kept as .BAK. Asks first when the text holds characters the code page lacks.
    bool saveTo(const QString& file);
    /// "Exit And &Transfer": reads the text into the current settings, marks them changed and
    /// closes; false (the window stays) when the user stopped it or the text is not a rules text.
    bool transfer();
    /// "&Syntax Check": checks the text as the game reads it, with the checking options, and
    /// fills the message list; the progress bar and the status line follow it.
    core::rules::CheckResult syntaxCheck();
    /// The warnings of the compile that wrote the text, in the message list (each on the line of
    /// its key when the text has it) with a count in the status line.
    void showCompileWarnings(const std::vector<core::CompileWarning>& warnings);
    /// Selects the section `name` in the text (the section menu and its button).
    bool findSection(const QString& name);

    /// The checking options of the options menu.
    core::rules::CheckOptions checkOptions() const;
    bool logIncorrectKeys() const;
    bool logMissingKeys() const;
    bool logMissingSections() const;
    bool logWarnings() const;
    bool logSuccesses() const;

    QProgressBar* progressBar() const { return m_progress; }
    QString statusText() const;

signals:
    void closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    QAction* addCommand(const char* name, const char* text, const char* hint);
    QAction* addOption(const char* name, const char* text, bool on, bool visible = true);
    void updateClipboardCommands();
    void setStatus(const QString& text);

    TextEditorContext m_context;
    RulesTextWidget* m_text = nullptr;
    QString m_file;
    QMenu* m_sections = nullptr;
    QMenu* m_options = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QString m_statusText;  ///< what the status panel shows while no hint is shown
    QAction* m_check = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_accept = nullptr;
    QAction* m_reject = nullptr;
    QAction* m_save = nullptr;
    QAction* m_help = nullptr;
};

}  // namespace qrvn::ui
