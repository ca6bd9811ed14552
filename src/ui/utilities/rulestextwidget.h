#pragma once
// The rules text editor as one widget, for any window that edits rules text: the text with its
// line numbers, the find / replace / go-to-line bar, and the message list whose entries jump to
// their line. The File Editor window and the extra rules window both host it.

#include <QList>
#include <QWidget>

#include <optional>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrvn::ui {

class FindReplaceBar;
class LineNumberEdit;

class RulesTextWidget final : public QWidget
{
    Q_OBJECT

public:
    /// One entry of the message list: the line it is about (none: about the whole text) and what
    /// it says.
    struct Message
    {
        std::optional<int> line;
        QString event;
    };

    explicit RulesTextWidget(QWidget* parent = nullptr);

    LineNumberEdit* editor() const { return m_edit; }
    FindReplaceBar* findBar() const { return m_findBar; }
    QTreeWidget* messageList() const { return m_messages; }

    void setText(const QString& text);
    QString text() const;

    void clearMessages();
    void addMessages(const QList<Message>& messages);

    /// Puts the caret at the start of `line` (1-based), scrolls it into view and focuses the
    /// text; false for a line the text does not have.
    bool jumpToLine(int line);
    /// Selects the first "[" + name + "]" of the text (any letter case) and focuses the text;
    /// false, with the selection unchanged, when the text has none.
    bool findSection(const QString& name);

    /// Find (Ctrl+F), Replace (Ctrl+H), Find Next (F3), Find Previous (Shift+F3) and Go to Line
    /// (Ctrl+G), active while the focus is inside this widget; the host adds them to its menus.
    QAction* findAction() const { return m_find; }
    QAction* replaceAction() const { return m_replace; }
    QAction* findNextAction() const { return m_findNext; }
    QAction* findPreviousAction() const { return m_findPrevious; }
    QAction* goToLineAction() const { return m_goToLine; }

signals:
    /// A message was double-clicked (or activated with Enter) and its line shown.
    void messageActivated(int line);
    /// A short text for the host's status line (search results).
    void statusText(const QString& text);

private:
    QAction* addAction(const char* name, const QString& text, const QKeySequence& key, const char* hint);
    void activate(QTreeWidgetItem* item);
    void markCurrent(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    LineNumberEdit* m_edit = nullptr;
    FindReplaceBar* m_findBar = nullptr;
    QTreeWidget* m_messages = nullptr;
    QAction* m_find = nullptr;
    QAction* m_replace = nullptr;
    QAction* m_findNext = nullptr;
    QAction* m_findPrevious = nullptr;
    QAction* m_goToLine = nullptr;
};

}  // namespace qrvn::ui
