// The feedback mail: the message built from the form, and the send against a local SMTP server
// (encryption required, certificate verified, timeout, cancel).

#include "curlmailtransport.h"
#include "feedback/feedbackmessage.h"
#include "feedback/mailsender.h"
#include "smtptestserver.h"

#include <QRegularExpression>
#include <QTest>

#include <map>

using namespace qrvn::core;
using namespace qrvn::core::feedback;
using qrvn::testing::SmtpTestServer;

namespace {

// The transport the program loads from its module, linked in directly.
MailTransport& curlTransport()
{
    // A function-local static: one transport for the whole run, created on first use.
    static qrvn::mailtransport::CurlMailTransport transport;
    return transport;
}

// A fixed stamp keeps the built message the same on every run, so its text can be compared.
const MessageStamp kStamp{"Wed, 16 Dec 2026 16:42:41 +0000", "<1234@example.org>"};

FeedbackForm sampleForm()
{
    FeedbackForm f;
    f.version = "1.2";
    f.userName = "Tanya";
    f.replyAddress = "tanya@example.net";
    f.feedbackType = "Bug Report";
    // The LF inside the comments checks that the body's line ends become CR LF.
    f.comments = "The tanks are slow.\nVery slow.";
    f.systemDetails = {{"Operating system", "Debian 12"}, {"Qt", "6.4.2"}};
    return f;
}

// The server is the loopback address of the local test server. An empty caFile leaves the bundle
// empty, which the tests use for the system's authorities only.
MailPreferences mailTo(int port, const QString& caFile)
{
    MailPreferences m;
    m.server = "127.0.0.1";
    m.port = port;
    m.recipient = "feedback@example.org";
    m.sender = "mailer@example.org";
    m.caBundle = caFile.toStdString();
    m.timeoutSeconds = 30;
    return m;
}

// The header block's lines (up to the empty line), continuation lines included.
QStringList headerLines(const QByteArray& message)
{
    // The header block ends at the first empty line. Splitting on CR LF keeps continuation lines
    // as separate entries, each starting with a space.
    const qsizetype end = message.indexOf("\r\n\r\n");
    return QString::fromUtf8(message.left(end)).split(QStringLiteral("\r\n"));
}

// A header's value, continuation lines joined, or a null string.
QString headerValue(const QByteArray& message, const QString& name)
{
    // A continuation line is appended with its leading space. Any other line resets inside through
    // the assignment in the condition, so a later header with the same name replaces the value.
    QString value;
    bool inside = false;
    for (const QString& line : headerLines(message)) {
        if (inside && line.startsWith(QLatin1Char(' ')))
            value += line;
        else if ((inside = line.startsWith(name + QStringLiteral(": "))))
            value = line.mid(name.size() + 2);
    }
    return value;
}

// The names of the header fields in order.
QStringList headerNames(const QByteArray& message)
{
    // Continuation lines are skipped, so a folded header is named once. The name is the text
    // before the first colon.
    QStringList names;
    for (const QString& line : headerLines(message))
        if (!line.startsWith(QLatin1Char(' ')))
            names << line.section(QLatin1Char(':'), 0, 0);
    return names;
}

// The exact header order of a built message. The injection tests compare against it to show that
// no extra header line appears.
const QStringList kHeaderNames{QStringLiteral("Date"),
                               QStringLiteral("From"),
                               QStringLiteral("Reply-To"),
                               QStringLiteral("To"),
                               QStringLiteral("Subject"),
                               QStringLiteral("Message-ID"),
                               QStringLiteral("MIME-Version"),
                               QStringLiteral("Content-Type"),
                               QStringLiteral("Content-Transfer-Encoding")};

// Answers true until `cancelAfter` waiting calls have been seen; records the stages.
class Monitor final : public SendMonitor
{
public:
    // With cancelAfter at -1, step never asks to cancel.
    explicit Monitor(int cancelAfter = -1)
        : m_cancelAfter(cancelAfter)
    {}
    // A non-empty argument names a stage, which is recorded. An empty one is a waiting call, which
    // is counted. With cancelAfter 2, the first wait makes m_waits 1 and returns true; the second
    // makes it 2 and returns false.
    bool step(std::string_view what) override
    {
        if (!what.empty())
            stages << QString::fromUtf8(what.data(), static_cast<qsizetype>(what.size()));
        else
            ++m_waits;
        return m_cancelAfter < 0 || m_waits < m_cancelAfter;
    }
    QStringList stages;

private:
    int m_cancelAfter;
    int m_waits = 0;
};

}  // namespace

class TestFeedbackMail : public QObject
{
    Q_OBJECT

private slots:
    void messageLayout()
    {
        const MailMessage m = buildFeedbackMail(sampleForm(), mailTo(587, {}), kStamp);
        const QByteArray text = QByteArray::fromStdString(m.text);
        QCOMPARE(headerNames(text), kHeaderNames);
        // Sent as the configured mailbox; the typed address only answers.
        QCOMPARE(QString::fromStdString(m.envelopeFrom), QStringLiteral("mailer@example.org"));
        // From pairs the typed name with the configured sender's mailbox, while Reply-To carries
        // the typed address.
        QCOMPARE(headerValue(text, QStringLiteral("From")), QStringLiteral("\"Tanya\" <mailer@example.org>"));
        QCOMPARE(headerValue(text, QStringLiteral("Reply-To")), QStringLiteral("\"Tanya\" <tanya@example.net>"));
        QCOMPARE(headerValue(text, QStringLiteral("To")), QStringLiteral("<feedback@example.org>"));
        QCOMPARE(headerValue(text, QStringLiteral("Subject")), QStringLiteral("v1.2 Bug Report"));
        QCOMPARE(headerValue(text, QStringLiteral("Content-Type")), QStringLiteral("text/plain; charset=UTF-8"));
        // The body follows the first empty line. The comments' LF became CR LF, and each system
        // detail is written as "name: value".
        QCOMPARE(text.mid(text.indexOf("\r\n\r\n") + 4),
                 QByteArray("[Release Version]\r\n\r\nThe tanks are slow.\r\nVery slow.\r\n\r\n"
                            "-- System details --\r\nOperating system: Debian 12\r\nQt: 6.4.2\r\n"));
    }

    void senderFallsBackToRecipient()
    {
        MailPreferences mail = mailTo(587, {});
        mail.sender.clear();
        const MailMessage m = buildFeedbackMail(sampleForm(), mail, kStamp);
        // With no sender configured, the envelope sender falls back to the recipient.
        QCOMPARE(QString::fromStdString(m.envelopeFrom), QStringLiteral("feedback@example.org"));
    }

    void headerInjection_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("name CR LF") << "name"
                                    << "Eve\r\nBcc: victim@example.com";
        QTest::newRow("name LF") << "name"
                                 << "Eve\nBcc: victim@example.com";
        QTest::newRow("name CR") << "name"
                                 << "Eve\rBcc: victim@example.com";
        QTest::newRow("type CR LF") << "type"
                                    << "Bug\r\nBcc: victim@example.com";
        QTest::newRow("type blank line") << "type"
                                         << "Bug\r\n\r\nBcc: victim@example.com";
        QTest::newRow("version LF") << "version"
                                    << "1\nBcc: victim@example.com";
        // A non-ASCII row makes the type go through encoded words while still holding CR LF.
        QTest::newRow("non-ASCII type") << "type"
                                        << "Fehler\u00e4\r\nBcc: victim@example.com";
    }
    void headerInjection()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        FeedbackForm form = sampleForm();
        // Maps each row's field name to the form member it overwrites.
        std::map<QString, std::string*> fields{{QStringLiteral("name"), &form.userName},
                                               {QStringLiteral("type"), &form.feedbackType},
                                               {QStringLiteral("version"), &form.version}};
        *fields[field] = text.toStdString();
        const QByteArray message = QByteArray::fromStdString(buildFeedbackMail(form, mailTo(587, {}), kStamp).text);
        // The header names equal the fixed list, so no extra header line was created.
        QCOMPARE(headerNames(message), kHeaderNames);
        // Both the CR LF and the bare LF forms are checked, since either could start a new header
        // line.
        QVERIFY(!message.contains("\r\nBcc:"));
        QVERIFY(!message.contains("\nBcc:"));
    }

    void encodedHeaders()
    {
        FeedbackForm form = sampleForm();
        form.userName = "Zo\u00eb \"Z\"";
        // Sixty letters plus a non-ASCII word make the Subject too long for one encoded word, so
        // it must fold.
        form.feedbackType = std::string(60, 'w') + " \u00fcber";
        const QByteArray message = QByteArray::fromStdString(buildFeedbackMail(form, mailTo(587, {}), kStamp).text);
        // Every header line is ASCII and short; the encoded words decode to the text.
        for (const QString& line : headerLines(message))
            QVERIFY2(line.size() <= 78 && !line.contains(QChar(0xfc)), qPrintable(line));
        QString subject;
        // Each encoded word is decoded on its own and the results are joined. This only gives the
        // text back when no word ends inside a multi-byte UTF-8 character.
        static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
        for (auto it = word.globalMatch(headerValue(message, QStringLiteral("Subject"))); it.hasNext();)
            subject += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
        QCOMPARE(subject, QStringLiteral("v1.2 ") + QString(60, QLatin1Char('w')) + QStringLiteral(" \u00fcber"));
        QVERIFY(headerValue(message, QStringLiteral("From")).startsWith(QStringLiteral("=?UTF-8?B?")));
    }

    void bodyLines()
    {
        // CR, LF and CR LF all become CR LF, and the last line gets one even without a line end.
        QCOMPARE(QByteArray::fromStdString(normalizedBody("a\rb\nc\r\nd")), QByteArray("a\r\nb\r\nc\r\nd\r\n"));
        // The length 5 keeps the NUL in the input; the NUL is removed from the body.
        QCOMPARE(QByteArray::fromStdString(normalizedBody(std::string("x\0y\n\n", 5))), QByteArray("xy\r\n\r\n"));
        const QByteArray broken = QByteArray::fromStdString(normalizedBody(std::string(2000, 'a')));
        // A 2000-character line is broken into 998+998+4, each ended by CR LF, which keeps every
        // line within SMTP's limit of 1000 octets including CR LF.
        QCOMPARE(broken, QByteArray(998, 'a') + "\r\n" + QByteArray(998, 'a') + "\r\n" + QByteArray(4, 'a') + "\r\n");
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "tanya@example.net" << true;
        QTest::newRow("plus and dots") << "t.a+bug@mail.example.net" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no at") << "tanya.example.net" << false;
        QTest::newRow("two at") << "a@b@example.net" << false;
        QTest::newRow("empty local") << "@example.net" << false;
        QTest::newRow("empty domain") << "tanya@" << false;
        QTest::newRow("double dot") << "tan..ya@example.net" << false;
        QTest::newRow("space") << "tanya @example.net" << false;
        QTest::newRow("angle") << "tanya@example.net>" << false;
        QTest::newRow("CR LF command") << "a@b.c\r\nRCPT TO:<x@y.z>" << false;
        // 250 letters plus five more make a 255-character address, which is rejected for its
        // length.
        QTest::newRow("too long") << QString(250, QLatin1Char('a')) + QStringLiteral("@b.cd") << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QTEST(isMailAddress(address.toStdString()), "valid");
    }

    void preferencesDefaultsAndKeys()
    {
        // An in-memory PreferencesStore, so loading and saving can be checked without touching
        // real settings.
        class Store final : public PreferencesStore
        {
        public:
            std::optional<std::string> read(std::string_view key) const override
            {
                const auto it = values.find(std::string(key));
                return it == values.end() ? std::nullopt : std::optional(it->second);
            }
            void write(std::string_view key, std::string_view value) override
            {
                values[std::string(key)] = std::string(value);
            }
            std::map<std::string, std::string> values;
        } store;
        const MailPreferences none = loadMailPreferences(store);
        QVERIFY(!none.configured());
        QCOMPARE(none.port, 587);
        QVERIFY(!none.implicitTls);
        // The values are stored as text. The server's spaces are trimmed, Security "TLS" yields
        // port 465, and a timeout of "0" yields 60.
        store.values = {{"Feedback/Server", " smtp.example.org "},
                        {"Feedback/Security", "TLS"},
                        {"Feedback/Recipient", "feedback@example.org"},
                        {"Feedback/Timeout", "0"}};
        MailPreferences set = loadMailPreferences(store);
        QVERIFY(set.configured());
        QCOMPARE(set.server, std::string("smtp.example.org"));
        QCOMPARE(set.port, 465);
        QCOMPARE(set.timeoutSeconds, 60);
        set.user = "tanya";
        Preferences all;
        all.feedbackMail = set;
        store.values.clear();
        // The user is set before saving so the round trip also covers it. The password is passed
        // to sendMail separately and is not part of the preferences.
        savePreferences(all, store);
        QCOMPARE(loadPreferences(store).feedbackMail, set);
        // No stored key may contain "assword", which covers both Password and password.
        for (const auto& [key, value] : store.values)
            QVERIFY2(key.find("assword") == std::string::npos, key.c_str());
    }

    // The sends against a local server.
    void refusedWithoutStartTls()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Plain);
        MailPreferences mail = mailTo(server.port(), server.caFile());
        mail.user = "tanya";
        Monitor monitor;
        const SendResult r =
            sendMail(curlTransport(), mail, "secret", buildFeedbackMail(sampleForm(), mail, kStamp), monitor);
        // The plain server offers no encryption, so the send is refused. The empty event list
        // shows that neither the login nor MAIL FROM reached the server.
        QCOMPARE(r.outcome, SendOutcome::NoEncryption);
        QVERIFY(QString::fromStdString(resultText(r)).contains(QStringLiteral("no encrypted connection")));
        QCOMPARE(server.events(), QStringList());  // neither the login nor MAIL FROM went out
        QVERIFY(!monitor.stages.contains(QString::fromUtf8(kSendingMail.data())));
    }

    void startTlsDelivery()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::StartTls);
        MailPreferences mail = mailTo(server.port(), server.caFile());
        mail.user = "tanya";
        FeedbackForm form = sampleForm();
        form.userName = "Eve\r\nBcc: victim@example.com";
        form.feedbackType = "Bug\r\nX-Injected: yes";
        // Lines starting with a dot, including a line holding only a dot, must arrive intact and
        // must not end the message early.
        form.comments = ".hidden line\r\n.\r\nafter the dot";
        const MailMessage message = buildFeedbackMail(form, mail, kStamp);
        Monitor monitor;
        const SendResult r = sendMail(curlTransport(), mail, "secret", message, monitor);
        QCOMPARE(r.outcome, SendOutcome::Sent);
        // Exactly two stages, in this order: opening the connection, then sending the mail.
        QCOMPARE(monitor.stages,
                 QStringList() << QString::fromUtf8(kOpeningConnection.data())
                               << QString::fromUtf8(kSendingMail.data()));
        // The server sees the login with user and password, then MAIL with the configured sender,
        // then DATA.
        QCOMPARE(server.events(),
                 QStringList() << QStringLiteral("AUTH tanya secret") << QStringLiteral("MAIL mailer@example.org")
                               << QStringLiteral("DATA"));
        const auto mails = server.received();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].content, QByteArray::fromStdString(message.text));  // dots and all, as built
        QCOMPARE(mails[0].envelope.value(QStringLiteral("tls")).toBool(), true);
        QCOMPARE(mails[0].envelope.value(QStringLiteral("to")).toVariant().toStringList(),
                 QStringList{QStringLiteral("feedback@example.org")});
        QCOMPARE(headerNames(mails[0].content), kHeaderNames);
        // The CR LF was removed and the injected text stays inside the Subject value.
        QCOMPARE(headerValue(mails[0].content, QStringLiteral("Subject")), QStringLiteral("v1.2 BugX-Injected: yes"));
    }

    void implicitTlsDelivery()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Smtps);
        MailPreferences mail = mailTo(server.port(), server.caFile());
        mail.implicitTls = true;
        Monitor monitor;
        // Implicit TLS with no user and an empty password: the send succeeds and the server
        // reports TLS.
        QCOMPARE(sendMail(curlTransport(), mail, {}, buildFeedbackMail(sampleForm(), mail, kStamp), monitor).outcome,
                 SendOutcome::Sent);
        const auto mails = server.received();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0].envelope.value(QStringLiteral("tls")).toBool(), true);
    }

    void untrustedCertificateRefused()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::StartTls);
        // Without the test server's certificate file, its certificate cannot be verified. The send
        // fails with a detail, and no event reaches the server.
        MailPreferences mail = mailTo(server.port(), {});  // the system's authorities only
        mail.user = "tanya";
        Monitor monitor;
        const SendResult r =
            sendMail(curlTransport(), mail, "secret", buildFeedbackMail(sampleForm(), mail, kStamp), monitor);
        QCOMPARE(r.outcome, SendOutcome::Failed);
        QVERIFY(!r.detail.empty());
        QCOMPARE(server.events(), QStringList());
    }

    void silentServerTimesOut()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Silent);
        MailPreferences mail = mailTo(server.port(), server.caFile());
        // The silent server never answers, so the one-second timeout ends the send as TimedOut.
        mail.timeoutSeconds = 1;
        Monitor monitor;
        const SendResult r =
            sendMail(curlTransport(), mail, {}, buildFeedbackMail(sampleForm(), mail, kStamp), monitor);
        QCOMPARE(r.outcome, SendOutcome::TimedOut);
    }

    void cancelWhileWaiting()
    {
        SmtpTestServer server;
        QRVN_START_SMTP_OR_SKIP(server, SmtpTestServer::Mode::Silent);
        MailPreferences mail = mailTo(server.port(), server.caFile());
        mail.timeoutSeconds = 600;  // only the cancel can end this send in the test's time
        // The monitor cancels on the second waiting call, well before the 600-second timeout.
        Monitor monitor(2);
        const SendResult r =
            sendMail(curlTransport(), mail, {}, buildFeedbackMail(sampleForm(), mail, kStamp), monitor);
        QCOMPARE(r.outcome, SendOutcome::Cancelled);
    }

    void unusableSettingsSendNothing_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("recipient");
        QTest::newRow("no server") << ""
                                   << "feedback@example.org";
        QTest::newRow("server with a path") << "evil.example/x"
                                            << "feedback@example.org";
        QTest::newRow("server with a login") << "user@evil.example"
                                             << "feedback@example.org";
        QTest::newRow("no recipient") << "127.0.0.1"
                                      << "";
        QTest::newRow("recipient with CR LF") << "127.0.0.1"
                                              << "a@b.c\r\nRCPT TO:<x@y.z>";
    }
    void unusableSettingsSendNothing()
    {
        QFETCH(QString, server);
        QFETCH(QString, recipient);
        MailPreferences mail = mailTo(25, {});
        mail.server = server.toStdString();
        mail.recipient = recipient.toStdString();
        mail.sender.clear();
        Monitor monitor;
        MailMessage message = buildFeedbackMail(sampleForm(), mail, kStamp);
        // envelopeTo is set back to the raw recipient so that sendMail itself has to refuse it,
        // not just the builder.
        message.envelopeTo = mail.recipient;  // as typed, before the builder took anything out
        // NotConfigured with no recorded stages means the send stopped before opening any
        // connection.
        QCOMPARE(sendMail(curlTransport(), mail, {}, message, monitor).outcome, SendOutcome::NotConfigured);
        QVERIFY(monitor.stages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFeedbackMail)
#include "test_feedbackmail.moc"
