// The module's one entry point: the transport the program sends the feedback mail through, or
// nullptr for a program built against another version of the interface.

#include "curlmailtransport.h"

#if defined(_WIN32)
#define QRVN_TRANSPORT_EXPORT __declspec(dllexport)
#else
#define QRVN_TRANSPORT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" QRVN_TRANSPORT_EXPORT qrvn::core::feedback::MailTransport* qrvnMailTransport(int version)
{
    static qrvn::mailtransport::CurlMailTransport transport;
    return version == qrvn::core::feedback::kMailTransportVersion ? &transport : nullptr;
}
