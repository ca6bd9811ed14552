/*
 * Gives a plain-text editor a left margin of line numbers. The private Margin widget is a child of
 * the editor that passes its size hint and painting back to the editor, so all the margin logic
 * lives in LineNumberEdit. updateMarginWidth pushes the viewport right by marginWidth(), and
 * resizeEvent lays the margin over that gap. The editor's blockCountChanged, updateRequest and
 * cursorPositionChanged signals keep the margin's width, its scrolling and the bold current-line
 * number in step with the text.
 */
#include "utilities/linenumberedit.h"

#include "shell/logview.h"

#include <QPainter>
#include <QTextBlock>

namespace qrvn::ui {

class LineNumberEdit::Margin final : public QWidget
{
public:
    explicit Margin(LineNumberEdit* edit)
        : QWidget(edit)
        , m_edit(edit)
    {
        setObjectName(QStringLiteral("lineNumberMargin"));
    }
    // Only the width matters: the height is set by the editor's resizeEvent, which stretches the
    // margin over the contents rectangle.
    QSize sizeHint() const override { return {m_edit->marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_edit->paintMargin(event); }

private:
    LineNumberEdit* m_edit;
};

LineNumberEdit::LineNumberEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_margin(new Margin(this))
{
    setFont(fixedTextFont());
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &LineNumberEdit::updateMarginWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &LineNumberEdit::updateMargin);
    // The bold number follows the caret, so the margin is repainted whenever the caret moves, even
    // when the text does not change.
    connect(this, &QPlainTextEdit::cursorPositionChanged, m_margin, qOverload<>(&QWidget::update));
    // Reserves the margin once at the start, before any block count change has fired.
    updateMarginWidth();
}

int LineNumberEdit::marginWidth() const
{
    // Counts the digits of the last line number, with at least 3. For example, 1234 lines give 4
    // digits and 5 lines give 3. qMax(1, …) makes an empty count act as one line.
    int digits = 1;
    for (int n = qMax(1, blockCount()); n >= 10; n /= 10)
        ++digits;
    digits = qMax(digits, 3);
    // 8 pixels of padding plus the advance of '9' for each digit.
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

bool LineNumberEdit::goToLine(int line)
{
    // Block numbers are 0-based. A line of 0 or less, or one past the end, gives an invalid block,
    // and the method returns false before the cursor is touched.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return false;
    QTextCursor cursor(block);
    setTextCursor(cursor);
    centerCursor();
    setFocus(Qt::OtherFocusReason);
    return true;
}

void LineNumberEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Covers exactly the viewport margin that updateMarginWidth reserved, at the full height of
    // the contents.
    m_margin->setGeometry(QRect(area.left(), area.top(), marginWidth(), area.height()));
}

void LineNumberEdit::updateMarginWidth()
{
    setViewportMargins(marginWidth(), 0, 0, 0);
}

void LineNumberEdit::updateMargin(const QRect& rect, int dy)
{
    // A nonzero dy means the text scrolled, so the margin's pixels are shifted by the same amount.
    // Otherwise only the band that changed is repainted.
    if (dy)
        m_margin->scroll(0, dy);
    else
        m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    // A request that covers the whole viewport may follow a change in line count or font, so the
    // width is checked again.
    if (rect.contains(viewport()->rect()))
        updateMarginWidth();
}

void LineNumberEdit::paintMargin(QPaintEvent* event)
{
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock block = firstVisibleBlock();
    // Converts the first visible block's top into viewport coordinates, which the margin shares
    // because it starts at the contents' top.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    const int current = textCursor().blockNumber();
    // Walks the blocks downward until they pass the bottom of the dirty rectangle. Blocks that end
    // above its top are skipped but still advance `top`.
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        if (block.isVisible() && top + height >= event->rect().top()) {
            QFont f = font();
            f.setBold(block.blockNumber() == current);
            painter.setFont(f);
            // The number is right-aligned 4 pixels short of the margin's edge. It is 1-based, one
            // more than the block number.
            painter.drawText(0,
                             top,
                             m_margin->width() - 4,
                             fontMetrics().height(),
                             Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

}  // namespace qrvn::ui
