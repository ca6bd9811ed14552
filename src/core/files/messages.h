#pragma once
// What a core rule asks the user or tells them: the text, the kind of box, its buttons and help
// context. The windows turn it into a message box; the CLI prints the text.

#include <string>

namespace qrvn::core {

struct Message
{
    enum class Kind
    {
        Plain,
        Error,
        Information,
        Confirmation
    } kind = Kind::Plain;
    enum class Buttons
    {
        Ok,
        OkHelp,
        YesNo,
        YesNoHelp,
        YesNoCancel,
        YesNoCancelHelp
    } buttons = Buttons::Ok;
    std::string text;
    int helpContext = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace qrvn::core
