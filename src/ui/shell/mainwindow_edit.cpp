// The main window's Edit menu and its Undo and Redo buttons: both follow the document's undo
// stack, their tool tips name the change ("Undo Vehicle Settings: 1TNK"), and the menu says
// where the history begins after New, Open, Reopen or a template started it anew.
#include "shell/appearance.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

namespace qrvn::ui {

void TMain::connectEditMenu()
{
    m_undoBar = new QToolBar(QStringLiteral("Undo"), this);
    m_undoBar->setObjectName(QStringLiteral("undoToolbar"));
    m_undoBar->setMovable(false);
    markTexturedToolbar(m_undoBar);
    // Arrows on the bar, so that its width stays the same whatever the change is called; the
    // change's name is in the tool tip.
    m_undoBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_menus.undo->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_menus.redo->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    m_undoBar->addAction(m_menus.undo);
    m_undoBar->addAction(m_menus.redo);
    insertToolBar(m_toolbar, m_undoBar);

    QUndoStack& stack = m_document.undoStack();
    connect(m_menus.undo, &QAction::triggered, &stack, &QUndoStack::undo);
    connect(m_menus.redo, &QAction::triggered, &stack, &QUndoStack::redo);
    connect(&stack, &QUndoStack::indexChanged, this, &TMain::refreshEditMenu);
    connect(&m_document, &SettingsDocument::historyReset, this, &TMain::refreshEditMenu);
    connect(&m_document, &SettingsDocument::changed, this, &TMain::refreshEditMenu);
    refreshEditMenu();
}

void TMain::refreshEditMenu()
{
    const QUndoStack& stack = m_document.undoStack();
    const auto follow = [](QAction* a, bool can, const QString& verb, const QString& text) {
        a->setEnabled(can);
        a->setText(
            can ? QStringLiteral("&%1 %2").arg(verb, QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")))
                : QStringLiteral("&") + verb);
        a->setToolTip(can ? verb + QLatin1Char(' ') + text : QStringLiteral("Nothing to %1").arg(verb.toLower()));
    };
    follow(m_menus.undo, stack.canUndo(), QStringLiteral("Undo"), stack.undoText());
    follow(m_menus.redo, stack.canRedo(), QStringLiteral("Redo"), stack.redoText());
    const QString start = m_document.historyStart();
    QString where = start.isEmpty() ? QString() : QStringLiteral("History begins at %1").arg(start);
    if (m_document.stepsLetGo() > 0)
        where += (where.isEmpty() ? QString() : QStringLiteral("; "))
                 + QStringLiteral("%1 older steps let go").arg(m_document.stepsLetGo());
    m_menus.historyStart->setText(QString(where).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_menus.historyStart->setVisible(!where.isEmpty());
}

}  // namespace qrvn::ui
