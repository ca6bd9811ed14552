#include "editors/soundpreview.h"

#include "model/catalogue.h"
#include "platform/textconv.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSoundEffect>
#include <QUrl>

namespace qrvn::ui {

namespace {
constexpr char kBundleRoot[] = "/qrvn-sounds";
}

SoundPreview::SoundPreview(const QString& programFolder, QObject* parent)
    : QObject(parent)
{
    const QString file = QDir(programFolder).absoluteFilePath(QStringLiteral("sounds.rcc"));
    if (QFile::exists(file) && QResource::registerResource(file, QString::fromLatin1(kBundleRoot)))
        m_file = file;
}

SoundPreview::~SoundPreview()
{
    stop();
    m_effect.reset();
    if (!m_file.isEmpty())
        QResource::unregisterResource(m_file, QString::fromLatin1(kBundleRoot));
}

std::optional<QString> SoundPreview::sound(int number) const
{
    const auto sounds = core::soundList();
    if (m_file.isEmpty() || number <= 0 || number >= int(sounds.size()))
        return std::nullopt;
    const QString path =
        QStringLiteral(":%1/sounds/%2.wav")
            .arg(QString::fromLatin1(kBundleRoot), fromCodePage(sounds[std::size_t(number)].id).toUpper());
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

bool SoundPreview::play(int number)
{
    const auto file = sound(number);
    if (!file)
        return false;
    stop();
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl(QStringLiteral("qrc") + *file));
    m_effect->play();
    return true;
}

void SoundPreview::stop()
{
    if (m_effect && m_effect->isPlaying())
        m_effect->stop();
}

}  // namespace qrvn::ui
