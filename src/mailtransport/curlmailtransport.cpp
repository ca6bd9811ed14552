/*
 * Sends one mail message over SMTP or SMTPS with libcurl and reports how the attempt ended.
 * deliver builds a fresh easy handle per call, points its read and progress callbacks at one
 * shared Upload record, and lets curl_easy_perform drive the whole exchange with the server.
 * outcomeOf then turns libcurl's result code and error text into a SendResult. Both callbacks
 * consult the monitor, so a false answer from step at any moment aborts the transfer and is
 * reported as Cancelled.
 */
#include "curlmailtransport.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace qrvn::mailtransport {

using namespace core::feedback;

namespace {

struct EasyDeleter
{
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the read callback hands to libcurl, and whether the monitor cancelled.
struct Upload
{
    std::string_view text;
    std::size_t sent = 0;
    // Set by the first read, so kSendingMail is reported once even though libcurl reads the
    // message in many chunks.
    bool started = false;
    SendMonitor* monitor = nullptr;
};

// libcurl asks for the message only once the server has accepted DATA.
std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& upload = *static_cast<Upload*>(user);
    if (!upload.started) {
        upload.started = true;
        // Aborting here makes curl_easy_perform return CURLE_ABORTED_BY_CALLBACK, which outcomeOf
        // maps to Cancelled.
        if (!upload.monitor->step(kSendingMail))
            return CURL_READFUNC_ABORT;
    }
    // Copies as much as fits. With 10000 bytes of text and a 65536-byte buffer, the first call
    // copies all 10000; the next call copies 0, which libcurl takes as the end of the message.
    const std::size_t n = std::min(size * count, upload.text.size() - upload.sent);
    std::memcpy(buffer, upload.text.data() + upload.sent, n);
    upload.sent += n;
    return n;
}

// Called at least once a second, also while waiting for the server: the place to cancel.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A non-zero return stops the transfer with CURLE_ABORTED_BY_CALLBACK; here step gets an empty
    // value instead of the kSendingMail that readMessage passes once.
    return static_cast<Upload*>(user)->monitor->step({}) ? 0 : 1;
}

SendResult outcomeOf(CURLcode code, const char* errorBuffer)
{
    std::string detail = curl_easy_strerror(code);
    // errorBuffer starts zeroed in deliver, so this adds text only when libcurl wrote a message;
    // for CURLE_OK the detail is dropped anyway.
    if (errorBuffer[0] != '\0')
        detail += std::string(": ") + errorBuffer;
    switch (code) {
    case CURLE_OK:
        return {SendOutcome::Sent, {}};
    case CURLE_ABORTED_BY_CALLBACK:
        return {SendOutcome::Cancelled, detail};
    case CURLE_OPERATION_TIMEDOUT:
        return {SendOutcome::TimedOut, detail};
    case CURLE_USE_SSL_FAILED:
        return {SendOutcome::NoEncryption, detail};
    default:
        return {SendOutcome::Failed, detail};
    }
}

// curl_global_init must run before any easy handle exists; call_once makes concurrent first
// deliveries share a single initialisation.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

SendResult CurlMailTransport::deliver(const MailDelivery& d, SendMonitor& monitor)
{
    initialiseOnce();
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return {SendOutcome::Failed, "libcurl could not start"};
    CURL* c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Upload upload{d.text, 0, false, &monitor};
    // A one-entry recipient list. It is declared after curl, so it is freed first, once perform
    // has finished with it.
    const std::unique_ptr<curl_slist, ListDeleter> recipients(curl_slist_append(nullptr, d.to.c_str()));

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, d.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Encrypted or nothing: without STARTTLS the send ends before MAIL FROM and the login.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!d.caBundle.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, d.caBundle.c_str());
    if (!d.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, d.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, d.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, d.from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(d.text.size()));
    // Progress callbacks are off by default; turning them on is what makes progress() run, and
    // with it the chance to cancel.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &upload);
    // The same limit bounds the connect and the whole send, so a slow connect uses up time left
    // for the transfer.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, d.timeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, d.timeoutMs);
    return outcomeOf(curl_easy_perform(c), errorBuffer);
}

}  // namespace qrvn::mailtransport
