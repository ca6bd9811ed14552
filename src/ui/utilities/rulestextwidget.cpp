/*
 * Puts the line-numbered editor and its find-and-replace bar above a message list, in a vertical
 * splitter, and provides the edit actions that drive the bar. Messages are added in batches, each
 * keeping its line as item data. Activating a message moves the editor to that line, and an arrow
 * marks the current message.
 */
#include "utilities/rulestextwidget.h"

#include "utilities/findreplacebar.h"
#include "utilities/linenumberedit.h"

#include <QAction>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

// The line number as an int in column 0, or 0 for messages without one.
constexpr int kLineRole = Qt::UserRole;

// Sorted by the line number as a number; an entry without one sorts as line 0.
class MessageItem final : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Only column 0 sorts by number; as text, "10" would sort before "9". Other columns use
        // the base text comparison.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column != 0)
            return QTreeWidgetItem::operator<(other);
        return data(0, kLineRole).toInt() < other.data(0, kLineRole).toInt();
    }
};

}  // namespace

RulesTextWidget::RulesTextWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rulesTextWidget"));
    auto* splitter = new QSplitter(Qt::Vertical, this);
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    m_edit = new LineNumberEdit(top);
    m_edit->setObjectName(QStringLiteral("RE_Text"));
    m_findBar = new FindReplaceBar(*m_edit, top);
    topLayout->addWidget(m_edit, 1);
    topLayout->addWidget(m_findBar);

    m_messages = new QTreeWidget(splitter);
    m_messages->setObjectName(QStringLiteral("LV_Messages"));
    m_messages->setHeaderLabels({QStringLiteral("Line Number"), QStringLiteral("Event")});
    m_messages->setRootIsDecorated(false);
    m_messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_messages->setSortingEnabled(true);
    m_messages->sortByColumn(0, Qt::AscendingOrder);
    m_messages->header()->setStretchLastSection(true);
    // 80 pixels, or what the heading needs at the font in use.
    const int heading = m_messages->fontMetrics().horizontalAdvance(QStringLiteral("Line Number")) + 28;
    m_messages->setColumnWidth(0, qMax(80, heading));
    // The editor gets three parts of the height for each part the list gets.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(m_messages, &QTreeWidget::itemActivated, this, &RulesTextWidget::activate);
    connect(m_messages, &QTreeWidget::currentItemChanged, this, &RulesTextWidget::markCurrent);
    // The find bar's messages go out as statusText, which the File Editor shows in its status
    // line.
    connect(m_findBar, &FindReplaceBar::message, this, &RulesTextWidget::statusText);

    using Mode = FindReplaceBar::Mode;
    m_find = addAction("MnuEditFind", QStringLiteral("&Find..."), QKeySequence::Find, "Find text in the file");
    m_replace = addAction("MnuEditReplace",
                          QStringLiteral("R&eplace..."),
                          QKeySequence(Qt::CTRL | Qt::Key_H),
                          "Replace text in the file");
    m_findNext = addAction(
        "MnuEditFindNext", QStringLiteral("Find &Next"), QKeySequence::FindNext, "Find the next place of the text");
    m_findPrevious = addAction("MnuEditFindPrevious",
                               QStringLiteral("Find Pre&vious"),
                               QKeySequence::FindPrevious,
                               "Find the previous place of the text");
    m_goToLine = addAction("MnuEditGoTo",
                           QStringLiteral("&Go to Line..."),
                           QKeySequence(Qt::CTRL | Qt::Key_G),
                           "Move to a line by its number");
    connect(m_find, &QAction::triggered, this, [this] { m_findBar->open(Mode::Find); });
    connect(m_replace, &QAction::triggered, this, [this] { m_findBar->open(Mode::Replace); });
    connect(m_findNext, &QAction::triggered, this, [this] { m_findBar->findNext(); });
    connect(m_findPrevious, &QAction::triggered, this, [this] { m_findBar->findNext(true); });
    connect(m_goToLine, &QAction::triggered, this, [this] { m_findBar->open(Mode::GoToLine); });
}

QAction* RulesTextWidget::addAction(const char* name, const QString& text, const QKeySequence& key, const char* hint)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    // The shortcuts work only while focus is in this widget or its children. QWidget::addAction is
    // what lets them fire when the action is in no menu.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setStatusTip(QString::fromLatin1(hint));
    QWidget::addAction(action);
    return action;
}

void RulesTextWidget::setText(const QString& text)
{
    m_edit->setPlainText(text);
    // A newly set text starts unmodified.
    m_edit->document()->setModified(false);
}

QString RulesTextWidget::text() const
{
    return m_edit->toPlainText();
}

void RulesTextWidget::clearMessages()
{
    m_messages->clear();
}

void RulesTextWidget::addMessages(const QList<Message>& messages)
{
    // Sorting is turned off while items go in, so the list sorts once at the end rather than on
    // each insert.
    m_messages->setSortingEnabled(false);
    for (const Message& m : messages) {
        auto* item = new MessageItem(m_messages);
        item->setText(0, m.line ? QString::number(*m.line) : QString());
        item->setData(0, kLineRole, m.line.value_or(0));
        item->setText(1, m.event);
    }
    m_messages->setSortingEnabled(true);
}

bool RulesTextWidget::jumpToLine(int line)
{
    return m_edit->goToLine(line);
}

bool RulesTextWidget::findSection(const QString& name)
{
    // Finds the first "[name]" from the start of the document. Without FindCaseSensitively the
    // search ignores case, so "[units]" also finds "[UNITS]".
    const QTextCursor found = m_edit->document()->find(QLatin1Char('[') + name + QLatin1Char(']'), 0);
    if (found.isNull())
        return false;
    m_edit->setTextCursor(found);
    m_edit->ensureCursorVisible();
    m_edit->setFocus(Qt::OtherFocusReason);
    return true;
}

void RulesTextWidget::activate(QTreeWidgetItem* item)
{
    const int line = item ? item->data(0, kLineRole).toInt() : 0;
    // Messages without a line do nothing; messageActivated is emitted only after a successful
    // jump.
    if (line > 0 && jumpToLine(line))
        emit messageActivated(line);
}

void RulesTextWidget::markCurrent(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // The arrow moves with the current item: it is cleared from the previous one and set on the
    // new one.
    if (previous)
        previous->setIcon(0, QIcon());
    if (current)
        current->setIcon(0, style()->standardIcon(QStyle::SP_ArrowRight));
}

}  // namespace qrvn::ui
