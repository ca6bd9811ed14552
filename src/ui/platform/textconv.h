#pragma once
// The one crossing of text between the core (bytes in the game's code page) and the windows.

#include <QString>

#include <string>
#include <string_view>

namespace qrvn::ui {

/// The program's own texts (messages, captions, file names from the core), which are UTF-8.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
/// Code-page bytes as text.
QString fromCodePage(std::string_view bytes);
/// Text as code-page bytes; characters the code page lacks become '?', as in the game's files.
std::string toCodePage(const QString& text);

}  // namespace qrvn::ui
