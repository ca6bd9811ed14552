#pragma once
// A throw-away SMTP server on 127.0.0.1 for the mailer tests: tests/data/feedback/smtpserver.py
// run by a python3 that has aiosmtpd, with a certificate made here by openssl for 127.0.0.1. The
// server ends when this object goes (its standard input closes), and after two minutes anyway.

#include "testpaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

/// Starts `server` in `mode`, or skips the test when no server can run here.
#define QRVN_START_SMTP_OR_SKIP(server, mode)                                                                          \
    do {                                                                                                               \
        if (const QString why = qrvn::testing::SmtpTestServer::unavailable(); !why.isEmpty())                          \
            QSKIP(qPrintable(why));                                                                                    \
        QVERIFY2((server).start(mode), qPrintable((server).error()));                                                  \
    } while (false)

namespace qrvn::testing {

struct ReceivedMail
{
    QByteArray content;    ///< the message as the server received it
    QJsonObject envelope;  ///< "from", "to" (list) and "tls"
};

class SmtpTestServer
{
public:
    enum class Mode
    {
        Plain,     ///< offers no STARTTLS
        StartTls,  ///< offers STARTTLS and takes nothing before it
        Smtps,     ///< TLS from the first byte
        Silent     ///< accepts and never answers
    };

    SmtpTestServer() = default;
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;
    ~SmtpTestServer() { stop(); }

    /// Empty when the server can run here; otherwise why not, for QSKIP.
    static QString unavailable()
    {
        if (python().isEmpty())
            return QStringLiteral("python3 with aiosmtpd is not installed (Debian: python3-aiosmtpd); the mail "
                                  "tests need it for their local SMTP server");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return QStringLiteral("openssl is not installed; the mail tests need it for their certificate");
        return {};
    }

    /// Starts the server; false with error() set when it did not come up.
    bool start(Mode mode)
    {
        if (!m_dir.isValid() || !makeCertificate())
            return false;
        QDir(m_dir.path()).mkpath(QStringLiteral("out"));
        static const char* const kModes[] = {"plain", "starttls", "smtps", "silent"};
        QStringList args{QString::fromStdString((qrvn::test::testDataDir() / "feedback" / "smtpserver.py").string()),
                         QString::fromLatin1(kModes[static_cast<int>(mode)]),
                         outFolder(),
                         caFile(),
                         m_dir.filePath(QStringLiteral("key.pem"))};
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(python(), args);
        QByteArray line;
        while (!line.contains('\n') && m_process.waitForReadyRead(20000))
            line += m_process.readAllStandardOutput();
        if (!line.startsWith("PORT ")) {
            m_error = QStringLiteral("the test SMTP server did not start: ") + QString::fromUtf8(line);
            return false;
        }
        m_port = line.mid(5).trimmed().toInt();
        return m_port > 0;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }
    QString error() const { return m_error; }
    /// The server's own certificate, which is its own authority.
    QString caFile() const { return m_dir.filePath(QStringLiteral("cert.pem")); }

    /// The lines of events.log: "MAIL <address>", "AUTH <login> <password>", "DATA".
    QStringList events() const
    {
        QFile f(outFolder() + QStringLiteral("/events.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QList<ReceivedMail> received() const
    {
        QList<ReceivedMail> mails;
        for (int n = 1;; ++n) {
            const QString base = outFolder() + QStringLiteral("/message-%1").arg(n);
            QFile eml(base + QStringLiteral(".eml"));
            QFile json(base + QStringLiteral(".json"));
            if (!eml.open(QIODevice::ReadOnly) || !json.open(QIODevice::ReadOnly))
                return mails;
            mails.append({eml.readAll(), QJsonDocument::fromJson(json.readAll()).object()});
        }
    }

private:
    static QString python()
    {
        static const QString found = [] {
            QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3")),
                                   QStringLiteral("/usr/bin/python3")};
            for (const QString& p : candidates) {
                if (p.isEmpty())
                    continue;
                QProcess probe;
                probe.start(p, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
                if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                    return p;
            }
            return QString();
        }();
        return found;
    }

    bool makeCertificate()
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"),
                       QStringLiteral("-x509"),
                       QStringLiteral("-newkey"),
                       QStringLiteral("ec"),
                       QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"),
                       QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"),
                       m_dir.filePath(QStringLiteral("key.pem")),
                       QStringLiteral("-out"),
                       caFile(),
                       QStringLiteral("-days"),
                       QStringLiteral("2"),
                       QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        if (openssl.waitForFinished(30000) && openssl.exitCode() == 0 && QFile::exists(caFile()))
            return true;
        m_error = QStringLiteral("openssl made no certificate: ") + QString::fromUtf8(openssl.readAll());
        return false;
    }

    QString outFolder() const { return m_dir.filePath(QStringLiteral("out")); }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_error;
    int m_port = 0;
};

}  // namespace qrvn::testing
