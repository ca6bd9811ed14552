#include "editors/editorwindow.h"

#include "platform/prompter.h"
#include "platform/textconv.h"

#include <QCloseEvent>

namespace qrvn::ui {

void EditorWindow::commitAndClose()
{
    if (!commit())
        return;
    m_discard = true;
    close();
}

void EditorWindow::discardAndClose()
{
    m_discard = true;
    close();
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    if (m_discard || !hasUncommitted()) {
        event->accept();
        return;
    }
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = qs(form().texts.closeQuestion);
    q.buttons = Buttons::YesNoCancel;
    q.defaultAnswer = Answer::Yes;
    q.helpContext = 3;
    switch (prompter().ask(this, q)) {
    case Answer::Yes:
        if (commit())
            event->accept();
        else
            event->ignore();
        break;
    case Answer::No:
        event->accept();
        break;
    default:
        event->ignore();
        break;
    }
}

void EditorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit shown(true);
}

void EditorWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shown(false);
}

}  // namespace qrvn::ui
