#include "files/mapfile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

namespace qrvn::core {
namespace {

struct MapSection
{
    std::string_view readAs;
    std::string_view header;
};
constexpr std::array<MapSection, 6> kMapSections{{
    {"BASIC", "[Basic]"},
    {"MAP", "[Map]"},
    {"WAYPOINTS", "[Waypoints]"},
    {"MapPack", "[MapPack]"},
    {"TERRAIN", "[TERRAIN]"},
    {"OverlayPack", "[OverlayPack]"},
}};

std::string upper(std::string_view s)
{
    std::string u(s);
    std::transform(
        u.begin(), u.end(), u.begin(), [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return u;
}

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string keyOf(std::string_view line)
{
    const auto eq = line.find('=');
    return upper(trim(eq == std::string_view::npos ? line : line.substr(0, eq)));
}

bool isMapSection(std::string_view name)
{
    const std::string u = upper(name);
    return std::any_of(
        kMapSections.begin(), kMapSections.end(), [&](const MapSection& m) { return upper(m.readAs) == u; });
}

bool isDigest(std::string_view name)
{
    return upper(name) == "DIGEST";
}

// The first section of that name, ignoring case, as the private-profile reader finds it.
const IniSection* findSection(const std::vector<IniSection>& sections, std::string_view name)
{
    const std::string u = upper(name);
    for (const IniSection& s : sections)
        if (upper(s.name) == u)
            return &s;
    return nullptr;
}

// The lines of a section that fit the reader's buffer: each line takes its length plus one.
std::vector<std::string> throughBuffer(const std::vector<std::string>& lines)
{
    std::vector<std::string> kept;
    std::size_t used = 0;
    for (const std::string& line : lines) {
        const std::size_t room = kProfileSectionBuffer - 1 - used;  // the list ends with one more NUL
        if (room <= 1)
            break;
        if (line.size() + 1 > room) {
            kept.push_back(line.substr(0, room - 1));
            break;
        }
        kept.push_back(line);
        used += line.size() + 1;
    }
    return kept;
}

// The lines of `s` the footprint does not claim; all of them for a section outside it.
std::vector<std::string> unclaimedLines(const IniSection& s, const RulesFootprint& footprint)
{
    const auto it = footprint.find(upper(s.name));
    if (it == footprint.end())
        return s.lines;
    std::vector<std::string> kept;
    if (it->second.empty())
        return kept;
    for (const std::string& line : s.lines)
        if (!it->second.contains(keyOf(line)))
            kept.push_back(line);
    return kept;
}

void appendSection(std::vector<std::string>& out, std::string_view name, const std::vector<std::string>& lines)
{
    out.push_back("[" + std::string(name) + "]");
    out.insert(out.end(), lines.begin(), lines.end());
    out.emplace_back();
}

// The map's own content: the six sections, then every other section the rules do not claim.
// Sections the rules share are returned in `shared` for the caller to merge.
MapEdit mapOwnContent(const std::vector<IniSection>& sections,
                      const RulesFootprint& footprint,
                      std::map<std::string, std::vector<std::string>>* shared)
{
    MapEdit edit;
    edit.lines = mapText(sections);
    std::set<std::string> seen;
    for (const IniSection& s : sections) {
        const std::string u = upper(s.name);
        if (isMapSection(s.name) || !seen.insert(u).second)
            continue;
        if (isDigest(s.name)) {
            edit.digestDropped = true;
            continue;
        }
        std::vector<std::string> kept = unclaimedLines(s, footprint);
        if (footprint.contains(u)) {
            if (shared && !kept.empty())
                (*shared)[u] = std::move(kept);
            else if (!kept.empty())
                appendSection(edit.lines, s.name, kept);
            continue;
        }
        appendSection(edit.lines, s.name, kept);
    }
    return edit;
}

}  // namespace

std::vector<IniSection> readIniSections(std::string_view text)
{
    std::vector<IniSection> sections;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto end = text.find('\n', pos);
        const std::string_view raw =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close != std::string_view::npos) {
                sections.push_back({std::string(trim(line.substr(1, close - 1))), {}});
                continue;
            }
        }
        if (!sections.empty())
            sections.back().lines.emplace_back(line);
    }
    return sections;
}

std::vector<std::string> mapText(const std::vector<IniSection>& sections)
{
    std::vector<std::string> out;
    for (const MapSection& m : kMapSections) {
        if (const IniSection* s = findSection(sections, m.readAs); s && !s->lines.empty()) {
            out.emplace_back(m.header);
            const auto lines = throughBuffer(s->lines);
            out.insert(out.end(), lines.begin(), lines.end());
        }
        out.emplace_back();
    }
    return out;
}

RulesFootprint footprintOf(const std::vector<std::string>& rulesLines)
{
    RulesFootprint footprint;
    std::set<std::string>* current = nullptr;
    for (const std::string& raw : rulesLines) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[' && line.find(']') != std::string_view::npos) {
            current = &footprint[upper(trim(line.substr(1, line.find(']') - 1)))];
            continue;
        }
        if (current && line.find('=') != std::string_view::npos)
            current->insert(keyOf(line));
    }
    return footprint;
}

MapEdit removeSettingsText(std::string_view mapFile, const RulesFootprint& footprint)
{
    return mapOwnContent(readIniSections(mapFile), footprint, nullptr);
}

MapEdit attachSettingsText(std::string_view mapFile,
                           const std::vector<std::string>& rulesLines,
                           const RulesFootprint& footprint)
{
    std::map<std::string, std::vector<std::string>> shared;
    MapEdit edit = mapOwnContent(readIniSections(mapFile), footprint, &shared);
    // The rules text, with the map's own keys added at the end of each section both hold.
    std::string section;
    const auto flushShared = [&] {
        if (const auto it = shared.find(section); it != shared.end()) {
            edit.lines.insert(edit.lines.end(), it->second.begin(), it->second.end());
            shared.erase(it);
        }
    };
    for (const std::string& raw : rulesLines) {
        const std::string_view line = trim(raw);
        if (!line.empty() && line.front() == '[' && line.find(']') != std::string_view::npos) {
            flushShared();
            section = upper(trim(line.substr(1, line.find(']') - 1)));
        }
        edit.lines.push_back(raw);
    }
    flushShared();
    // Shared sections the rules text turned out not to write keep their map keys.
    for (const auto& [name, lines] : shared)
        appendSection(edit.lines, name, lines);
    return edit;
}

std::filesystem::path backupPathFor(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    backup.replace_extension(".BAK");
    return backup;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return text;
}

MapFileResult writeMapFile(const std::filesystem::path& file, const MapEdit& edit, std::string_view successMessage)
{
    MapFileResult result;
    const auto previous = readWholeFile(file);
    if (!previous) {
        result.error = FileError{FileError::Kind::Unreadable, file, 0, {}, "the map file could not be read"};
        return result;
    }
    if (auto error = writeFileAtomically(backupPathFor(file), *previous)) {
        result.error = std::move(error);
        return result;
    }
    std::string text;
    for (const std::string& line : edit.lines) {
        text += line;
        text += "\r\n";
    }
    if (auto error = writeFileAtomically(file, text)) {
        result.error = std::move(error);
        return result;
    }
    result.message = std::string(successMessage);
    if (edit.digestDropped)
        result.message += kDigestDroppedNote;
    return result;
}

}  // namespace qrvn::core
