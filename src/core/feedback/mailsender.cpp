#include "feedback/mailsender.h"

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace qrvn::core::feedback {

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
    bool started = false;
    SendMonitor* monitor = nullptr;
};

// libcurl asks for the message only once the server has accepted DATA.
std::size_t readMessage(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto& upload = *static_cast<Upload*>(user);
    if (!upload.started) {
        upload.started = true;
        if (!upload.monitor->step(kSendingMail))
            return CURL_READFUNC_ABORT;
    }
    const std::size_t n = std::min(size * count, upload.text.size() - upload.sent);
    std::memcpy(buffer, upload.text.data() + upload.sent, n);
    upload.sent += n;
    return n;
}

// Called at least once a second, also while waiting for the server: the place to cancel.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Upload*>(user)->monitor->step({}) ? 0 : 1;
}

// A host name or an IPv4 address as it may stand in a URL: letters, digits, '-' and '.'.
bool isHostName(std::string_view host)
{
    return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.';
    });
}

SendResult outcomeOf(CURLcode code, const char* errorBuffer)
{
    std::string detail = curl_easy_strerror(code);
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

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

SendResult
sendMail(const MailPreferences& mail, const std::string& password, const MailMessage& message, SendMonitor& monitor)
{
    const std::string host = trimmed(mail.server);
    if (!isHostName(host) || !isMailAddress(message.envelopeTo) || !isMailAddress(message.envelopeFrom))
        return {SendOutcome::NotConfigured, {}};
    initialiseOnce();
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return {SendOutcome::Failed, "libcurl could not start"};
    CURL* c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Upload upload{message.text, 0, false, &monitor};
    const std::string url =
        std::string(mail.implicitTls ? "smtps://" : "smtp://") + host + ":" + std::to_string(mail.port);
    const std::string from = "<" + message.envelopeFrom + ">";
    const std::unique_ptr<curl_slist, ListDeleter> recipients(
        curl_slist_append(nullptr, ("<" + message.envelopeTo + ">").c_str()));
    const long timeoutMs = std::max(1, mail.timeoutSeconds) * 1000L;

    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // Encrypted or nothing: without STARTTLS the send ends before MAIL FROM and the login.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!mail.caBundle.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, mail.caBundle.c_str());
    if (!mail.user.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, mail.user.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.text.size()));
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &upload);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);

    if (!monitor.step(kOpeningConnection))
        return {SendOutcome::Cancelled, {}};
    return outcomeOf(curl_easy_perform(c), errorBuffer);
}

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
