#pragma once
// A plain-text editor with the line numbers in a margin on its left: fixed-pitch, no word wrap,
// both scroll bars.

#include <QPlainTextEdit>

namespace qrvn::ui {

class LineNumberEdit final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit LineNumberEdit(QWidget* parent = nullptr);

    /// The width the numbers need: the digits of the last line number plus a little space.
    int marginWidth() const;
    /// The current line, counted from 1.
    int currentLine() const { return textCursor().blockNumber() + 1; }
    /// Puts the caret at the start of `line` (1-based), scrolls it into view and focuses the
    /// text. False, with nothing changed, for a line the text does not have.
    bool goToLine(int line);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Margin;
    void paintMargin(QPaintEvent* event);
    void updateMarginWidth();
    void updateMargin(const QRect& rect, int dy);

    Margin* m_margin = nullptr;
};

}  // namespace qrvn::ui
