#include "shell/maintoolbar.h"

#include "prefs/toolbar.h"
#include "shell/appinfo.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace qrvn::ui {

namespace {

QString resourceText(int id)
{
    return QString::fromStdString(core::stringResourceText(id));
}

}  // namespace

QIcon toolbarIcon(int number)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QColor::fromHsv((number * 47) % 360, 150, 170);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, resourceText(1000 + number).left(2));
    return QIcon(pixmap);
}

MainToolbar::MainToolbar(QWidget* parent)
    : QToolBar(parent)
{
    setObjectName(QStringLiteral("mainToolbar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(24, 24));
}

std::string MainToolbar::build(const std::string& config)
{
    clear();
    m_layout.clear();
    const core::ToolbarLayout layout = core::toolbarLayout(config);
    int index = 0;
    for (const int number : layout.buttons) {
        m_layout.append(number);
        if (number == 0) {
            addSeparator();
            continue;
        }
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("toolButton%1_%2").arg(index++).arg(number));
        button->setProperty("windowNumber", number);
        button->setText(resourceText(1000 + number));
        button->setToolTip(resourceText(2000 + number));
        button->setStatusTip(resourceText(2000 + number));
        button->setIcon(toolbarIcon(number));
        button->setMinimumSize(65, 50);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, button, number] { emit buttonClicked(button, number); });
        addWidget(button);
    }
    setShowCaptions(toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
    return layout.config;
}

QToolButton* MainToolbar::buttonFor(int number) const
{
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b->property("windowNumber").toInt() == number)
            return b;
    }
    return nullptr;
}

void MainToolbar::setShowCaptions(bool show)
{
    setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setToolButtonStyle(toolButtonStyle());
}

void MainToolbar::setFlat(bool flat)
{
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setAutoRaise(flat);
}

void MainToolbar::setBackgroundText(bool show, core::TextAlign align)
{
    m_showText = show;
    m_align = align;
    update();
}

void MainToolbar::setAvailable(const std::function<bool(int)>& available)
{
    for (QToolButton* b : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setEnabled(available(b->property("windowNumber").toInt()));
}

void MainToolbar::paintEvent(QPaintEvent* event)
{
    QToolBar::paintEvent(event);
    if (!m_showText)
        return;
    // The title, embossed, as large as fits the bar.
    QPainter p(this);
    const QString title = QString::fromUtf8(core::kApplicationTitle.data());
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setItalic(true);
    const QRect area = rect().adjusted(5, 0, -5, 0);
    int size = 2;
    for (;; ++size) {
        font.setPixelSize(size + 1);
        const QFontMetrics m(font);
        if (m.height() >= area.height() || m.horizontalAdvance(title) >= area.width())
            break;
    }
    font.setPixelSize(size);
    p.setFont(font);
    const int width = QFontMetrics(font).horizontalAdvance(title);
    int x = area.left() + 2;
    if (m_align == core::TextAlign::Centre)
        x = area.left() + (area.width() - width) / 2;
    else if (m_align == core::TextAlign::Right)
        x = area.right() - width - 10;
    const QRect textRect(x, 0, width, height());
    p.setPen(palette().color(QPalette::Highlight));
    p.drawText(textRect.translated(2, 2), Qt::AlignVCenter, title);
    p.setPen(palette().color(QPalette::Button));
    p.drawText(textRect.translated(-1, -1), Qt::AlignVCenter, title);
}

}  // namespace qrvn::ui
