// Quorvane 98: builds the real services, creates the main window and runs.

#include "editors/editorwindows.h"
#include "editors/gamepictures.h"
#include "moduleprinting.h"
#include "platform/helpviewer.h"
#include "platform/processlauncher.h"
#include "platform/settingsstore.h"
#include "platform/widgetprompter.h"
#include "review/balancewindows.h"
#include "review/findbox.h"
#include "review/quickchangerouter.h"
#include "review/reviewwindows.h"
#include "shell/appinfo.h"
#include "shell/commandline.h"
#include "shell/infoswitches.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "utilities/feedbackcommand.h"
#include "utilities/prefswindows.h"
#include "utilities/setupwizard.h"
#include "utilities/textandhints.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <utility>

#ifndef QRVN_LATEST_INFO_URL
#define QRVN_LATEST_INFO_URL ""
#endif

int main(int argc, char* argv[])
{
    // --help and --version need no display, so they come before the application object.
    QStringList rawArgs;
    for (int i = 1; i < argc; ++i)
        rawArgs << QString::fromLocal8Bit(argv[i]);
    QTextStream standardOut(stdout);
    if (const auto code = qrvn::ui::handleInfoSwitches(rawArgs, QString::fromLatin1(QRVN_VERSION), standardOut))
        return *code;

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(qrvn::ui::kOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(qrvn::ui::kApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(QRVN_VERSION));

    qrvn::ui::HelpViewer help;
    qrvn::ui::WidgetPrompter prompter(&help);
    qrvn::ui::DialogFilePicker picker;
    qrvn::ui::SystemLauncher launcher;
    qrvn::ui::QSettingsStore store;
    const qrvn::ui::Services services{prompter,
                                      picker,
                                      help,
                                      launcher,
                                      store,
                                      {},
                                      {},
                                      {},
                                      {},
                                      store.settings().fileName(),
                                      QString::fromUtf8(QRVN_LATEST_INFO_URL)};

    QStringList params = QApplication::arguments();
    params.removeFirst();
    std::vector<std::string> setupParams;
    for (const QString& p : std::as_const(params))
        setupParams.push_back(p.toStdString());
    if (qrvn::core::wantsSetup(setupParams))
        return qrvn::ui::runSetupWizard(services);  // the wizard instead of the main window
    qrvn::ui::ModulePrintSetup printSetup(prompter, services.programFolder);
    qrvn::ui::TMain window(services);
    // QRVN_QUIT_WHEN_IDLE set: as soon as the program has started (the start timer has run) and
    // its event queue has run dry, welcome and hints windows included, it writes "idle" on a line
    // of its own to standard output and its event loop ends. The start-up benchmark and timings of
    // ./run use it. Connected before the windows that open at the start timer, so that it also
    // sees the event loop of a modal window opened there.
    if (qEnvironmentVariableIsSet("QRVN_QUIT_WHEN_IDLE")) {
        QObject::connect(&window, &qrvn::ui::TMain::startTimerDone, &app, [&app] {
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &app, [] {
                static bool said = false;
                if (std::exchange(said, true))
                    return;
                std::fputs("idle\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        });
    }
    new qrvn::ui::MainOperations(window, services, printSetup);     // owned by the window
    auto* editors = new qrvn::ui::EditorWindows(window, services);  // owned by the window
    new qrvn::ui::FeedbackCommand(window, services);                // owned by the window
    new qrvn::ui::ReviewWindows(window, services, printSetup);      // owned by the window
    new qrvn::ui::PreferenceWindows(window, services);              // owned by the window
    new qrvn::ui::QuickChangeRouter(window, services, *editors);
    new qrvn::ui::BalanceWindows(window, services, [editors] { return editors->pictureSource(); });
    new qrvn::ui::FindBox(window, *editors);              // owned by the window
    new qrvn::ui::TextAndHintsWindows(window, services);  // owned by the window
    window.setCommandLine(params);
    window.show();
    return QApplication::exec();
}
