#include "editors/editorwindow.h"

#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"

#include <QCloseEvent>
#include <QShortcut>

namespace qrvn::ui {

void EditorWindow::addStandardKeys(HelpProvider& help)
{
    const auto key = [this](const QKeySequence& sequence, auto action) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_F1), [this, &help] { help.showContext(form().helpContext); });
    key(QKeySequence(QStringLiteral("Ctrl+S")), [this] { commit(); });
    key(QKeySequence(QStringLiteral("Ctrl+Return")), [this] { commitAndClose(); });
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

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
    q.text = qs(form().texts.closeQuestion);
    q.helpContext = 3;
    event->setAccepted(askToSave(prompter(), this, q, [this] { return commit(); }));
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
