/*
 * Connects the main window's compile, import and map commands to their actions. The constructor
 * registers TMain handlers: window button 5 and the compile handler go through CompileCommands,
 * and the import handler opens a TF_Import window. It also adds the map menu entries and the two
 * extra compile menu entries. Each lambda captures this, and the object's QObject parent is the
 * main window. The map commands ask the picker for files or folders, then hand the choice to
 * CompileCommands or the import window; removing settings and starting the map manager are done
 * here.
 */
#include "shell/operations.h"

#include "files/mapfile.h"
#include "files/mapsettings.h"
#include "io/safewrite.h"
#include "platform/processlauncher.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/compilecommands.h"
#include "shell/importwindow.h"
#include "shell/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace qrvn::ui {

namespace {

constexpr char kAttachFilter[] = "Red Alert Map Files (*.MPR)|*.mpr|Red Alert Single Player Mission (*.ini)|*.ini";
constexpr char kDetachFilter[] = "Red Alert Map Files (*.mpr)|*.mpr|Red Alert Single Player Mission (*.ini)|*.ini";

// No start folder is given, so the picker decides where the dialog opens.
FileRequest mapRequest(const char* caption, const char* filter)
{
    return FileRequest{QString::fromLatin1(caption), QString::fromLatin1(filter), {}, {}};
}

}  // namespace

MainOperations::MainOperations(TMain& main, const Services& services, PrintSetup& printSetup)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
    , m_printSetup(printSetup)
    , m_compile(new CompileCommands(main, services))
    , m_presentImport([](TF_Import& window) { window.exec(); })
{
    // The tool button passed in is ignored; button 5 always runs the plain compile command.
    main.setWindowHandler(5, [this](QToolButton*) { m_compile->compileCommand(); });
    // An empty target, as sent by the command line's compile, runs the compile command and its own
    // choice of output. Otherwise the settings compile to the named file, and only
    // CompileUse::Compile passes true. warnings may be null, as TMain's calls pass nullptr.
    main.setCompileHandler(
        [this](const QString& target, TMain::CompileUse use, std::vector<core::CompileWarning>* warnings) {
            if (target.isEmpty())
                return m_compile->compileCommand();
            return m_compile->compileToFile(target, use == TMain::CompileUse::Compile, warnings);
        });
    main.setImportHandler([this](const QString& file) { openImport(file); });
    main.setMenuCommand("MnuMapAttach", [this] { attachCommand(); });
    main.setMenuCommand("MnuMapAttachCopies", [this] { attachCopiesCommand(); });
    main.setMenuCommand("MnuMapDetach", [this] { detachCommand(); });
    main.setMenuCommand("MnuMapRemove", [this] { removeCommand(); });
    main.setMenuCommand("MnuMapManager", [this] { mapManagerCommand(); });
    main.setMenuCommand("MnuFileCompileMod", [this] {
        // Without a configured documents folder, the system's Documents location is used.
        m_compile->compileRemasteredMod(m_services.documentsFolder.isEmpty()
                                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                            : m_services.documentsFolder);
    });
    main.setMenuCommand("MnuFileCompileOnline", [this] { m_compile->compileOnlinePlay(); });
}

void MainOperations::openImport(const QString& file)
{
    // The window lives on this stack frame, so the presenter must be done with it before
    // openImport returns.
    TF_Import window(file,
                     TF_Import::Context{m_main.document(),
                                        m_services.prompter,
                                        m_services.picker,
                                        m_services.help,
                                        m_printSetup,
                                        m_main.versionText()},
                     &m_main);
    // By default the presenter shows the window modally with exec().
    m_presentImport(window);
}

void MainOperations::attachCommand()
{
    if (const auto file = m_services.picker.openFile(
            &m_main, mapRequest("Select A Map File To Attach The Settings To...", kAttachFilter)))
        m_compile->attachToMap(*file);
}

void MainOperations::attachCopiesCommand()
{
    // Maps come from one folder and copies go to another; cancelling either dialog does nothing.
    const auto maps = m_services.picker.openFolder(
        &m_main, mapRequest("Select The Folder Of The Maps To Attach The Settings To...", ""));
    if (!maps)
        return;
    const auto copies =
        m_services.picker.openFolder(&m_main, mapRequest("Select The Folder For The Copies Of The Maps...", ""));
    if (copies)
        m_compile->attachToCopies(*maps, *copies);
}

void MainOperations::detachCommand()
{
    if (const auto file = m_services.picker.openFile(
            &m_main, mapRequest("Select A Map File To Import The Settings From...", kDetachFilter)))
        openImport(*file);
}

void MainOperations::removeCommand()
{
    const auto file = m_services.picker.openFile(
        &m_main, mapRequest("Select A Map File To Remove The Settings From...", kAttachFilter));
    if (!file)
        return;
    // The open settings file is no map: taking "the settings" out of it would destroy it.
    std::vector<std::filesystem::path> inputs;
    // An untitled document has no file on disk to guard, so the list of inputs stays empty.
    if (!m_main.document().isUntitled())
        inputs.emplace_back(toStd(m_main.document().currentFile()));
    // A refusal shows the check's own message before any question is asked.
    if (const core::OutputCheck check = core::checkOutput(toStd(*file), inputs); check.refused()) {
        m_services.prompter.error(&m_main, qs(check.message));
        return;
    }
    Question q;
    q.kind = Question::Kind::Confirmation;
    q.text = qs(core::kRemoveQuestion);
    q.buttons = Buttons::YesNo;
    // Removal rewrites the map, so Enter alone answers No.
    q.defaultAnswer = Answer::No;
    if (m_services.prompter.ask(&m_main, q) != Answer::Yes)
        return;
    const core::MapCommandResult result = core::removeSettingsFromMap(toStd(*file));
    // The result's message is shown either way; a failure also offers help context 7.
    if (result.ok)
        m_services.prompter.inform(&m_main, qs(result.message));
    else
        m_services.prompter.error(&m_main, qs(result.message), 7);
}

void MainOperations::mapManagerCommand()
{
    const QDir folder(m_services.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                         : m_services.programFolder);
    QString program;
    // The file name is matched without regard to case, so one spelling is found on any file
    // system. If several names match, the last one listed wins.
    for (const QString& name : folder.entryList(QDir::Files))
        if (name.compare(QString::fromLatin1(kMapManagerFile), Qt::CaseInsensitive) == 0)
            program = folder.filePath(name);
    if (program.isEmpty()) {
        m_services.prompter.inform(&m_main, QString::fromLatin1(kMapManagerMissing), kMapManagerHelp);
        return;
    }
    QStringList args;
#ifndef Q_OS_WIN
    // Elsewhere the Windows program runs under Wine when it is installed.
    if (const QString wine = m_services.launcher.findCommand(QStringLiteral("wine")); !wine.isEmpty()) {
        // Wine gets the Windows program as its first argument, and the working folder stays the
        // program folder.
        args << program;
        program = wine;
    }
#endif
    // The error names whatever was started, which is Wine's path when Wine was used.
    if (!m_services.launcher.start(program, args, folder.path()))
        m_services.prompter.error(&m_main, QStringLiteral("The map manager could not be started: ") + program);
}

}  // namespace qrvn::ui
