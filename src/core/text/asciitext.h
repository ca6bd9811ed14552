#pragma once
// Letter case and white space of rules text, byte by byte: ASCII only, whatever the locale.

#include <string>
#include <string_view>

namespace qrvn::core::text {

/// `s` without white space (space, tab, line feed, vertical tab, form feed, carriage return) at
/// either end, as the game trims lines, keys and values.
std::string_view trimWhiteSpace(std::string_view s);
/// `s` with A-Z as a-z; every other byte as it is.
std::string lowerAscii(std::string_view s);
/// `s` with a-z as A-Z; every other byte as it is.
std::string upperAscii(std::string_view s);

}  // namespace qrvn::core::text
