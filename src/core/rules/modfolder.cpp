/*
 * Builds what a Remastered mod folder needs: the ccmod.json text, a folder name Windows can hold,
 * the folder layout and the list of files to write. parseModVersion turns typed version text into
 * the manifest's two numbers. modFolderProblem rejects a request that cannot be written, while
 * modFolder and files build paths from the name as it stands and check nothing. Only
 * defaultRemasteredModsFolder touches the disk.
 */
#include "rules/modfolder.h"

#include "platform/pathtext.h"

#include <charconv>
#include <cstdio>

namespace qrvn::core {
namespace {

namespace fs = std::filesystem;

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::optional<int> wholeNumber(std::string_view text)
{
    int v = 0;
    // Signs are refused here because from_chars would take a leading "-". A partial read such as
    // "12a", or a value past int's range, fails below.
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::pair<int, int>> parseModVersion(std::string_view text)
{
    // "2.5" gives (2, 5), and "3" gives (3, 0) because no dot means version_low 0. "1." fails
    // because the empty part after the dot is no number, and "0.9" fails on the high part.
    const auto dot = text.find('.');
    const auto high = wholeNumber(text.substr(0, dot));
    const auto low = dot == std::string_view::npos ? std::optional<int>(0) : wholeNumber(text.substr(dot + 1));
    if (!high || !low || *high < 1)
        return std::nullopt;
    return std::pair{*high, *low};
}

std::string modManifestJson(const ModManifest& m)
{
    std::string out = "{\r\n";
    out += "  \"name\": " + jsonString(m.name) + ",\r\n";
    out += "  \"description\": " + jsonString(m.description) + ",\r\n";
    out += "  \"author\": " + jsonString(m.author) + ",\r\n";
    out += "  \"load_order\": " + std::to_string(m.loadOrder) + ",\r\n";
    out += "  \"version_high\": " + std::to_string(m.versionHigh) + ",\r\n";
    out += "  \"version_low\": " + std::to_string(m.versionLow) + ",\r\n";
    out += "  \"game_type\": \"RA\"\r\n";
    out += "}\r\n";
    return out;
}

std::string modFolderName(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool bad = u < 0x20 || u == 0x7F || std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos;
        // Each byte maps to one byte, so "My Mod: v2. " becomes "My Mod_ v2": the colon becomes
        // "_", and the trailing space and dot are cut below.
        out += bad ? '_' : c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    return out;
}

fs::path ModFolderRequest::modFolder() const
{
    const std::string name = modFolderName(manifest.name);
    const fs::path own = pathFromUtf8(name);
    if (!workshop)
        return folder / own;
    // With the name "Tanks" this gives DIR/Tanks_Workshop/Tanks.
    return folder / pathFromUtf8(name + std::string(kWorkshopSuffix)) / own;
}

std::vector<fs::path> ModFolderRequest::files(bool withAftermath) const
{
    const fs::path mod = modFolder();
    const fs::path data = mod / fs::path(kModDataFolder);
    std::vector<fs::path> out{
        mod / fs::path(kModManifestName), mod / fs::path(kModRulesName), data / fs::path(kModRulesName)};
    if (withAftermath) {
        out.push_back(mod / fs::path(kModAftermathName));
        out.push_back(data / fs::path(kModAftermathName));
    }
    return out;
}

std::optional<std::string> modFolderProblem(const ModFolderRequest& request)
{
    // The checks run in this order and only the first problem found is returned.
    if (modFolderName(request.manifest.name).empty())
        return "the mod needs a name (letters a folder name can hold)";
    if (request.manifest.versionHigh < 1)
        return "the mod's version must be 1.0 or above: the game refuses version_high 0";
    if (request.manifest.versionLow < 0 || request.manifest.loadOrder < 0)
        return "the mod's version and load order cannot be negative";
    if (request.folder.empty())
        return "no folder was given for the mod";
    return std::nullopt;
}

std::optional<fs::path> defaultRemasteredModsFolder(const fs::path& documents)
{
    std::error_code ec;
    const fs::path folder = documents / fs::path(kRemasteredModsFolder);
    if (!documents.empty() && fs::is_directory(folder, ec))
        return folder;
    return std::nullopt;
}

}  // namespace qrvn::core
