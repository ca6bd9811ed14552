#pragma once
// On Line, "Send Your Feedback to Pellmoor": opens the feedback mailer (one at a time) with the
// program's version, the user's name, the mail server preferences and the system details.

#include "shell/services.h"

#include <QObject>
#include <QPointer>

namespace qrvn::ui {

class TF_BVFB;
class TMain;

class FeedbackCommand final : public QObject
{
    Q_OBJECT

public:
    FeedbackCommand(TMain& main, const Services& services);

    /// Opens the mailer window modal to the main window, or brings the open one forward.
    TF_BVFB* open();
    TF_BVFB* window() const;

private:
    TMain& m_main;
    Services m_services;
    QPointer<TF_BVFB> m_window;
};

}  // namespace qrvn::ui
