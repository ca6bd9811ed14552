#pragma once
// The [Digest] of a map file: the game's SHA-1 over the map as its loader stores it (every
// section but [Digest] in file order, each written back as "[Name]", "key=value" lines and an
// empty line, with CR LF line ends), kept base64-encoded in the values of [Digest]. The game
// refuses a map whose digest does not match.

#include "text/sha1.h"

#include <optional>
#include <string>
#include <string_view>

namespace qrvn::core {

/// The text the game computes the digest over.
std::string digestedText(std::string_view mapFile);

/// The digest as the game writes it into [Digest] (base64 of the 20 bytes).
std::string mapDigest(std::string_view mapFile);

struct DigestCheck
{
    int line = 0;  ///< the line of the [Digest] header
    bool matches = false;
};
/// nullopt when the file has no [Digest] section (or one the game cannot decode to any bytes).
std::optional<DigestCheck> checkMapDigest(std::string_view mapFile);

}  // namespace qrvn::core
