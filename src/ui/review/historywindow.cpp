/*
 * Shows the settings' undo history as a list and lets the user move through it or export it. The
 * list is rebuilt from the document's undo stack whenever the document reports a change, a history
 * reset or a new stack index, so it also follows undos and redos made elsewhere. Row 0 stands for
 * the start of the history, and row n for the state after change n - 1 of the stack. Selecting a
 * row fills the details pane from the core's change details. Activating a row sets the stack index
 * to that row, which in turn triggers a rebuild. Export writes only the steps below the current
 * index, passing them through an output check and then an atomic write.
 */
#include "review/historywindow.h"

#include "files/settingsfile.h"
#include "io/safewrite.h"
#include "platform/prompter.h"
#include "review/historyreport.h"
#include "shell/settingsdocument.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

// Change times are seconds since the epoch, held as a double. They are turned into milliseconds
// and shown as local clock time, so 1.5 seconds becomes 1500 ms, and any part below a millisecond
// is dropped.
QString timeOf(const core::Change& change)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(change.time * 1000.0)).toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

HistoryWindow::HistoryWindow(SettingsDocument& document, Prompter& prompter, FilePicker& picker, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_prompter(prompter)
    , m_picker(picker)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("History"));
    auto* column = new QVBoxLayout(this);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("noteLabel"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    auto* split = new QSplitter(Qt::Vertical, this);
    m_list = new QListWidget(split);
    m_list->setObjectName(QStringLiteral("historyList"));
    m_list->setToolTip(QStringLiteral("Double-click a step to take the settings back (or forward) to it"));
    m_details = new QPlainTextEdit(split);
    m_details->setObjectName(QStringLiteral("detailsText"));
    m_details->setReadOnly(true);
    m_details->setPlaceholderText(QStringLiteral("Select a step to see the fields it changed"));
    split->addWidget(m_list);
    split->addWidget(m_details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    column->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    auto* exportButton = new QPushButton(QStringLiteral("&Export..."), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setToolTip(QStringLiteral("Save the history as Markdown release notes"));
    auto* close = new QPushButton(QStringLiteral("C&lose"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    buttons->addWidget(exportButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    column->addLayout(buttons);

    connect(m_list, &QListWidget::currentRowChanged, this, &HistoryWindow::showDetails);
    // Activation, by a double-click or Enter, passes the row number straight to goTo as the target
    // stack index.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { goTo(m_list->row(item)); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportMarkdown(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // All three signals lead to the same full rebuild; indexChanged is the one that catches an
    // undo or redo moving the stack index.
    connect(&m_document, &SettingsDocument::changed, this, &HistoryWindow::rebuild);
    connect(&m_document, &SettingsDocument::historyReset, this, &HistoryWindow::rebuild);
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, &HistoryWindow::rebuild);
    rebuild();
    resize(520, 420);
}

QString HistoryWindow::detailsText() const
{
    return m_details->toPlainText();
}

QString HistoryWindow::noteText() const
{
    return m_note->text();
}

void HistoryWindow::rebuild()
{
    const QUndoStack& stack = m_document.undoStack();
    const QString start = m_document.historyStart();
    // An empty start text means the history starts with the program; otherwise the note and row 0
    // both show the recorded start.
    QString note = start.isEmpty() ? QStringLiteral("The history begins when Quorvane 98 started.")
                                   : QStringLiteral("The history begins at %1.").arg(start);
    // The note also counts the steps dropped to stay within the limits: 1 dropped step reads "1
    // older step was let go", and 3 read "3 older steps were let go". The byte limit is shown in
    // megabytes by shifting it right 20 bits.
    if (m_document.stepsLetGo() > 0)
        note += QStringLiteral(" %1 older step%2 let go to keep the history within %3 steps and %4 MB.")
                    .arg(m_document.stepsLetGo())
                    .arg(m_document.stepsLetGo() == 1 ? QStringLiteral(" was") : QStringLiteral("s were"))
                    .arg(SettingsDocument::kHistorySteps)
                    .arg(SettingsDocument::kHistoryBytes >> 20);
    m_note->setText(note);

    // The selected row is remembered before clearing so that the user's selection survives a
    // rebuild. Signals are blocked meanwhile, so clearing and refilling do not call showDetails
    // for each passing row; it is called once at the end instead.
    const int selected = m_list->currentRow();
    m_list->blockSignals(true);
    m_list->clear();
    m_list->addItem(start.isEmpty() ? QStringLiteral("Start") : start);
    // Change i of the stack goes to row i + 1. Steps at or above the stack index are undone: with
    // 3 changes and index 2, change 2 (row 3) is greyed and italic.
    for (int i = 0; i < stack.count(); ++i) {
        const auto change = m_document.changeAt(i);
        auto* item = new QListWidgetItem(timeOf(*change) + QStringLiteral("  ") + fromStd(change->label), m_list);
        // Undone steps stay until a new change: shown, greyed.
        if (i >= stack.index()) {
            QFont f = item->font();
            f.setItalic(true);
            item->setFont(f);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    // Row index() is the state the settings are in now: with index 2 that is row 2, the state
    // after change 1, and index 0 bolds the start row.
    QFont bold = m_list->item(stack.index())->font();
    bold.setBold(true);
    m_list->item(stack.index())->setFont(bold);
    // A remembered row beyond the new row count, for example after a new change dropped the undone
    // steps, falls back to the row of the current state.
    m_list->setCurrentRow(selected >= 0 && selected < m_list->count() ? selected : stack.index());
    m_list->blockSignals(false);
    showDetails();
}

void HistoryWindow::showDetails()
{
    const int row = m_list->currentRow();
    // Row 0 is the start and has no change of its own, and -1 means nothing is selected; both
    // leave the pane empty.
    if (row <= 0) {
        m_details->clear();
        return;
    }
    const auto change = m_document.changeAt(row - 1);
    QStringList lines;
    for (const core::ChangeDetail& d : core::changeDetails(*change))
        lines << QString::fromStdString(core::detailText(d));
    // A change whose details list nothing still gets one line, so the pane is never blank for a
    // real step.
    if (lines.isEmpty())
        lines << QStringLiteral("No setting the differences report shows (reserved bytes only).");
    m_details->setPlainText(lines.join(QLatin1Char('\n')));
}

void HistoryWindow::goTo(int row)
{
    // Rows outside 0..count are ignored. setIndex undoes or redoes as many steps as needed, and
    // its indexChanged signal then rebuilds the list.
    if (row >= 0 && row <= m_document.undoStack().count())
        m_document.undoStack().setIndex(row);
}

bool HistoryWindow::exportMarkdown()
{
    const QString filter = QStringLiteral("Markdown|*.md|All Files|*.*");
    FileRequest request{QStringLiteral("Export History"), filter, {}, {}};
    // For a saved document the dialog starts beside it, with a name built from its base name:
    // "/data/units.ini" suggests "/data/units-history.md". An untitled document gets no
    // suggestion.
    if (!m_document.isUntitled()) {
        const QFileInfo current(m_document.currentFile());
        request.folder = current.absolutePath();
        request.fileName = current.completeBaseName() + QStringLiteral("-history.md");
    }
    const auto chosen = m_picker.saveFile(this, request);
    // Cancelling the dialog returns false without writing anything.
    if (!chosen)
        return false;
    const QString name = withFilterSuffix(*chosen, filter, m_picker.selectedFilter());
    std::vector<core::HistoryStep> steps;
    // kept holds the changes alive while steps points into them, until historyMarkdown has run.
    std::vector<std::shared_ptr<const core::Change>> kept;
    // The notes describe the settings as they stand: the undone steps are not in them.
    for (int i = 0; i < m_document.undoStack().index(); ++i) {
        kept.push_back(m_document.changeAt(i));
        steps.push_back({kept.back().get(), toStd(timeOf(*kept.back()))});
    }
    const std::string text = core::historyMarkdown(steps, toStd(m_document.historyStart()), m_document.stepsLetGo());
    // The open settings file is passed to the output check as an input. When the check refuses the
    // name, its message is shown and nothing is written.
    std::vector<std::filesystem::path> inputs;
    if (!m_document.isUntitled())
        inputs.emplace_back(toStd(m_document.currentFile()));
    if (const core::OutputCheck check = core::checkOutput(toStd(name), inputs); check.refused()) {
        m_prompter.error(this, fromStd(check.message));
        return false;
    }
    // writeFileAtomically returns an error on failure; its system text goes into the save error
    // message and false is returned. True comes back only once the file has been written.
    if (const auto error = core::writeFileAtomically(toStd(name), text)) {
        m_prompter.error(this, fromStd(core::saveErrorMessage(toStd(name), error->systemText)));
        return false;
    }
    return true;
}

}  // namespace qrvn::ui
