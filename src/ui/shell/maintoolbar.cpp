/*
 * Builds the main window's toolbar from a configuration string. build() asks core::toolbarLayout
 * for the button list: it adds a separator for each 0, and otherwise an action whose icon, caption
 * and hints come from string resources, with a "windowNumber" property on both the action and its
 * button. Clicks go out through buttonClicked with the button and its number. Actions given to
 * addFixedAction are kept in m_fixed and appended again after every rebuild. buttonFor and
 * setAvailable find buttons by the window-number property, and paintEvent draws the title into
 * titleArea, between the last shown widget and the extension button.
 */
#include "shell/maintoolbar.h"

#include "prefs/toolbar.h"
#include "shell/appearance.h"
#include "shell/appinfo.h"
#include "shell/icons.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace qrvn::ui {

namespace {

QString resourceText(int id)
{
    return QString::fromStdString(core::stringResourceText(id));
}

// Button captions such as "C & D" hold a literal ampersand, not an access key.
QString literalCaption(QString text)
{
    // Qt reads a single & as an access-key marker, so each is doubled: "C & D" becomes "C && D",
    // which shows as "C & D".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Applied on both sides of the title, so the title loses 2 * 10 pixels of width.
constexpr int kTitleGap = 10;  // pixels between the last button and the title

}  // namespace

QIcon toolbarIcon(int number)
{
    return commandIcon(number);
}

MainToolbar::MainToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("mainToolbar"));
    setWindowTitle(QStringLiteral("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
}

std::string MainToolbar::build(const std::string& config)
{
    // clear() also removes the fixed actions; addFixedButtons puts them back at the end, after the
    // configured buttons.
    clear();
    m_layout.clear();
    // layout.config, the normalised string, is what the caller stores.
    const core::ToolbarLayout layout = core::toolbarLayout(config);
    // Counts only real buttons: a layout 5, 0, 7 gives toolAction0_5 and toolAction1_7, with no
    // name used for the separator.
    int index = 0;
    for (const int number : layout.buttons) {
        // Separators are recorded as 0 too, so layout() lists every entry in bar order.
        m_layout.append(number);
        if (number == 0) {
            addSeparator();
            continue;
        }
        // Each button is an action of the bar, so the buttons that do not fit the window's
        // width are listed, and work, in the menu of the bar's extension button.
        const QString caption = literalCaption(resourceText(1000 + number));
        QAction* a = addAction(toolbarIcon(number), caption);
        a->setIconText(caption);
        a->setObjectName(QStringLiteral("toolAction%1_%2").arg(index).arg(number));
        // buttonFor and setAvailable match on this property; fixed actions never carry it, so
        // availability never disables them.
        a->setProperty("windowNumber", number);
        a->setToolTip(resourceText(2000 + number));
        a->setStatusTip(resourceText(2000 + number));
        auto* button = qobject_cast<QToolButton*>(widgetForAction(a));
        button->setObjectName(QStringLiteral("toolButton%1_%2").arg(index++).arg(number));
        button->setProperty("windowNumber", number);
        button->setMinimumSize(65, 50);
        button->setAutoRaise(true);
        // Clicks from the extension menu also trigger the action, so they reach buttonClicked with
        // the same button pointer.
        connect(a, &QAction::triggered, this, [this, button, number] { emit buttonClicked(button, number); });
    }
    addFixedButtons();
    // Brings every button, the new ones included, to the bar's current caption style.
    setShowCaptions(toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
    return layout.config;
}

void MainToolbar::addFixedAction(QAction* action)
{
    // Only the first fixed action gets a separator, and only when something is already on the bar.
    if (m_fixed.isEmpty() && !actions().isEmpty())
        addSeparator();
    m_fixed.append(action);
    addFixedButton(action);
    setShowCaptions(toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
}

void MainToolbar::addFixedButtons()
{
    if (m_fixed.isEmpty())
        return;
    if (!actions().isEmpty())
        addSeparator();
    for (QAction* a : std::as_const(m_fixed))
        addFixedButton(a);
}

void MainToolbar::addFixedButton(QAction* action)
{
    addAction(action);
    // The action's widget is checked before use, since it may not be a QToolButton.
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        button->setMinimumSize(65, 50);
        button->setAutoRaise(true);
    }
}

QToolButton* MainToolbar::buttonFor(int number) const
{
    // A linear search that returns the first action whose number matches, or null when none does.
    for (QAction* a : actions()) {
        if (a->property("windowNumber").toInt() == number)
            return qobject_cast<QToolButton*>(widgetForAction(a));
    }
    return nullptr;
}

QMenu* MainToolbar::overflowMenu() const
{
    // Qt gives its extension button this object name; it has no menu until some button overflows.
    const auto* extension = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    return extension ? extension->menu() : nullptr;
}

void MainToolbar::setShowCaptions(bool show)
{
    setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Each direct child button gets the style explicitly, so buttons set up earlier follow the
    // change as well.
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setToolButtonStyle(toolButtonStyle());
}

void MainToolbar::setFlat(bool flat)
{
    // With autoRaise on, a button shows no frame until the pointer is over it.
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setAutoRaise(flat);
}

void MainToolbar::setBackgroundText(bool show, core::TextAlign align)
{
    m_showText = show;
    m_align = align;
    // Repaints, so the title appears, disappears or moves at once.
    update();
}

void MainToolbar::setAvailable(const std::function<bool(int)>& available)
{
    for (QAction* a : actions()) {
        // Separators and fixed actions have no window number and are left as they are.
        if (a->property("windowNumber").isValid())
            a->setEnabled(available(a->property("windowNumber").toInt()));
    }
}

QRect MainToolbar::titleArea() const
{
    if (!m_showText)
        return {};
    // Everything the bar shows (buttons, separators, the extension button) stays clear of the
    // title, so no caption is ever drawn over.
    int left = 0;
    int right = width();
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hidden widgets and separate windows such as popups take up no room on the bar.
        if (!w->isVisibleTo(this) || w->isWindow())
            continue;
        if (w->objectName() == QStringLiteral("qt_toolbar_ext_button"))
            right = std::min(right, w->x());
        else
            left = std::max(left, w->geometry().right() + 1);
    }
    // Example: width 800, last button's right edge at 389, extension button at x 760: left 390,
    // and the area is x 400, width 760 - 390 - 20 = 350.
    const QRect area(left + kTitleGap, 0, right - left - 2 * kTitleGap, height());
    return area.width() > 0 ? area : QRect();
}

void MainToolbar::paintEvent(QPaintEvent* event)
{
    const AppearanceStyle& style = Appearance::current();
    QPainter p(this);
    // Without a texture the standard toolbar painting is used. Only one painter may be active on a
    // widget at a time, so ours is ended around it and begun again for the title.
    if (style.texture.isNull()) {
        p.end();
        QToolBar::paintEvent(event);
        p.begin(this);
    } else {
        paintBannerBackground(p, rect(), style, palette());
    }
    // The title, embossed, as large as fits the free part of the bar.
    paintBannerText(p, titleArea(), QString::fromUtf8(core::kApplicationTitle.data()), m_align, palette());
}

}  // namespace qrvn::ui
