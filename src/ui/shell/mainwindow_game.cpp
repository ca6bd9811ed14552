// The game commands of the main window (locate, run, restore, rollback) and the start-up:
// command line, relaunch after the game, splash window and start timer.

#include "game/launcher.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "shell/commandline.h"
#include "shell/locatedialog.h"
#include "shell/mainwindow.h"
#include "shell/splashwindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace qrvn::ui {

namespace {}  // namespace

bool TMain::locateGame()
{
    TDirBrowserForm dialog(
        m_prefs.gameFolderKnown() ? fromStd(m_prefs.gameFolder) : QString(), m_services.help, m_services.picker, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    applyGameFolder(dialog.folder(), dialog.windowsEdition());
    return true;
}

void TMain::applyGameFolder(const QString& folder, bool windowsEdition)
{
    m_prefs.gameFolder = toStd(folder);
    const auto found = core::detectAddOns(m_prefs.gameFolder);
    // The message names Counterstrike only for its own Expand.mix.
    const bool csFile = core::findGameFile(m_prefs.gameFolder, "EXPAND.MIX").has_value();
    m_installed = found;
    if (csFile) {
        m_prefs.useCSEnhance = true;
    }
    if (found.aftermath) {
        m_prefs.useCSEnhance = true;
        m_prefs.amEnhanced = true;
    }
    m_prefs.windowsEdition = windowsEdition;
    // The message leads to where the enhancements are switched: the preferences' File Settings.
    if (const auto message = core::addOnFoundMessage(csFile, found.aftermath)) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = qs(*message) + QString::fromLatin1(kAddOnOpenPreferences);
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::Yes;
        if (m_services.prompter.ask(this, q) == Answer::Yes && canHandle(19)) {
            m_preferencesPage = QStringLiteral("File Settings");
            HandleSetsWindRequest(buttonFor(19), 19);
            m_preferencesPage.clear();
        }
    }
}

void TMain::RunRedAlert()
{
    if (!m_prefs.gameFolderKnown()) {
        if (locateGame())
            HandleSetsWindRequest(buttonFor(25), 25);
        return;
    }
    core::LaunchHost host;
#ifdef Q_OS_WIN
    host.windows = true;
#endif
    host.windowsLauncher = m_prefs.windowsLauncher;
    host.dosLauncher = m_prefs.dosLauncher;
    host.foundWine = toStd(m_services.launcher.findCommand(QStringLiteral("wine")));
    host.foundDosbox = toStd(m_services.launcher.findCommand(QStringLiteral("dosbox")));
    // The Dos version runs inside the desktop whatever an older RunInWin says: no MS-DOS mode is
    // offered, so no notice about it either.
    const core::LaunchPlan plan = core::planGameLaunch(m_prefs.gameFolder, m_prefs.windowsEdition, true, host);
    if (!plan.notice.empty())
        m_services.prompter.inform(this, qs(plan.notice), 6);
    if (plan.program.empty())
        return;
    QStringList args;
    for (const auto& a : plan.args)
        args << fromStd(a);
    m_services.launcher.start(fromStd(plan.program), args, fromStd(plan.workingFolder.string()));
}

void TMain::restoreDefaultsCommand()
{
    if (!m_prefs.gameFolderKnown() || !confirm(QString::fromLatin1(kRestoreQuestion)))
        return;
    core::restoreGameDefaults(m_prefs.gameFolder);
    m_services.prompter.inform(this, qs(core::kRestoredMessage));
}

void TMain::rollbackCommand()
{
    if (!m_prefs.gameFolderKnown() || !confirm(QString::fromLatin1(kRollbackQuestion)))
        return;
    core::rollbackRules(m_prefs.gameFolder);
    m_services.prompter.inform(this, qs(core::kRollbackMessage));
}

void TMain::latestInfoCommand()
{
    // The page lives on the maker's site; its address is a setting, since a program cannot know
    // where a site will be. Without one, the user is told so rather than shown something else.
    QString address = fromStd(m_services.store.read(kLatestInfoKey).value_or(std::string())).trimmed();
    if (address.isEmpty())
        address = m_services.latestInfoUrl.trimmed();
    if (address.isEmpty()) {
        const QString where = m_services.preferencesLocation.isEmpty() ? QStringLiteral("the preferences store")
                                                                       : m_services.preferencesLocation;
        m_services.prompter.inform(this, QString::fromLatin1(kLatestInfoUnset).arg(where));
        return;
    }
    openWebPage(address);
}

// ---- start-up ----

bool TMain::processCommandLine()
{
    std::vector<std::string> params;
    for (const QString& p : std::as_const(m_params))
        params.push_back(toStd(p));
    const core::StartupActions actions = core::startupActions(core::parseCommandLine(params));
    if (actions.showHelp)
        m_services.help.showContext(8);
    if (actions.resume) {
        relaunch(actions.resumeFile ? fromStd(*actions.resumeFile) : QString::fromLatin1("Untitled.qvs"));
        return false;
    }
    m_splashNoWait = actions.runOnceRecover;
    m_skipSplash = actions.skipSplash;
    if (actions.loadFile)
        LoadFile(fromStd(*actions.loadFile), true);
    else if (actions.openIfFile && QFileInfo(fromStd(*actions.openIfFile)).isFile())
        LoadFile(fromStd(*actions.openIfFile), true);
    if (actions.compileFile && m_compile) {
        // A file that does not load would compile whatever settings are in memory over the
        // game's rules: the load failure is reported and nothing is written.
        if (LoadFile(fromStd(*actions.compileFile), false))
            m_compile(QString(), CompileUse::Compile, nullptr);
        return false;
    }
    return true;
}

void TMain::relaunch(const QString& fileName)
{
    move(x(), -600);
    const QString program =
        m_services.programPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_services.programPath;
    const QString folder =
        m_services.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_services.programFolder;
    QStringList args;
    for (const auto& a : core::relaunchArguments(toStd(fileName)))
        args << fromStd(a);
    m_services.launcher.start(program, args, folder);
}

void TMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_commandLineDone) {
        m_commandLineDone = true;
        if (!processCommandLine()) {
            endProgram();
            return;
        }
    }
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // Buttons added after a first start placed the window (the Balance Workbench's) are in
        // sight too, unless the window was sized since.
        if (m_firstStartWidth > 0 && width() == m_firstStartWidth && width() < firstStartWidth())
            resize(std::min(firstStartWidth(), screen() ? screen()->availableGeometry().width() : firstStartWidth()),
                   height());
        // The splash runs after the window has been painted, from the event loop.
        QTimer::singleShot(0, this, &TMain::startSplashAndTimer);
    }
}

void TMain::startSplashAndTimer()
{
    if (!m_skipSplash) {
        SplashWindow splash(m_version);
        if (m_splashNoWait)
            splash.showBriefly();
        else
            splash.exec();
    }
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &TMain::startTimerFired);
    m_startTimer->start(m_prefs.totd ? 10 : 100);
    emit startTimerStarted();
}

void TMain::startTimerFired()
{
    m_startTimer->deleteLater();
    m_startTimer = nullptr;
    if (m_prefs.showQI && canHandle(22))
        HandleSetsWindRequest(buttonFor(22), 22);
    emit startTimerDone();
}

}  // namespace qrvn::ui
