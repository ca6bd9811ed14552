#pragma once
// The value checks of the syntax check: numbers the game reads otherwise than they look, and names
// it does not know, for one value read with one parser of the key table.

#include "rules/rulescheck.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core::rules {

struct ValueProblem
{
    CheckKind kind;
    std::size_t offset = 0;  ///< where in the value the problem starts
    std::string message;
};

/// The problems of `value` (trimmed, as the game stores it) of `key` read with `parser` by the
/// `target` edition (its fixed-point range).
std::vector<ValueProblem> checkValue(std::string_view parser,
                                     std::string_view key,
                                     std::string_view value,
                                     GameTarget target = GameTarget::Ra1998);

}  // namespace qrvn::core::rules
