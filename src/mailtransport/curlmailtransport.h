#pragma once
// The mail transport over libcurl: STARTTLS required on a plain port (a server that does not offer
// it gets nothing, not even the login), or TLS from the start ("smtps"); the server's certificate
// is always verified.

#include "feedback/mailsender.h"

namespace qrvn::mailtransport {

class CurlMailTransport final : public core::feedback::MailTransport
{
public:
    core::feedback::SendResult deliver(const core::feedback::MailDelivery& delivery,
                                       core::feedback::SendMonitor& monitor) override;
};

}  // namespace qrvn::mailtransport
