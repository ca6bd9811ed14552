/*
 * Builds one bar of three rows under a QPlainTextEdit that it holds by reference and edits
 * directly. open() chooses which rows show, and the buttons and Return feed findNext,
 * replaceCurrent, replaceAll and goToLine. Every result text goes through say(), which shows it
 * under the rows and also emits message(). The bar keeps no search position of its own: each
 * search starts from the editor's caret and leaves its match as the editor's selection. Close,
 * Escape and a successful go-to-line hide the bar and give focus back to the editor.
 */
#include "utilities/findreplacebar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so a bar placed inside a dialog does not make Return press one of these
    // buttons; Return in the search box is handled by its returnPressed connection.
    b->setAutoDefault(false);
    return b;
}

QHBoxLayout* rowLayout(QWidget* row, const char* label, QWidget* field)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* l = new QLabel(QString::fromLatin1(label), row);
    l->setBuddy(field);
    // Each label is sized to the widest text, "Replace with:", plus 4 pixels, so the fields of all
    // three rows start at the same x.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("Replace with:")) + 4);
    layout->addWidget(l);
    layout->addWidget(field, 1);
    return layout;
}

}  // namespace

FindReplaceBar::FindReplaceBar(QPlainTextEdit& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setObjectName(QStringLiteral("findReplaceBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(buildSearchRow());
    layout->addWidget(buildReplaceRow());
    layout->addWidget(buildLineRow());
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("findResultLabel"));
    layout->addWidget(m_result);
    // Starts hidden; open() is what shows it.
    hide();
}

QWidget* FindReplaceBar::buildSearchRow()
{
    m_searchRow = new QWidget(this);
    m_search = new QLineEdit(m_searchRow);
    m_search->setObjectName(QStringLiteral("findEdit"));
    QHBoxLayout* row = rowLayout(m_searchRow, "&Find:", m_search);
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), m_searchRow);
    m_matchCase->setObjectName(QStringLiteral("matchCaseCheck"));
    QPushButton* next = button(m_searchRow, "findNextButton", "&Next");
    QPushButton* previous = button(m_searchRow, "findPreviousButton", "Pre&vious");
    QPushButton* close = button(m_searchRow, "findCloseButton", "Close");
    for (QWidget* w : std::initializer_list<QWidget*>{m_matchCase, next, previous, close})
        row->addWidget(w);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(next, &QPushButton::clicked, this, [this] { findNext(); });
    // Previous is the same search run backward.
    connect(previous, &QPushButton::clicked, this, [this] { findNext(true); });
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        m_text.setFocus();
    });
    return m_searchRow;
}

QWidget* FindReplaceBar::buildReplaceRow()
{
    m_replaceRow = new QWidget(this);
    m_replacement = new QLineEdit(m_replaceRow);
    m_replacement->setObjectName(QStringLiteral("replaceEdit"));
    QHBoxLayout* row = rowLayout(m_replaceRow, "Replace &with:", m_replacement);
    QPushButton* one = button(m_replaceRow, "replaceButton", "&Replace");
    QPushButton* all = button(m_replaceRow, "replaceAllButton", "Replace &All");
    row->addWidget(one);
    row->addWidget(all);
    connect(one, &QPushButton::clicked, this, [this] { replaceCurrent(); });
    connect(all, &QPushButton::clicked, this, [this] { replaceAll(); });
    return m_replaceRow;
}

QWidget* FindReplaceBar::buildLineRow()
{
    m_lineRow = new QWidget(this);
    m_line = new QSpinBox(m_lineRow);
    m_line->setObjectName(QStringLiteral("lineSpin"));
    m_line->setMinimum(1);
    QHBoxLayout* row = rowLayout(m_lineRow, "&Line:", m_line);
    QPushButton* go = button(m_lineRow, "goToLineButton", "&Go");
    QPushButton* close = button(m_lineRow, "lineCloseButton", "Close");
    row->addWidget(go);
    row->addWidget(close);
    connect(go, &QPushButton::clicked, this, &FindReplaceBar::goToLine);
    // editingFinished fires both on Return and on losing focus. The hasFocus test lets only Return
    // jump, so clicking elsewhere does not move the caret.
    connect(m_line, &QSpinBox::editingFinished, this, [this] {
        if (m_line->hasFocus())
            goToLine();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        m_text.setFocus();
    });
    return m_lineRow;
}

void FindReplaceBar::open(Mode mode)
{
    m_mode = mode;
    m_searchRow->setVisible(mode != Mode::GoToLine);
    m_replaceRow->setVisible(mode == Mode::Replace);
    m_lineRow->setVisible(mode == Mode::GoToLine);
    m_result->clear();
    m_result->hide();
    show();
    if (mode == Mode::GoToLine) {
        // The range is the editor's block count, at least 1 for an empty text. The value is
        // 1-based: a caret in block 4 shows 5.
        m_line->setMaximum(qMax(1, m_text.blockCount()));
        m_line->setValue(m_text.textCursor().blockNumber() + 1);
        m_line->setFocus();
        m_line->selectAll();
        return;
    }
    const QString selected = m_text.textCursor().selectedText();
    // selectedText() marks line breaks with U+2029, so a selection spanning lines is not copied
    // into the search box.
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        m_search->setText(selected);
    m_search->setFocus();
    m_search->selectAll();
}

void FindReplaceBar::setSearchText(const QString& text)
{
    m_search->setText(text);
}

void FindReplaceBar::setReplacement(const QString& text)
{
    m_replacement->setText(text);
}

void FindReplaceBar::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

void FindReplaceBar::say(const QString& text)
{
    m_result->setText(text);
    // An empty text hides the label, so say({}) after a found match clears the old message.
    m_result->setVisible(!text.isEmpty());
    emit message(text);
}

bool FindReplaceBar::findNext(bool backward)
{
    const QString wanted = m_search->text();
    if (wanted.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (backward)
        flags |= QTextDocument::FindBackward;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = m_text.document();
    // Searching from the editor's own cursor begins after its selection (before it, backward), so
    // pressing Next again moves past the current match instead of finding it again.
    QTextCursor found = document->find(wanted, m_text.textCursor(), flags);
    if (found.isNull()) {
        // Round the end once: from the other end of the text.
        QTextCursor from(document);
        from.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        found = document->find(wanted, from, flags);
    }
    if (found.isNull()) {
        say(QStringLiteral("\"%1\" was not found").arg(wanted));
        return false;
    }
    m_text.setTextCursor(found);
    m_text.ensureCursorVisible();
    say({});
    return true;
}

bool FindReplaceBar::selectionMatches() const
{
    // Compared under the same case rule as the search. An empty selection never matches, so
    // replace first has to find something.
    const QString selected = m_text.textCursor().selectedText();
    const Qt::CaseSensitivity cs = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return !selected.isEmpty() && selected.compare(m_search->text(), cs) == 0;
}

bool FindReplaceBar::replaceCurrent()
{
    // When the selection is not a match, the first press only selects the next match and returns
    // false; the next press replaces it.
    if (!selectionMatches()) {
        findNext();
        return false;
    }
    // Inserting through a cursor that carries the editor's selection replaces exactly the selected
    // match. findNext then searches on from the editor's caret.
    m_text.textCursor().insertText(m_replacement->text());
    findNext();
    return true;
}

int FindReplaceBar::replaceAll()
{
    const QString wanted = m_search->text();
    if (wanted.isEmpty())
        return 0;
    QTextDocument::FindFlags flags;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    QTextDocument* document = m_text.document();
    // A separate cursor opens one edit block around every insertion, so a single Undo restores all
    // the replacements at once.
    QTextCursor edit(document);
    edit.beginEditBlock();
    int count = 0;
    // Starts from position 0 whatever the caret is, so matches before the caret are replaced too.
    QTextCursor found = document->find(wanted, 0, flags);
    while (!found.isNull()) {
        found.insertText(m_replacement->text());
        ++count;
        found = document->find(wanted, found, flags);  // after the replacement: never inside it
    }
    edit.endEditBlock();
    // Singular wording only for exactly one replacement, e.g. "1 replaced" but "3 replaced".
    say(count == 1 ? QStringLiteral("1 replaced") : QStringLiteral("%1 replaced").arg(count));
    return count;
}

bool FindReplaceBar::goToLine()
{
    // The spin box counts from 1 and blocks from 0. A number past the last block gives an invalid
    // block, because the text may have shrunk since open() set the maximum.
    const QTextBlock block = m_text.document()->findBlockByNumber(m_line->value() - 1);
    if (!block.isValid())
        return false;
    m_text.setTextCursor(QTextCursor(block));
    m_text.centerCursor();
    m_text.setFocus();
    hide();
    return true;
}

void FindReplaceBar::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the bar whatever mode it is in and returns focus to the text. Every other key
    // goes to the base class.
    if (event->key() == Qt::Key_Escape) {
        hide();
        m_text.setFocus();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace qrvn::ui
