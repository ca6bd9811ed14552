/*
 * Shared behaviour of editor windows built on the form(), commit() and hasUncommitted() they
 * provide: standard shortcut keys, an optional status line, the choice of which fields of an
 * outside change the window holds, and the save question on close. commitAndClose and
 * discardAndClose set m_discard so that closeEvent lets them through without asking. On its first
 * show the window sizes itself to the screen, and the shown and activated signals report
 * visibility and activation.
 */
#include "editors/editorwindow.h"

#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace qrvn::ui {

void EditorWindow::addStandardKeys(HelpProvider& help)
{
    // The shortcuts are children of the window and live as long as it does; help is captured by
    // reference and must outlive the window.
    const auto key = [this](const QKeySequence& sequence, auto action) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::Key_F1), [this, &help] { help.showContext(form().helpContext); });
    key(QKeySequence(QStringLiteral("Ctrl+S")), [this] { commit(); });
    key(QKeySequence(QStringLiteral("Ctrl+Return")), [this] { commitAndClose(); });
    // Escape goes through close(), so unsaved edits still bring up the save question.
    key(QKeySequence(Qt::Key_Escape), [this] { close(); });
}

QLabel* EditorWindow::makeStatusLine()
{
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    m_statusLine->setWordWrap(true);
    return m_statusLine;
}

QString EditorWindow::statusText() const
{
    return m_statusLine ? m_statusLine->text() : QString();
}

std::vector<core::FieldPath> EditorWindow::heldFields(const SettingsDocument::Changed& change) const
{
    std::vector<core::FieldPath> held;
    // While this window is committing, no field is reported as held.
    if (m_committing)
        return held;
    const core::editors::EditorForm& f = form();
    const std::vector<const core::Field*> edited = core::editors::editedFields(f);
    for (const core::FieldPath& p : change.fields()) {
        const core::GroupId g = p.field->group;
        // Of the general settings an editor holds its part only; of its other groups every field.
        const bool mine =
            g == core::GroupId::General
                ? std::any_of(edited.begin(), edited.end(), [&p](const core::Field* e) { return *e == *p.field; })
                : g == f.group || (f.customGroup && g == *f.customGroup);
        if (mine)
            held.push_back(p);
    }
    return held;
}

QString EditorWindow::moveLabel(const core::ExtraOverride& o)
{
    return QStringLiteral("Extra Rules: [%1] %2 moved into the field")
        .arg(fromCodePage(o.section), fromCodePage(o.key));
}

void EditorWindow::sayTakenOver(const SettingsDocument::Changed& change, std::size_t count)
{
    if (!m_statusLine)
        return;
    QString text = QStringLiteral("%1: %2 field%3 taken over")
                       .arg(change.description())
                       .arg(count)
                       .arg(count == 1 ? QString() : QStringLiteral("s"));
    if (hasUncommitted())
        text += QStringLiteral("; your unsaved edits of other fields are kept");
    m_statusLine->setText(text + QLatin1Char('.'));
}

void EditorWindow::commitAndClose()
{
    // A failed commit leaves the window open with its edits.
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
    // Only the first show fits the window; later shows keep the size and place it had.
    if (!m_fitted) {
        m_fitted = true;
        fitToScreen();
    }
    emit shown(true);
}

void EditorWindow::fitToScreen()
{
    // The whole form where the screen has room (Qt's first size stops at two thirds of the screen);
    // on a lower screen the window stays within it and its pages scroll.
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    // Before the window manager frames the window, the frame and client sizes match, so assumed
    // margins of 8, 32, 8 and 8 pixels are used.
    const QMargins frame = frameGeometry().size() == size() ? QMargins(8, 32, 8, 8)  // not yet framed: a guess
                                                            : QMargins(geometry().left() - frameGeometry().left(),
                                                                       geometry().top() - frameGeometry().top(),
                                                                       frameGeometry().right() - geometry().right(),
                                                                       frameGeometry().bottom() - geometry().bottom());
    const QSize room = area.size().shrunkBy(frame);
    // With an available area of 1920x1040 and the assumed margins, room is 1904x1000, so a hint of
    // 1200x1300 becomes 1200x1000.
    resize(sizeHint().expandedTo(minimumSizeHint()).boundedTo(room));
    QRect placed = frameGeometry();
    if (placed.bottom() > area.bottom())
        placed.moveBottom(area.bottom());
    if (placed.right() > area.right())
        placed.moveRight(area.right());
    // Clamping the top-left last keeps the title bar on screen even if pulling back the bottom or
    // right edge overshot.
    move(std::max(placed.left(), area.left()), std::max(placed.top(), area.top()));
}

bool EditorWindow::event(QEvent* event)
{
    // Emitted before the base class handles the event, on every activation.
    if (event->type() == QEvent::WindowActivate)
        emit activated();
    return QWidget::event(event);
}

void EditorWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit shown(false);
}

}  // namespace qrvn::ui
