// The module's one entry point: a new sound output over QSoundEffect, or nullptr for a program
// built against another version of the interface.

#include "editors/soundoutput.h"

#include <QSoundEffect>

#if defined(_WIN32)
#define QRVN_SOUND_EXPORT __declspec(dllexport)
#else
#define QRVN_SOUND_EXPORT __attribute__((visibility("default")))
#endif

namespace {

class EffectOutput final : public qrvn::ui::SoundOutput
{
public:
    void play(const QUrl& source) override
    {
        m_effect.setSource(source);
        m_effect.play();
    }
    void stop() override
    {
        if (m_effect.isPlaying())
            m_effect.stop();
    }
    bool isPlaying() const override { return m_effect.isPlaying(); }

private:
    QSoundEffect m_effect;
};

}  // namespace

extern "C" QRVN_SOUND_EXPORT qrvn::ui::SoundOutput* qrvnCreateSoundOutput(int version)
{
    return version == qrvn::ui::kSoundOutputVersion ? new EffectOutput : nullptr;
}
