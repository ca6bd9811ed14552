#pragma once
// The mail transport module ("MailTransport.so" / "MailTransport.dll" in the program's folder),
// loaded on the first send and kept for the rest of the run: the program itself links no mail
// library, so a start does not load libcurl and what it brings.

#include "feedback/mailsender.h"

#include <QString>

namespace qrvn::ui {

/// The module's file name in the program's folder.
QString mailTransportFileName();

/// The transport of the module `file` (an absolute name), loaded once; nullptr, with `error` saying
/// why, when the file is missing, cannot be loaded or is not a transport module of this build.
core::feedback::MailTransport* loadMailTransport(const QString& file, QString& error);

}  // namespace qrvn::ui
