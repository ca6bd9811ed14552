#pragma once
// What the art fuzz targets check on one input, shared with the corpus test so that every input
// kept under tests/data/fuzz/mix/, tests/data/fuzz/shp/ and tests/data/fuzz/aud/ runs in the
// ordinary test suite too.
// Each check returns false when a promise breaks; the fuzz targets abort then.

#include "art/aud.h"
#include "art/mixfile.h"
#include "art/palette.h"
#include "art/shape.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qrvn::fuzz {

/// Any bytes as an archive: it is refused with a message, or every entry it lists can be found
/// by its identifier and read, the digest check finishes, and an entry that opens as an archive
/// itself keeps the same promises.
inline bool checkMixBytes(std::span<const std::uint8_t> data, int depth = 0)
{
    using namespace core::art;
    const auto mix = MixArchive::open(memorySource(std::vector<std::uint8_t>(data.begin(), data.end())));
    if (!mix)
        return !mix.error.empty();
    (void)mix->checkDigest();
    for (const MixEntry& e : mix->entries()) {
        const auto found = mix->find(e.id);
        if (!found)
            return false;
        const auto bytes = mix->read(*found);
        if (!bytes || bytes->size() != found->size)
            return false;
        if (depth < 1 && !checkMixBytes(*bytes, depth + 1))
            return false;
    }
    return true;
}

/// Any bytes as a shape: refused with a message, or decoded to as many frames as the header
/// says, each of width × height pixels, the first one alone the same as in the whole, and each
/// drawn in a palette.
inline bool checkShapeBytes(std::span<const std::uint8_t> data)
{
    using namespace core::art;
    const auto shape = decodeShape(data);
    const auto first = decodeShape(data, 1);
    if (!shape)
        return !shape.error.empty();
    if (!first || first->frames.size() != 1 || first->frames[0] != shape->frames[0])
        return false;
    if (data.size() < 2 || shape->frames.size() != std::size_t(data[0] | data[1] << 8))
        return false;
    const std::size_t pixels = std::size_t(shape->width) * std::size_t(shape->height);
    Palette palette{};
    for (std::size_t i = 0; i < shape->frames.size(); ++i) {
        if (shape->frames[i].size() != pixels)
            return false;
        if (renderFrame(*shape, i, palette).rgba.size() != 4 * pixels)
            return false;
    }
    return true;
}

/// Any bytes as a sound file: refused with a message, or samples of 8 or 16 bits in whole
/// samples, never more than the file's size allows (a packed byte gives at most 64 samples).
inline bool checkAudBytes(std::span<const std::uint8_t> data)
{
    using namespace core::art;
    const auto sound = decodeAud(data);
    if (!sound)
        return !sound.error.empty();
    if (sound->pcm.empty() || (sound->bits != 8 && sound->bits != 16)
        || sound->pcm.size() % std::size_t(sound->bits / 8))
        return false;
    if (sound->channels != 1 && sound->channels != 2)
        return false;
    return sound->pcm.size() <= 64 * data.size() && sound->pcm.size() <= kMaxSoundBytes;
}

}  // namespace qrvn::fuzz
