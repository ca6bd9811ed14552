// The feedback mailer window: what it shows before sending, the form checks, the send on its
// worker thread against a local SMTP server (delivery, refusal, cancel), and the On Line menu.

#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "smtptestserver.h"
#include "testpaths.h"
#include "utilities/feedbackcommand.h"
#include "utilities/feedbackmailer.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace qrvn;
using namespace qrvn::ui;
using qrvn::testing::SmtpTestServer;

namespace {

FeedbackSetup setupFor(int port, const QString& caFile)
{
    FeedbackSetup s;
    s.version = QStringLiteral("1.2");
    s.userName = QStringLiteral("Tanya");
    s.systemDetails = {{"Operating system", "Testix 1"}, {"Qt", "6.x"}};
    // The module path comes from the build, so the window can load it when it first sends;
    // missingTransportIsReported replaces it with a path that cannot exist.
    s.transportFile = QString::fromUtf8(qrvn::test::built::mailTransportModule);
    if (port > 0) {
        s.mail.server = "127.0.0.1";
        s.mail.port = port;
        s.mail.recipient = "feedback@example.org";
        s.mail.sender = "mailer@example.org";
        s.mail.caBundle = caFile.toStdString();
        // Sixty seconds in sendAndWait is twice this value, so a send that hangs still ends by
        // timing out before the test's wait gives up.
        s.mail.timeoutSeconds = 30;  // a send that blocked the window would end by this, not by Cancel
    }
    return s;
}

// Finds a descendant widget by object name and gives null when no child of type T has that name,
// so every name looked up below must exist in the window's widget tree.
template <typename T> T* child(QWidget& w, const char* name)
{
    return w.findChild<T*>(QString::fromLatin1(name));
}

// The preview is read straight after this in showsTheMessageBeforeSending, so the window has to
// rebuild it from text set in code, not only from typing.
void fill(TF_BVFB& w, const QString& address, const QString& comments)
{
    child<QLineEdit>(w, "emailEdit")->setText(address);
    child<QPlainTextEdit>(w, "commentsEdit")->setPlainText(comments);
}

// On failures the label holds the prompter's text after "Error : ", and after a delivery it holds
// the same text the prompter showed.
QString statusText(TF_BVFB& w)
{
    return child<QLabel>(w, "statusLabel")->text();
}

// Whether a library whose file name contains `name` is loaded into this process.
bool libraryLoaded(const char* name)
{
    // /proc/self/maps lists the files mapped into this process, so a plain byte search for the
    // name tells whether the library was loaded. When the file cannot be opened the answer is
    // false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

}  // namespace

// Each test builds its own TF_BVFB over the shared prompter and help stub. init clears the
// prompter's script and record, and cleanup fails the test if a scripted answer was left over, so
// each expect() must meet exactly one question from the window.
class TestFeedbackMailer : public QObject
{
    Q_OBJECT

private:
    // Answers the window's questions from the answers queued with expect() and keeps each question
    // it was asked, so the tests can check the texts and kinds.
    ScriptedPrompter m_prompter;
    // Its last member holds the help context asked for last; onLineMenuOpensTheMailer checks it
    // for 65.
    NoHelp m_help;

    // Presses Send and waits for the send to end; the window must be sending right after the
    // press returns, since the send runs beside the window.
    void sendAndWait(TF_BVFB& w, const std::function<void()>& whileSending = {})
    {
        // The spy has to exist before the click, because a send that ended before the spy was made
        // would leave wait() to time out.
        QSignalSpy finished(&w, &TF_BVFB::sendFinished);
        QTest::mouseClick(child<QPushButton>(w, "sendButton"), Qt::LeftButton);
        // These checks run as soon as the click returns. If the send ran on the GUI thread the
        // click would return only after it ended, and isSending would already be false.
        QVERIFY(w.isSending());
        QVERIFY(!child<QPushButton>(w, "sendButton")->isEnabled());
        QVERIFY(!child<QPlainTextEdit>(w, "commentsEdit")->isEnabled());
        QVERIFY(child<QPushButton>(w, "cancelButton")->isEnabled());
        // Runs while the worker is still busy; cancelStopsTheSend presses Cancel from here.
        if (whileSending)
            whileSending();
        QVERIFY(finished.wait(60000));
        QVERIFY(!w.isSending());
        QVERIFY(child<QPushButton>(w, "sendButton")->isEnabled());
    }

    // Recorded once, before any window exists. Later tests load the transport, so
    // transportLoadsOnTheFirstSend cannot find out for itself whether libcurl was absent at the
    // start.
    bool m_curlAtStart = false;

private slots:
    void initTestCase() { m_curlAtStart = libraryLoaded("libcurl"); }
    void init()
    {
        // Each test re-arms the warning check and empties the prompter that the previous test left
        // behind.
        qrvn::ui::testing::failOnQtWarnings();
        m_prompter.clear();
    }

    // The window library links no mail library: libcurl comes with the transport module, on the
    // first send (here to a port where no server listens).
    void transportLoadsOnTheFirstSend()
    {
        // QSKIP ends this test as skipped where the process has no maps file to search.
        if (!QFile::exists(QStringLiteral("/proc/self/maps")))
            QSKIP("no /proc/self/maps here");
        QVERIFY(!m_curlAtStart);
        // No server listens on port 1, so the send fails with a connection error, and the single
        // Ok answer dismisses that error.
        TF_BVFB w(setupFor(1, {}), m_prompter, m_help);
        w.show();
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        m_prompter.expect(Answer::Ok);
        sendAndWait(w);
        QCOMPARE(m_prompter.asked().size(), 1);
        QCOMPARE(m_prompter.asked()[0].kind, Question::Kind::Error);
        // libcurl was absent at the start and is present after the failed send, so the send loaded
        // it.
        QVERIFY(libraryLoaded("libcurl"));
    }

    // Without its transport module the send says so and sends nothing.
    void missingTransportIsReported()
    {
        FeedbackSetup setup = setupFor(25, {});
        // A file inside a folder that does not exist under the temp folder, so the module cannot
        // be found there.
        setup.transportFile = QDir::temp().absoluteFilePath(QStringLiteral("no-such-folder/MailTransport.so"));
        TF_BVFB w(setup, m_prompter, m_help);
        w.show();
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        m_prompter.expect(Answer::Ok);
        QTest::mouseClick(child<QPushButton>(w, "sendButton"), Qt::LeftButton);
        // The missing module is found before any worker starts, so the window is not sending after
        // the click and no sendFinished is awaited.
        QVERIFY(!w.isSending());
        const QString text =
            QStringLiteral("The mail transport \"%1\" was not found; nothing was sent.").arg(setup.transportFile);
        QCOMPARE(m_prompter.texts(), QStringList{text});
        QCOMPARE(statusText(w), QStringLiteral("Error : ") + text);
        QVERIFY(child<QPushButton>(w, "sendButton")->isEnabled());
    }
    // Also runs after each data row of formChecks. An unused expect() means the window asked fewer
    // questions than the test scripted.
    void cleanup() { QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used"); }

    void showsTheMessageBeforeSending()
    {
        // Port 25 is never contacted: the window is not shown and Send is not pressed, so only the
        // building of the message is checked.
        TF_BVFB w(setupFor(25, {}), m_prompter, m_help);
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        child<QComboBox>(w, "feedbackTypeCombo")->setCurrentText(QStringLiteral("Wish List"));
        // The message text may hold CRLF line ends; they are turned into LF before comparing, so
        // the preview shows the same text the send would use.
        const QString preview = child<QPlainTextEdit>(w, "previewEdit")->toPlainText();
        QCOMPARE(preview,
                 QString::fromStdString(w.message().text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The subject is "v" plus the version "1.2", then the type picked in the combo, "Wish
        // List".
        QVERIFY(preview.contains(QStringLiteral("\nSubject: v1.2 Wish List\n")));
        // Reply-To joins the setup's user name with the typed address.
        QVERIFY(preview.contains(QStringLiteral("\nReply-To: \"Tanya\" <tanya@example.net>\n")));
        // The body ends with the comments, then each system detail as "name: value" in setup
        // order.
        QVERIFY(preview.endsWith(QStringLiteral("[Release Version]\n\nTanks are slow.\n\n-- System details --\n"
                                                "Operating system: Testix 1\nQt: 6.x\n")));
        // Unchecking removes the details from both the preview and the message to be sent, so the
        // two stay equal.
        child<QCheckBox>(w, "includeDetailsCheck")->setChecked(false);
        QVERIFY(!child<QPlainTextEdit>(w, "previewEdit")->toPlainText().contains(QStringLiteral("Testix")));
        QVERIFY(!w.message().text.empty() && w.message().text.find("Testix") == std::string::npos);
        QVERIFY(child<QLabel>(w, "notConfiguredLabel")->isHidden());
    }

    void withoutServerOffersTheClipboard()
    {
        // Port 0 leaves the mail fields empty, so the window has no server to send to.
        TF_BVFB w(setupFor(0, {}), m_prompter, m_help);
        w.show();
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        QVERIFY(!child<QLabel>(w, "notConfiguredLabel")->isHidden());
        QVERIFY(!child<QPushButton>(w, "sendButton")->isEnabled());
        w.sendCommand();  // a shortcut cannot send either
        QVERIFY(!w.isSending());
        // Clearing first shows that the Copy button is what put the text there.
        QApplication::clipboard()->clear();
        QTest::mouseClick(child<QPushButton>(w, "copyButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), child<QPlainTextEdit>(w, "previewEdit")->toPlainText());
        QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Tanks are slow.")));
        QVERIFY(!QApplication::clipboard()->text().contains(QStringLiteral("<>")));  // no empty addresses
    }

    // Each row gives an address, the comments, and the one question the window must ask. The asked
    // texts are joined with '|', so a second question would make the compare fail.
    void formChecks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("comments");
        QTest::addColumn<QString>("question");
        // The comments are filled in, so the address is the only thing wrong in this row.
        QTest::newRow("no address") << ""
                                    << "x"
                                    << "You need to specify your mail address";
        QTest::newRow("bad address") << "tanya at home"
                                     << "x"
                                     << "\"tanya at home\" is not a mail address. Enter it as name@example.com.";
        // The comments hold only whitespace, which counts as empty after trimming, and the No
        // answer keeps the window from sending.
        QTest::newRow("no comments, No") << "tanya@example.net"
                                         << "  \n"
                                         << "You haven't typed anything in the feedback window, is this OK to send?";
    }
    void formChecks()
    {
        QFETCH(QString, address);
        QFETCH(QString, comments);
        TF_BVFB w(setupFor(25, {}), m_prompter, m_help);
        fill(w, address, comments);
        // Blank comments get No to the question about sending anyway; the address rows get Ok to
        // dismiss their error.
        m_prompter.expect(comments.trimmed().isEmpty() ? Answer::No : Answer::Ok);
        // sendCommand runs the same checks as the Send button, and after a failed check nothing is
        // sending.
        w.sendCommand();
        QVERIFY(!w.isSending());
        QTEST(m_prompter.texts().join(QLatin1Char('|')), "question");
    }

    void sendsExactlyWhatItShows()
    {
        SmtpTestServer server;
        // The macro skips the test when the local server cannot be started.
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::StartTls);
        FeedbackSetup setup = setupFor(server.port(), server.caFile());
        // With a user set the send logs in, taking the password from the window's password field
        // rather than from the setup.
        setup.mail.user = "tanya";
        TF_BVFB w(setup, m_prompter, m_help);
        w.show();
        // A line holding only "." ends the DATA section in SMTP if sent as it is. The received
        // mail must still equal the preview, so this line has to come through the send unchanged.
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow.\n.\nVery."));
        child<QLineEdit>(w, "passwordEdit")->setText(QStringLiteral("secret"));
        // Taken before the send, so the mail is compared with what the window showed.
        const QString preview = child<QPlainTextEdit>(w, "previewEdit")->toPlainText();
        m_prompter.expect(Answer::Ok);
        sendAndWait(w);
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Mail Sent Successfully.")});
        QCOMPARE(statusText(w), QStringLiteral("Mail Sent Successfully."));
        const auto mails = server.received();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(QString::fromUtf8(mails[0].content).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), preview);
        // The server records the login it received, which must pair the setup's user with the
        // typed password.
        QVERIFY(server.events().contains(QStringLiteral("AUTH tanya secret")));
    }

    void refusalIsReported()
    {
        SmtpTestServer server;
        // In Plain mode the send fails with a message about having no encrypted connection, and
        // the server receives no mail.
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Plain);
        TF_BVFB w(setupFor(server.port(), server.caFile()), m_prompter, m_help);
        w.show();
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        m_prompter.expect(Answer::Ok);
        sendAndWait(w);
        QCOMPARE(m_prompter.asked().size(), 1);
        QCOMPARE(m_prompter.asked()[0].kind, Question::Kind::Error);
        QVERIFY(m_prompter.texts()[0].contains(QStringLiteral("no encrypted connection")));
        QVERIFY(statusText(w).startsWith(QStringLiteral("Error : ")));
        // A failed send leaves the typed comments in place.
        QCOMPARE(child<QPlainTextEdit>(w, "commentsEdit")->toPlainText(), QStringLiteral("Tanks are slow."));
        QVERIFY(server.received().isEmpty());
    }

    void cancelStopsTheSend()
    {
        SmtpTestServer server;
        // With the Silent server the send is still under way, with the status at "Opening
        // Connection", when Cancel is pressed.
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Silent);
        TF_BVFB w(setupFor(server.port(), server.caFile()), m_prompter, m_help);
        w.show();
        fill(w, QStringLiteral("tanya@example.net"), QStringLiteral("Tanks are slow."));
        // No expect() is queued, because a cancelled send asks nothing and cleanup would fail on
        // any unused answer.
        sendAndWait(w, [&] {
            QCOMPARE(statusText(w), QStringLiteral("Opening Connection"));
            QTest::mouseClick(child<QPushButton>(w, "cancelButton"), Qt::LeftButton);
            QVERIFY(w.isVisible());  // Cancel stops the send, not the window
        });
        QCOMPARE(statusText(w), QStringLiteral("Sending was cancelled."));
        QVERIFY(m_prompter.asked().isEmpty());
        QVERIFY(w.isVisible());
        // Once no send is running, the same Cancel button closes the window.
        QTest::mouseClick(child<QPushButton>(w, "cancelButton"), Qt::LeftButton);
        QVERIFY(!w.isVisible());  // now it closes
    }

    void onLineMenuOpensTheMailer()
    {
        QTemporaryDir dir;
        ScriptedFilePicker picker;
        NoLauncher launcher;
        MemoryStore store;
        // Only the server and the recipient are stored, yet the combo shows port 587 with
        // STARTTLS, so the window fills those in when no port is stored.
        store.values["Feedback/Server"] = "smtp.example.org";
        store.values["Feedback/Recipient"] = "feedback@example.org";
        TMain main(Services{m_prompter, picker, m_help, launcher, store, dir.path(), {}, QStringLiteral("Tester")});
        auto* action = main.menuBar()->findChild<QAction*>(QStringLiteral("MnuOnlineFeedback"));
        // The main window alone leaves the feedback action disabled until a FeedbackCommand
        // attaches to it.
        QVERIFY(!action->isEnabled());
        // Building the command is what enables the action, as the next check shows; it gets the
        // same services as the main window.
        auto* command = new FeedbackCommand(
            main, Services{m_prompter, picker, m_help, launcher, store, dir.path(), {}, QStringLiteral("Tester")});
        QVERIFY(action->isEnabled());
        action->trigger();
        // The command keeps the window it opened, and a second trigger hands back the same one.
        TF_BVFB* w = command->window();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Send Feedback To Pellmoor"));
        QCOMPARE(child<QLineEdit>(*w, "userNameEdit")->text(), QStringLiteral("Tester"));
        QCOMPARE(child<QLineEdit>(*w, "versionEdit")->text(), main.versionText());
        QCOMPARE(child<QComboBox>(*w, "mailServerCombo")->currentText(),
                 QStringLiteral("smtp.example.org:587 (STARTTLS)"));
        QVERIFY(child<QPushButton>(*w, "sendButton")->isEnabled());
        // The preview holds this machine's real details, such as the kernel type reported by
        // QSysInfo.
        QVERIFY(child<QPlainTextEdit>(*w, "previewEdit")->toPlainText().contains(QSysInfo::kernelType()));
        action->trigger();
        QCOMPARE(command->window(), w);  // one window at a time
        QTest::mouseClick(child<QPushButton>(*w, "helpButton"), Qt::LeftButton);
        QCOMPARE(m_help.last, 65);
    }
};

QTEST_MAIN(TestFeedbackMailer)
#include "test_feedbackmailer.moc"
