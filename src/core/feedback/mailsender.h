#pragma once
// Sends one message over SMTP through libcurl, encrypted or not at all: STARTTLS is required
// on a plain port (a server that does not offer it gets nothing, not even the login), or the
// connection is TLS from the start ("smtps"). The server's certificate is always verified.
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
    std::string detail;  ///< libcurl's own words, for the error message
};

/// Stage texts the monitor receives.
inline constexpr std::string_view kOpeningConnection = "Opening Connection";
inline constexpr std::string_view kSendingMail = "Sending Mail...";

/// Sends `message` through the server of `mail`, logging in as mail.user with `password` when a
/// user is set. The password is handed to libcurl only and never written anywhere.
SendResult
sendMail(const MailPreferences& mail, const std::string& password, const MailMessage& message, SendMonitor& monitor);

/// The text the user is shown for a result that is not Sent.
std::string resultText(const SendResult& result);

}  // namespace qrvn::core::feedback
