/*
 * Converts between code-page bytes and QString through the core's code-page routines.
 */
#include "platform/textconv.h"

#include "text/codepage.h"

#include <QList>

namespace qrvn::ui {

QString fromCodePage(std::string_view bytes)
{
    return QString::fromStdString(core::codePageToUtf8(bytes));
}

std::string toCodePage(const QString& text)
{
    std::string out;
    // Works one code point at a time, so a surrogate pair is looked up as one character.
    for (const char32_t c : text.toUcs4())
        out += static_cast<char>(core::unicodeToCodePage(c).value_or('?'));
    return out;
}

}  // namespace qrvn::ui
