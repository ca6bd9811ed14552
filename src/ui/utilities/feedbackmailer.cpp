/*
 * Builds a feedback mail from the form fields and shows it in a read-only preview that is rebuilt
 * on each edit. The mail can be copied to the clipboard or sent on a worker thread through a mail
 * transport loaded from a file. During a send, a Monitor on the worker posts stage texts to the
 * window through queued calls and passes on the shared atomic cancel flag. The thread's finished
 * signal leads to finishSend, which deletes the thread, enables the form again and reports the
 * outcome. Cancel during a send only sets the flag, and the destructor waits for the thread.
 */
#include "utilities/feedbackmailer.h"

#include "feedback/mailsender.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "utilities/mailtransportlibrary.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

namespace qrvn::ui {

using namespace core::feedback;

namespace {

constexpr int kHelpContext = 65;

std::string toStd(const QString& text)
{
    return text.toStdString();
}

QString serverText(const core::MailPreferences& mail)
{
    // A server on port 587 without implicit TLS shows as the server name followed by ":587
    // (STARTTLS)".
    if (!mail.configured())
        return QStringLiteral("(none set in the preferences)");
    return qs(mail.server) + QLatin1Char(':') + QString::number(mail.port)
           + (mail.implicitTls ? QStringLiteral(" (TLS)") : QStringLiteral(" (STARTTLS)"));
}

// The domain of the Message-ID: the sender's, which is the recipient's when no sender is set.
std::string idDomain(const core::MailPreferences& mail)
{
    const std::string& from = mail.sender.empty() ? mail.recipient : mail.sender;
    const auto at = from.find('@');
    // The domain is the text after the first '@'; an address with no '@' gives an empty domain.
    return at == std::string::npos ? std::string() : from.substr(at + 1);
}

}  // namespace

std::vector<DetailLine> collectSystemDetails(const QString& version)
{
    return {{"Program", toStd(QStringLiteral("Quorvane 98 ") + version)},
            {"Operating system", toStd(QSysInfo::prettyProductName())},
            {"Kernel", toStd(QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion())},
            {"Architecture", toStd(QSysInfo::currentCpuArchitecture())},
            {"Qt", qVersion()}};
}

// Carries the stage texts to the window and the window's Cancel to the send.
class TF_BVFB::Monitor final : public SendMonitor
{
public:
    Monitor(TF_BVFB* window, std::shared_ptr<std::atomic<bool>> cancel)
        : m_window(window)
        , m_cancel(std::move(cancel))
    {}
    bool step(std::string_view what) override
    {
        // Empty stage texts are not posted.
        if (!what.empty()) {
            const QString text = qs(what);
            // step runs on the worker thread, so the label is updated through a queued call that
            // runs on the window's own thread.
            QMetaObject::invokeMethod(
                m_window, [w = m_window, text] { w->showStage(text); }, Qt::QueuedConnection);
        }
        // Returns false once the window has set the flag, through Cancel, closing, or the
        // destructor.
        return !*m_cancel;
    }

private:
    TF_BVFB* m_window;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

TF_BVFB::TF_BVFB(FeedbackSetup setup, Prompter& prompter, HelpProvider& help, QWidget* parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
    , m_prompter(prompter)
    , m_help(help)
{
    setObjectName(QStringLiteral("TF_BVFB"));
    setWindowTitle(QStringLiteral("Send Feedback To Pellmoor"));
    buildForm();
    buildStatusBar();
    refreshPreview();
    // The focus starts on the e-mail field, the one field the user must fill in.
    m_emailEdit->setFocus();
    resize(580, 600);
}

TF_BVFB::~TF_BVFB()
{
    // The send holds a pointer to this window: it ends (within a second of the cancel) first.
    if (m_thread) {
        *m_cancel = true;
        m_thread->wait();
        // The thread is deleted here directly, since the window being destroyed can no longer
        // receive the finished signal.
        delete m_thread;
    }
}

void TF_BVFB::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Feedback Form"), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont font = heading->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);

    const auto lineEdit = [this](const char* name, const QString& text, const QString& hint) {
        auto* edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setStatusTip(hint);
        edit->setToolTip(hint);
        return edit;
    };
    auto* fields = new QFormLayout;
    m_versionEdit = lineEdit("versionEdit", m_setup.version, QStringLiteral("Version of application (Automatic)"));
    // Version and user name come from the setup and are shown read-only.
    m_versionEdit->setReadOnly(true);
    fields->addRow(QStringLiteral("Version #"), m_versionEdit);
    m_userNameEdit = lineEdit("userNameEdit", m_setup.userName, QStringLiteral("User Name (Automatic)"));
    m_userNameEdit->setReadOnly(true);
    fields->addRow(QStringLiteral("User Name"), m_userNameEdit);
    m_emailEdit = lineEdit("emailEdit", {}, QStringLiteral("Enter your E-mail address here (Required)"));
    fields->addRow(QStringLiteral("Your E-Mail"), m_emailEdit);
    m_mailServerCombo = new QComboBox(this);
    m_mailServerCombo->setObjectName(QStringLiteral("mailServerCombo"));
    m_mailServerCombo->addItem(serverText(m_setup.mail));
    m_mailServerCombo->setEnabled(false);  // the one server of the preferences
    m_mailServerCombo->setStatusTip(QStringLiteral("The mail server set in the preferences"));
    fields->addRow(QStringLiteral("Mail Server"), m_mailServerCombo);
    // The password field is always created, because setBusy and startSend use it; it is placed in
    // the form only when the preferences name a mail user.
    m_passwordEdit =
        lineEdit("passwordEdit",
                 {},
                 QStringLiteral("The mail server's password for %1; it is not kept").arg(qs(m_setup.mail.user)));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    if (!m_setup.mail.user.empty())
        fields->addRow(QStringLiteral("Password"), m_passwordEdit);
    else
        m_passwordEdit->hide();
    m_feedbackTypeCombo = new QComboBox(this);
    m_feedbackTypeCombo->setObjectName(QStringLiteral("feedbackTypeCombo"));
    // The combo box is editable, so typed text reaches the mail through currentText() in form().
    m_feedbackTypeCombo->setEditable(true);
    m_feedbackTypeCombo->addItems(
        {QStringLiteral("Bug Report"), QStringLiteral("Comments"), QStringLiteral("Wish List")});
    m_feedbackTypeCombo->setStatusTip(QStringLiteral("What kind of feedback this is; type your own if none fits"));
    fields->addRow(QStringLiteral("Feedback Type"), m_feedbackTypeCombo);
    layout->addLayout(fields);

    m_notConfiguredLabel =
        new QLabel(QStringLiteral("No mail server or recipient is set (Options, Preferences, Feedback Mail), so the "
                                  "feedback cannot be sent from "
                                  "here. Copy the report to the clipboard and send it with your own mail program."),
                   this);
    m_notConfiguredLabel->setObjectName(QStringLiteral("notConfiguredLabel"));
    m_notConfiguredLabel->setWordWrap(true);
    m_notConfiguredLabel->setVisible(!m_setup.mail.configured());
    layout->addWidget(m_notConfiguredLabel);

    layout->addWidget(new QLabel(QStringLiteral("Your Comments"), this));
    m_commentsEdit = new QPlainTextEdit(this);
    m_commentsEdit->setObjectName(QStringLiteral("commentsEdit"));
    m_commentsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_commentsEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_commentsEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_commentsEdit->setStatusTip(QStringLiteral("Your bug report, comment or wish"));
    layout->addWidget(m_commentsEdit, 2);

    m_includeDetailsCheck = new QCheckBox(QStringLiteral("Include the system details shown below"), this);
    m_includeDetailsCheck->setObjectName(QStringLiteral("includeDetailsCheck"));
    m_includeDetailsCheck->setChecked(true);
    m_includeDetailsCheck->setStatusTip(QStringLiteral("The program's version and your operating system help find "
                                                       "a fault"));
    layout->addWidget(m_includeDetailsCheck);
    layout->addWidget(new QLabel(QStringLiteral("The message exactly as it will be sent"), this));
    m_previewEdit = new QPlainTextEdit(this);
    m_previewEdit->setObjectName(QStringLiteral("previewEdit"));
    m_previewEdit->setReadOnly(true);
    m_previewEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_previewEdit->setStatusTip(QStringLiteral("What the mail server receives"));
    layout->addWidget(m_previewEdit, 3);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without auto-default, Enter in a line edit does not click a focused button such as Send.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_copyButton = button("copyButton", QStringLiteral("C&opy Report"));
    m_copyButton->setStatusTip(QStringLiteral("Copy the message to the clipboard"));
    buttons->addStretch();
    m_sendButton = button("sendButton", QStringLiteral("&Send"));
    // Send works only when a server and a recipient are set; otherwise only Copy Report is left.
    m_sendButton->setEnabled(m_setup.mail.configured());
    m_cancelButton = button("cancelButton", QStringLiteral("&Cancel"));
    auto* helpButton = button("helpButton", QStringLiteral("&Help"));
    layout->addLayout(buttons);

    // Each of these edits rebuilds m_message, so a send uses the mail the preview shows at that
    // moment.
    connect(m_emailEdit, &QLineEdit::textChanged, this, &TF_BVFB::refreshPreview);
    connect(m_feedbackTypeCombo, &QComboBox::currentTextChanged, this, &TF_BVFB::refreshPreview);
    connect(m_commentsEdit, &QPlainTextEdit::textChanged, this, &TF_BVFB::refreshPreview);
    connect(m_includeDetailsCheck, &QCheckBox::toggled, this, &TF_BVFB::refreshPreview);
    connect(m_copyButton, &QPushButton::clicked, this, &TF_BVFB::copyReport);
    connect(m_sendButton, &QPushButton::clicked, this, &TF_BVFB::sendCommand);
    connect(m_cancelButton, &QPushButton::clicked, this, &TF_BVFB::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.showContext(kHelpContext); });
}

void TF_BVFB::buildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    // The idle bar is 0..1 at 0, an empty bar; setBusy switches it to 0..0 while sending.
    m_progressBar->setRange(0, 1);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setMaximumWidth(120);
    bar->addWidget(m_progressBar);
    m_statusLabel = new QLabel(bar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    bar->addWidget(m_statusLabel, 1);
    m_hintLabel = new QLabel(bar);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    bar->addWidget(m_hintLabel, 2);
    // layout() is the box layout that buildForm made, so this must run after buildForm.
    layout()->addWidget(bar);
}

FeedbackForm TF_BVFB::form() const
{
    FeedbackForm f;
    f.version = toStd(m_setup.version);
    f.userName = toStd(m_setup.userName);
    // The reply address is trimmed, as it is in sendCommand's checks.
    f.replyAddress = toStd(m_emailEdit->text().trimmed());
    f.feedbackType = toStd(m_feedbackTypeCombo->currentText());
    f.comments = toStd(m_commentsEdit->toPlainText());
    // When the box is unchecked, systemDetails stays empty and the mail carries none.
    if (m_includeDetailsCheck->isChecked())
        f.systemDetails = m_setup.systemDetails;
    return f;
}

void TF_BVFB::refreshPreview()
{
    // Each rebuild makes a new stamp on the Message-ID domain of the sender or recipient.
    m_message = buildFeedbackMail(form(), m_setup.mail, newStamp(idDomain(m_setup.mail)));
    // The mail text's CRLF line ends are shown as plain newlines, so Copy Report also places
    // LF-only text on the clipboard.
    m_previewEdit->setPlainText(qs(m_message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TF_BVFB::copyReport()
{
    QApplication::clipboard()->setText(m_previewEdit->toPlainText());
    m_statusLabel->setText(QStringLiteral("The report is on the clipboard."));
}

void TF_BVFB::sendCommand()
{
    // This also stops a second send while one runs, and a call made directly when no server is
    // set.
    if (isSending() || !m_setup.mail.configured())
        return;
    const QString address = m_emailEdit->text().trimmed();
    // The checks run in order: an empty address, then its form, then the question about empty
    // comments.
    if (address.isEmpty()) {
        m_prompter.error(this, QStringLiteral("You need to specify your mail address"));
        return;
    }
    if (!isMailAddress(toStd(address))) {
        m_prompter.error(this,
                         QStringLiteral("\"%1\" is not a mail address. Enter it as name@example.com.").arg(address));
        return;
    }
    if (m_commentsEdit->toPlainText().trimmed().isEmpty()) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = QStringLiteral("You haven't typed anything in the feedback window, is this OK to send?");
        q.buttons = Buttons::YesNo;
        q.defaultAnswer = Answer::No;
        if (m_prompter.ask(this, q) != Answer::Yes)
            return;
    }
    startSend();
}

void TF_BVFB::startSend()
{
    QString error;
    // The transport is loaded on every send. If it fails, the error goes to the status line and to
    // a message, and nothing is started.
    MailTransport* transport = loadMailTransport(m_setup.transportFile, error);
    if (!transport) {
        m_statusLabel->setText(QStringLiteral("Error : ") + error);
        m_prompter.error(this, error);
        return;
    }
    // A new flag for each send, so a cancel from the last send does not stop this one.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    // The result is shared between the worker, which fills it, and the finished handler, which
    // reads it.
    auto result = std::make_shared<SendResult>();
    // The thread gets its own copies: the window may change while the mail goes out.
    m_thread = QThread::create([window = this,
                                transport,
                                cancel = m_cancel,
                                result,
                                mail = m_setup.mail,
                                password = toStd(m_passwordEdit->text()),
                                message = m_message] {
        // The Monitor lives on the worker's stack for the length of the send.
        Monitor monitor(window, cancel);
        *result = sendMail(*transport, mail, password, message, monitor);
    });
    // finished is emitted on the worker thread and the context object lives on the GUI thread, so
    // finishSend runs there as a queued call.
    connect(m_thread, &QThread::finished, this, [this, result] { finishSend(*result); });
    setBusy(true);
    // The first stage is shown after setBusy and before the thread starts, so the status line is
    // never blank during a send.
    showStage(qs(kOpeningConnection));
    m_thread->start();
}

void TF_BVFB::showStage(const QString& text)
{
    // Stage texts are queued and can arrive late; they change the status line only while
    // isSending() holds.
    if (isSending())
        m_statusLabel->setText(text);
}

void TF_BVFB::finishSend(const SendResult& result)
{
    // finished can be delivered before the thread has fully stopped; wait makes it safe to delete
    // the thread.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    setBusy(false);
    const QString text = qs(resultText(result));
    // A sent mail is reported in the status line and a message, a cancelled one only in the status
    // line, and every other outcome as an error.
    switch (result.outcome) {
    case SendOutcome::Sent:
        m_statusLabel->setText(text);
        m_prompter.inform(this, text);
        break;
    case SendOutcome::Cancelled:
        m_statusLabel->setText(text);
        break;
    default:
        m_statusLabel->setText(QStringLiteral("Error : ") + text);
        m_prompter.error(this, text);
        break;
    }
    // Emitted for every outcome, after the form is enabled again.
    emit sendFinished();
}

void TF_BVFB::setBusy(bool busy)
{
    // The password field is disabled here too, even when it is hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_emailEdit, m_passwordEdit, m_feedbackTypeCombo, m_commentsEdit, m_includeDetailsCheck, m_sendButton})
        w->setEnabled(!busy);
    m_progressBar->setRange(0, busy ? 0 : 1);  // 0..0: busy without a known amount
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TF_BVFB::reject()
{
    // During a send, Cancel, Escape or closing only asks the send to stop; the window stays open
    // and a second Cancel after finishSend closes it.
    if (isSending()) {
        *m_cancel = true;
        m_statusLabel->setText(QStringLiteral("Cancelling..."));
        return;
    }
    QDialog::reject();
}

bool TF_BVFB::event(QEvent* event)
{
    // The window shows its own hints while it is open.
    if (event->type() == QEvent::StatusTip) {
        // Returning true keeps child widgets' status tips from reaching the parent window's status
        // bar.
        m_hintLabel->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

}  // namespace qrvn::ui
