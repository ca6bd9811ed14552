#pragma once
// Pictures as PNG files for the command line, through libpng.

#include "art/palette.h"

#include <optional>
#include <string>

namespace qrvn::cli {

/// The PNG file's bytes of an RGBA picture, or nothing with `error` set.
std::optional<std::string> pngBytes(const core::art::RgbaImage& image, std::string& error);

}  // namespace qrvn::cli
