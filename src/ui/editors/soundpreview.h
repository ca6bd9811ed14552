#pragma once
// The weapon editor's firing-sound preview. The sounds come from a sound bundle of our own (a Qt
// resource file "sounds.rcc" in the program folder, opened by its absolute path, holding
// ":/sounds/<sound identifier>.wav"); the game's sounds are not ours, so without a bundle the
// preview is off. The sound player module ("SoundPlayer.so" beside the bundle) is loaded on the
// first Play, so that the program does not load Qt Multimedia at start.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace qrvn::ui {

class SoundOutput;

class SoundPreview final : public QObject
{
    Q_OBJECT

public:
    /// `programFolder` empty: the executable's folder.
    explicit SoundPreview(const QString& programFolder, QObject* parent = nullptr);
    /// Stops any sound before the bundle is let go.
    ~SoundPreview() override;

    bool isLoaded() const { return !m_file.isEmpty(); }
    /// The bundle's file for firing sound `number` (1..148), or none.
    std::optional<QString> sound(int number) const;
    /// Plays firing sound `number`; false when the bundle has none or the player cannot be loaded.
    bool play(int number);
    void stop();

private:
    QString m_folder;
    QString m_file;
    std::unique_ptr<SoundOutput> m_output;
};

/// The sound player module's file name in the program's folder.
QString soundPlayerFileName();

}  // namespace qrvn::ui
