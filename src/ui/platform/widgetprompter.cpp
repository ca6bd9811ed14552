/*
 * Turns the program's Question and FileRequest values into real Qt message boxes and file dialogs.
 * Local helpers translate kinds, button sets and answers between the program's enums and
 * QMessageBox's. buildMessageBox assembles the box, and WidgetPrompter::ask runs it modally and
 * maps the clicked button back to an Answer. DialogFilePicker converts the pipe filters with
 * qtNameFilters, returns paths with native separators or nullopt on cancel, and its save dialog
 * remembers the chosen filter for selectedFilter.
 */
#include "platform/widgetprompter.h"

#include "platform/helpprovider.h"
#include "shell/appinfo.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace qrvn::ui {

namespace {

QMessageBox::Icon iconFor(Question::Kind kind)
{
    switch (kind) {
    case Question::Kind::Error:
        return QMessageBox::Critical;
    case Question::Kind::Information:
        return QMessageBox::Information;
    case Question::Kind::Confirmation:
        return QMessageBox::Question;
    case Question::Kind::Plain:
        break;
    }
    // Plain gives a box without an icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::AbortRetry:
        return QMessageBox::Abort | QMessageBox::Retry;
    case Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton standardFor(Answer a)
{
    switch (a) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Takes an int because it receives standardButton's result. Anything not listed, including
// NoButton when no standard button was clicked, reads as Ok.
Answer answerFor(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        break;
    }
    return Answer::Ok;
}

}  // namespace

std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const Question& question, HelpProvider* help)
{
    // An empty title falls back to the program's title constant.
    const QString title = question.title.isEmpty() ? QString::fromUtf8(core::kApplicationTitle.data()) : question.title;
    auto box = std::make_unique<QMessageBox>(
        iconFor(question.kind), title, question.text, buttonsFor(question.buttons), parent);
    box->setDefaultButton(standardFor(question.defaultAnswer));
    // A Yes/No box has no Cancel button, so Escape is set to answer No.
    if (question.buttons == Buttons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    // A message box sizes itself to its text only, and a short text leaves the title bar too narrow
    // for the title: a spacer across the bottom keeps the box as wide as the title needs, with
    // room for the title bar's own icon and buttons.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    // Bold stands in for the title bar's font, and 160 pixels leave room for the title bar's icon
    // and buttons. Example: a title measuring 200 pixels reserves 360.
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + 160;
    // The spacer goes into a new zero-height row below the existing ones and spans every column,
    // so it sets only the width.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(),
                      0,
                      1,
                      grid->columnCount());
    // Help opens its page while the question stays open, so the page can be read beside it
    // (a button of the box itself would close the box).
    if (question.helpContext != 0 && help) {
        auto* helpButton = new QPushButton(QStringLiteral("&Help"), box.get());
        helpButton->setObjectName(QStringLiteral("helpButton"));
        // Help is not auto-default, so Enter still triggers the box's default button.
        helpButton->setAutoDefault(false);
        // The provider pointer is captured by value, so the provider must outlive the box.
        QObject::connect(helpButton, &QPushButton::clicked, box.get(), [help, context = question.helpContext] {
            help->showContext(context);
        });
        // In the row of the box's own buttons, at the left where that row is empty.
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        auto* buttonRow = box->findChild<QDialogButtonBox*>();
        // If the button box is not found in the grid, Help goes into a new row at the bottom.
        int row = grid ? grid->rowCount() : 0;
        if (grid && buttonRow && grid->indexOf(buttonRow) >= 0) {
            int column = 0, rowSpan = 0, columnSpan = 0;
            // getItemPosition overwrites row with the button box's own row, so Help shares that
            // row.
            grid->getItemPosition(grid->indexOf(buttonRow), &row, &column, &rowSpan, &columnSpan);
        }
        if (grid)
            grid->addWidget(helpButton, row, 0, 1, grid->columnCount(), Qt::AlignLeft | Qt::AlignVCenter);
        // Raised so that it sits above the button box sharing its cell and receives the clicks.
        helpButton->raise();
    }
    return box;
}

Answer WidgetPrompter::ask(QWidget* parent, const Question& question)
{
    const auto box = buildMessageBox(parent, question, m_help);
    // Runs modally; the unique_ptr deletes the box when ask returns.
    box->exec();
    return answerFor(box->standardButton(box->clickedButton()));
}

std::optional<QString> DialogFilePicker::openFile(QWidget* parent, const FileRequest& request)
{
    // A preset name is joined to the folder, so the dialog opens in that folder with that name.
    const QString folder =
        request.fileName.isEmpty() ? request.folder : QDir(request.folder).filePath(request.fileName);
    const QString name = QFileDialog::getOpenFileName(parent, request.caption, folder, qtNameFilters(request.filter));
    if (name.isEmpty())
        return std::nullopt;
    // Converted to native separators, e.g. backslashes on Windows, since Qt's dialogs return
    // forward slashes.
    return QDir::toNativeSeparators(name);
}

std::optional<QString> DialogFilePicker::openFolder(QWidget* parent, const FileRequest& request)
{
    const QString name = QFileDialog::getExistingDirectory(parent, request.caption, request.folder);
    if (name.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(name);
}

std::optional<QString> DialogFilePicker::saveFile(QWidget* parent, const FileRequest& request)
{
    const QString folder =
        request.fileName.isEmpty() ? request.folder : QDir(request.folder).filePath(request.fileName);
    QFileDialog dialog(parent, request.caption, folder, qtNameFilters(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // These are the dialog's own copies of the Qt-form filters. Their positions match the pipe
    // filter's pairs, which is how a selected filter maps back to a pair index.
    const QStringList filters = dialog.nameFilters();
    // The dialog adds the chosen type's extension to a bare name, and asks about replacing the
    // file it will really write.
    const auto follow = [&dialog, &request, &filters](const QString& filter) {
        // mid(1) drops the dot, so ".txt" becomes "txt". A filter that is not found gives index -1
        // and so an empty default suffix.
        dialog.setDefaultSuffix(filterSuffix(request.filter, int(filters.indexOf(filter))).mid(1));
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    // Applied once before exec, so the initially selected filter's suffix counts even if the user
    // never changes filter.
    follow(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A selection that matches no filter falls back to pair 0. The value is set only on
    // acceptance, so a cancel keeps the previous one.
    m_selectedFilter = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

}  // namespace qrvn::ui
