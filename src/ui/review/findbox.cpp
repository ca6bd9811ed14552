#include "review/findbox.h"

#include "editors/editorwindows.h"
#include "platform/textconv.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>

namespace qrvn::ui {

using core::balance::FindMatch;
using core::balance::FindResult;

namespace {

constexpr std::size_t kShownResults = 60;
constexpr int kVisibleRows = 14;

QString utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// What the first column shows: the identifier and name, or the key for a key alone.
QString foundText(const FindResult& r)
{
    if (r.id.empty())
        return utf8(r.key);
    return utf8(r.id) + QStringLiteral("  ") + utf8(r.name);
}

// The box asks for the width it shows: the menu bar places its corner widget by its size hint.
class FindEdit final : public QLineEdit
{
public:
    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 28, QLineEdit::sizeHint().height()}; }
};

QString hint(const FindResult& r)
{
    if (!r.form)
        return {};
    QString text = QStringLiteral("Opens %1").arg(qs(r.form->caption));
    if (r.record > 0)
        text += QStringLiteral(" on %1").arg(utf8(r.name));
    if (!r.label.empty())
        text += QStringLiteral(", at %1").arg(utf8(r.label));
    return text;
}

}  // namespace

FindBox::FindBox(TMain& main, EditorWindows& editors)
    : QObject(&main)
    , m_main(main)
    , m_editors(editors)
{
    m_edit = new FindEdit;
    m_edit->setObjectName(QStringLiteral("FindEdit"));
    m_edit->setPlaceholderText(QStringLiteral("Find anything (Ctrl+K)"));
    m_edit->setToolTip(QStringLiteral("Find objects, weapons, warheads and projectiles by identifier or name, "
                                      "keys such as Verses or Passengers, and what uses a weapon or warhead"));
    m_edit->setStatusTip(m_edit->toolTip());
    m_edit->setClearButtonEnabled(true);
    // Reached by Ctrl+K or a click: the main window does not start with its keys going here.
    m_edit->setFocusPolicy(Qt::ClickFocus);
    m_edit->installEventFilter(this);
    m_main.addFindBox(m_edit);

    m_results = new QTreeWidget(&m_main);
    // A window of its own that never takes the keyboard: typing stays in the box while the list
    // follows it.
    m_results->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_results->setAttribute(Qt::WA_ShowWithoutActivating);
    m_results->setObjectName(QStringLiteral("FindResults"));
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->setColumnCount(3);
    m_results->setHeaderHidden(true);
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setAlternatingRowColors(true);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->header()->setStretchLastSection(true);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_results, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        choose(m_results->indexOfTopLevelItem(item));
    });

    connect(m_edit, &QLineEdit::textEdited, this, &FindBox::search);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            closeResults();
    });
    // Display names change with the settings; the finder is made again at the next search.
    connect(&m_main.document(), &SettingsDocument::changed, this, [this] {
        m_finder.reset();
        if (m_results->isVisible())
            search();
    });

    auto* anywhere = new QShortcut(QKeySequence(QStringLiteral("Ctrl+K")), &m_main);
    anywhere->setObjectName(QStringLiteral("FindShortcut"));
    anywhere->setContext(Qt::ApplicationShortcut);
    connect(anywhere, &QShortcut::activated, this, &FindBox::activate);
    // Ctrl+F in the main window only: the rules text editor has its own Find.
    auto* here = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), &m_main);
    here->setObjectName(QStringLiteral("FindHereShortcut"));
    connect(here, &QShortcut::activated, this, &FindBox::activate);
}

FindBox::~FindBox() = default;

void FindBox::activate()
{
    if (m_main.isMinimized())
        m_main.showNormal();
    m_main.raise();
    m_main.activateWindow();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
    if (!m_edit->text().isEmpty())
        search();
}

void FindBox::search()
{
    if (!m_finder)
        m_finder = std::make_unique<core::balance::Finder>(m_main.document().block());
    m_found = m_finder->find(m_edit->text().toStdString(), kShownResults);
    m_results->clear();
    if (m_edit->text().trimmed().isEmpty()) {
        closeResults();
        return;
    }
    for (const FindResult& r : m_found) {
        auto* item = new QTreeWidgetItem(m_results, {foundText(r), utf8(r.kind), utf8(r.detail)});
        item->setToolTip(0, hint(r));
        if (r.match == FindMatch::Use)
            item->setForeground(1, m_results->palette().brush(QPalette::Disabled, QPalette::Text));
    }
    if (m_found.empty()) {
        auto* none = new QTreeWidgetItem(m_results, {QStringLiteral("Nothing matches \"%1\"").arg(m_edit->text())});
        none->setFlags(Qt::NoItemFlags);
    } else {
        m_results->setCurrentItem(m_results->topLevelItem(0));
    }
    showResults();
}

void FindBox::showResults()
{
    if (!m_edit->isVisible())
        return;
    const int rows = std::clamp(m_results->topLevelItemCount(), 1, kVisibleRows);
    const int rowHeight = std::max(m_results->sizeHintForRow(0), m_results->fontMetrics().height() + 4);
    // Each column as wide as its widest text and a gap; the list as wide as its columns.
    const QAbstractItemView* view = m_results;  // the tree's own column widths are not public
    const int gap = m_results->fontMetrics().averageCharWidth() * 3;
    int width = m_results->frameWidth() * 2 + gap;
    for (int c = 0; c < m_results->columnCount(); ++c) {
        const int column = view->sizeHintForColumn(c) + gap;
        m_results->header()->resizeSection(c, column);
        width += column;
    }
    if (m_results->topLevelItemCount() > kVisibleRows)
        width += m_results->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    width = std::max(width, m_edit->width());
    const int height = rows * rowHeight + m_results->frameWidth() * 2 + 2;
    // Under the box, its right edges lined up, inside the screen.
    const QPoint corner = m_edit->mapToGlobal(QPoint(m_edit->width(), m_edit->height()));
    QRect place(corner.x() - width, corner.y(), width, height);
    if (const QScreen* screen = m_edit->screen()) {
        const QRect free = screen->availableGeometry();
        place.setWidth(std::min(width, free.width()));
        place.moveLeft(std::clamp(place.left(), free.left(), std::max(free.left(), free.right() - place.width())));
    }
    m_results->setGeometry(place);
    m_results->show();
    m_results->raise();
}

void FindBox::closeResults()
{
    m_results->hide();
}

void FindBox::choose(int index)
{
    if (index < 0 || std::size_t(index) >= m_found.size())
        return;
    const FindResult r = m_found[std::size_t(index)];
    closeResults();
    if (!r.form)
        return;
    m_editors.openAt(qs(r.form->className), r.record, r.control);
}

bool FindBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // A click in the list keeps the focus here; any other window taking it closes the list.
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() != Qt::PopupFocusReason)
            closeResults();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int count = int(m_found.size());
    const int current = m_results->currentItem() ? m_results->indexOfTopLevelItem(m_results->currentItem()) : -1;
    const auto moveTo = [&](int row) {
        if (!m_results->isVisible()) {
            search();
            return;
        }
        if (count > 0)
            m_results->setCurrentItem(m_results->topLevelItem(std::clamp(row, 0, count - 1)));
    };
    switch (key->key()) {
    case Qt::Key_Down:
        moveTo(current + 1);
        return true;
    case Qt::Key_Up:
        moveTo(current - 1);
        return true;
    case Qt::Key_PageDown:
        moveTo(current + kVisibleRows - 1);
        return true;
    case Qt::Key_PageUp:
        moveTo(current - kVisibleRows + 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_results->isVisible())
            search();
        else
            choose(std::max(current, 0));
        return true;
    case Qt::Key_Escape:
        // The first Esc closes the list, the next one empties the box.
        if (m_results->isVisible())
            closeResults();
        else
            m_edit->clear();
        return true;
    default:
        return false;
    }
}

}  // namespace qrvn::ui
