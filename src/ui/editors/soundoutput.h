#pragma once
// What plays the weapon editor's firing sounds: Qt Multimedia's audio output, in the sound player
// module ("SoundPlayer.so" in the program's folder) that the preview loads on the first Play, so
// that the program links no sound library at start. Module and program are built together; the
// version stops a module of another build.

#include <QByteArray>

namespace qrvn::ui {

inline constexpr int kSoundOutputVersion = 2;

/// Samples as the game plays them: unsigned 8-bit or signed 16-bit little-endian, channels
/// interleaved.
struct SoundClip
{
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    QByteArray pcm;
};

class SoundOutput
{
public:
    virtual ~SoundOutput() = default;
    /// Plays `clip`, replacing any sound playing.
    virtual void play(const SoundClip& clip) = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

}  // namespace qrvn::ui

/// The module's entry point: a new output the caller owns, or nullptr for another `version`.
using CreateSoundOutputFn = qrvn::ui::SoundOutput* (*)(int version);
