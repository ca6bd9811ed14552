#pragma once
// The feedback mail as it goes out: headers and body built from the feedback form, the system
// details the user is shown, and the envelope. Every text here is UTF-8.
//
// The address the user types never becomes the envelope sender nor the From address, which is
// the configured sender (the mailbox the server lets us send as); it goes into Reply-To, so an
// answer still reaches the user and nobody can send as someone else through the form. Every header
// field has CR and LF taken out, so no typed text can start a header of its own.

#include "prefs/preferences.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qrvn::core::feedback {

/// One line of the system details: a label and its value ("Operating system", "Debian 12").
using DetailLine = std::pair<std::string, std::string>;

struct FeedbackForm
{
    std::string version;                    ///< the program's version text
    std::string userName;                   ///< shown as the sender's name
    std::string replyAddress;               ///< the address the user typed
    std::string feedbackType;               ///< "Bug Report", "Comments", "Wish List" or the user's own
    std::string comments;                   ///< lines ended by LF, CR LF or CR
    std::vector<DetailLine> systemDetails;  ///< empty = none sent
};

/// Date and Message-ID, made once per message so the preview and the send agree.
struct MessageStamp
{
    std::string date;       ///< RFC 5322 date, "Wed, 16 Dec 2026 16:42:41 +0000"
    std::string messageId;  ///< "<...@...>"
};

struct MailMessage
{
    std::string envelopeFrom;  ///< MAIL FROM address
    std::string envelopeTo;    ///< RCPT TO address
    std::string text;          ///< headers, an empty line and the body; every line ends in CR LF
};

/// A stamp for now (UTC) with a random Message-ID in `domain`.
MessageStamp newStamp(std::string_view domain);

/// The message for `form` to the configured recipient, from the configured sender (the
/// recipient when none). The subject is "v" + version + " " + type; the body is
/// "[Release Version]", an empty line, the comment lines and then the system details.
MailMessage buildFeedbackMail(const FeedbackForm& form, const MailPreferences& mail, const MessageStamp& stamp);

/// `text` with CR and LF removed, and the other control characters (tab included) as spaces.
std::string headerSafe(std::string_view text);
/// A header field's text: printable ASCII as it stands, anything else as RFC 2047 encoded
/// words ("=?UTF-8?B?...?=") folded onto continuation lines.
std::string encodeHeaderText(std::string_view utf8);
/// A display name and address as "name" <address> (the name quoted or encoded).
std::string nameAndAddress(std::string_view name, std::string_view address);
/// A plain address: one '@' between a non-empty local part of letters, digits and
/// !#$%&'*+-/=?^_`{|}~ and dots (no leading, trailing or double dot), and a domain of letters,
/// digits, hyphens and dots; at most 254 characters. Nothing else (no spaces, CR, LF, <, >).
bool isMailAddress(std::string_view address);
/// The body lines with CR LF endings, lines over 998 bytes broken, NUL bytes removed.
std::string normalizedBody(std::string_view text);

}  // namespace qrvn::core::feedback
