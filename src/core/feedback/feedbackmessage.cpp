/*
 * Turns the feedback form into the text of one mail. Every header value passes through headerSafe;
 * non-ASCII or overlong header text becomes base64 encoded words, names are quoted or encoded
 * beside their address, and the body is cut into CR LF lines no longer than the line limit.
 * buildFeedbackMail joins these pieces in header order and uses a stamp that newStamp makes
 * separately. isMailAddress is the address check that the sender applies before anything is sent.
 */
#include "feedback/feedbackmessage.h"

#include "platform/oslayer.h"

#include <array>
#include <chrono>
#include <ctime>
#include <random>

namespace qrvn::core::feedback {

namespace {

// RFC 5322: a line is at most 998 bytes before its CR LF.
constexpr std::size_t kMaxLine = 998;
// Bytes of text in one encoded word: 36 bytes make 48 base64 characters, 60 with "=?UTF-8?B?"
// and "?=", so even behind "Reply-To: " a line stays within 76 characters.
constexpr std::size_t kWordBytes = 36;

// Letters, digits and the symbols RFC 5322 allows in an unquoted local part. A byte above 0x7f
// fails the range tests and is not in the symbol list either.
bool isAtext(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

bool isDomainChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' || c == '.';
}

// Dot-separated parts, none empty.
bool dotsBetweenParts(std::string_view text)
{
    return !text.empty() && text.front() != '.' && text.back() != '.' && text.find("..") == std::string_view::npos;
}

// Tab and DEL count as not plain, so text holding either is encoded rather than sent as it stands.
bool isPlainAscii(std::string_view text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e)
            return false;
    }
    return true;
}

// Packs each group of three bytes into 24 bits, filling missing bytes with zero, and writes n+1
// digits followed by '=' padding. For example, "M" (0x4d) gives digits 19 and 16, so the output is
// "TQ==".
std::string base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0U);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? kDigits[(group >> (18 - 6 * k)) & 0x3fU] : '=';
    }
    return out;
}

// The length of the longest prefix of `text` up to `limit` bytes that ends on a whole UTF-8
// character.
std::size_t utf8Prefix(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xc0U) == 0x80U)
        --n;
    return n == 0 ? limit : n;
}

std::string header(std::string_view name, std::string_view value)
{
    return std::string(name) + ": " + std::string(value) + "\r\n";
}

}  // namespace

// CR and LF are dropped rather than turned into spaces, so "a\r\nb" becomes "ab". Bytes of 0x80
// and above are kept, so UTF-8 text passes through unchanged.
std::string headerSafe(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n')
            continue;
        out += (u < 0x20 || u == 0x7f) ? ' ' : c;
    }
    return out;
}

// Printable ASCII of at most 499 bytes (half the line limit) is returned as it is. Anything else,
// including long ASCII text, is split into encoded words of at most 36 bytes, each ending on a
// character boundary and each on its own folded line. For example, 80 bytes with no character
// crossing a boundary make three words of 36, 36 and 8 bytes. Empty text returns empty.
std::string encodeHeaderText(std::string_view utf8)
{
    const std::string safe = headerSafe(utf8);
    if (isPlainAscii(safe) && safe.size() <= kMaxLine / 2)
        return safe;
    std::string out;
    std::string_view rest = safe;
    while (!rest.empty()) {
        const std::size_t n = utf8Prefix(rest, kWordBytes);
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64(rest.substr(0, n)) + "?=";
        rest.remove_prefix(n);
    }
    return out;
}

// An empty name leaves just "<address>". A non-ASCII name, or one over 200 bytes, is encoded, and
// the address moves to a continuation line. Otherwise the name is quoted with '"' and '\' escaped,
// so Jo "J" becomes "Jo \"J\"" <address>.
std::string nameAndAddress(std::string_view name, std::string_view address)
{
    const std::string safe = headerSafe(name);
    const std::string addr = "<" + headerSafe(address) + ">";
    if (safe.empty())
        return addr;
    if (!isPlainAscii(safe) || safe.size() > 200)
        return encodeHeaderText(safe) + "\r\n " + addr;
    std::string quoted = "\"";
    for (const char c : safe) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\" " + addr;
}

// Exactly one '@' is allowed. dotsBetweenParts also rejects an empty local part or domain. A
// domain needs no dot, so "a@b" passes while "a..b@x" and "a@" fail.
bool isMailAddress(std::string_view address)
{
    const auto at = address.find('@');
    if (address.size() > 254 || at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos)
        return false;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (!dotsBetweenParts(local) || !dotsBetweenParts(domain))
        return false;
    for (const char c : local)
        if (!isAtext(c) && c != '.')
            return false;
    for (const char c : domain)
        if (!isDomainChar(c))
            return false;
    return true;
}

std::string normalizedBody(std::string_view text)
{
    std::string out;
    std::string line;
    // The do-while emits a CR LF even for an empty line, so blank lines survive. A line longer
    // than 998 bytes is split at character boundaries; 2000 ASCII bytes become lines of 998, 998
    // and 4.
    const auto endLine = [&] {
        std::string_view rest = line;
        do {
            const std::size_t n = utf8Prefix(rest, kMaxLine);
            out.append(rest.substr(0, n)).append("\r\n");
            rest.remove_prefix(n);
        } while (!rest.empty());
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // CR LF counts as one break. A lone CR or a lone LF each ends a line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endLine();
        } else if (c != '\0') {
            line += c;
        }
    }
    // A last line without a line end still gets CR LF. Text that already ends in a break adds no
    // extra empty line.
    if (!line.empty())
        endLine();
    return out;
}

MessageStamp newStamp(std::string_view domain)
{
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // If the conversion fails, the date is formatted from a zeroed tm. The modulo operations keep
    // the day and month indexes inside their tables.
    const std::tm utc = os::utcTime(now).value_or(std::tm{});
    char date[64];
    std::snprintf(date,
                  sizeof date,
                  "%s, %02d %s %04d %02d:%02d:%02d +0000",
                  kDays[static_cast<std::size_t>(utc.tm_wday) % 7],
                  utc.tm_mday,
                  kMonths[static_cast<std::size_t>(utc.tm_mon) % 12],
                  utc.tm_year + 1900,
                  utc.tm_hour,
                  utc.tm_min,
                  utc.tm_sec);
    std::random_device random;
    char id[40];
    // Two random 32-bit values give 16 hex digits, followed by the seconds since the epoch. This
    // fits in 40 bytes with room to spare.
    std::snprintf(id, sizeof id, "%08x%08x.%lld", random(), random(), static_cast<long long>(now));
    return {date, "<" + std::string(id) + "@" + headerSafe(domain.empty() ? "localhost" : domain) + ">"};
}

MailMessage buildFeedbackMail(const FeedbackForm& form, const MailPreferences& mail, const MessageStamp& stamp)
{
    MailMessage m;
    m.envelopeTo = headerSafe(trimmed(mail.recipient));
    // Without a configured sender, the recipient is also the envelope sender. When both are empty,
    // the From and To headers are omitted below.
    m.envelopeFrom = mail.sender.empty() ? m.envelopeTo : headerSafe(trimmed(mail.sender));
    const std::string subject = "v" + form.version + " " + form.feedbackType;
    std::string& t = m.text;
    t += header("Date", headerSafe(stamp.date));
    // Without a configured mailbox (a report for the clipboard) the addresses stay out.
    if (!m.envelopeFrom.empty())
        t += header("From", nameAndAddress(form.userName, m.envelopeFrom));
    if (!trimmed(form.replyAddress).empty())
        t += header("Reply-To", nameAndAddress(form.userName, trimmed(form.replyAddress)));
    if (!m.envelopeTo.empty())
        t += header("To", "<" + m.envelopeTo + ">");
    t += header("Subject", encodeHeaderText(subject));
    t += header("Message-ID", headerSafe(stamp.messageId));
    t += header("MIME-Version", "1.0");
    t += header("Content-Type", "text/plain; charset=UTF-8");
    // 8bit is declared because the body stays raw UTF-8 and normalizedBody keeps every line within
    // the limit.
    t += header("Content-Transfer-Encoding", "8bit");
    t += "\r\n";
    std::string body = "[Release Version]\n\n" + form.comments;
    if (!form.systemDetails.empty()) {
        // Comments that do not end in a line break get one, so the separator is preceded by
        // exactly one empty line. For example, "Hi" becomes "Hi\n\n-- System details --\n".
        if (!body.empty() && body.back() != '\n' && body.back() != '\r')
            body += '\n';
        body += "\n-- System details --\n";
        for (const auto& [label, value] : form.systemDetails)
            body += label + ": " + value + "\n";
    }
    t += normalizedBody(body);
    return m;
}

}  // namespace qrvn::core::feedback
