/*
 * Plays a weapon's Report= sound from the user's game archives through an output module that is
 * loaded at run time. play() looks the sound up first, so any lookup message is returned before
 * the module is touched. Only a found sound creates the output, whose entry point is resolved per
 * file from a library that stays loaded. The archive indexes are cached and rebuilt when the
 * preferences' game folder or edition changes.
 */
#include "editors/soundpreview.h"

#include "editors/soundoutput.h"
#include "platform/modulefile.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "shell/settingsdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <map>

namespace qrvn::ui {

namespace {

// The module's entry point, loaded once per file; the module stays for the run, as the outputs it
// made live in it.
CreateSoundOutputFn soundPlayer(const QString& file)
{
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    // A map entry is made on the first request for a file, and the load is tried only then.
    auto& library = loaded[file];
    if (!library) {
        library = std::make_unique<QLibrary>(file);
        if (!QFile::exists(file) || !library->load())
            return nullptr;
    }
    // A missing symbol resolves to null, which play() turns into its cannot-be-loaded message.
    return reinterpret_cast<CreateSoundOutputFn>(library->resolve("qrvnCreateSoundOutput"));
}

}  // namespace

QString soundPlayerFileName()
{
    return moduleFileName(QStringLiteral("SoundPlayer"));
}

QString soundSourceText(const QString& gameFolder)
{
    const QString source =
        QStringLiteral("The firing sounds come from your own Red Alert game files (SOUNDS.MIX, inside MAIN.MIX); "
                       "the program carries none. Set your Red Alert folder in Options, Preferences to hear "
                       "the sound the game plays.");
    // With no folder set only the general text is given; otherwise it is prefixed by the folder
    // that held no archives.
    return gameFolder.isEmpty() ? source : QStringLiteral("No Red Alert archives in %1.\n\n%2").arg(gameFolder, source);
}

SoundPreview::SoundPreview(const core::Preferences& prefs, const QString& programFolder, QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_folder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{}

SoundPreview::~SoundPreview()
{
    stop();
}

const core::art::GameArchives& SoundPreview::archives()
{
    // The archives' indexes are read once per game folder and edition.
    const std::string folder = m_prefs.gameFolderKnown() ? m_prefs.gameFolder : std::string();
    // m_archives starts null, so the first call always builds; later calls rebuild only when the
    // folder or the edition differs.
    if (!m_archives || folder != m_gameFolder || m_prefs.windowsEdition != m_windows) {
        m_gameFolder = folder;
        m_windows = m_prefs.windowsEdition;
        const auto edition = m_windows ? core::art::ArtEdition::Windows : core::art::ArtEdition::Dos;
        m_archives = folder.empty() ? std::make_unique<core::art::GameArchives>()
                                    : std::make_unique<core::art::GameArchives>(std::filesystem::path(folder), edition);
    }
    return *m_archives;
}

core::art::ReportSound SoundPreview::find(const std::string& report)
{
    return core::art::loadReportSound(archives(), report);
}

QString SoundPreview::play(const std::string& report)
{
    using S = core::art::ReportSound::Status;
    const core::art::ReportSound found = find(report);
    if (found.status == S::NoArchives)
        return soundSourceText(fromStd(m_gameFolder));
    if (found.status != S::Found)
        return fromCodePage(found.message);
    // Stops any sound already playing, even when loading the module then fails.
    stop();
    if (!m_output) {
        const QString file = QDir(m_folder).absoluteFilePath(soundPlayerFileName());
        const CreateSoundOutputFn create = soundPlayer(file);
        // A null entry point, or a module that refuses kSoundOutputVersion, leaves m_output empty,
        // so the next Play tries again.
        m_output.reset(create ? create(kSoundOutputVersion) : nullptr);
        if (!m_output)
            return QStringLiteral("The sound player (%1) cannot be loaded.").arg(QDir::toNativeSeparators(file));
    }
    SoundClip clip;
    clip.rate = found.sound.playbackRate();
    clip.channels = found.sound.channels;
    clip.bits = found.sound.bits;
    // The PCM bytes are copied into the clip; bits and channels pass through as they were found.
    clip.pcm = QByteArray(reinterpret_cast<const char*>(found.sound.pcm.data()), qsizetype(found.sound.pcm.size()));
    m_output->play(clip);
    return {};
}

void SoundPreview::stop()
{
    if (m_output)
        m_output->stop();
}

void SoundPreview::setOutput(std::unique_ptr<SoundOutput> output)
{
    m_output = std::move(output);
}

}  // namespace qrvn::ui
