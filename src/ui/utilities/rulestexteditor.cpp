/*
 * Builds the File Editor window around the rules text widget. Its commands carry "short|long"
 * hints and are shared by the menus and the toolbar. Text is read from the code page with its line
 * ends turned into LF. Save and transfer turn it back into code-page lines: save asks before
 * losing unmapped characters, and transfer merges the text into the document's settings block and
 * then closes. The syntax check and the compile warnings both fill the widget's message list. The
 * status label keeps the last status text apart from hints, so a hint replaces it only while it is
 * shown.
 */
#include "utilities/rulestexteditor.h"

#include "files/settingsfile.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "rules/importrun.h"
#include "rules/modfolder.h"
#include "rules/rulestextfile.h"
#include "shell/appearance.h"
#include "shell/settingsdocument.h"
#include "utilities/linenumberedit.h"
#include "utilities/rulestextwidget.h"
#include "utilities/sectionmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace qrvn::ui {

namespace {

// Help context given to showContext by the Help command.
constexpr int kHelpContext = 42;

// A button hint is "short part|long part": the tool tip and the status line text.
void setHint(QAction* action, const char* hint)
{
    const QStringList parts = QString::fromLatin1(hint).split(QLatin1Char('|'));
    action->setToolTip(parts.value(0));
    // A hint without '|' is a one-part list, so both tips get the whole hint; "Help|Consult the
    // on-line help system" gives the tool tip "Help" and the status tip "Consult the on-line help
    // system".
    action->setStatusTip(parts.value(parts.size() > 1 ? 1 : 0));
}

// The checker's progress on the window's progress bar.
class BarProgress final : public core::Progress
{
public:
    explicit BarProgress(QProgressBar& bar)
        : m_bar(bar)
    {}
    // Step texts are not shown; only advance moves the bar.
    bool step(std::string_view) override { return true; }
    bool advance(int done, int total) override
    {
        // qMax keeps at least a 0..1 range when total is 0. repaint is used rather than update
        // because the check runs inside syntaxCheck, and the event loop gets no turn until it
        // ends.
        m_bar.setRange(0, qMax(1, total));
        m_bar.setValue(done);
        m_bar.repaint();
        return true;
    }

private:
    QProgressBar& m_bar;
};

// Prefix put before each check message; notes get none, so only errors and warnings are marked.
QString severityText(core::rules::Severity s)
{
    switch (s) {
    case core::rules::Severity::Error:
        return QStringLiteral("Error: ");
    case core::rules::Severity::Warning:
        return QStringLiteral("Warning: ");
    case core::rules::Severity::Note:
        break;
    }
    return {};
}

}  // namespace

TF_WordPro::TF_WordPro(TextEditorContext context, QWidget* parent)
    : QMainWindow(parent)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("TF_WordPro"));
    setWindowTitle(QString::fromLatin1(kTextEditorCaption));
    setWindowFlag(Qt::Window);
    // The text widget must exist before buildActions, which connects Copy and Paste to its editor,
    // and before buildMenus, which adds its find actions.
    m_text = new RulesTextWidget(this);
    setCentralWidget(m_text);
    buildActions();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    // 720 by 560, or the whole screen when that is smaller (large scale factors).
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 720, 560);
    // E.g. an available area of 1280 by 500 gives a window of 720 by 500.
    resize(qMin(720, area.width()), qMin(560, area.height()));

    LineNumberEdit* edit = m_text->editor();
    // Copy follows the selection through copyAvailable and selectionChanged; Paste follows the
    // clipboard's dataChanged.
    connect(edit, &QPlainTextEdit::copyAvailable, this, &TF_WordPro::updateClipboardCommands);
    connect(edit, &QPlainTextEdit::selectionChanged, this, &TF_WordPro::updateClipboardCommands);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TF_WordPro::updateClipboardCommands);
    connect(m_text, &RulesTextWidget::statusText, this, &TF_WordPro::setStatus);
    // Sets both commands once, before any of those signals has fired.
    updateClipboardCommands();
}

// Every command is owned by the window and given an object name, so findChild can fetch it by name
// later (the log options are read that way); a null hint leaves both tips empty.
QAction* TF_WordPro::addCommand(const char* name, const char* text, const char* hint)
{
    auto* action = new QAction(QString::fromLatin1(text), this);
    action->setObjectName(QString::fromLatin1(name));
    if (hint)
        setHint(action, hint);
    return action;
}

// A checkable command without a hint; a check reads its checked state each time it runs.
QAction* TF_WordPro::addOption(const char* name, const char* text, bool on, bool visible)
{
    QAction* option = addCommand(name, text, nullptr);
    option->setCheckable(true);
    option->setChecked(on);
    option->setVisible(visible);
    return option;
}

void TF_WordPro::buildActions()
{
    QStyle* s = style();
    m_check = addCommand("MnuToolsCheck", "&Syntax Check", "Syntax Check|Check through the file for possible errors");
    m_check->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
    m_check->setIconText(QStringLiteral("Check"));
    m_copy = addCommand("MnuEditCopy", "&Copy", "Copy|Copy settings to clipboard");
    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    m_paste = addCommand("MnuEditPaste", "&Paste", "Paste|Paste settings from Clipboard");
    m_paste->setShortcut(QKeySequence::Paste);
    m_paste->setIcon(QIcon::fromTheme(QStringLiteral("edit-paste")));
    m_accept = addCommand(
        "MnuFileTransfer", "Exit And &Transfer", "Accept|Accept changes to file and import back into Quorvane");
    m_accept->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    m_accept->setIconText(QStringLiteral("Accept"));
    m_reject = addCommand(
        "MnuFileDiscard", "Exit And &Discard", "Reject|Reject Changes and don't change settings in Quorvane");
    m_reject->setIcon(s->standardIcon(QStyle::SP_DialogCancelButton));
    m_reject->setIconText(QStringLiteral("Reject"));
    m_save = addCommand("MnuFileSave", "&Save", nullptr);
    m_save->setShortcut(QKeySequence::Save);
    m_save->setStatusTip(QStringLiteral("Save the text as a rules file"));
    m_help = addCommand("MnuHelpContents", "Help &Contents", "Help|Consult the on-line help system");
    m_help->setShortcut(QKeySequence(Qt::Key_F1));
    m_help->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
    m_help->setIconText(QStringLiteral("Help"));

    // Copy and Paste act on the editor inside the text widget.
    connect(m_copy, &QAction::triggered, m_text->editor(), &QPlainTextEdit::copy);
    connect(m_paste, &QAction::triggered, m_text->editor(), &QPlainTextEdit::paste);
    connect(m_accept, &QAction::triggered, this, &TF_WordPro::transfer);
    // Reject only closes the window; closeEvent emits closed only when the close goes ahead.
    connect(m_reject, &QAction::triggered, this, &QWidget::close);
    connect(m_save, &QAction::triggered, this, &TF_WordPro::save);
    connect(m_help, &QAction::triggered, this, [this] { m_context.help.showContext(kHelpContext); });
    connect(m_check, &QAction::triggered, this, &TF_WordPro::syntaxCheck);

    m_sections = new QMenu(this);
    m_sections->setObjectName(QStringLiteral("PM_Sections"));
    // The section list is built once from the amEnhanced preference and stays that way while the
    // window is open.
    fillSectionMenu(*m_sections, m_context.prefs.amEnhanced);
    connect(m_sections, &QMenu::triggered, this, [this](QAction* item) {
        // Only entries that carry data name a section to jump to; the others do nothing.
        if (item->data().isValid())
            findSection(item->data().toString());
    });

    m_options = new QMenu(this);
    m_options->setObjectName(QStringLiteral("PM_Options"));
    m_options->addAction(addOption("MnuLogIncorrect", "Log &Incorrect Keys", true));
    m_options->addAction(addOption("MnuLogMissingKeys", "Log Missing &Keys", false));
    m_options->addAction(addOption("MnuLogMissingSections", "Log Missing &Sections", true));
    // Warnings are logged by default, but the option is hidden, so the user cannot turn them off
    // from the menu.
    m_options->addAction(addOption("MnuLogWarnings", "Log &Warnings", true, false));
    m_options->addAction(addOption("MnuLogSuccesses", "Log S&ucesses", true));
}

void TF_WordPro::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(m_save);
    file->addSeparator();
    file->addAction(m_accept);
    file->addAction(m_reject);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(m_copy);
    edit->addAction(m_paste);
    edit->addSeparator();
    // The find, replace and go-to actions belong to the text widget, which also owns their
    // shortcuts; the menu only lists them.
    edit->addAction(m_text->findAction());
    edit->addAction(m_text->findNextAction());
    edit->addAction(m_text->findPreviousAction());
    edit->addAction(m_text->replaceAction());
    edit->addAction(m_text->goToLineAction());
    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addAction(m_check);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(m_help);
}

void TF_WordPro::buildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("TB_Tools"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto popupButton = [this, bar](const char* name, const QString& text, QMenu* menu, const char* hint) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(text);
        markSpeedButton(button);
        button->setMenu(menu);
        // The menu opens as soon as the button is pressed.
        button->setPopupMode(QToolButton::InstantPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (hint) {
            const QStringList parts = QString::fromLatin1(hint).split(QLatin1Char('|'));
            button->setToolTip(parts.value(0));
            // Unlike setHint, a hint without '|' leaves the status tip empty here, because
            // value(1) of a one-part list is empty.
            button->setStatusTip(parts.value(1));
        }
        bar->addWidget(button);
        return button;
    };
    bar->addAction(m_check);
    QToolButton* find = popupButton(
        "SB_FindSection", QStringLiteral("Find"), m_sections, "Find Object|Search for a specific section of the file");
    find->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    bar->addSeparator();
    bar->addAction(m_copy);
    bar->addAction(m_paste);
    // Options has no hint, so the button has no tips.
    popupButton("SB_Options", QStringLiteral("Options"), m_options, nullptr);
    bar->addSeparator();
    bar->addAction(m_accept);
    bar->addAction(m_reject);
    bar->addSeparator();
    bar->addAction(m_help);
}

void TF_WordPro::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    m_progress = new QProgressBar(bar);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setFixedWidth(150);
    m_progress->setTextVisible(false);
    // A 0..1 range at value 0 shows an empty bar until the first check.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_status = new QLabel(bar);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    bar->addWidget(m_progress);
    // A stretch of 1 gives the label all the width left beside the bar, which is fixed at 150
    // pixels.
    bar->addWidget(m_status, 1);
}

QString TF_WordPro::loadFile(const QString& file)
{
    std::string bytes;
    // On a read error, the text and m_file are left as they were.
    if (const auto error = core::readFileBytes(toStd(file), bytes))
        return qs(core::readErrorMessage(*error, toStd(file)));
    QString text = fromCodePage(bytes);
    // CR LF goes first and lone CR second, so "a\r\nb\rc" becomes "a\nb\nc" and no CR LF turns
    // into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // setText also clears the modified flag.
    m_text->setText(text);
    // Set only after a successful read; checkOptions and transfer use this name.
    m_file = file;
    return {};
}

bool TF_WordPro::save()
{
    FileRequest request;
    request.caption = QStringLiteral("Save File As");
    request.filter = QString::fromLatin1(kSaveFilter);
    const auto chosen = m_context.picker.saveFile(this, request);
    if (!chosen)
        return false;
    // Saving does not change m_file, so a later check still judges the Aftermath name by the file
    // that was loaded.
    return saveTo(withFilterSuffix(*chosen, request.filter, m_context.picker.selectedFilter()));
}

bool TF_WordPro::saveTo(const QString& file)
{
    const core::CodePageLines lines = core::toCodePageLines(m_text->text().toStdU32String());
    if (lines.firstUnmappedLine) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = QStringLiteral("Line %1 holds characters that a rules file (code page Windows-1252) cannot hold; "
                                "they will be saved as \"?\". Save anyway?")
                     .arg(*lines.firstUnmappedLine);
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        if (m_context.prompter.ask(this, q) != Answer::Yes)
            return false;
    }
    // The open settings file is never replaced by a rules text.
    std::vector<std::filesystem::path> inputs;
    // An untitled document has no file to protect, so the list stays empty.
    if (!m_context.document.isUntitled())
        inputs.emplace_back(toStd(m_context.document.currentFile()));
    if (const auto failure = core::saveRulesText(lines.lines, toStd(file), inputs)) {
        m_context.prompter.error(this, qs(core::saveFailureMessage(*failure)));
        return false;
    }
    // The text is marked unmodified only after a successful write.
    m_text->editor()->document()->setModified(false);
    setStatus(QStringLiteral("Saved as %1").arg(file));
    return true;
}

bool TF_WordPro::transfer()
{
    // Open editors are settled first; if the user backs out, nothing is read and the window stays
    // open.
    if (m_context.settleEditors && !m_context.settleEditors())
        return false;
    const core::CodePageLines lines = core::toCodePageLines(m_text->text().toStdU32String());
    core::ImportRequest request;
    request.options.mode = core::ImportMode::Merge;  // what the text leaves out stays as it is
    request.now = nowAsOleDate();
    // The import works on a copy of the settings block, so a text that fails leaves the document
    // untouched; only a Converted result is copied back.
    core::SettingsBlock block = m_context.document.block();
    // The name given to the import: the loaded file, or "File Editor" for text that was not read
    // from a file.
    const std::string name = m_file.isEmpty() ? std::string("File Editor") : toStd(m_file);
    const core::ImportResult result = core::importRulesText(core::joinLines(lines.lines), name, request, block);
    if (result.status == core::ImportStatus::Empty) {
        m_context.prompter.error(this, QStringLiteral("The text is empty: there is nothing to transfer."));
        return false;
    }
    if (result.status != core::ImportStatus::Converted) {
        m_context.prompter.error(this, qs(result.message.empty() ? "The text could not be read." : result.message));
        return false;
    }
    // Records the change as a TextTransfer with that caption and replaces the whole block with the
    // imported copy.
    m_context.document.apply(core::ChangeKind::TextTransfer,
                             QStringLiteral("Transfer Rules Text"),
                             [&block](core::SettingsBlock& b) { b = block; });
    // A failure text is shown but does not stop the transfer; the settings are already applied.
    if (!result.failure.empty())
        m_context.prompter.error(this, qs(result.failure));
    // Reopens the editors that settleEditors closed, now on the new settings.
    if (m_context.reopenEditors)
        m_context.reopenEditors();
    close();
    return true;
}

core::rules::CheckResult TF_WordPro::syntaxCheck()
{
    setStatus(QStringLiteral("Checking the file..."));
    // The text as it stands, with the file's CR LF line ends: a last line without a line break
    // is reported as the game would lose it.
    QString text = m_text->text();
    // E.g. "[A]\nx=1" becomes "[A]\r\nx=1", and the last line still has no break.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    BarProgress progress(*m_progress);
    // The check runs here on the GUI thread, and BarProgress moves the bar as it goes.
    const core::rules::CheckResult result = core::rules::checkRulesText(toCodePage(text), checkOptions(), &progress);
    QList<RulesTextWidget::Message> messages;
    int problems = 0;
    for (const core::rules::CheckFinding& f : result.findings) {
        const core::rules::Severity severity = core::rules::checkRow(f.kind).severity;
        // Notes are listed but not counted as problems.
        if (severity != core::rules::Severity::Note)
            ++problems;
        messages.append(
            {f.line > 0 ? std::optional<int>(f.line) : std::nullopt, severityText(severity) + fromCodePage(f.message)});
    }
    // A new check replaces every listed message, compile warnings included.
    m_text->clearMessages();
    m_text->addMessages(messages);
    // E.g. count(1, "key") gives "1 key" and count(3, "problem") gives "3 problems".
    auto count = [](int n, const char* what) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(what)).arg(n == 1 ? QString() : QStringLiteral("s"));
    };
    setStatus(QStringLiteral("Check complete: ") + count(result.sections, "section") + QStringLiteral(", ")
              + count(result.keys, "key") + QStringLiteral(", ") + count(problems, "problem"));
    return result;
}

void TF_WordPro::showCompileWarnings(const std::vector<core::CompileWarning>& warnings)
{
    // Where each section and key stands in the text, upper case, first place only.
    QHash<QString, int> sections;
    QHash<QString, int> keys;
    const QStringList lines = m_text->text().split(QLatin1Char('\n'));
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // A section header is any trimmed line that starts with '[' and holds a ']'; " [Infantry]
        // ;x" gives the section "INFANTRY". Keys above the first header get an empty section name.
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).trimmed().toUpper();
            // value(section, i + 1) keeps the line already stored, so a repeated section keeps its
            // first line.
            sections.insert(section, sections.value(section, i + 1));
        } else if (const qsizetype equals = line.indexOf(QLatin1Char('='));
                   equals > 0 && !line.startsWith(QLatin1Char(';'))) {
            // Section and key are joined with a newline, so the same key in two sections gets two
            // entries; a line counts as a key only when it has '=' after its first character and
            // does not start with ';'.
            const QString key = section + QLatin1Char('\n') + line.left(equals).trimmed().toUpper();
            keys.insert(key, keys.value(key, i + 1));
        }
    }
    QList<RulesTextWidget::Message> messages;
    for (const core::CompileWarning& w : warnings) {
        const QString name = fromCodePage(w.section).toUpper();
        // When the key is not in the text, the warning falls back to its section's line; when the
        // section is missing too, it gets 0, meaning no line.
        int line = keys.value(name + QLatin1Char('\n') + fromCodePage(w.key).toUpper(), sections.value(name));
        messages.append({line > 0 ? std::optional<int>(line) : std::nullopt,
                         QStringLiteral("Compile warning: ") + fromCodePage(w.text())});
    }
    // Added to the messages already listed, not in place of them.
    m_text->addMessages(messages);
    setStatus(QStringLiteral("The compile found %1 value%2 the game cannot hold as set; see the list below")
                  .arg(warnings.size())
                  .arg(warnings.size() == 1 ? QString() : QStringLiteral("s")));
}

core::rules::CheckOptions TF_WordPro::checkOptions() const
{
    core::rules::CheckOptions o;
    // The text is read by the game edition the settings are for; a key read only from RULES.INI at
    // start-up is out of place in the Aftermath file.
    o.target = m_context.document.block().target();
    const QString name = QFileInfo(m_file).fileName();
    // Only the loaded file's name decides this, compared in any case; text with no loaded file (an
    // empty m_file) never counts as the Aftermath file.
    o.aftermathFile = name.compare(qs(core::kModAftermathName), Qt::CaseInsensitive) == 0
                      || name.compare(qs(core::kSpawnAftermathName), Qt::CaseInsensitive) == 0;
    o.incorrectKeys = logIncorrectKeys();
    o.missingKeys = logMissingKeys();
    o.missingSections = logMissingSections();
    o.warnings = logWarnings();
    o.successes = logSuccesses();
    return o;
}

bool TF_WordPro::findSection(const QString& name)
{
    return m_text->findSection(name);
}

bool TF_WordPro::logIncorrectKeys() const
{
    // Each log option is fetched by its object name, which addOption gave it in buildActions.
    return findChild<QAction*>(QStringLiteral("MnuLogIncorrect"))->isChecked();
}

bool TF_WordPro::logMissingKeys() const
{
    return findChild<QAction*>(QStringLiteral("MnuLogMissingKeys"))->isChecked();
}

bool TF_WordPro::logMissingSections() const
{
    return findChild<QAction*>(QStringLiteral("MnuLogMissingSections"))->isChecked();
}

bool TF_WordPro::logWarnings() const
{
    return findChild<QAction*>(QStringLiteral("MnuLogWarnings"))->isChecked();
}

bool TF_WordPro::logSuccesses() const
{
    return findChild<QAction*>(QStringLiteral("MnuLogSuccesses"))->isChecked();
}

QString TF_WordPro::statusText() const
{
    return m_status->text();
}

void TF_WordPro::setStatus(const QString& text)
{
    // Kept apart from the label, so event can show it again once a hint is gone.
    m_statusText = text;
    m_status->setText(text);
}

void TF_WordPro::updateClipboardCommands()
{
    // Copy needs a selection; Paste needs a clipboard holding non-empty text.
    m_copy->setEnabled(m_text->editor()->textCursor().hasSelection());
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    m_paste->setEnabled(clip && clip->hasText() && !clip->text().isEmpty());
}

bool TF_WordPro::event(QEvent* event)
{
    // The hints of this window's commands go to the second status panel, beside the progress bar.
    // Without a hint the panel shows the last status text again (the check's summary).
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        m_status->setText(tip.isEmpty() ? m_statusText : tip);
        // Returning true stops QMainWindow from putting the tip into the status bar's own message
        // area.
        return true;
    }
    return QMainWindow::event(event);
}

void TF_WordPro::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    // closed is emitted only when the close goes ahead.
    if (event->isAccepted())
        emit closed();
}

}  // namespace qrvn::ui
