#pragma once
// Texts that reach a rules file: every one is written on a line of its own, so a line break in a
// description would start a section of its own, and the game cuts a value at ";". The one check
// here is what `set`, the import and the editors refuse; the one cleaning is what a compile, a
// report and a map attach write when a loaded file carries such characters anyway.

#include "model/settingsblock.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// True for a byte that would break a line of text: 0x00 to 0x1F and 0x7F.
bool isControlCharacter(char c);

/// True for the texts the game reads as key values (object names, custom images and sounds), where
/// ";" starts a comment and cuts the value.
bool isRulesValueText(const Field& f);

/// Why `text` (code-page bytes) may not be stored in `f`, naming the field as `label` (none when
/// empty):
/// "LABEL: a line break or other control character cannot be written to a rules file", or
/// "LABEL: \";\" cannot be part of a name (the game cuts the value there)". Nothing when it may.
std::optional<std::string> fieldTextProblem(const Field& f, std::string_view text, std::string_view label);

/// `text` as it may be written on one line: control characters, and with `value` also ";",
/// replaced by spaces.
std::string oneLineText(std::string_view text, bool value);

/// A text field of a block that holds what oneLineText() replaces.
struct TextFault
{
    const Field* field;
    int record;
};
/// Every such text field of `b`, in registry order.
std::vector<TextFault> textFaults(const SettingsBlock& b);

}  // namespace qrvn::core
