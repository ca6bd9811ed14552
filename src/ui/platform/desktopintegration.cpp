/*
 * Connects the program to the user's desktop through Qt. On Windows it reads and writes file-type
 * keys under the current user's classes through QSettings. Elsewhere it hands the work to the core
 * desktop functions, passing the user's places, the program path and a command runner, and turns
 * their failures into strings. userPlaces and runSystemCommand are the defaults that the short
 * constructor supplies; the long one takes them from the caller.
 */
#include "platform/desktopintegration.h"

#include "platform/textconv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace qrvn::ui {

using namespace core::desktop;

namespace {

std::filesystem::path toPath(const QString& path)
{
    // Converted through toStdString, so the path bytes are UTF-8.
    return std::filesystem::path(path.toStdString());
}

QString absoluteFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // An unset or relative variable falls back to the given folder, so XDG_DATA_HOME=share yields
    // ~/.local/share.
    return QDir::isAbsolutePath(value) ? value : fallback;
}

[[maybe_unused]] QStringList failureList(const Outcome& outcome)
{
    QStringList failures;
    for (const auto& f : outcome.failures)
        failures << qs(f);
    return failures;
}

#ifdef Q_OS_WIN
// The current user's classes. A key's default value is its "Default" entry.
struct ClassKeys
{
    QString prefix;    ///< ".qvs" / "inifile\\Shell\\Open in Quorvane 98"
    QString progId;    ///< "QVSfile"; empty for .ini
    QString typeName;  ///< "Quorvane 98 Settings"
    // Icon index within the program file, written as "program,index".
    int icon;
    // Whether a Compile verb is written beside Open.
    bool compile;
};

ClassKeys classKeys(FileType type)
{
    switch (type) {
    case FileType::Qvs:
        return {QStringLiteral(".qvs"), QStringLiteral("QVSfile"), QStringLiteral("Quorvane 98 Settings"), 1, true};
    case FileType::Qvt:
        return {QStringLiteral(".qvt"),
                QStringLiteral("QVTfile"),
                QStringLiteral("Quorvane 98 Settings Template"),
                1,
                false};
    case FileType::Rap:
        return {QStringLiteral(".rap"), QStringLiteral("RAPfile"), QStringLiteral("Quorvane 98 Settings"), 0, false};
    case FileType::Ini:
        break;
    }
    // For .ini no class of its own is made: only an Open verb is added under the existing inifile
    // class, so progId and typeName stay empty.
    return {QStringLiteral("inifile/Shell/Open in Quorvane 98"), {}, {}, 0, false};
}

QString windowsCommand(const QString& program, const QString& verb)
{
    // For program C:\Q\q98.exe and verb -file this gives "C:\Q\q98.exe" -file "%1"; the shell puts
    // the opened file's path in place of %1.
    return QLatin1Char('"') + QDir::toNativeSeparators(program) + QStringLiteral("\" ") + verb
           + QStringLiteral(" \"%1\"");
}

bool registryPresent(QSettings& classes, FileType type)
{
    const ClassKeys k = classKeys(type);
    // A .ini entry counts as ours when its verb label is ours. Other types count when the
    // extension's default names our ProgID, so an extension that another program took counts as
    // not registered.
    if (type == FileType::Ini)
        return classes.value(k.prefix + QStringLiteral("/Default")).toString().trimmed()
               == QStringLiteral("Open in Quorvane 98");
    return classes.value(k.prefix + QStringLiteral("/Default")).toString().trimmed() == k.progId;
}
#endif

}  // namespace

Places userPlaces()
{
    const QString home = QDir::homePath();
    Places places;
    places.dataHome = toPath(absoluteFolder("XDG_DATA_HOME", home + QStringLiteral("/.local/share")));
    places.configHome = toPath(absoluteFolder("XDG_CONFIG_HOME", home + QStringLiteral("/.config")));
    // The desktop folder comes from Qt rather than from an environment variable.
    places.desktop = toPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    return places;
}

std::string runSystemCommand(const Command& command)
{
    const QString name = qs(command.program);
    const QString program = QStandardPaths::findExecutable(name);
    // Every failure is described in the returned text; only the empty string at the end means
    // success.
    if (program.isEmpty())
        return command.program + " was not found on the search path, so the step it does was not done";
    QStringList args;
    for (const auto& a : command.arguments)
        args << qs(a);
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted())
        return command.program + " could not be started: " + process.errorString().toStdString();
    // A command still running after 60 seconds is killed and then waited for, so the child process
    // is reaped.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return command.program + " did not finish within a minute";
    }
    // A crash and a non-zero exit both count as failures; the command's standard error, if any, is
    // appended.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return command.program + " failed (exit code " + std::to_string(process.exitCode()) + ")"
               + (said.isEmpty() ? std::string() : ": " + said.toStdString());
    }
    return {};
}

SystemDesktopIntegration::SystemDesktopIntegration(const QString& program, const QString& programFolder)
    : SystemDesktopIntegration(program, programFolder, userPlaces(), runSystemCommand)
{}

SystemDesktopIntegration::SystemDesktopIntegration(const QString& program,
                                                   const QString& programFolder,
                                                   Places places,
                                                   CommandRunner run)
    : m_program(program.isEmpty() ? QCoreApplication::applicationFilePath() : program)
    , m_folder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
    , m_places(std::move(places))
    , m_run(std::move(run))
{}

std::set<FileType> SystemDesktopIntegration::registeredTypes() const
{
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    std::set<FileType> types;
    // Each known type is checked on its own, so the set holds exactly those whose keys are still
    // ours.
    for (const FileType t : kFileTypes) {
        if (registryPresent(classes, t))
            types.insert(t);
    }
    return types;
#else
    return core::desktop::registeredTypes(m_places, m_program.toStdString());
#endif
}

QStringList SystemDesktopIntegration::registerTypes(const std::set<FileType>& wanted)
{
#ifdef Q_OS_WIN
    QSettings classes(QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes"), QSettings::NativeFormat);
    const QString icon = QDir::toNativeSeparators(m_program);
    const QString open = QStringLiteral("Open in Quorvane 98");
    for (const FileType t : kFileTypes) {
        const ClassKeys k = classKeys(t);
        if (!wanted.count(t)) {
            // Only keys that are still ours are taken away.
            if (registryPresent(classes, t)) {
                // Removing the extension key also removes its subkeys; the ProgID key is removed
                // separately, and .ini has none.
                classes.remove(k.prefix);
                if (!k.progId.isEmpty())
                    classes.remove(k.progId);
            }
            continue;
        }
        if (t == FileType::Ini) {
            // For .ini only the verb label and its command are written.
            classes.setValue(k.prefix + QStringLiteral("/Default"), open);
            classes.setValue(k.prefix + QStringLiteral("/Command/Default"),
                             windowsCommand(m_program, QStringLiteral("-file")));
            continue;
        }
        const QString id = k.progId;
        // The extension's default points at the ProgID, which carries the type name, the icon and
        // the verbs.
        classes.setValue(k.prefix + QStringLiteral("/Default"), id);
        classes.setValue(id + QStringLiteral("/Default"), k.typeName);
        classes.setValue(id + QStringLiteral("/DefaultIcon/Default"),
                         icon + QStringLiteral(",") + QString::number(k.icon));
        if (k.compile) {
            classes.setValue(id + QStringLiteral("/Shell/Compile/Default"),
                             QStringLiteral("Compile for use with Red Alert"));
            classes.setValue(id + QStringLiteral("/Shell/Compile/Command/Default"),
                             windowsCommand(m_program, QStringLiteral("-compile")));
        }
        classes.setValue(id + QStringLiteral("/Shell/Open/Default"), open);
        classes.setValue(id + QStringLiteral("/Shell/Open/Command/Default"),
                         windowsCommand(m_program, QStringLiteral("-file")));
    }
    // sync writes the pending values; a failing status means some writes did not reach the
    // registry.
    classes.sync();
    if (classes.status() != QSettings::NoError)
        return {QStringLiteral("The file types could not be written to the registry (HKEY_CURRENT_USER).")};
    // Reading the types back catches writes that sync reported as stored but that are not found
    // afterwards.
    if (registeredTypes() != wanted)
        return {QStringLiteral("The registry did not keep the file types that were written.")};
    return {};
#else
    // Elsewhere the core writes the desktop files and runs the MIME tools through m_run.
    return failureList(core::desktop::registerTypes(m_places, m_program.toStdString(), wanted, m_run));
#endif
}

QStringList SystemDesktopIntegration::createShortcuts(const ShortcutPlan& plan)
{
#ifdef Q_OS_WIN
    // Shell links need the shell's link object, which this build does not use yet.
    Q_UNUSED(plan);
    return {QStringLiteral("Shortcuts are not created on Windows by this version.")};
#else
    return failureList(core::desktop::createShortcuts(m_places, m_program.toStdString(), toPath(m_folder), plan));
#endif
}

QStringList SystemDesktopIntegration::removeShortcuts()
{
    // Shared by both platforms: the core removes the shortcuts below the user's places.
    return failureList(core::desktop::removeShortcuts(m_places));
}

bool SystemDesktopIntegration::targetExists(LinkChoice choice) const
{
    const std::string_view target = linkTarget(choice);
    // A choice with no target file counts as existing; otherwise the file must be in the program's
    // folder.
    return target.empty() || QFileInfo::exists(QDir(m_folder).filePath(qs(target)));
}

}  // namespace qrvn::ui
