#pragma once
// What plays the weapon editor's firing sounds: Qt Multimedia's sound effect, in the sound player
// module ("SoundPlayer.so" in the program's folder) that the preview loads on the first Play, so
// that the program links no sound library at start. Module and program are built together; the
// version stops a module of another build.

class QUrl;

namespace qrvn::ui {

inline constexpr int kSoundOutputVersion = 1;

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    /// Plays `source` (a "qrc:" address of the sound bundle), replacing any sound playing.
    virtual void play(const QUrl& source) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

}  // namespace qrvn::ui

/// The module's entry point: a new output the caller owns, or nullptr for another `version`.
using CreateSoundOutputFn = qrvn::ui::SoundOutput* (*)(int version);
