/*
 * Keeps one program-wide AppearanceStyle in a function-local static, which current(), restyle and
 * the painters read. setStyle replaces that style and restyles every top-level window, and
 * destroying an Appearance resets it to the defaults. Buttons opt in through a dynamic property
 * set by markSpeedButton or markToolbarButton, which restyle finds again on each later change.
 * Toolbars opt in through a texture-painting event filter. An Appearance installs itself as an
 * application-wide event filter that controls tool tips and sends hints to its callback. Banner
 * and the two paint helpers draw the texture and the embossed, self-sizing text.
 */
#include "shell/appearance.h"

#include "platform/textconv.h"
#include "shell/flatbutton.h"
#include "shell/maintoolbar.h"
#include "shell/settingsdocument.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>

namespace qrvn::ui {

namespace {

// Dynamic property names used as marks. restyle looks for them, so a marked button follows every
// later style change.
constexpr char kSpeedButton[] = "qrvnSpeedButton";
constexpr char kToolbarButton[] = "qrvnToolbarButton";
// With the smart timer on, a 4-character hint stays 4 × 60 = 240 ms.
constexpr int kSmartMsPerCharacter = 60;

AppearanceStyle& currentStyle()
{
    // A single instance shared by every Appearance; the latest setStyle wins.
    static AppearanceStyle style;
    return style;
}

void applyFlat(QAbstractButton* button, bool flat)
{
    // Tool buttons turn flat through auto-raise, and push buttons through setFlatLook. Buttons of
    // any other kind are left as they are.
    if (auto* tool = qobject_cast<QToolButton*>(button))
        tool->setAutoRaise(flat);
    else if (auto* push = qobject_cast<QPushButton*>(button))
        setFlatLook(push, flat);
}

void applyCaptions(QToolButton* button, bool captions)
{
    // A button without a picture keeps its caption: it would be blank otherwise.
    const bool pictured = !button->icon().isNull();
    // A pictured button shows its caption under the picture only while captions are on. Without a
    // picture it always shows text alone.
    button->setToolButtonStyle(!pictured  ? Qt::ToolButtonTextOnly
                               : captions ? Qt::ToolButtonTextUnderIcon
                                          : Qt::ToolButtonIconOnly);
}

// Paints the texture behind a toolbar in place of the style's panel.
class TextureBehind final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const AppearanceStyle& s = currentStyle();
        // Returning false lets every other event through, and lets a paint event through when
        // there is no texture, so the style's own panel is drawn then.
        if (event->type() != QEvent::Paint || s.texture.isNull())
            return false;
        // The cast relies on markTexturedToolbar installing this filter only on widgets.
        auto* w = static_cast<QWidget*>(watched);
        QPainter p(w);
        p.drawTiledPixmap(w->rect(), s.texture);
        return true;  // the buttons are widgets of their own and paint themselves
    }
};

// The hint a control gives: its status text where it has one, else its tool tip.
QString hintOf(const QWidget* w)
{
    return w->statusTip().isEmpty() ? w->toolTip() : w->statusTip();
}

}  // namespace

AppearanceStyle AppearanceStyle::from(const core::Preferences& prefs)
{
    AppearanceStyle s;
    s.showToolTips = prefs.showTT;
    s.toolTipTime = prefs.ttTime;
    s.smartTimer = prefs.smartTTTimer;
    s.flatButtons = prefs.useFlatButtons;
    s.captions = prefs.showTBCaptions;
    s.backgroundText = prefs.showCoolbarText;
    s.align = prefs.coolbarTextAlign;
    // The texture is read only while UseTex is on and the path is non-empty. An unreadable file
    // gives a null pixmap, which means the button face colour.
    if (prefs.useTex && !prefs.texPath.empty())
        s.texture = QPixmap(fromStd(prefs.texPath));
    return s;
}

int AppearanceStyle::toolTipDuration(const QString& hint) const
{
    // A set time of zero or less gives -1, which Qt takes as a duration worked out from the tip's
    // length.
    if (!smartTimer)
        return toolTipTime > 0 ? toolTipTime : -1;
    // A 9-character hint lasts 9 × 60 = 540 ms. An empty hint gets -1, Qt's own timing.
    return hint.isEmpty() ? -1 : int(hint.size()) * kSmartMsPerCharacter;
}

Appearance::Appearance(std::function<void(const QString&)> showHint, QObject* parent)
    : QObject(parent)
    , m_showHint(std::move(showHint))
{
    // As an application filter it sees every object's events before they are delivered.
    qApp->installEventFilter(this);
}

Appearance::~Appearance()
{
    // qApp may already be gone if this object outlives the application object.
    if (qApp)
        qApp->removeEventFilter(this);
    currentStyle() = AppearanceStyle();  // windows made later start from the defaults
}

const AppearanceStyle& Appearance::current()
{
    return currentStyle();
}

void Appearance::setStyle(AppearanceStyle style)
{
    currentStyle() = std::move(style);
    // Only top-level windows are listed here; restyle reaches their children through findChildren.
    for (QWidget* w : QApplication::topLevelWidgets())
        restyle(w);
}

void Appearance::restyle(QWidget* window)
{
    const AppearanceStyle& s = currentStyle();
    QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : std::as_const(buttons)) {
        if (b->property(kSpeedButton).toBool())
            applyFlat(b, s.flatButtons);
        // The static_cast relies on the toolbar mark being set only by markToolbarButton, which
        // takes a QToolButton.
        if (b->property(kToolbarButton).toBool())
            applyCaptions(static_cast<QToolButton*>(b), s.captions);
    }
    QList<MainToolbar*> bars = window->findChildren<MainToolbar*>();
    for (MainToolbar* bar : std::as_const(bars)) {
        bar->setShowCaptions(s.captions);
        bar->setFlat(s.flatButtons);
        bar->setBackgroundText(s.backgroundText, s.align);
    }
    QList<Banner*> banners = window->findChildren<Banner*>();
    // Banners read current() when they paint, so a repaint is all they need.
    for (Banner* b : std::as_const(banners))
        b->update();
    window->update();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // This filter runs for every event in the program, so all other event types leave at once.
    if (type != QEvent::ToolTip && type != QEvent::Enter && type != QEvent::Leave && type != QEvent::StatusTip)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    const AppearanceStyle& s = currentStyle();
    switch (type) {
    case QEvent::ToolTip:
        if (!s.showToolTips)
            return true;  // no tool tips at all
        // The duration is set just before Qt shows the tip, so a style change takes effect on the
        // next hover.
        w->setToolTipDuration(s.toolTipDuration(w->toolTip()));
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        // Controls with a status text give it through the status tip event below; the others
        // give their tool tip.
        if (w->statusTip().isEmpty() && !w->toolTip().isEmpty() && m_showHint)
            m_showHint(type == QEvent::Enter ? hintOf(w) : QString());
        // Returning false lets the widget still get its own enter and leave events. Leaving sends
        // an empty text, which clears the status line.
        return false;
    case QEvent::StatusTip:
        // A window with a status line of its own keeps its hints; every other window's hints go
        // to the main window's status line.
        if (w->window()->findChild<QStatusBar*>() || !m_showHint)
            return false;
        m_showHint(static_cast<QStatusTipEvent*>(event)->tip());
        // Returning true ends the event here, so it goes no further up the parent chain.
        return true;
    default:
        return false;
    }
}

void markSpeedButton(QAbstractButton* button)
{
    button->setProperty(kSpeedButton, true);
    // Applies the current style now; the property lets later style changes reach this button too.
    applyFlat(button, currentStyle().flatButtons);
}

void markTexturedToolbar(QWidget* bar)
{
    // The filter is parented to the bar, so it is deleted along with it.
    bar->installEventFilter(new TextureBehind(bar));
}

void markToolbarButton(QToolButton* button)
{
    button->setProperty(kToolbarButton, true);
    applyCaptions(button, currentStyle().captions);
}

void paintBannerBackground(QPainter& p, const QRect& area, const AppearanceStyle& style, const QPalette& palette)
{
    if (!style.texture.isNull())
        p.drawTiledPixmap(area, style.texture);
    else
        p.fillRect(area, palette.color(QPalette::Button));
}

void paintBannerText(
    QPainter& p, const QRect& area, const QString& text, core::TextAlign align, const QPalette& palette)
{
    if (text.isEmpty() || area.isEmpty())
        return;
    // From size 2 up while the text is lower and narrower than the area, then one back.
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setItalic(true);
    // Each pass tries one pixel larger and stops at the first size that reaches the height or
    // width limit. For example, if 20 is the first size too tall, size stays at 19.
    int size = 2;
    for (;; ++size) {
        font.setPixelSize(size + 1);
        const QFontMetrics m(font);
        if (m.height() >= area.height() || m.horizontalAdvance(text) + 4 >= area.width())
            break;
    }
    // Text below 8 pixels is not drawn at all.
    if (size < 8)
        return;  // too small to read
    font.setPixelSize(size);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // A left-aligned text starts 2 pixels in, and a right-aligned one ends 10 pixels short of the
    // right edge.
    int x = area.left() + 2;
    if (align == core::TextAlign::Centre)
        x = area.left() + (area.width() - width) / 2;
    else if (align == core::TextAlign::Right)
        x = area.right() - width - 10;
    const QRect textRect(x, area.top(), width, area.height());
    p.save();
    // The clip keeps the shadow offsets, and text wider than the area, inside the area.
    p.setClipRect(area);
    p.setFont(font);
    // Embossed: the highlight colour down and right, the button face up and left.
    p.setPen(palette.color(QPalette::Highlight));
    p.drawText(textRect.translated(2, 2), Qt::AlignVCenter, text);
    p.setPen(palette.color(QPalette::Button));
    p.drawText(textRect.translated(-1, -1), Qt::AlignVCenter, text);
    p.restore();
}

Banner::Banner(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Banner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void Banner::setText(const QString& text)
{
    // An unchanged text neither repaints the banner nor resets its accessible name.
    if (text == m_text)
        return;
    m_text = text;
    // The text is only painted, so the accessible name is what exposes it to screen readers.
    setAccessibleName(text);
    update();
}

QSize Banner::sizeHint() const
{
    return {160, 30};
}

QSize Banner::minimumSizeHint() const
{
    return {40, 24};
}

void Banner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const AppearanceStyle& s = Appearance::current();
    paintBannerBackground(p, rect(), s, palette());
    // The background is always painted; the text only while the background-text preference is on.
    if (s.backgroundText)
        paintBannerText(p, rect(), m_text, s.align, palette());
}

}  // namespace qrvn::ui
