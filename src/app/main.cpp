// Quorvane 98: builds the real services, creates the main window and runs.

#include "editors/editorwindows.h"
#include "platform/helpviewer.h"
#include "platform/printsetup.h"
#include "platform/processlauncher.h"
#include "platform/settingsstore.h"
#include "platform/widgetprompter.h"
#include "shell/appinfo.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QString::fromLatin1(qrvn::ui::kOrganisation));
    QApplication::setApplicationName(QString::fromLatin1(qrvn::ui::kApplication));
    QApplication::setApplicationVersion(QString::fromLatin1(QRVN_VERSION));

    qrvn::ui::HelpViewer help;
    qrvn::ui::WidgetPrompter prompter(&help);
    qrvn::ui::DialogFilePicker picker;
    qrvn::ui::SystemLauncher launcher;
    qrvn::ui::QSettingsStore store;
    const qrvn::ui::Services services{prompter, picker, help, launcher, store, {}, {}, {}};

    QStringList params = QApplication::arguments();
    params.removeFirst();
    qrvn::ui::DialogPrintSetup printSetup;
    qrvn::ui::TMain window(services);
    new qrvn::ui::MainOperations(window, services, printSetup);  // owned by the window
    new qrvn::ui::EditorWindows(window, services);               // owned by the window
    window.setCommandLine(params);
    window.show();
    return QApplication::exec();
}
