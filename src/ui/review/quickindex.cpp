/*
 * Builds the Quick Index tool window: a find box on top, a stack of button grids (one
 * TQuickIndexBox per shown family) and a tab bar at the bottom that picks which grid the stack
 * shows. Each TQIButton stands for one object; its click goes out through its box's clicked signal
 * and leaves the window as openObject with the object's group and record. The find text goes to
 * every box, which hides the buttons that do not match and lays out the rest again; the tab
 * captions then show match counts. m_tabOrder maps tab indices to families and must be rebuilt by
 * rebuildTabs after any box is added or removed. m_state records which families are shown and is
 * saved whenever the window is hidden.
 */
#include "review/quickindex.h"

#include "editors/currentselection.h"
#include "editors/gamepictures.h"
#include "platform/prompter.h"
#include "platform/textconv.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qrvn::ui {

using core::QuickButton;
using core::QuickFamily;

namespace {

// Button size and gap in pixels; the grid layout, the Up and Down keys and the window's first size
// are all derived from these.
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 90;
constexpr int kGap = 5;

// Groups other than the three listed ask the picture source for Kind::None.
PictureSource::Kind pictureKind(core::GroupId g)
{
    switch (g) {
    case core::GroupId::Infantry:
        return PictureSource::Kind::Infantry;
    case core::GroupId::Structures:
        return PictureSource::Kind::Structure;
    case core::GroupId::Vehicles:
        return PictureSource::Kind::Vehicle;
    default:
        return PictureSource::Kind::None;
    }
}

}  // namespace

TQIButton::TQIButton(const QuickButton& object, const QPixmap& picture, QWidget* parent)
    : QAbstractButton(parent)
    , m_object(object)
    , m_picture(picture)
{
    const QString name = fromCodePage(object.caption);
    const QString id = fromCodePage(object.id);
    // The object name is "QI_" followed by the object's identifier.
    setObjectName(QStringLiteral("QI_") + id);
    // Without a picture the button says what it stands for: name and identifier.
    setText(hasPicture() ? name : name + QStringLiteral("\n(") + id + QStringLiteral(")"));
    setAccessibleName(name);
    setToolTip(QStringLiteral("%1 (%2): open its editor").arg(name, id));
    setFocusPolicy(Qt::StrongFocus);
    // A fixed size keeps every button in the exact cell that layoutButtons computes for it.
    setFixedSize(kButtonWidth, kButtonHeight);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    // Hover events make the widget repaint on enter and leave, so the underMouse test in
    // paintEvent draws or drops the raised frame as the mouse moves.
    setAttribute(Qt::WA_Hover);
}

void TQIButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Flat: a frame only while the mouse is over it, it has the focus or it is held down.
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.features = QStyleOptionButton::Flat;
    if (isDown())
        opt.state |= QStyle::State_Sunken;
    // Only a raised button gets the style's bevel, drawn with Flat cleared; the Sunken state set
    // above only shows there.
    const bool raised = underMouse() || hasFocus() || isDown();
    if (raised) {
        opt.features = QStyleOptionButton::None;
        style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    } else {
        // A faint outline keeps the grid of buttons readable while none is raised.
        p.setPen(palette().color(QPalette::Midlight));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
    // While the button is held down, the picture and the text both move one pixel right and down.
    const int shift = isDown() ? 1 : 0;
    QRect textRect;
    if (hasPicture()) {
        // The picture gets a 3-pixel margin on each side and leaves the bottom 29 pixels for text:
        // on a 120 by 90 button the area is 114 by 58 at (3, 3), and the text box runs from y 61
        // to y 87.
        const QRect area = QRect(3, 3, width() - 6, height() - 32).translated(shift, shift);
        // Whole device pixels per picture pixel: sharp on any screen scale.
        const QPixmap scaled = crispPixmap(m_picture, area.size(), devicePixelRatioF());
        // The size in logical pixels is the pixmap's device size divided by its ratio, e.g. 228 by
        // 116 at ratio 2 gives 114 by 58; centring uses this size.
        const QSize shown = (QSizeF(scaled.size()) / scaled.devicePixelRatio()).toSize();
        p.drawPixmap(
            area.x() + (area.width() - shown.width()) / 2, area.y() + (area.height() - shown.height()) / 2, scaled);
        textRect = QRect(3, height() - 29, width() - 6, 26);
    } else {
        textRect = rect().adjusted(3, 3, -3, -3);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(textRect.translated(shift, shift), Qt::AlignCenter | Qt::TextWordWrap, text());
}

TQuickIndexBox::TQuickIndexBox(QWidget* parent)
    : QScrollArea(parent)
    , m_panel(new QWidget)
{
    // No horizontal scroll bar because layoutButtons wraps the buttons to the viewport width; the
    // panel is not resized by the scroll area because layoutButtons sizes it.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(false);
    setWidget(m_panel);
    setFocusPolicy(Qt::NoFocus);
}

TQIButton* TQuickIndexBox::addButton(const QuickButton& object, const QPixmap& picture)
{
    // Past kMaxButtons no button is made and null comes back, so callers must check the result.
    if (int(m_buttons.size()) >= kMaxButtons)
        return nullptr;
    auto* b = new TQIButton(object, picture, m_panel);
    // The box filters each button's key presses for the arrow-key navigation below.
    b->installEventFilter(this);
    connect(b, &QAbstractButton::clicked, this, [this, b] { emit clicked(b->object()); });
    m_buttons.push_back(b);
    return b;
}

// Buttons come back in the order they were added, the same order the layout and the arrow keys
// use.
std::vector<TQIButton*> TQuickIndexBox::visibleButtons() const
{
    std::vector<TQIButton*> out;
    for (TQIButton* b : m_buttons)
        if (!b->isHidden())
            out.push_back(b);
    return out;
}

void TQuickIndexBox::setFilter(const QString& text)
{
    // The find text is turned into the code page so it can be compared with the objects' own
    // strings.
    const std::string needle = toCodePage(text);
    for (TQIButton* b : m_buttons)
        b->setHidden(!core::quickButtonMatches(b->object(), needle));
    layoutButtons();
}

void TQuickIndexBox::layoutButtons()
{
    const int step = kButtonWidth + kGap;
    // At least one button per row even in a narrow viewport; a 600-pixel viewport with a 125-pixel
    // step gives 4.
    m_perRow = std::max(1, viewport()->width() / step);
    int i = 0;
    for (TQIButton* b : visibleButtons()) {
        // Row-major placement: with 4 per row, the sixth shown button (i = 5) goes to column 1,
        // row 1, at (125, 95).
        b->move((i % m_perRow) * step, (i / m_perRow) * (kButtonHeight + kGap));
        ++i;
    }
    // Rows round up: 5 buttons at 4 per row make 2 rows and a 190-pixel panel. The height stays at
    // least 1 when nothing is shown, and the width never drops below the viewport.
    const int rows = (i + m_perRow - 1) / m_perRow;
    m_panel->resize(std::max(viewport()->width(), m_perRow * step), std::max(1, rows * (kButtonHeight + kGap)));
}

void TQuickIndexBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The number of buttons per row depends on the viewport width, so every resize lays the grid
    // out again after the base class has resized the viewport.
    layoutButtons();
}

// The arrow keys move between the shown buttons as they are laid out; Return and Enter press.
bool TQuickIndexBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* b = qobject_cast<TQIButton*>(watched);
    if (!b || event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::vector<TQIButton*> shown = visibleButtons();
    const auto at = std::find(shown.begin(), shown.end(), b);
    // A hidden button that still gets a key press is left to handle it itself.
    if (at == shown.end())
        return false;
    const int i = int(at - shown.begin());
    int next = -1;
    switch (key->key()) {
    case Qt::Key_Left:
        next = i - 1;
        break;
    case Qt::Key_Right:
        next = i + 1;
        break;
    case Qt::Key_Up:
        // Up and Down move one row, matching the layout: with 4 per row, Up from index 6 goes to
        // 2, and Up from index 1 gives -3, which is out of range.
        next = i - m_perRow;
        break;
    case Qt::Key_Down:
        next = i + m_perRow;
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = int(shown.size()) - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        b->click();
        return true;
    default:
        return false;
    }
    // An out-of-range target moves nothing, but the key is still consumed, so the focus stays on
    // the current button.
    if (next >= 0 && next < int(shown.size())) {
        shown[std::size_t(next)]->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(shown[std::size_t(next)]);
    }
    return true;
}

TF_QI::TF_QI(const PictureSource* pictures,
             Prompter& prompter,
             core::PreferencesStore& store,
             core::InstalledPacks installed,
             QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_pictures(pictures)
    , m_prompter(prompter)
    , m_store(store)
    , m_state(core::loadQuickIndex(store, installed))
{
    setObjectName(QStringLiteral("TF_QI"));
    setWindowTitle(QStringLiteral("Quick Index"));
    // The window deletes itself on close; hideEvent has saved the tab choices by then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 4);
    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("E_Find"));
    m_filter->setPlaceholderText(QStringLiteral("Type part of a name"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(QStringLiteral("Shows only the objects whose name or identifier holds this text; Down or "
                                        "Return goes to the first one"));
    label->setBuddy(m_filter);
    top->addWidget(label);
    top->addWidget(m_filter, 1);
    column->addLayout(top);
    m_stack = new QStackedWidget(this);
    column->addWidget(m_stack, 1);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabQI"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setToolTip(QStringLiteral("Right Click To Customise"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    column->addWidget(m_tabs);
    // The tab index maps through m_tabOrder to its box; the range check covers -1, which the bar
    // reports when it has no tabs.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && std::size_t(i) < m_tabOrder.size())
            m_stack->setCurrentWidget(m_boxes.at(m_tabOrder[std::size_t(i)]));
    });
    connect(m_filter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    m_filter->installEventFilter(this);

    buildPopup();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_popup->popup(mapToGlobal(at));
    });

    // Only families that build buttons and are marked shown in the loaded state get a box; tabs
    // follow the order of quickFamilies.
    for (const core::QuickFamilyInfo& f : core::quickFamilies())
        if (f.buildsButtons && m_state.isShown(f.family))
            addFamily(f.family);
    rebuildTabs();
    if (!m_tabOrder.empty())
        selectTab(m_tabOrder.front());
    // First size: five button columns plus the scroll bar width and 8 pixels, and two button rows
    // plus 80 pixels for the find box and the tab bar.
    resize(5 * (kButtonWidth + kGap) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8,
           2 * (kButtonHeight + kGap) + 80);
}

TF_QI::~TF_QI() = default;

void TF_QI::buildPopup()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopQI"));
    for (const core::QuickFamilyInfo& f : core::quickFamilies()) {
        // Families that build no buttons get a disabled entry whose caption starts with a mnemonic
        // marker.
        QAction* a = m_popup->addAction(f.buildsButtons ? qs(f.caption) : QLatin1Char('&') + qs(f.caption));
        a->setObjectName(QStringLiteral("MnuQI") + qs(f.value));
        a->setCheckable(true);
        a->setEnabled(f.buildsButtons);
        // The action only toggles the family; its check mark is set again from m_boxes each time
        // the menu opens.
        connect(a, &QAction::triggered, this, [this, family = f.family] { toggleFamily(family); });
    }
    m_popup->addSeparator();
    QAction* onTop = m_popup->addAction(QStringLiteral("Stay &On Top"));
    onTop->setObjectName(QStringLiteral("MnuQIOnTop"));
    onTop->setCheckable(true);
    connect(onTop, &QAction::toggled, this, [this](bool on) {
        // Changing a window flag hides a shown top-level widget, so the window is shown again.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        show();
    });
    connect(m_popup, &QMenu::aboutToShow, this, [this] {
        for (const core::QuickFamilyInfo& f : core::quickFamilies())
            if (QAction* a = m_popup->findChild<QAction*>(QStringLiteral("MnuQI") + qs(f.value)))
                a->setChecked(m_boxes.count(f.family) > 0);
    });
}

// Makes and fills one family's box but leaves the tab bar as it is; callers run rebuildTabs
// afterwards.
void TF_QI::addFamily(QuickFamily family)
{
    auto* box = new TQuickIndexBox(m_stack);
    box->setObjectName(QStringLiteral("Box") + qs(core::quickFamily(family).value));
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& at) {
        m_popup->popup(box->mapToGlobal(at));
    });
    for (const QuickButton& object : core::quickButtons(family)) {
        // With no picture source every button gets an empty pixmap and shows its name and
        // identifier instead.
        const QPixmap picture = m_pictures ? m_pictures->pixmap(pictureKind(object.group), object.record) : QPixmap();
        if (TQIButton* b = box->addButton(object, picture))
            b->setContextMenuPolicy(Qt::NoContextMenu);
    }
    connect(box, &TQuickIndexBox::clicked, this, [this](const QuickButton& object) {
        emit openObject(object.group, object.record);
    });
    m_stack->addWidget(box);
    m_boxes[family] = box;
    m_state.setShown(family, true);
    // A new box takes the current find text so it matches the others.
    box->setFilter(m_filter->text());
}

void TF_QI::rebuildTabs()
{
    // Signals are blocked so that removing and adding tabs does not fire currentChanged while
    // m_tabOrder is stale. The current tab is not restored; callers call selectTab.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_tabOrder.clear();
    for (const core::QuickFamilyInfo& f : core::quickFamilies())
        if (m_boxes.count(f.family)) {
            m_tabs->addTab(qs(f.caption));
            m_tabOrder.push_back(f.family);
        }
    updateTabCaptions();
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    // Earlier popup connections are dropped first so that repeated rebuilds do not open one popup
    // per past rebuild.
    disconnect(m_tabs, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_popup->popup(m_tabs->mapToGlobal(at));
    });
}

std::vector<QuickFamily> TF_QI::tabs() const
{
    return m_tabOrder;
}

void TF_QI::selectTab(QuickFamily family)
{
    const auto it = std::find(m_tabOrder.begin(), m_tabOrder.end(), family);
    if (it == m_tabOrder.end())
        return;
    m_tabs->setCurrentIndex(int(it - m_tabOrder.begin()));
    // The stack is set directly because currentChanged does not fire when the index is already the
    // same, e.g. after a rebuild made with signals blocked.
    m_stack->setCurrentWidget(m_boxes.at(family));
}

TQuickIndexBox* TF_QI::box(QuickFamily family) const
{
    const auto it = m_boxes.find(family);
    return it == m_boxes.end() ? nullptr : it->second;
}

TQuickIndexBox* TF_QI::currentBox() const
{
    return qobject_cast<TQuickIndexBox*>(m_stack->currentWidget());
}

void TF_QI::toggleFamily(QuickFamily family)
{
    if (!core::quickFamily(family).buildsButtons)
        return;
    if (TQuickIndexBox* b = box(family)) {
        // The last remaining box is never removed; the user is told instead.
        if (m_boxes.size() == 1) {
            m_prompter.tell(this, qs(core::kCannotRemoveLastTab));
            return;
        }
        // The family leaves m_boxes before rebuildTabs, so its tab disappears; the box is deleted
        // later, after it has left the stack.
        m_boxes.erase(family);
        m_state.setShown(family, false);
        m_stack->removeWidget(b);
        b->deleteLater();
        rebuildTabs();
        if (!m_tabOrder.empty())
            selectTab(m_tabOrder.front());
        return;
    }
    // A wait cursor covers building all the new buttons and their pictures.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    addFamily(family);
    rebuildTabs();
    selectTab(family);
    QApplication::restoreOverrideCursor();
}

void TF_QI::applyFilter()
{
    // Every box is filtered, not just the shown one, so each tab caption can count its matches.
    for (const auto& [family, b] : m_boxes)
        b->setFilter(m_filter->text());
    updateTabCaptions();
    // No match on this tab: the first tab with matches comes forward.
    const TQuickIndexBox* shown = currentBox();
    // Nothing moves when the find text is empty, when there is no current box or when the current
    // box has matches; if no tab has matches, the current tab stays.
    if (m_filter->text().isEmpty() || !shown || !shown->visibleButtons().empty())
        return;
    for (const QuickFamily family : m_tabOrder)
        if (!m_boxes.at(family)->visibleButtons().empty()) {
            selectTab(family);
            return;
        }
}

void TF_QI::updateTabCaptions()
{
    // While a filter is typed each tab says how many of its objects match.
    const bool filtering = !m_filter->text().isEmpty();
    for (std::size_t i = 0; i < m_tabOrder.size(); ++i) {
        QString caption = qs(core::quickFamily(m_tabOrder[i]).caption);
        if (filtering)
            caption += QStringLiteral(" (%1)").arg(m_boxes.at(m_tabOrder[i])->visibleButtons().size());
        m_tabs->setTabText(int(i), caption);
    }
}

void TF_QI::placeBeside(const QWidget* mainWindow)
{
    // The main window's screen is used, or the primary screen when there is no main window.
    const QScreen* screen = mainWindow ? mainWindow->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    int top = area.top();
    // If the main window's top is in the upper half of the available area, the Quick Index goes 5
    // pixels below its frame; otherwise it goes to the top of the area, always 5 pixels from the
    // left edge.
    if (mainWindow && mainWindow->frameGeometry().top() <= area.center().y())
        top = mainWindow->frameGeometry().bottom() + 5;
    move(area.left() + 5, top);
}

// Typing while a button has the focus goes on in the find box.
void TF_QI::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp)
        && m_tabs->count() > 0) {
        const int step = event->key() == Qt::Key_PageDown ? 1 : -1;
        // Ctrl+PageDown and Ctrl+PageUp wrap around: with 3 tabs, PageUp from index 0 gives (0 - 1
        // + 3) % 3 = 2.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + m_tabs->count()) % m_tabs->count());
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        m_filter->setFocus(Qt::OtherFocusReason);
        // Appending the text fires textChanged, which filters every box.
        m_filter->setText(m_filter->text() + text);
        return;
    }
    // Escape only clears a non-empty find text; otherwise it goes to the base class.
    if (event->key() == Qt::Key_Escape && !m_filter->text().isEmpty()) {
        m_filter->clear();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TF_QI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        TQuickIndexBox* b = currentBox();
        const std::vector<TQIButton*> shown = b ? b->visibleButtons() : std::vector<TQIButton*>{};
        // Down or Tab in the find box focuses the first shown button, and Return or Enter clicks
        // it; with no shown buttons these keys go on to the find box.
        if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Tab) && !shown.empty()) {
            shown.front()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !shown.empty()) {
            shown.front()->click();
            return true;
        }
        // Escape in the find box is always consumed, even when the text is already empty.
        if (key->key() == Qt::Key_Escape) {
            m_filter->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TF_QI::closeEvent(QCloseEvent* event)
{
    // closed is emitted before the base class handles the close.
    emit closed();
    QWidget::closeEvent(event);
}

void TF_QI::hideEvent(QHideEvent* event)
{
    // Closed by the user, or hidden by the shutdown: the tab choices are kept for the next start.
    core::saveQuickIndex(m_state, m_store);
    // Closing also hides the window, so the state is saved on every close as well as on every
    // plain hide.
    QWidget::hideEvent(event);
}

}  // namespace qrvn::ui
