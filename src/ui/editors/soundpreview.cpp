#include "editors/soundpreview.h"

#include "editors/soundoutput.h"
#include "model/catalogue.h"
#include "platform/textconv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QResource>
#include <QUrl>

#include <map>

namespace qrvn::ui {

namespace {

constexpr char kBundleRoot[] = "/qrvn-sounds";

// The module's entry point, loaded once per file; the module stays for the run, as the outputs it
// made live in it.
CreateSoundOutputFn soundPlayer(const QString& file)
{
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    auto& library = loaded[file];
    if (!library) {
        library = std::make_unique<QLibrary>(file);
        if (!QFile::exists(file) || !library->load())
            return nullptr;
    }
    return reinterpret_cast<CreateSoundOutputFn>(library->resolve("qrvnCreateSoundOutput"));
}

}  // namespace

QString soundPlayerFileName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("SoundPlayer.dll");
#else
    return QStringLiteral("SoundPlayer.so");
#endif
}

SoundPreview::SoundPreview(const QString& programFolder, QObject* parent)
    : QObject(parent)
    , m_folder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    const QString file = QDir(m_folder).absoluteFilePath(QStringLiteral("sounds.rcc"));
    if (QFile::exists(file) && QResource::registerResource(file, QString::fromLatin1(kBundleRoot)))
        m_file = file;
}

SoundPreview::~SoundPreview()
{
    stop();
    m_output.reset();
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
    if (!m_output) {
        const CreateSoundOutputFn create = soundPlayer(QDir(m_folder).absoluteFilePath(soundPlayerFileName()));
        m_output.reset(create ? create(kSoundOutputVersion) : nullptr);
        if (!m_output)
            return false;
    }
    m_output->play(QUrl(QStringLiteral("qrc") + *file));
    return true;
}

void SoundPreview::stop()
{
    if (m_output)
        m_output->stop();
}

}  // namespace qrvn::ui
