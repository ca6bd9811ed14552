#pragma once
// The weapon editor's firing-sound preview: the sound the game plays for a Report= name, read
// from the player's own game files (the game folder the preferences name), found and decoded as
// the game does. The game's sounds are not ours: without the game files Play says where the
// sounds come from. The sound player module ("SoundPlayer.so" in the program's folder) is loaded
// on the first sound played, so that the program does not load Qt Multimedia at start.

#include "art/gamesounds.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace qrvn::core {
struct Preferences;
}

namespace qrvn::ui {

class SoundOutput;

class SoundPreview final : public QObject
{
    Q_OBJECT

public:
    /// `programFolder` empty: the executable's folder. Reads the game folder from `prefs` at
    /// every Play.
    SoundPreview(const core::Preferences& prefs, const QString& programFolder, QObject* parent = nullptr);
    ~SoundPreview() override;

    /// The sound the game plays for Report=`report`.
    core::art::ReportSound find(const std::string& report);
    /// Plays it; the message that says why nothing plays, or empty when it plays.
    QString play(const std::string& report);
    void stop();

    /// Whether the sound player module is loaded (it is, after the first sound played).
    bool playerLoaded() const { return m_output != nullptr; }
    /// Plays through `output` from now on (the tests listen this way).
    void setOutput(std::unique_ptr<SoundOutput> output);

private:
    const core::art::GameArchives& archives();

    const core::Preferences& m_prefs;
    QString m_folder;
    std::unique_ptr<core::art::GameArchives> m_archives;
    std::string m_gameFolder;
    bool m_windows = true;
    std::unique_ptr<SoundOutput> m_output;
};

/// Where the firing sounds come from and how to get them, when the game folder (`gameFolder`,
/// empty when unset) holds none of the game's archives.
QString soundSourceText(const QString& gameFolder);

/// The sound player module's file name in the program's folder.
QString soundPlayerFileName();

}  // namespace qrvn::ui
