/*
 * Checks the mail preferences and the message's envelope addresses, turns them into a
 * MailDelivery, reports the opening stage to the monitor and hands the send to the transport.
 * resultText turns an outcome into the text the user reads.
 */
#include "feedback/mailsender.h"

#include <algorithm>

namespace qrvn::core::feedback {

namespace {

// A host name or an IPv4 address as it may stand in a URL: letters, digits, '-' and '.'.
bool isHostName(std::string_view host)
{
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.';
    });
}

}  // namespace

SendResult sendMail(MailTransport& transport,
                    const MailPreferences& mail,
                    const std::string& password,
                    const MailMessage& message,
                    SendMonitor& monitor)
{
    const std::string host = trimmed(mail.server);
    // A bad host or address returns before the monitor or the transport is called.
    if (!isHostName(host) || !isMailAddress(message.envelopeTo) || !isMailAddress(message.envelopeFrom))
        return {SendOutcome::NotConfigured, {}};
    MailDelivery d;
    d.url = std::string(mail.implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(mail.port);
    d.caBundle = mail.caBundle;
    d.user = mail.user;
    // The password is copied only when a user is set, so without a login the transport receives an
    // empty password.
    if (!mail.user.empty())
        d.password = password;
    d.from = "<" + message.envelopeFrom + ">";
    d.to = "<" + message.envelopeTo + ">";
    d.text = message.text;
    // A timeout below one second is raised to one second. For example, 0 becomes 1000 ms and 30
    // becomes 30000 ms.
    d.timeoutMs = std::max(1, mail.timeoutSeconds) * 1000L;
    // A monitor that answers false at the first stage cancels the send before the transport is
    // reached.
    if (!monitor.step(kOpeningConnection))
        return {SendOutcome::Cancelled, {}};
    return transport.deliver(d, monitor);
}

// Failed, and any value that leaves the switch, shows the transport's own detail. NoEncryption
// shows that detail in parentheses after its own sentence.
std::string resultText(const SendResult& result)
{
    switch (result.outcome) {
    case SendOutcome::Sent:
        return "Mail Sent Successfully.";
    case SendOutcome::Cancelled:
        return "Sending was cancelled.";
    case SendOutcome::TimedOut:
        return "The mail server did not answer in time; nothing was sent.";
    case SendOutcome::NoEncryption:
        return "The mail server offers no encrypted connection; nothing was sent. (" + result.detail + ")";
    case SendOutcome::NotConfigured:
        return "No valid mail server, recipient and sender address are set in the preferences.";
    case SendOutcome::Failed:
        break;
    }
    return result.detail;
}

}  // namespace qrvn::core::feedback
