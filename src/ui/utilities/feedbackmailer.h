#pragma once
// Send Feedback To Pellmoor: the feedback form, the exact message it will send (system details
// included) shown as the user types, and the send on a worker thread that the window's Cancel
// stops while the window stays usable. Without a mail server and recipient in the preferences
// the window says so and copies the report to the clipboard instead.

#include "feedback/mailsender.h"
#include "prefs/preferences.h"

#include <QDialog>

#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace qrvn::ui {

class HelpProvider;
class Prompter;

struct FeedbackSetup
{
    QString version;   ///< the program's version text
    QString userName;  ///< shown read-only and as the sender's name
    core::MailPreferences mail;
    std::vector<core::feedback::DetailLine> systemDetails;
    /// The mail transport module the send loads (an absolute file name).
    QString transportFile = {};
};

/// What the user's system is, for the report: program, operating system, kernel, processor
/// architecture and Qt version.
std::vector<core::feedback::DetailLine> collectSystemDetails(const QString& version);

class TF_BVFB final : public QDialog
{
    Q_OBJECT

public:
    TF_BVFB(FeedbackSetup setup, Prompter& prompter, HelpProvider& help, QWidget* parent = nullptr);
    ~TF_BVFB() override;

    bool isSending() const { return m_thread != nullptr; }
    /// The message as it stands now; the preview shows it and Send sends it.
    const core::feedback::MailMessage& message() const { return m_message; }

    /// "&Send": checks the form, then starts the send.
    void sendCommand();
    /// "&Cancel": stops a send under way, otherwise closes the window.
    void reject() override;

signals:
    /// A send has ended (after its result was shown).
    void sendFinished();

protected:
    /// Closing the window (reject()) while a send is under way cancels the send instead.
    bool event(QEvent* event) override;

private:
    class Monitor;
    void buildForm();
    void buildStatusBar();
    core::feedback::FeedbackForm form() const;
    void refreshPreview();
    void copyReport();
    void startSend();
    void showStage(const QString& text);
    void finishSend(const core::feedback::SendResult& result);
    void setBusy(bool busy);

    FeedbackSetup m_setup;
    Prompter& m_prompter;
    HelpProvider& m_help;
    core::feedback::MailMessage m_message;

    QLineEdit* m_versionEdit = nullptr;
    QLineEdit* m_userNameEdit = nullptr;
    QLineEdit* m_emailEdit = nullptr;
    QComboBox* m_mailServerCombo = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QComboBox* m_feedbackTypeCombo = nullptr;
    QPlainTextEdit* m_commentsEdit = nullptr;
    QCheckBox* m_includeDetailsCheck = nullptr;
    QPlainTextEdit* m_previewEdit = nullptr;
    QLabel* m_notConfiguredLabel = nullptr;
    QPushButton* m_copyButton = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_hintLabel = nullptr;

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

}  // namespace qrvn::ui
