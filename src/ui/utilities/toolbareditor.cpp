/*
 * Runs a dialog that edits which buttons the main toolbar shows and in what order. Two
 * ToolbarButtonList views share one drawing delegate and one drag format that carries the source
 * list, the row and the button number. The lists only report a drop through dropped, and TF_TBEdit
 * makes every change to the current list itself. Apply, OK and both resets write a config string
 * into the preferences, apply it to the main window and store it. The config present when the
 * dialog was built is kept for Reset to Previous.
 */
#include "utilities/toolbareditor.h"

#include "platform/helpprovider.h"
#include "platform/textconv.h"
#include "prefs/toolbar.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

constexpr char kEntryMime[] = "application/x-quorvane98-toolbar-entry";
// The button number stored on each item: 0 is a separator, and positive numbers draw an icon and
// look up their strings.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kEntryHeight = 32;
// Also sets the delegate's minimum width, two pixels less, so that entries fill a column.
constexpr int kColumnWidth = 120;  // of the available list

// An entry: the button's picture at the top left and its caption beside it; a separator is a
// dash-dot square with "Seperator".
class EntryDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The width is 34 for the picture, plus the text, plus 6, but never below 118. A caption
        // 60 px wide gives 100, so 118 is used; one 120 px wide gives 160.
        return {std::max(kColumnWidth - 2, 34 + option.fontMetrics.horizontalAdvance(text) + 6), kEntryHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
        const QRect r = option.rect;
        const int number = index.data(kNumberRole).toInt();
        // A number above 0 paints its toolbar icon in a 30 by 30 square; 0 or below draws a
        // dash-dot outline of the same size instead.
        if (number > 0) {
            toolbarIcon(number).paint(painter, QRect(r.left() + 1, r.top() + 1, kEntryHeight - 2, kEntryHeight - 2));
        } else {
            QPen pen(selected ? pal.highlightedText().color() : pal.text().color());
            pen.setStyle(Qt::DashDotLine);
            painter->setPen(pen);
            painter->drawRect(QRect(r.left() + 1, r.top() + 1, 30, 30));
        }
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        painter->drawText(QRect(r.left() + 34, r.top(), r.width() - 34, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        // The focus frame is drawn last so it lies over the picture and the text.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = r.adjusted(0, 0, -1, -1);
            focus.palette = pal;
            focus.state = QStyle::State_None;
            QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
        }
        painter->restore();
    }
};

QListWidgetItem* makeEntry(int number)
{
    auto* item = new QListWidgetItem(toolbarEntryText(number));
    item->setData(kNumberRole, number);
    // The caption and tooltip come from string resources 1000 and 2000 above the button number; a
    // separator has fixed text for both.
    item->setToolTip(number > 0 ? qs(core::stringResourceText(2000 + number)) : QStringLiteral("Seperator"));
    return item;
}

}  // namespace

QString toolbarEntryText(int number)
{
    return number > 0 ? qs(core::stringResourceText(1000 + number)) : QStringLiteral("Seperator");
}

// ---- the lists ----

ToolbarButtonList::ToolbarButtonList(bool current, QWidget* parent)
    : QListWidget(parent)
    , m_current(current)
{
    // The delegate is parented to the list, which therefore owns it.
    setItemDelegate(new EntryDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setUniformItemSizes(true);
}

QStringList ToolbarButtonList::mimeTypes() const
{
    return {QString::fromLatin1(kEntryMime)};
}

QMimeData* toolbarEntryData(bool fromCurrent, int row, int number)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Written in the order fromCurrent, row, number; accepts and dropEvent read them back in the
    // same order.
    out << fromCurrent << row << number;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kEntryMime), bytes);
    return mime;
}

QMimeData* ToolbarButtonList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    // With single selection only the first item is encoded; an empty selection gives no drag data.
    return toolbarEntryData(m_current, row(items.first()), items.first()->data(kNumberRole).toInt());
}

// Reads only the leading flag, which is enough to decide. A drag from the available list onto
// itself is refused; every other pairing is accepted.
bool ToolbarButtonList::accepts(const QMimeData* mime) const
{
    if (!mime || !mime->hasFormat(QString::fromLatin1(kEntryMime)))
        return false;
    QDataStream in(mime->data(QString::fromLatin1(kEntryMime)));
    bool fromCurrent = false;
    in >> fromCurrent;
    // The current list takes entries from both lists; the available list only from the current one.
    return m_current || fromCurrent;
}

void ToolbarButtonList::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolbarButtonList::dragMoveEvent(QDragMoveEvent* event)
{
    if (accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ToolbarButtonList::dropEvent(QDropEvent* event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    QDataStream in(event->mimeData()->data(QString::fromLatin1(kEntryMime)));
    bool fromCurrent = false;
    int sourceRow = -1;
    int number = 0;
    in >> fromCurrent >> sourceRow >> number;
    // A drop on empty space finds no item and gives a target row of -1, which the editor treats as
    // append or ignores.
    const QListWidgetItem* target = itemAt(event->position().toPoint());
    // The editor changes the lists itself, so the view is told that nothing moved.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Carries the decoded fields unchanged; the editor's methods check the row ranges.
    emit dropped(fromCurrent, sourceRow, number, target ? row(target) : -1);
}

// ---- the editor ----

TF_TBEdit::TF_TBEdit(TMain& main, const Services& services, QWidget* parent)
    : QDialog(parent)
    , m_main(main)
    , m_services(services)
    , m_previous(main.preferences().toolbarConfig)
{
    setObjectName(QStringLiteral("TF_TBEdit"));
    setWindowTitle(QStringLiteral("Toolbar Editor"));

    m_currentList = new ToolbarButtonList(true, this);
    m_currentList->setObjectName(QStringLiteral("currentButtons"));
    m_available = new ToolbarButtonList(false, this);
    m_available->setObjectName(QStringLiteral("availableButtons"));
    // The available buttons in columns 120 pixels wide.
    m_available->setFlow(QListView::LeftToRight);
    m_available->setWrapping(true);
    m_available->setResizeMode(QListView::Adjust);
    m_available->setGridSize(QSize(kColumnWidth, kEntryHeight + 2));
    // Every button, from the separator at 0 through the last toolbar command, appears once in the
    // available list.
    for (int n = 0; n <= core::kLastToolbarCommand; ++n)
        m_available->addItem(makeEntry(n));

    auto* currentLabel = new QLabel(QStringLiteral("Current Toolbar Buttons"), this);
    currentLabel->setBuddy(m_currentList);
    auto* availableLabel = new QLabel(QStringLiteral("Available Toolbar Buttons"), this);
    availableLabel->setBuddy(m_available);

    m_up = new QPushButton(QStringLiteral("Move U&p"), this);
    m_up->setObjectName(QStringLiteral("moveUp"));
    m_down = new QPushButton(QStringLiteral("Move Do&wn"), this);
    m_down->setObjectName(QStringLiteral("moveDown"));
    m_add = new QPushButton(QStringLiteral("<- A&dd"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_remove = new QPushButton(QStringLiteral("Remo&ve ->"), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    // Auto-default is off, so gaining focus never makes one of these the button Enter presses.
    for (QPushButton* b : {m_up, m_down, m_add, m_remove})
        b->setAutoDefault(false);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(currentLabel);
    leftLayout->addWidget(m_currentList);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton* b : {m_up, m_down, m_add, m_remove})
        middle->addWidget(b);
    middle->addStretch();
    leftLayout->setStretch(1, 1);
    auto* leftRow = new QWidget(this);
    auto* leftRowLayout = new QHBoxLayout(leftRow);
    leftRowLayout->setContentsMargins(0, 0, 0, 0);
    leftRowLayout->addWidget(left, 1);
    leftRowLayout->addLayout(middle);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(availableLabel);
    rightLayout->addWidget(m_available, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(leftRow);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // Starting widths are 300 and 500, and extra width goes to the available side.
    splitter->setSizes({300, 500});

    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    auto* reset = new QPushButton(QStringLiteral("&Reset "), this);
    reset->setObjectName(QStringLiteral("resetButton"));
    m_resetMenu = new QMenu(reset);
    m_resetMenu->setObjectName(QStringLiteral("resetMenu"));
    QAction* previous = m_resetMenu->addAction(QStringLiteral("Reset Toolbar to &Previous Settings"));
    previous->setObjectName(QStringLiteral("resetPrevious"));
    QAction* original = m_resetMenu->addAction(QStringLiteral("Reset To &Original Settings"));
    original->setObjectName(QStringLiteral("resetOriginal"));
    reset->setMenu(m_resetMenu);
    auto* applyButton = new QPushButton(QStringLiteral("&Apply"), this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* b : {help, reset, applyButton, ok, cancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(applyButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(760, 420);

    connect(m_currentList, &ToolbarButtonList::dropped, this, &TF_TBEdit::handleDrop);
    connect(m_available, &ToolbarButtonList::dropped, this, &TF_TBEdit::handleDrop);
    connect(m_currentList, &QListWidget::currentRowChanged, this, &TF_TBEdit::refreshButtons);
    connect(m_available, &QListWidget::currentRowChanged, this, &TF_TBEdit::refreshButtons);
    connect(m_up, &QPushButton::clicked, this, [this] {
        // Up and Down do nothing at the ends of the list; refreshButtons also disables them there.
        const int row = m_currentList->currentRow();
        if (row > 0)
            moveButton(row, row - 1);
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        const int row = m_currentList->currentRow();
        if (row >= 0 && row + 1 < m_currentList->count())
            moveButton(row, row + 1);
    });
    connect(m_add, &QPushButton::clicked, this, &TF_TBEdit::addSelected);
    connect(m_remove, &QPushButton::clicked, this, [this] { removeButton(m_currentList->currentRow()); });
    // Activating an available entry adds it just as the Add button does.
    connect(m_available, &QListWidget::itemActivated, this, &TF_TBEdit::addSelected);
    // Delete acts only while the current list has focus.
    auto* del = new QShortcut(QKeySequence::Delete, m_currentList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, [this] { removeButton(m_currentList->currentRow()); });
    connect(previous, &QAction::triggered, this, &TF_TBEdit::resetToPrevious);
    connect(original, &QAction::triggered, this, &TF_TBEdit::resetToOriginal);
    connect(applyButton, &QPushButton::clicked, this, &TF_TBEdit::apply);
    connect(ok, &QPushButton::clicked, this, [this] {
        // OK applies the list before closing; Cancel calls reject without touching the
        // preferences.
        apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_services.help.showContext(63); });

    loadCurrent();
    // Selecting the first available entry enables Add from the start.
    m_available->setCurrentRow(0);
}

std::vector<int> TF_TBEdit::currentButtons() const
{
    std::vector<int> numbers;
    for (int i = 0; i < m_currentList->count(); ++i)
        numbers.push_back(m_currentList->item(i)->data(kNumberRole).toInt());
    return numbers;
}

void TF_TBEdit::loadCurrent()
{
    m_currentList->clear();
    // Rebuilt from the preference string through core::toolbarLayout, so after a reset the list
    // shows the stored config and any edits not yet applied are dropped.
    for (const int n : core::toolbarLayout(m_main.preferences().toolbarConfig).buttons)
        m_currentList->addItem(makeEntry(n));
    // Row 0 is selected only when there are buttons; for an empty list refreshButtons disables Up,
    // Down and Remove.
    if (m_currentList->count() > 0)
        m_currentList->setCurrentRow(0);
    refreshButtons();
}

void TF_TBEdit::refreshButtons()
{
    const int row = m_currentList->currentRow();
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row + 1 < m_currentList->count());
    m_remove->setEnabled(row >= 0);
    m_add->setEnabled(m_available->currentRow() >= 0);
}

void TF_TBEdit::insertButton(int number, int row)
{
    // Out-of-range rows, -1 included, append: with 5 buttons, row 9 or -1 inserts at 5.
    if (row < 0 || row > m_currentList->count())
        row = m_currentList->count();
    m_currentList->insertItem(row, makeEntry(number));
    m_currentList->setCurrentRow(row);
    refreshButtons();
}

void TF_TBEdit::moveButton(int from, int to)
{
    const int count = m_currentList->count();
    // Invalid or equal rows are ignored, so dropping an entry on its own row changes nothing.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    QListWidgetItem* item = m_currentList->takeItem(from);
    m_currentList->insertItem(to, item);
    m_currentList->setCurrentRow(to);
    refreshButtons();
}

void TF_TBEdit::removeButton(int row)
{
    if (row < 0 || row >= m_currentList->count())
        return;
    delete m_currentList->takeItem(row);
    // Selects the entry that slid into the removed row, or the new last one; removing the only
    // entry leaves row -1.
    m_currentList->setCurrentRow(std::min(row, m_currentList->count() - 1));
    refreshButtons();
}

void TF_TBEdit::addSelected()
{
    const QListWidgetItem* item = m_available->currentItem();
    if (!item)
        return;
    // After the selected entry, so that a toolbar is built from the keyboard in reading order.
    const int row = m_currentList->currentRow();
    // With nothing selected in the current list the row is -1, and insertButton appends.
    insertButton(item->data(kNumberRole).toInt(), row < 0 ? -1 : row + 1);
}

void TF_TBEdit::handleDrop(bool fromCurrent, int sourceRow, int number, int targetRow)
{
    // sender tells which list received the drop. Available to current inserts at the target row;
    // current to current moves only when dropped onto an item; current to available removes the
    // dragged row. Available to available never arrives, because accepts refuses it.
    const bool ontoCurrent = sender() == m_currentList;
    if (!fromCurrent && ontoCurrent)
        insertButton(number, targetRow);
    else if (fromCurrent && ontoCurrent && targetRow >= 0)
        moveButton(sourceRow, targetRow);
    else if (fromCurrent && !ontoCurrent)
        removeButton(sourceRow);
}

void TF_TBEdit::apply()
{
    // Turns the current list into a config string, lets the main window take up the changed
    // preferences, then saves the string under ToolbarConfig.
    m_main.preferences().toolbarConfig = core::toolbarConfig(currentButtons());
    m_main.applyPreferenceChanges();
    m_services.store.write("ToolbarConfig", m_main.preferences().toolbarConfig);
}

void TF_TBEdit::resetToPrevious()
{
    // Takes effect and is saved at once, without Apply, and the list is then reloaded to match.
    m_main.preferences().toolbarConfig = m_previous;
    m_main.applyPreferenceChanges();
    m_services.store.write("ToolbarConfig", m_main.preferences().toolbarConfig);
    loadCurrent();
}

void TF_TBEdit::resetToOriginal()
{
    // Works like Reset to Previous, but with the built-in default config.
    m_main.preferences().toolbarConfig = std::string(core::kDefaultToolbarConfig);
    m_main.applyPreferenceChanges();
    m_services.store.write("ToolbarConfig", m_main.preferences().toolbarConfig);
    loadCurrent();
}

}  // namespace qrvn::ui
