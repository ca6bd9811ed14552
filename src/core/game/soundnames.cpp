/*
 * Looks up sounds in the game's own sound table and builds their file names. It also resolves the
 * report sound a weapon's settings write: a custom name wins, and otherwise an index into the
 * catalogue's sound list is used.
 */
#include "game/soundnames.h"

#include "model/catalogue.h"
#include "model/fields.h"
#include "model/settingsblock.h"
#include "text/asciitext.h"

namespace qrvn::core::game {

namespace {

constexpr GameSound kSounds[] = {
#include "game/soundnames.inc"
};

}  // namespace

std::span<const GameSound> gameSounds()
{
    return kSounds;
}

const GameSound* findGameSound(std::string_view name)
{
    const std::string upper = text::upperAscii(name);
    // An empty name and "X" never match a sound.
    if (upper.empty() || upper == "X")
        return nullptr;
    for (const GameSound& s : kSounds)
        if (s.name == upper)
            return &s;
    return nullptr;
}

std::string gameSoundFile(const GameSound& sound, bool allied)
{
    // A weapon fires with variation 1: the odd, non-negative row of the extensions.
    return std::string(sound.name) + (sound.variants ? (allied ? ".V01" : ".R01") : ".AUD");
}

std::string_view writtenSoundName(std::string_view listId)
{
    return listId == "MGUNINF" ? std::string_view("MGUNINF1") : listId;
}

std::string reportSoundName(const SettingsBlock& block, int weapon)
{
    // A custom report name takes precedence over the numbered list.
    const std::string custom = block.getString(fields::customWeapons::Report, weapon);
    if (!custom.empty())
        return custom;
    const auto sounds = soundList();
    const std::int64_t n = block.getInt(fields::weapons::Report, weapon);
    // Zero, negative numbers and numbers past the end all give an empty name, so list entry 0 is
    // never written.
    if (n <= 0 || n >= std::int64_t(sounds.size()))
        return {};
    // The list id MGUNINF is written as MGUNINF1; any other id is written as it is.
    return std::string(writtenSoundName(sounds[std::size_t(n)].id));
}

}  // namespace qrvn::core::game
