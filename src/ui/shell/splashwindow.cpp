/*
 * Shows a frameless round window, centred on the primary screen, with a spinning arc, a title, the
 * version text and an OK button. A 40 ms timer turns the arc and repaints it. Closing runs a
 * second timer every 25 ms that narrows the elliptical mask until nothing is left, and then
 * accepts and closes the dialog. OK, Enter or Return, and the 1.5 s single shot from showBriefly
 * all go through shrinkAndClose, which ignores further calls once the shrink has started.
 */
#include "shell/splashwindow.h"

#include "shell/appinfo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTimer>

namespace qrvn::ui {

namespace {
constexpr int kSize = 320;
}

SplashWindow::SplashWindow(const QString& version, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_version(version)
    , m_shrink(new QTimer(this))
    , m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("splashWindow"));
    setFixedSize(kSize, kSize);
    // The elliptical mask cuts the square window to a circle, so the corners are neither drawn nor
    // clickable.
    setMask(QRegion(rect(), QRegion::Ellipse));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setGeometry(kSize / 2 - 40, kSize - 80, 80, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &SplashWindow::shrinkAndClose);
    connect(m_shrink, &QTimer::timeout, this, &SplashWindow::tick);
    connect(m_spin, &QTimer::timeout, this, [this] {
        // The arc turns 8 degrees every 40 ms, so a full turn takes 45 ticks, or 1.8 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
    m_spin->start(40);
    // Centring needs the fixed size set above, because rect() must already be 320 by 320.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::showBriefly()
{
    show();
    QTimer::singleShot(1500, this, &SplashWindow::shrinkAndClose);
}

void SplashWindow::shrinkAndClose()
{
    // A second OK, Enter or timer call while the mask is shrinking would restart the timer, so it
    // is dropped.
    if (m_shrink->isActive())
        return;
    // The first shrink step runs at once, so the click shows a change without waiting 25 ms for
    // the timer.
    tick();
    m_shrink->start(25);
}

void SplashWindow::tick()
{
    m_inset += 5;
    // An empty mask would show the whole window again, so the window closes just before.
    if (2 * m_inset >= width()) {
        m_shrink->stop();
        accept();
        close();
        return;
    }
    setMask(QRegion(rect().adjusted(m_inset, m_inset, -m_inset, -m_inset), QRegion::Ellipse));
}

void SplashWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        shrinkAndClose();
        return;
    }
    // Escape is swallowed so that the dialog is never rejected; it leaves only through the shrink.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(rect().center(), kSize / 2);
    g.setColorAt(0, QColor(120, 20, 20));
    g.setColorAt(1, QColor(20, 0, 0));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(230, 200, 60), 6));
    // Qt arc angles are in sixteenths of a degree, so this draws a 270-degree arc whose start
    // follows m_angle.
    p.drawArc(QRect(kSize / 2 - 30, 50, 60, 60), m_angle * 16, 270 * 16);
    p.setPen(Qt::white);
    QFont big = font();
    big.setPixelSize(34);
    big.setBold(true);
    p.setFont(big);
    p.drawText(QRect(0, 120, kSize, 50), Qt::AlignCenter, QStringLiteral("Quorvane 98"));
    QFont small = font();
    small.setPixelSize(13);
    p.setFont(small);
    p.drawText(QRect(0, 170, kSize, 30), Qt::AlignCenter, m_version);
}

}  // namespace qrvn::ui
