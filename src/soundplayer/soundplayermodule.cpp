// The module's one entry point: a new sound output over Qt's audio sink, or nullptr for a program
// built against another version of the interface.

#include "editors/soundoutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <memory>

#if defined(_WIN32)
#define QRVN_SOUND_EXPORT __declspec(dllexport)
#else
#define QRVN_SOUND_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Plays one clip at a time through the default audio output; every play stops the clip before it.
class SinkOutput final : public qrvn::ui::SoundOutput
{
public:
    ~SinkOutput() override { stop(); }

    void play(const qrvn::ui::SoundClip& clip) override
    {
        stop();
        QAudioFormat format;
        format.setSampleRate(clip.rate);
        format.setChannelCount(clip.channels);
        // Any bit depth other than 16 is played as unsigned 8-bit.
        format.setSampleFormat(clip.bits == 16 ? QAudioFormat::Int16 : QAudioFormat::UInt8);
        // QBuffer reads m_data through a pointer, so the bytes are kept in a member that outlives
        // the buffer.
        m_data = clip.pcm;
        m_buffer = std::make_unique<QBuffer>(&m_data);
        m_buffer->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
        m_sink->start(m_buffer.get());
    }
    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        // The sink goes before the buffer it reads from.
        m_sink.reset();
        m_buffer.reset();
    }
    bool isPlaying() const override { return m_sink && m_sink->state() == QAudio::ActiveState; }

private:
    QByteArray m_data;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};

}  // namespace

extern "C" QRVN_SOUND_EXPORT qrvn::ui::SoundOutput* qrvnCreateSoundOutput(int version)
{
    // Each matching call allocates a new SinkOutput; a mismatched version gets nullptr and nothing
    // is allocated.
    return version == qrvn::ui::kSoundOutputVersion ? new SinkOutput : nullptr;
}
