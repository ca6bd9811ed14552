#pragma once
// The weapon editor's firing-sound preview. The sounds come from a sound bundle of our own (a Qt
// resource file "sounds.rcc" in the program folder, opened by its absolute path, holding
// ":/sounds/<sound identifier>.wav"); the game's sounds are not ours, so without a bundle the
// preview is off.

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSoundEffect;

namespace qrvn::ui {

class SoundPreview final : public QObject
{
    Q_OBJECT

public:
    explicit SoundPreview(const QString& programFolder, QObject* parent = nullptr);
    /// Stops any sound before the bundle is let go.
    ~SoundPreview() override;

    bool isLoaded() const { return !m_file.isEmpty(); }
    /// The bundle's file for firing sound `number` (1..148), or none.
    std::optional<QString> sound(int number) const;
    /// Plays firing sound `number`; false when the bundle has none.
    bool play(int number);
    void stop();

private:
    QString m_file;
    std::unique_ptr<QSoundEffect> m_effect;
};

}  // namespace qrvn::ui
