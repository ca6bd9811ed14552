#pragma once
// Sends one message over SMTP, encrypted or not at all, through a mail transport: the transport
// module (libcurl, loaded by the program on the first send) or a test's own. This side checks the
// preferences and builds what the transport needs; the transport requires STARTTLS on a plain port
// (a server that does not offer it gets nothing, not even the login), or TLS from the start
// ("smtps"), and always verifies the server's certificate.
//
// The send blocks its thread; run it on a worker. It ends within about a second of the
// monitor answering false, and by itself after the configured timeout.

#include "feedback/feedbackmessage.h"
#include "prefs/preferences.h"

#include <string>
#include <string_view>

namespace qrvn::core::feedback {

class SendMonitor
{
public:
    virtual ~SendMonitor() = default;
    /// A stage begins ("Opening Connection", "Sending Mail..."), or, with an empty text, the
    /// send is still waiting or moving bytes. False cancels the send.
    virtual bool step(std::string_view what) = 0;
};

enum class SendOutcome
{
    Sent,
    Cancelled,
    TimedOut,
    NoEncryption,  ///< the server offered no STARTTLS, or the TLS handshake was refused
    NotConfigured,
    Failed
};

struct SendResult
{
    SendOutcome outcome = SendOutcome::Failed;
    std::string detail;  ///< the transport's own words, for the error message
};

/// Stage texts the monitor receives.
inline constexpr std::string_view kOpeningConnection = "Opening Connection";
inline constexpr std::string_view kSendingMail = "Sending Mail...";

/// One message as the transport sends it, every part already checked.
struct MailDelivery
{
    std::string url;       ///< "smtp://HOST:PORT" (STARTTLS required) or "smtps://HOST:PORT"
    std::string caBundle;  ///< certificates to verify the server with; empty: the system's
    std::string user;      ///< empty: no login
    std::string password;
    std::string from;  ///< the envelope sender, "<address>"
    std::string to;    ///< the envelope recipient, "<address>"
    std::string_view text;
    long timeoutMs = 1000;
};

/// The version of MailTransport a transport module must be built for.
inline constexpr int kMailTransportVersion = 1;

/// What carries a message to the server. The transport module's entry point
/// `qrvnMailTransport(int version)` returns one (nullptr for another version).
class MailTransport
{
public:
    virtual ~MailTransport() = default;
    /// Sends `delivery`; tells the monitor kSendingMail once the server takes the message.
    virtual SendResult deliver(const MailDelivery& delivery, SendMonitor& monitor) = 0;
};

/// Sends `message` through the server of `mail` over `transport`, logging in as mail.user with
/// `password` when a user is set. The password is handed to the transport only and never
/// written anywhere.
SendResult sendMail(MailTransport& transport,
                    const MailPreferences& mail,
                    const std::string& password,
                    const MailMessage& message,
                    SendMonitor& monitor);

/// The text the user is shown for a result that is not Sent.
std::string resultText(const SendResult& result);

}  // namespace qrvn::core::feedback
