#include "files/mapfile.h"

#include "text/asciitext.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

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
    {"MAPPACK", "[MapPack]"},
    {"TERRAIN", "[TERRAIN]"},
    {"OVERLAYPACK", "[OverlayPack]"},
}};

using text::upperAscii;

std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The key of a line as the game looks it up: the text before "=", trimmed; case matters.
std::string_view keyOf(std::string_view line)
{
    const auto eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : trim(line.substr(0, eq));
}

// The name of a section header line (trimmed): "[" ... "]", the text between trimmed.
std::optional<std::string_view> headerName(std::string_view line)
{
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

bool isMapSection(std::string_view name)
{
    const std::string u = upperAscii(name);
    return std::any_of(kMapSections.begin(), kMapSections.end(), [&](const MapSection& m) { return m.readAs == u; });
}

bool isDigest(std::string_view name)
{
    return upperAscii(name) == "DIGEST";
}

bool isRulesTextStart(std::string_view trimmedLine)
{
    return trimmedLine.starts_with(kRulesTextStart);
}

// Sections in order of first appearance; one written twice is joined into the first. The six map
// sections are found whatever their case (as the map editor writes them); every other name as
// the game looks it up, case and all.
class SectionList
{
public:
    IniSection& section(std::string_view name)
    {
        const bool map = isMapSection(name);
        const auto [it, added] =
            m_index.try_emplace({map, map ? upperAscii(name) : std::string(name)}, m_sections.size());
        if (added)
            m_sections.push_back({std::string(name), {}});
        return m_sections[it->second];
    }
    std::vector<IniSection> take() { return std::move(m_sections); }

private:
    std::vector<IniSection> m_sections;
    std::map<std::pair<bool, std::string>, std::size_t> m_index;
};

void appendSection(std::vector<std::string>& out, const IniSection& s)
{
    out.push_back("[" + s.name + "]");
    out.insert(out.end(), s.lines.begin(), s.lines.end());
    out.emplace_back();
}

}  // namespace

std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'))
                  + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r')) + 1);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<IniSection> readIniSections(std::string_view text)
{
    std::vector<IniSection> sections;
    for (const std::string_view raw : textLines(text)) {
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (const auto name = headerName(line))
            sections.push_back({std::string(*name), {}});
        else if (!sections.empty())
            sections.back().lines.emplace_back(line);
    }
    return sections;
}

std::vector<std::string> mapText(const std::vector<IniSection>& sections)
{
    std::vector<std::string> out;
    for (const MapSection& m : kMapSections) {
        bool headerWritten = false;
        for (const IniSection& s : sections) {
            if (upperAscii(s.name) != m.readAs || s.lines.empty())
                continue;
            if (!headerWritten)
                out.emplace_back(m.header);
            headerWritten = true;
            out.insert(out.end(), s.lines.begin(), s.lines.end());
        }
        out.emplace_back();
    }
    return out;
}

MapContent mapOwnContent(std::string_view mapFile)
{
    MapContent content;
    SectionList own;
    IniSection* current = nullptr;    // where the next map line goes; none inside our own lines
    bool inRules = false;             // past the first line of the rules text
    std::string_view rulesSection;    // the section of the rules text being read
    bool rulesSectionIgnored = true;  // a section the map does not keep ([Digest])
    for (const std::string_view raw : textLines(mapFile)) {
        const std::string_view line = trim(raw);
        if (line.empty())
            continue;
        if (!inRules && isRulesTextStart(line)) {
            inRules = true;
            current = nullptr;
            continue;
        }
        if (const auto name = headerName(line)) {
            current = nullptr;
            if (isDigest(*name)) {
                content.digestDropped = true;
                rulesSectionIgnored = true;
            } else if (inRules) {
                rulesSection = *name;
                rulesSectionIgnored = false;
            } else {
                current = &own.section(*name);
            }
            continue;
        }
        if (inRules && line == kMapOwnKeysLine) {
            current = rulesSectionIgnored ? nullptr : &own.section(rulesSection);
            continue;
        }
        if (!current)
            continue;
        if (line.front() != ';') {
            current->lines.emplace_back(line);
        } else if (inRules) {
            // A map line the rules set, kept as a comment; anything else there is no map line.
            const std::string_view kept = trim(line.substr(1));
            if (!kept.empty() && kept.front() != ';' && !headerName(kept))
                current->lines.emplace_back(kept);
        }
    }
    content.sections = own.take();
    return content;
}

bool carriesSettings(std::string_view mapFile)
{
    for (std::size_t at = mapFile.find(kRulesTextStart); at != std::string_view::npos;
         at = mapFile.find(kRulesTextStart, at + 1)) {
        const auto lineStart = mapFile.find_last_of("\r\n", at);
        if (trim(mapFile.substr(lineStart == std::string_view::npos ? 0 : lineStart + 1,
                                at - (lineStart == std::string_view::npos ? 0 : lineStart + 1)))
                .empty())
            return true;
    }
    return false;
}

MapEdit removeSettingsText(std::string_view mapFile)
{
    MapContent content = mapOwnContent(mapFile);
    MapEdit edit;
    edit.digestDropped = content.digestDropped;
    edit.lines = mapText(content.sections);
    for (const IniSection& s : content.sections)
        if (!isMapSection(s.name))
            appendSection(edit.lines, s);
    return edit;
}

MapEdit attachSettingsText(std::string_view mapFile, const std::vector<std::string>& rulesLines)
{
    MapContent content = mapOwnContent(mapFile);
    MapEdit edit;
    edit.digestDropped = content.digestDropped;
    edit.lines = mapText(content.sections);

    // The map's sections the rules text also writes, and the keys it sets in them (a section
    // written twice sets the keys of both); the map's other sections come first.
    std::vector<std::string_view> rulesSections;
    for (const std::string& raw : rulesLines)
        if (const auto name = headerName(trim(raw)))
            rulesSections.push_back(*name);
    std::sort(rulesSections.begin(), rulesSections.end());
    std::map<std::string_view, const IniSection*> shared;
    for (const IniSection& s : content.sections) {
        if (isMapSection(s.name))
            continue;
        if (std::binary_search(rulesSections.begin(), rulesSections.end(), std::string_view(s.name)))
            shared.emplace(s.name, &s);
        else
            appendSection(edit.lines, s);
    }
    std::map<std::string_view, std::set<std::string_view>> rulesKeys;
    if (!shared.empty()) {
        std::set<std::string_view>* keys = nullptr;
        for (const std::string& raw : rulesLines) {
            const std::string_view line = trim(raw);
            if (line.empty() || line.front() == ';')
                continue;
            if (const auto name = headerName(line))
                keys = shared.contains(*name) ? &rulesKeys[*name] : nullptr;
            else if (keys && !keyOf(line).empty())
                keys->insert(keyOf(line));
        }
    }

    // The rules text; the first section of each name both hold gets the map's lines at its end,
    // just before the next header, so that nothing of ours stands between them and the next
    // section. Those whose key the rules set there are commented out.
    edit.lines.reserve(edit.lines.size() + rulesLines.size());
    const IniSection* pending = nullptr;  // the map section to join into the current one
    const auto flush = [&] {
        if (!pending)
            return;
        const std::set<std::string_view>& keys = rulesKeys[pending->name];
        edit.lines.emplace_back(kMapOwnKeysLine);
        for (const std::string& line : pending->lines) {
            const std::string_view key = keyOf(line);
            edit.lines.push_back(!key.empty() && keys.contains(key) ? ";" + line : line);
        }
        pending = nullptr;
    };
    for (const std::string& raw : rulesLines) {
        if (const auto name = headerName(trim(raw))) {
            flush();
            if (const auto it = shared.find(*name); it != shared.end()) {
                pending = it->second;
                shared.erase(it);
            }
        }
        edit.lines.push_back(raw);
    }
    flush();
    return edit;
}

std::vector<std::string> mapSectionsSetBy(std::string_view rulesText)
{
    std::vector<std::string> found;
    for (const IniSection& s : readIniSections(rulesText)) {
        if (!isMapSection(s.name) && !isDigest(s.name))
            continue;
        const std::string header = "[" + s.name + "]";
        if (std::find(found.begin(), found.end(), header) == found.end())
            found.push_back(header);
    }
    return found;
}

std::string mapSectionsRefusal(const std::vector<std::string>& headers)
{
    std::string list;
    for (const std::string& h : headers)
        list += (list.empty() ? "" : ", ") + h;
    return "The extra rules set " + list + ", which a map holds itself; a map would then have "
           + (headers.size() == 1 ? "it" : "them")
           + " twice. Remove these sections from the extra rules; nothing was attached.";
}

std::filesystem::path backupPathFor(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    backup.replace_extension(".BAK");
    return backup;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file)
{
    // A folder opens as a stream on some systems and fails only at the first read.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return std::nullopt;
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
    // A map that carries our settings already has its backup from before they were attached.
    const std::filesystem::path backup = backupPathFor(file);
    std::error_code ec;
    const bool keepBackup = carriesSettings(*previous) && std::filesystem::exists(backup, ec);
    if (!keepBackup) {
        if (auto error = writeFileAtomically(backup, *previous)) {
            result.error = std::move(error);
            return result;
        }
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
