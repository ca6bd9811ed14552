/*
 * Implements the text checks for fields written to rules files. isRulesValueText picks the strings
 * where ";" also matters, fieldTextProblem refuses such text with a message, and oneLineText
 * replaces the same characters with spaces. textFaults scans every record of every string field of
 * a block, so the check before storing and the cleaning while writing agree on one rule.
 */
#include "model/fieldtext.h"

#include <algorithm>

namespace qrvn::core {

bool isControlCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool isRulesValueText(const Field& f)
{
    if (f.type != FieldType::String)
        return false;
    if (group(f.group).part == BlockPart::Custom)
        return true;
    return f.name == "Name"
           && (f.group == GroupId::Structures || f.group == GroupId::Vehicles || f.group == GroupId::Infantry);
}

std::optional<std::string> fieldTextProblem(const Field& f, std::string_view text, std::string_view label)
{
    const std::string prefix = label.empty() ? std::string() : std::string(label) + ": ";
    if (std::ranges::any_of(text, isControlCharacter))
        return prefix + "a line break or other control character cannot be written to a rules file";
    if (isRulesValueText(f) && text.find(';') != std::string_view::npos)
        return prefix + "\";\" cannot be part of a name (the game cuts the value there)";
    return std::nullopt;
}

std::string oneLineText(std::string_view text, bool value)
{
    std::string line(text);
    for (char& c : line)
        if (isControlCharacter(c) || (value && c == ';'))
            c = ' ';
    return line;
}

std::vector<TextFault> textFaults(const SettingsBlock& b)
{
    std::vector<TextFault> faults;
    for (const Group& g : groups())
        for (const Field& f : g.fields) {
            if (f.type != FieldType::String)
                continue;
            for (int n = 1; n <= g.records; ++n) {
                const std::string text = b.getString(f, n);
                // Comparing against the cleaned copy finds exactly the texts a writer would alter,
                // so a ";" only counts in value texts.
                if (oneLineText(text, isRulesValueText(f)) != text)
                    faults.push_back({&f, n});
            }
        }
    return faults;
}

}  // namespace qrvn::core
