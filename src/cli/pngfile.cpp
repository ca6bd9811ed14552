/*
 * Encodes an RGBA picture as PNG bytes in memory with libpng's simplified API, measuring the size
 * on a first call and writing on a second.
 */
#include "cli/pngfile.h"

#include <cstring>
#include <png.h>

namespace qrvn::cli {

std::optional<std::string> pngBytes(const core::art::RgbaImage& image, std::string& error)
{
    // The pixel buffer must hold exactly width × height × 4 bytes.
    if (image.isNull() || image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        error = "the picture is empty";
        return std::nullopt;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = png_int_32(image.width) * 4;
    // A null buffer makes libpng only report the size it needs.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), stride, nullptr)) {
        error = png.message;
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgba.data(), stride, nullptr)) {
        error = png.message;
        return std::nullopt;
    }
    // The second call may write fewer bytes than the size it measured.
    bytes.resize(size);
    return bytes;
}

}  // namespace qrvn::cli
