/*
 * Provides pictures of game objects and the Current Selection window that shows them.
 * BundlePictureSource mounts a resource bundle from the program folder and maps an object kind and
 * number to a GIF in it through the catalogue's identifiers. TF_CurrSel shows an object in one of
 * three ways: a still picture with a caption when its source is a GamePictures, an animation from
 * any other source, or the object's name with a tooltip saying why no picture appears. Closing
 * only hides the window, so the same instance can be shown again.
 */
#include "editors/currentselection.h"

#include "editors/gamepictures.h"
#include "model/catalogue.h"
#include "platform/textconv.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QResource>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

constexpr char kBundleRoot[] = "/qrvn-pictures";

// Unit numbers are 1-based and crate animations 0-based: infantry number 1 is list entry 0, while
// crate animation 0 is entry 0. Out-of-range numbers and None give an empty identifier.
std::string_view identifierOf(PictureSource::Kind kind, int number)
{
    using K = PictureSource::Kind;
    switch (kind) {
    case K::Infantry:
        return number >= 1 && number <= int(core::infantryList().size())
                   ? core::infantryList()[std::size_t(number - 1)].id
                   : std::string_view{};
    case K::Structure:
        return number >= 1 && number <= int(core::structureList().size())
                   ? core::structureList()[std::size_t(number - 1)].id
                   : std::string_view{};
    case K::Vehicle:
        return number >= 1 && number <= int(core::vehicleList().size())
                   ? core::vehicleList()[std::size_t(number - 1)].id
                   : std::string_view{};
    case K::CrateAnimation:
        return number >= 0 && number < int(core::crateAnimList().size()) ? core::crateAnimList()[std::size_t(number)].id
                                                                         : std::string_view{};
    case K::None:
        break;
    }
    return {};
}

QString displayName(PictureSource::Kind kind, int number)
{
    using K = PictureSource::Kind;
    // The group is chosen before the kind check, but None and CrateAnimation return before it is
    // used.
    const core::GroupId g = kind == K::Infantry  ? core::GroupId::Infantry
                            : kind == K::Vehicle ? core::GroupId::Vehicles
                                                 : core::GroupId::Structures;
    if (kind == K::None || kind == K::CrateAnimation)
        return {};
    const core::ListEntry e = core::recordEntry(g, number);
    // Two lines, the name and then the bracketed identifier; showObject uses the first line as the
    // caption and joins both lines with a space for the tooltip.
    return fromCodePage(e.name) + QStringLiteral("\n(") + fromCodePage(e.id) + QStringLiteral(")");
}

}  // namespace

QPixmap PictureSource::pixmap(Kind kind, int number) const
{
    const std::optional<QString> file = picture(kind, number);
    return file ? QPixmap(*file) : QPixmap();
}

BundlePictureSource::BundlePictureSource(const QString& programFolder)
{
    // Only the program's own folder, by absolute path: never a file found on a search path.
    const QString file = QDir(programFolder).absoluteFilePath(QStringLiteral("pictures.rcc"));
    // m_file is set only when registration succeeded, so the destructor unregisters only what was
    // registered and an empty m_file means no bundle.
    if (QFile::exists(file) && QResource::registerResource(file, QString::fromLatin1(kBundleRoot)))
        m_file = file;
}

BundlePictureSource::~BundlePictureSource()
{
    if (!m_file.isEmpty())
        QResource::unregisterResource(m_file, QString::fromLatin1(kBundleRoot));
}

std::optional<QString> BundlePictureSource::picture(Kind kind, int number) const
{
    if (m_file.isEmpty())
        return std::nullopt;
    const std::string_view id = identifierOf(kind, number);
    if (id.empty())
        return std::nullopt;
    const QString path =
        QStringLiteral(":%1/pictures/%2.gif").arg(QString::fromLatin1(kBundleRoot), fromCodePage(id).toUpper());
    // Checking here keeps picture() from naming a file the bundle lacks.
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

TF_CurrSel::TF_CurrSel(const PictureSource* pictures, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_pictures(pictures)
{
    setObjectName(QStringLiteral("TF_CurrSel"));
    setWindowTitle(QStringLiteral("Current Selection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("P_BkGrnd"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setAutoFillBackground(true);
    QPalette p = m_panel->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    m_panel->setPalette(p);
    auto* inner = new QVBoxLayout(m_panel);
    m_image = new QLabel(m_panel);
    m_image->setObjectName(QStringLiteral("Img_CurSel"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setWordWrap(true);
    inner->addWidget(m_image, 1);
    m_caption = new QLabel(m_panel);
    m_caption->setObjectName(QStringLiteral("L_CurSelName"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    m_caption->hide();
    inner->addWidget(m_caption);
    layout->addWidget(m_panel);
    resize(148, 118);
    // Starts with the nothing-selected text instead of an empty panel.
    showObject(PictureSource::Kind::None, 0);
}

TF_CurrSel::~TF_CurrSel() = default;

void TF_CurrSel::showObject(PictureSource::Kind kind, int number)
{
    // Every call first clears the previous animation and caption, so nothing of the last object
    // lingers.
    m_movie.reset();
    m_image->setMovie(nullptr);
    m_caption->hide();
    // A picture from the game's files: drawn in whole-pixel steps, the name under it.
    if (const auto* game = dynamic_cast<const GamePictures*>(m_pictures)) {
        const QPixmap p = game->pixmap(kind, number);
        if (!p.isNull()) {
            // crispPixmap gets the screen's pixel ratio so the picture is scaled in whole-pixel
            // steps.
            m_image->setPixmap(crispPixmap(p, p.size(), devicePixelRatioF()));
            m_image->setToolTip(displayName(kind, number).replace(QLatin1Char('\n'), QLatin1Char(' ')));
            m_caption->setText(displayName(kind, number).section(QLatin1Char('\n'), 0, 0));
            m_caption->show();
            return;
        }
        const QString name = displayName(kind, number);
        // None and crate animations have no name, so they fall back to kNothingSelected; the
        // tooltip carries the source's status line instead.
        m_image->setText(name.isEmpty() ? QString::fromLatin1(kNothingSelected) : name);
        m_image->setToolTip(game->statusLine());
        return;
    }
    const std::optional<QString> file = m_pictures ? m_pictures->picture(kind, number) : std::nullopt;
    if (file) {
        m_movie = std::make_unique<QMovie>(*file);
        m_image->setMovie(m_movie.get());
        m_movie->start();
        m_image->setToolTip({});
        return;
    }
    if (kind == PictureSource::Kind::None) {
        m_image->setText(QString::fromLatin1(kNothingSelected));
        m_image->setToolTip({});
        return;
    }
    m_image->setText(displayName(kind, number));
    // The tooltip tells apart a missing bundle from an object the bundle has no picture for.
    m_image->setToolTip(m_pictures ? QStringLiteral("No picture of this object in the picture bundle")
                                   : QStringLiteral("No picture bundle (pictures.rcc) in the program's folder"));
}

void TF_CurrSel::closeEvent(QCloseEvent* event)
{
    // Closing hides the window; ticking the menu again shows the same one.
    event->ignore();
    hide();
    showObject(PictureSource::Kind::None, 0);
    emit closed();
}

}  // namespace qrvn::ui
