/*
 * Serves object and superweapon cameos decoded from the game folder named in the preferences, and
 * falls back to an optional bundle source. Every request goes through library(), which rebuilds
 * the cameo library and empties both pixmap caches whenever the folder or the edition setting has
 * changed. Full-size pixmaps are cached by the cameo's file name and scaled ones by file, box and
 * screen ratio, and both caches also keep null results. crispPixmap and pictureKindOf are free
 * helpers for callers.
 */
#include "editors/gamepictures.h"

#include "model/settingsblock.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "shell/settingsdocument.h"

#include <cmath>

namespace qrvn::ui {

namespace {

// Only called for the three object kinds; any kind other than Infantry or Vehicle maps to
// Structures.
core::GroupId groupOf(PictureSource::Kind kind)
{
    using K = PictureSource::Kind;
    return kind == K::Infantry  ? core::GroupId::Infantry
           : kind == K::Vehicle ? core::GroupId::Vehicles
                                : core::GroupId::Structures;
}

}  // namespace

GamePictures::GamePictures(const core::Preferences& prefs,
                           const core::SettingsBlock& block,
                           const PictureSource* bundle)
    : m_prefs(prefs)
    , m_block(block)
    , m_bundle(bundle)
{}

GamePictures::~GamePictures() = default;

core::art::CameoLibrary& GamePictures::library() const
{
    // An unknown folder counts as the empty path, so the library is then built with an empty path.
    const std::string folder = m_prefs.gameFolderKnown() ? m_prefs.gameFolder : std::string();
    // Checked on every call because the preferences can change while this object lives. A change
    // discards every decoded picture, since those came from the old folder or edition.
    if (!m_library || folder != m_folder || m_prefs.windowsEdition != m_windows) {
        m_folder = folder;
        m_windows = m_prefs.windowsEdition;
        m_pixmaps.clear();
        m_small.clear();
        const auto edition = m_windows ? core::art::ArtEdition::Windows : core::art::ArtEdition::Dos;
        m_library = std::make_unique<core::art::CameoLibrary>(std::filesystem::path(folder), edition);
    }
    return *m_library;
}

std::optional<QString> GamePictures::picture(Kind kind, int number) const
{
    return m_bundle ? m_bundle->picture(kind, number) : std::nullopt;
}

QImage GamePictures::image(const core::art::Cameo& cameo) const
{
    if (cameo.status != core::art::Cameo::Status::Found || cameo.image.isNull())
        return {};
    // The QImage only views the cameo's RGBA bytes (4 bytes per pixel, rows without padding).
    // copy() gives the result its own pixels so that it outlives the cameo.
    const QImage view(
        cameo.image.rgba.data(), cameo.image.width, cameo.image.height, cameo.image.width * 4, QImage::Format_RGBA8888);
    return view.copy();
}

QPixmap GamePictures::pixmapOf(const core::art::Cameo& cameo) const
{
    const QString key = QString::fromStdString(cameo.file);
    if (key.isEmpty())
        return {};
    const auto it = m_pixmaps.constFind(key);
    if (it != m_pixmaps.constEnd())
        return *it;
    const QPixmap p = QPixmap::fromImage(image(cameo));
    // Stored even when null, so a picture that could not be decoded is not tried again until the
    // library is rebuilt.
    m_pixmaps.insert(key, p);
    return p;
}

QPixmap GamePictures::pixmap(Kind kind, int number) const
{
    // Objects try the game's art first. Other kinds, and objects the game has no cameo for, go to
    // the bundle.
    if (kind == Kind::Infantry || kind == Kind::Vehicle || kind == Kind::Structure) {
        const QPixmap p = pixmapOf(library().objectCameo(m_block, groupOf(kind), number));
        if (!p.isNull())
            return p;
    }
    return m_bundle ? m_bundle->pixmap(kind, number) : QPixmap();
}

QPixmap GamePictures::superweaponPixmap(core::art::Superweapon weapon) const
{
    return pixmapOf(library().superweaponCameo(weapon));
}

QPixmap GamePictures::smallOf(const core::art::Cameo& cameo, const QSize& box, qreal ratio) const
{
    if (cameo.file.empty() || box.isEmpty())
        return {};
    // For example, file X in a 32x24 box on a ratio-2 screen is keyed as X@32x24@2 and scaled to
    // fit 64x48 device pixels.
    const QString key = QStringLiteral("%1@%2x%3@%4")
                            .arg(QString::fromStdString(cameo.file))
                            .arg(box.width())
                            .arg(box.height())
                            .arg(ratio);
    const auto it = m_small.constFind(key);
    if (it != m_small.constEnd())
        return *it;
    QPixmap small = pixmapOf(cameo);
    if (!small.isNull()) {
        small = small.scaled((QSizeF(box) * ratio).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        small.setDevicePixelRatio(ratio);
    }
    m_small.insert(key, small);
    return small;
}

QPixmap GamePictures::smallPixmap(Kind kind, int number, const QSize& box, qreal ratio) const
{
    if (kind != Kind::Infantry && kind != Kind::Vehicle && kind != Kind::Structure)
        return {};
    return smallOf(library().objectCameo(m_block, groupOf(kind), number), box, ratio);
}

QPixmap GamePictures::smallSuperweaponPixmap(core::art::Superweapon weapon, const QSize& box, qreal ratio) const
{
    return smallOf(library().superweaponCameo(weapon), box, ratio);
}

bool GamePictures::hasArt() const
{
    return library().hasArt();
}

QString GamePictures::statusLine() const
{
    // Called first so that m_folder reflects the current preferences before it is tested.
    core::art::CameoLibrary& lib = library();
    if (m_folder.empty())
        return QStringLiteral("Pictures come from your Red Alert folder: set it in Options, Preferences");
    const QString folder = fromStd(m_folder);
    if (!lib.hasArt())
        return QStringLiteral("No Red Alert pictures (REDALERT.MIX) in %1: set the folder in Options, Preferences")
            .arg(folder);
    if (!lib.paletteProblem().empty())
        return QStringLiteral("No pictures from %1: %2").arg(folder, fromCodePage(lib.paletteProblem()));
    return QStringLiteral("Pictures: the game's own icons from %1").arg(folder);
}

PictureSource::Kind pictureKindOf(core::GroupId g)
{
    using K = PictureSource::Kind;
    return g == core::GroupId::Infantry     ? K::Infantry
           : g == core::GroupId::Vehicles   ? K::Vehicle
           : g == core::GroupId::Structures ? K::Structure
                                            : K::None;
}

QPixmap crispPixmap(const QPixmap& picture, const QSize& area, qreal ratio)
{
    if (picture.isNull() || area.isEmpty())
        return {};
    const QSize device = (QSizeF(area) * ratio).toSize();
    // A 64x48 picture in a 100x80 area at ratio 2 gets a 200x160 device area and a factor of
    // min(3, 3) = 3, giving 192x144. An area smaller than the picture gives a factor of 0 and
    // takes the smooth branch.
    const int factor = std::min(device.width() / picture.width(), device.height() / picture.height());
    QPixmap out = factor >= 1 ? picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              : picture.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    out.setDevicePixelRatio(ratio);
    return out;
}

}  // namespace qrvn::ui
