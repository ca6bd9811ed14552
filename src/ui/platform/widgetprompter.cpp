#include "platform/widgetprompter.h"

#include "platform/helpprovider.h"
#include "shell/appinfo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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

Answer WidgetPrompter::ask(QWidget* parent, const Question& question)
{
    QMessageBox box(iconFor(question.kind),
                    question.title.isEmpty() ? QString::fromUtf8(core::kApplicationTitle.data()) : question.title,
                    question.text,
                    buttonsFor(question.buttons),
                    parent);
    box.setDefaultButton(standardFor(question.defaultAnswer));
    if (question.buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    QPushButton* help = nullptr;
    if (question.helpContext != 0 && m_help)
        help = box.addButton(QMessageBox::Help);
    // Help opens its page and leaves the question open.
    for (;;) {
        box.exec();
        if (!help || box.clickedButton() != help)
            break;
        m_help->showContext(question.helpContext);
    }
    return answerFor(box.standardButton(box.clickedButton()));
}

std::optional<QString> DialogFilePicker::openFile(QWidget* parent, const FileRequest& request)
{
    const QString folder =
        request.fileName.isEmpty() ? request.folder : QDir(request.folder).filePath(request.fileName);
    const QString name = QFileDialog::getOpenFileName(parent, request.caption, folder, qtNameFilters(request.filter));
    if (name.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(name);
}

std::optional<QString> DialogFilePicker::saveFile(QWidget* parent, const FileRequest& request)
{
    const QString folder =
        request.fileName.isEmpty() ? request.folder : QDir(request.folder).filePath(request.fileName);
    QString selected;
    const QString name =
        QFileDialog::getSaveFileName(parent, request.caption, folder, qtNameFilters(request.filter), &selected);
    if (name.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(name);
}

}  // namespace qrvn::ui
