/*
 * Adds the "MnuOnlineFeedback" menu command to the main window and opens the feedback mailer from
 * it. The window deletes itself on close and the QPointer becomes null, so the next open builds a
 * new one from the current preferences; while it is open, open only brings it forward.
 */
#include "utilities/feedbackcommand.h"

#include "shell/mainwindow.h"
#include "utilities/feedbackmailer.h"
#include "utilities/hintslibrary.h"
#include "utilities/mailtransportlibrary.h"

#include <QDir>

namespace qrvn::ui {

namespace {

QString userName(const Services& services)
{
    if (!services.userName.isEmpty())
        return services.userName;
    // The name comes from the services if set, then USER, then USERNAME, then the home folder's
    // name.
    const QString name = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return name.isEmpty() ? QDir::home().dirName() : name;
}

}  // namespace

FeedbackCommand::FeedbackCommand(TMain& main, const Services& services)
    : QObject(&main)
    , m_main(main)
    , m_services(services)
{
    main.setMenuCommand("MnuOnlineFeedback", [this] { open(); });
}

TF_BVFB* FeedbackCommand::open()
{
    if (!m_window) {
        // The setup is read only when a window is made, so later changes to the preferences reach
        // the next window, not the open one.
        FeedbackSetup setup{
            m_main.versionText(),
            userName(m_services),
            m_main.preferences().feedbackMail,
            collectSystemDetails(m_main.versionText()),
            QDir(HintsLibrary::resolveFolder(m_services.programFolder)).absoluteFilePath(mailTransportFileName())};
        m_window = new TF_BVFB(std::move(setup), m_services.prompter, m_services.help, &m_main);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowModality(Qt::WindowModal);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

TF_BVFB* FeedbackCommand::window() const
{
    return m_window;
}

}  // namespace qrvn::ui
