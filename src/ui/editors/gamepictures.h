#pragma once
// The pictures of the objects from the player's own game: each object's cameo (the sidebar build
// icon) read from the game folder the preferences name, under the settings as they are now (a
// changed Image shows the new picture). Decoded pictures are kept while the program runs, and
// the whole store starts afresh when the game folder or edition changes.

#include "art/cameo.h"
#include "editors/currentselection.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <memory>
#include <string>

namespace qrvn::core {
struct Preferences;
class SettingsBlock;
}  // namespace qrvn::core

namespace qrvn::ui {

class GamePictures final : public PictureSource
{
public:
    /// Reads the game folder from `prefs` and the settings from `block` at every request; the
    /// program's picture bundle, when given, still serves the crate animations.
    GamePictures(const core::Preferences& prefs,
                 const core::SettingsBlock& block,
                 const PictureSource* bundle = nullptr);
    ~GamePictures() override;

    std::optional<QString> picture(Kind kind, int number) const override;
    QPixmap pixmap(Kind kind, int number) const override;
    QPixmap superweaponPixmap(core::art::Superweapon weapon) const;
    /// The object's picture scaled smoothly to fit `box` (logical pixels) on a screen of `ratio`
    /// device pixels per logical pixel, for rows and menus; made once, then kept. Null when the
    /// game has no picture of it.
    QPixmap smallPixmap(Kind kind, int number, const QSize& box, qreal ratio) const;
    QPixmap smallSuperweaponPixmap(core::art::Superweapon weapon, const QSize& box, qreal ratio) const;

    /// Whether the game folder holds any of the game's art.
    bool hasArt() const;
    /// One line for the status bar: where the pictures come from, or how to get them.
    QString statusLine() const;
    /// The picture decoded from the game's files (null when there is none).
    QImage image(const core::art::Cameo& cameo) const;

    /// Pictures decoded so far (a benchmark and the tests look at it).
    int cachedCount() const { return int(m_pixmaps.size()); }

private:
    core::art::CameoLibrary& library() const;
    QPixmap pixmapOf(const core::art::Cameo& cameo) const;
    QPixmap smallOf(const core::art::Cameo& cameo, const QSize& box, qreal ratio) const;

    const core::Preferences& m_prefs;
    const core::SettingsBlock& m_block;
    const PictureSource* m_bundle;
    mutable std::unique_ptr<core::art::CameoLibrary> m_library;
    mutable std::string m_folder;
    mutable bool m_windows = true;
    mutable QHash<QString, QPixmap> m_pixmaps;
    mutable QHash<QString, QPixmap> m_small;
};

/// The kind of picture of an object of group `g` (None for groups of no objects).
PictureSource::Kind pictureKindOf(core::GroupId g);

/// `picture` scaled by the largest whole factor that fits `area` (logical pixels) on a screen of
/// `ratio` device pixels per logical pixel, so every game pixel stays a sharp square; smoothly
/// scaled down only when even the picture's own size does not fit.
QPixmap crispPixmap(const QPixmap& picture, const QSize& area, qreal ratio);

}  // namespace qrvn::ui
