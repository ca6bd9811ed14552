#pragma once
// What a core rule asks the user or tells them: the text, the kind of box, its buttons and help
// context. The windows turn it into a message box; the CLI prints the text.

#include <string>
#include <string_view>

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

/// The refusal to replace a file marked read-only, and the window's question before doing so.
inline std::string readOnlyRefusal(std::string_view file)
{
    return "\"" + std::string(file) + "\" is read-only; nothing was written.";
}
inline Message readOnlyQuestion(std::string_view file)
{
    return {Message::Kind::Confirmation,
            Message::Buttons::YesNo,
            "\"" + std::string(file) + "\" is read-only. Replace it all the same?",
            0};
}

}  // namespace qrvn::core
