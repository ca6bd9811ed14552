#pragma once
// Field paths as qrvn-cli names them: "general.CrateRegen", "vehicles.V2RL.Cost",
// "countries.England.Armor", "vehicles.1TNK.Owner.england", "warheads.HE.Verses",
// "header.Author", "template.TemplateName", "custom.vehicles.V2RL".

#include "model/settingsblock.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qrvn::core {

struct FieldPath
{
    const Field* field = nullptr;
    int record = 1;
    int index = -1;  ///< one element of a multi-element field; -1 = all of them
};

/// The field a path names, or a message saying which part is unknown.
std::variant<FieldPath, std::string> resolveFieldPath(std::string_view path);

/// The numbers a field may hold: its type's range narrowed by the list it refers to.
struct ValueRange
{
    double min;
    double max;
};
ValueRange fieldRange(const Field& f);
/// "0..50", "-32768..32767", "a decimal number", "text of at most 30 characters", "0 or 1".
std::string rangeText(const Field& f);

/// Parses `text` (UTF-8 for strings; "." decimals whatever the locale) and stores it in
/// `block`. Returns an error message naming the value and the allowed range; the block is
/// unchanged on error. A multi-element field given without an index takes a comma-separated list.
std::optional<std::string> setFieldFromText(SettingsBlock& block, const FieldPath& path, std::string_view text);

}  // namespace qrvn::core
