/*
 * Passes process starts, URL opening and executable lookup straight to Qt, without adding checks
 * or changes of its own.
 */
#include "platform/processlauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace qrvn::ui {

bool SystemLauncher::start(const QString& program, const QStringList& args, const QString& folder)
{
    // The program is started detached, so it is not waited for and may outlive this process.
    return QProcess::startDetached(program, args, folder);
}

bool SystemLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString SystemLauncher::findCommand(const QString& command) const
{
    return QStandardPaths::findExecutable(command);
}

}  // namespace qrvn::ui
