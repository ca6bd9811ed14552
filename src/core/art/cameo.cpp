/*
 * Works out which cameo file the game would load for an object record, and decodes and keeps those
 * pictures. graphicName picks the image name from a settings block: the custom identifier, then
 * the Image field's entry, then the record's stock identifier. objectCameoName applies the naming
 * rules, and cameoFileName adds the structure TechLevel and fake rules. CameoLibrary looks each
 * name up through GameArchives and reads the palette once, on first need. It draws frame 0 of the
 * shape and keeps the result by upper-case name, failures included, until clear().
 */
#include "art/cameo.h"

#include "art/shape.h"
#include "model/catalogue.h"
#include "text/asciitext.h"

#include <algorithm>
#include <array>

namespace qrvn::core::art {

namespace {

// superweaponCameo walks this table and takes the first entry that matches the weapon.
constexpr SuperweaponInfo kSuperweapons[] = {
    {Superweapon::Sonar, "SONRICON.SHP", "Sonar Pulse"},
    {Superweapon::Nuke, "ATOMICON.SHP", "Atom Bomb"},
    {Superweapon::Chronosphere, "WARPICON.SHP", "Chronosphere"},
    {Superweapon::ParaBomb, "PBMBICON.SHP", "Parabombs"},
    {Superweapon::Paratroopers, "PINFICON.SHP", "Paratroopers"},
    {Superweapon::SpyPlane, "CAMICON.SHP", "Spy Plane"},
    {Superweapon::IronCurtain, "INFXICON.SHP", "Iron Curtain"},
    {Superweapon::Gps, "GPSSICON.SHP", "GPS Satellite"},
};

// The game's fake structures, by identifier.
constexpr std::string_view kFakes[] = {"FACF", "WEAF", "SYRF", "SPEF", "DOMF"};

// For each group, this pairs the field that holds a custom identifier with the field whose value
// is resolved through its reference list.
struct ImageFields
{
    const Field* image;
    const Field* custom;
};

// Only these three groups have cameo names. Any other group gives nothing, so graphicName returns
// an empty string for it.
std::optional<ImageFields> imageFields(GroupId group)
{
    switch (group) {
    case GroupId::Infantry:
        return ImageFields{&fields::infantry::Image, &fields::customInfantry::Image};
    case GroupId::Vehicles:
        return ImageFields{&fields::vehicles::Image, &fields::customVehicles::Image};
    case GroupId::Structures:
        return ImageFields{&fields::structures::Image, &fields::customStructures::Image};
    default:
        return std::nullopt;
    }
}

}  // namespace

std::string graphicName(const SettingsBlock& block, GroupId group, int record)
{
    const auto f = imageFields(group);
    const std::span<const ObjectEntry> list = objectList(group);
    // Records count from 1, so record 1 is list[0]. A record of 0, or one past the list, gives an
    // empty name, and cameoFileName turns that into no cameo.
    if (!f || record < 1 || std::size_t(record) > list.size())
        return {};
    // A non-empty custom identifier wins over the Image field.
    if (std::string custom = block.getString(*f->custom, record); !custom.empty())
        return custom;
    // When the Image field's value resolves to an entry of its reference list, that entry's
    // identifier is the graphic. Otherwise the record's stock identifier is used.
    if (const auto entry = refEntry(f->image->ref, block.getInt(*f->image, record)))
        return std::string(entry->id);
    return std::string(list[std::size_t(record - 1)].id);
}

std::string objectCameoName(GroupId group, std::string_view graphic, bool fake)
{
    // Infantry keep only four characters before the name is upper-cased. A graphic "abcdef" gives
    // "ABCDICON".
    std::string name = text::upperAscii(group == GroupId::Infantry ? graphic.substr(0, 4) : graphic) + "ICON";
    // "ICON" is always appended, so index 3 always exists. A four-letter graphic "ABCD" loses its
    // own fourth character and becomes "ABCFICON".
    if (fake)
        name[3] = 'F';  // "GAP" + "ICON" gives "GAPFCON", as the game's own buffer does
    return name + ".SHP";
}

bool isFakeStructure(int record)
{
    const std::span<const ObjectEntry> list = structureList();
    if (record < 1 || std::size_t(record) > list.size())
        return false;
    // This compares the record's stock identifier, not any rules value, against the fake list.
    return std::find(std::begin(kFakes), std::end(kFakes), list[std::size_t(record - 1)].id) != std::end(kFakes);
}

std::optional<std::string> cameoFileName(const SettingsBlock& block, GroupId group, int record)
{
    const std::string graphic = graphicName(block, group, record);
    if (graphic.empty())
        return std::nullopt;
    if (group == GroupId::Structures) {
        // This is checked before any name is built, so such a structure gives no file name and
        // objectCameo returns m_none.
        if (block.getInt(fields::structures::TechLevel, record) == -1)
            return std::nullopt;
        return objectCameoName(group, graphic, isFakeStructure(record));
    }
    return objectCameoName(group, graphic, false);
}

std::span<const SuperweaponInfo> superweapons()
{
    return kSuperweapons;
}

std::span<const std::string> knownArtNames()
{
    // The list is built once, on the first call. A function-local static is initialised only once
    // even when several threads call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (GroupId g : {GroupId::Infantry, GroupId::Vehicles, GroupId::Structures}) {
            const bool structures = g == GroupId::Structures;
            const std::span<const ObjectEntry> list = objectList(g);
            for (std::size_t i = 0; i < list.size(); ++i) {
                out.push_back(objectCameoName(g, list[i].id, false));
                // The F-named variant is added only for structures whose stock identifier is in
                // kFakes.
                if (structures && isFakeStructure(int(i + 1)))
                    out.push_back(objectCameoName(g, list[i].id, true));
            }
        }
        for (const ListEntry& e : vehicleImageList())
            out.push_back(objectCameoName(GroupId::Vehicles, e.id, false));
        for (const SuperweaponInfo& s : kSuperweapons)
            out.emplace_back(s.icon);
        for (std::string_view n : {"TEMPERAT.PAL",
                                   "SNOW.PAL",
                                   "INTERIOR.PAL",
                                   "REDALERT.MIX",
                                   "LOCAL.MIX",
                                   "HIRES.MIX",
                                   "LORES.MIX",
                                   "HIRES1.MIX",
                                   "LORES1.MIX",
                                   "EXPAND.MIX",
                                   "EXPAND2.MIX",
                                   "MAIN.MIX",
                                   "CONQUER.MIX",
                                   "RULES.INI",
                                   "AFTRMATH.INI"})
            out.emplace_back(n);
        // The lists can name the same file more than once, so the result is sorted and repeats are
        // dropped.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }();
    return names;
}

CameoLibrary::CameoLibrary(const std::filesystem::path& gameFolder)
    : m_archives(gameFolder)
{}

CameoLibrary::CameoLibrary(const std::filesystem::path& gameFolder, ArtEdition edition)
    : m_archives(gameFolder, edition)
{}

bool CameoLibrary::hasArt() const
{
    // With no archives mounted, find can only succeed on a loose file, so this is true only when
    // the palette is lying in the folder.
    return !m_archives.archives().empty() || m_archives.find(kCameoPalette).status == GameFile::Status::Found;
}

const Palette* CameoLibrary::palette()
{
    // The flag is set before reading, so a missing or broken palette is tried once and its problem
    // text is kept.
    if (!m_paletteRead) {
        m_paletteRead = true;
        const GameFile file = m_archives.find(kCameoPalette);
        if (file.status == GameFile::Status::Found) {
            auto read = readPalette(file.bytes);
            if (read)
                m_palette = *read;
            else
                m_paletteProblem = std::string(kCameoPalette) + " (" + file.where + "): " + read.error;
        } else {
            m_paletteProblem =
                file.status == GameFile::Status::Missing ? std::string(kCameoPalette) + " not found" : file.error;
        }
    }
    // The pointer refers to m_palette and stays valid as long as the library does.
    return m_palette ? &*m_palette : nullptr;
}

const std::string& CameoLibrary::paletteProblem()
{
    (void)palette();
    return m_paletteProblem;
}

const Cameo& CameoLibrary::cameo(std::string_view file)
{
    // Upper-casing the key makes "e1icon.shp" and "E1ICON.SHP" share one cache entry.
    const std::string key = text::upperAscii(file);
    if (const auto it = m_cache.find(key); it != m_cache.end())
        return it->second;
    Cameo c;
    c.file = key;
    const GameFile found = m_archives.find(key);
    c.where = found.where;
    if (found.status == GameFile::Status::Missing) {
        c.status = Cameo::Status::Missing;
    } else if (found.status == GameFile::Status::Failed) {
        c.status = Cameo::Status::Failed;
        c.error = found.error;
    } else if (const Palette* colours = palette(); !colours) {
        c.status = Cameo::Status::Failed;
        c.error = m_paletteProblem;
    } else if (auto shape = decodeShape(found.bytes, 1); !shape) {
        c.status = Cameo::Status::Failed;
        c.error = key + " (" + found.where + "): " + shape.error;
    } else {
        c.status = Cameo::Status::Found;
        c.image = renderFrame(*shape, 0, *colours);
    }
    // Missing and failed results are cached too, so they are not retried until clear(). Nodes of a
    // std::map do not move when others are inserted, so references returned earlier stay valid
    // until clear().
    return m_cache.emplace(key, std::move(c)).first->second;
}

const Cameo& CameoLibrary::objectCameo(const SettingsBlock& block, GroupId group, int record)
{
    const auto file = cameoFileName(block, group, record);
    // m_none is a default Cameo: Missing, with an empty file name.
    return file ? cameo(*file) : m_none;
}

const Cameo& CameoLibrary::superweaponCameo(Superweapon weapon)
{
    for (const SuperweaponInfo& s : kSuperweapons)
        if (s.weapon == weapon)
            return cameo(s.icon);
    return m_none;
}

void CameoLibrary::clear()
{
    // Only pictures are forgotten; the palette, once read, stays.
    m_cache.clear();
}

}  // namespace qrvn::core::art
