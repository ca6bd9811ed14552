/*
 * Builds the About dialog: a large bold title, a picture, the legal notice, a scrolling credits
 * line, and OK and Help buttons. The picture is a QMovie read from a file in the given program
 * folder, or in the application's folder when no folder is given. When that file is not a valid
 * movie, an AnimatedPicture drawing a bundled SVG takes its place, so the dialog always shows a
 * picture. A 40 ms timer calls scrollCredits, which slides the credits label leftwards inside its
 * fixed-height area and wraps it around.
 */
#include "shell/aboutwindow.h"

#include "platform/helpprovider.h"
#include "shell/appinfo.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

namespace qrvn::ui {

// The renderer is a child of this widget, so Qt deletes it along with the widget.
AnimatedPicture::AnimatedPicture(const QString& file, QWidget* parent)
    : QWidget(parent)
    , m_renderer(new QSvgRenderer(file, this))
{
    setObjectName(QStringLiteral("pictureLabel"));
    // The renderer asks for each frame while the picture moves.
    connect(m_renderer, &QSvgRenderer::repaintNeeded, this, qOverload<>(&QWidget::update));
    // The widget takes the SVG's own size. A file the renderer cannot read leaves only a
    // default-constructed QSize here.
    setFixedSize(m_renderer->isValid() ? m_renderer->defaultSize() : QSize());
}

bool AnimatedPicture::isAnimated() const
{
    // An unreadable file never counts as animated, whatever animated() would report.
    return m_renderer->isValid() && m_renderer->animated();
}

void AnimatedPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is stretched over rect(). Because the size was fixed to the default size, it
    // appears at its own scale.
    m_renderer->render(&p, rect());
}

TAboutForm::TAboutForm(const QString& version, const QString& programFolder, HelpProvider& help, QWidget* parent)
    : QDialog(parent)
    , m_creditsArea(new QWidget(this))
    , m_credits(new QLabel(m_creditsArea))
{
    setObjectName(QStringLiteral("TAboutForm"));
    setWindowTitle(QStringLiteral("About Quorvane 98 ") + version);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf8(core::kApplicationTitle.data()), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    // The animated picture; its caption stays empty when the picture cannot be shown.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("pictureLabel"));
    picture->setAlignment(Qt::AlignCenter);
    // An empty programFolder falls back to the executable's folder.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // The empty format argument lets QMovie work out the format from the file's contents.
    auto* movie = new QMovie(QDir(folder).filePath(QStringLiteral("qv.dat")), QByteArray(), this);
    if (movie->isValid()) {
        picture->setMovie(movie);
        movie->start();
        layout->addWidget(picture);
    } else {
        // Without the picture file, the program's own animation: the window always has one.
        delete picture;
        delete movie;
        layout->addWidget(new AnimatedPicture(QStringLiteral(":/pictures/about.svg"), this), 0, Qt::AlignCenter);
    }

    auto* legal = new QLabel(
        QStringLiteral("Warning: this program is protected by copyright law. Quorvane 98 is not made or supported by "
                       "the makers of Red Alert. Always keep a copy of the game's own rules files."),
        this);
    legal->setObjectName(QStringLiteral("legalLabel"));
    legal->setWordWrap(true);
    layout->addWidget(legal);

    // The label is a child of this area rather than of the layout, so moving it never resizes the
    // dialog; the fixed height keeps the strip one line tall.
    m_creditsArea->setFixedHeight(24);
    m_credits->setObjectName(QStringLiteral("creditsLabel"));
    m_credits->setText(QStringLiteral("Quorvane 98 by Pellmoor Software. Thanks to everyone who tested it and sent in "
                                      "their ideas."));
    // Sizes the label to its whole text, so scrollCredits can tell when the last character has
    // left the area.
    m_credits->adjustSize();
    layout->addWidget(m_creditsArea);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // `help` is captured by reference, so the HelpProvider must outlive this dialog.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [&help] { help.showContext(28); });

    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &TAboutForm::scrollCredits);
    // At 40 ms a tick and 4 pixels a step, the credits move 100 pixels a second.
    timer->start(40);
    // As large as what it shows, and as wide as the text needs to wrap well.
    legal->setMinimumWidth(380);
    // Fixes the dialog at the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutForm::scrollCredits()
{
    // 4 pixels left per tick; back to the right edge once it has left the window.
    int x = m_credits->x() - 4;
    // For example, a label 300 pixels wide at x = -298 steps to -302; -302 + 300 = -2 < 0, so it
    // restarts at the area's right edge.
    if (x + m_credits->width() < 0)
        x = m_creditsArea->width();
    m_credits->move(x, 0);
}

}  // namespace qrvn::ui
