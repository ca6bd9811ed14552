#pragma once
// The bar under a text that finds, replaces and goes to a line. One bar, three modes: Find shows
// the search row, Replace adds the replacement row, Go to Line shows the line row alone.

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace qrvn::ui {

class FindReplaceBar final : public QWidget
{
    Q_OBJECT

public:
    enum class Mode
    {
        Find,
        Replace,
        GoToLine
    };

    explicit FindReplaceBar(QPlainTextEdit& text, QWidget* parent = nullptr);

    /// Shows the bar in `mode`, the search text taken from a one-line selection, and focuses it.
    void open(Mode mode);
    Mode mode() const { return m_mode; }

    void setSearchText(const QString& text);
    void setReplacement(const QString& text);
    void setMatchCase(bool on);

    /// Selects the next (or previous) match after (before) the caret, going round the text's end
    /// once. False when the text holds no match; the selection then stays as it was.
    bool findNext(bool backward = false);
    /// Replaces the selection when it is a match, then finds the next one. False when nothing was
    /// replaced.
    bool replaceCurrent();
    /// Replaces every match as one undo step; the count replaced.
    int replaceAll();
    /// Goes to the line in the line box.
    bool goToLine();

signals:
    /// What the last command found or did ("Not found", "3 replaced").
    void message(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildSearchRow();
    QWidget* buildReplaceRow();
    QWidget* buildLineRow();
    bool selectionMatches() const;
    void say(const QString& text);

    QPlainTextEdit& m_text;
    Mode m_mode = Mode::Find;
    QWidget* m_searchRow = nullptr;
    QWidget* m_replaceRow = nullptr;
    QWidget* m_lineRow = nullptr;
    QLineEdit* m_search = nullptr;
    QLineEdit* m_replacement = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QSpinBox* m_line = nullptr;
    QLabel* m_result = nullptr;
};

}  // namespace qrvn::ui
