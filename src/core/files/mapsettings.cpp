/*
 * Carries out the commands that attach compiled settings to map files or remove them, either in
 * place or as copies written into a folder. Each command first runs its refusal checks, then reads
 * the map, then compiles the rules text in memory (attaching only), and builds the new content
 * with attachSettingsText or removeSettingsText. The in-place commands write through writeMapFile,
 * which keeps a .BAK of the map. The batch command compiles once for all maps and then handles
 * each map in turn: it refuses outputs that collide with inputs or with earlier copies, keeps any
 * existing output as .BAK and copies along the map's side files. Copies and backups written in one
 * run are tracked by lower-cased file name.
 */
#include "files/mapsettings.h"

#include "files/session.h"
#include "game/gamefolder.h"
#include "io/safewrite.h"
#include "platform/pathtext.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace qrvn::core {
namespace {

std::string fileErrorText(const FileError& e)
{
    // A failed write gives the save message with the system's reason, and every other kind of
    // error gives the load message.
    return e.kind == FileError::Kind::WriteFailed ? saveErrorMessage(utf8Text(e.path), e.systemText)
                                                  : loadErrorMessage(utf8Text(e.path));
}

// The rules text is an ordinary compile into one target, built in memory.
std::optional<std::vector<std::string>> compileRulesLines(const SettingsBlock& b,
                                                          CompileRequest request,
                                                          Progress& progress,
                                                          std::vector<CompileWarning>& warnings,
                                                          CompileStamp& stamp,
                                                          std::string& message)
{
    // The request is taken by value, so clearing its game folder here leaves the caller's request
    // unchanged.
    request.gameFolder.clear();
    CompileOutput compiled = compileText(b, request, progress);
    warnings = std::move(compiled.result.warnings);
    stamp = compiled.result.stamp;
    // Warnings and the stamp are passed out even when the compile fails.
    if (compiled.result.status != CompileStatus::Success) {
        message = compiled.result.message;
        return std::nullopt;
    }
    return std::move(compiled.text->main);
}

std::string lowerName(const std::filesystem::path& p)
{
    std::string s = utf8Text(p);
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A .mpr file always counts as a map. A .ini file counts only if it can be read and has a section
// named "basic" in any case, so a mission.ini with [BASIC] is taken and a plain rules.ini is not.
bool isMapInFolder(const std::filesystem::path& file)
{
    const std::string ext = lowerName(file.extension());
    if (ext == ".mpr")
        return true;
    if (ext != ".ini")
        return false;
    const auto text = readWholeFile(file);
    if (!text)
        return false;
    return std::ranges::any_of(readIniSections(*text),
                               [](const IniSection& s) { return lowerName(s.name) == "basic"; });
}

// Every line, the last included, ends in CR LF, the same line ends writeMapFile uses.
std::string linesText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

MapCommandResult attachSettingsToMap(const SettingsBlock& b,
                                     const std::filesystem::path& map,
                                     const CompileRequest& request,
                                     Progress& progress)
{
    MapCommandResult result;
    // Both refusals come before the map is read or anything is compiled.
    if (const OutputCheck check = checkOutput(map, request.inputs); check.refused()) {
        result.message = check.message;
        return result;
    }
    if (const auto sections = mapSectionsSetBy(b.extraRules()); !sections.empty()) {
        result.message = mapSectionsRefusal(sections);
        return result;
    }
    const auto original = readWholeFile(map);
    if (!original) {
        result.message = loadErrorMessage(utf8Text(map));
        return result;
    }
    // The compile runs only after the map has been read, so an unreadable map costs no compile.
    const auto rules = compileRulesLines(b, request, progress, result.warnings, result.stamp, result.message);
    if (!rules)
        return result;
    const MapEdit edit = attachSettingsText(*original, *rules);
    const MapFileResult written = writeMapFile(map, edit, kAttachedMessage);
    // The message is the error text when the write failed and the success message, with any
    // [Digest] note, otherwise.
    result.ok = !written.error;
    result.message = written.error ? fileErrorText(*written.error) : written.message;
    return result;
}

MapCommandResult removeSettingsFromMap(const std::filesystem::path& map)
{
    MapCommandResult result;
    if (const OutputCheck check = checkOutput(map); check.refused()) {
        result.message = check.message;
        return result;
    }
    const auto original = readWholeFile(map);
    if (!original) {
        result.message = loadErrorMessage(utf8Text(map));
        return result;
    }
    // Removing needs no compile, because the new content comes from the map file alone.
    const MapFileResult written = writeMapFile(map, removeSettingsText(*original), kRemovedMessage);
    result.ok = !written.error;
    result.message = written.error ? fileErrorText(*written.error) : written.message;
    return result;
}

std::vector<std::filesystem::path> mapsNamedBy(const std::vector<std::filesystem::path>& paths,
                                               std::vector<std::filesystem::path>& missing)
{
    std::vector<std::filesystem::path> maps;
    // A map named twice (or named and found in a folder named too) is attached once.
    const auto add = [&maps](const std::filesystem::path& m) {
        // Files are compared with sameFile rather than by path, so two spellings of one file are
        // added once.
        if (std::ranges::none_of(maps, [&](const std::filesystem::path& earlier) { return sameFile(earlier, m); }))
            maps.push_back(m);
    };
    for (const std::filesystem::path& p : paths) {
        std::error_code ec;
        // Only the folder's own entries are looked at. The found maps are sorted, so they are
        // attached in name order.
        if (std::filesystem::is_directory(p, ec)) {
            std::vector<std::filesystem::path> found;
            for (const auto& entry : std::filesystem::directory_iterator(p, ec))
                if (entry.is_regular_file(ec) && isMapInFolder(entry.path()))
                    found.push_back(entry.path());
            std::ranges::sort(found);
            for (const std::filesystem::path& f : found)
                add(f);
        } else if (std::filesystem::exists(p, ec)) {
            // A file named directly is taken whatever its extension.
            add(p);
        } else {
            missing.push_back(p);
        }
    }
    return maps;
}

std::vector<std::filesystem::path> sideFilesOf(const std::filesystem::path& map)
{
    std::vector<std::filesystem::path> side;
    // A map given without a folder is looked up in the current one.
    const std::filesystem::path folder = map.has_parent_path() ? map.parent_path() : std::filesystem::path(".");
    const std::string stem = lowerName(map.stem());
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& p = entry.path();
        // Side files are the other files with the same stem in any case, .BAK files left out. For
        // Map1.mpr that means map1.txt and MAP1.pkt, but not Map1.bak.
        if (!entry.is_regular_file(ec) || lowerName(p.stem()) != stem || p.filename() == map.filename()
            || lowerName(p.extension()) == ".bak")
            continue;
        side.push_back(p);
    }
    std::ranges::sort(side);
    return side;
}

BatchAttachResult attachSettingsToMaps(const SettingsBlock& b,
                                       const std::vector<std::filesystem::path>& maps,
                                       const std::filesystem::path& folder,
                                       const CompileRequest& request,
                                       Progress& progress)
{
    BatchAttachResult result;
    std::error_code ec;
    // A folder that does not exist yet is fine, because it is created after the compile.
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
        result.message = "\"" + utf8Text(folder) + "\" is not a folder; nothing was written.";
        return result;
    }
    if (const auto sections = mapSectionsSetBy(b.extraRules()); !sections.empty()) {
        result.message = mapSectionsRefusal(sections);
        return result;
    }
    // Every file the command reads; no copy may land on one of them.
    std::vector<std::vector<std::filesystem::path>> sides;
    std::vector<std::filesystem::path> inputs = request.inputs;
    for (const std::filesystem::path& map : maps) {
        sides.push_back(sideFilesOf(map));
        // A side file that is itself one of the maps is attached as a map, not copied raw.
        std::erase_if(sides.back(), [&](const std::filesystem::path& s) {
            return std::ranges::any_of(maps, [&](const std::filesystem::path& m) { return sameFile(m, s); });
        });
        // Every map and its side files join the inputs, so no copy or backup is written onto a
        // file this command reads.
        inputs.push_back(map);
        inputs.insert(inputs.end(), sides.back().begin(), sides.back().end());
    }
    const auto rules = compileRulesLines(b, request, progress, result.warnings, result.stamp, result.message);
    if (!rules)
        return result;
    // The output folder is only created once the compile has succeeded.
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) {
        result.message = saveErrorMessage(utf8Text(folder), ec ? ec.message() : "not a folder");
        return result;
    }
    result.compiled = true;
    // The copies written so far and what they copy: a later map must not replace one, but two maps
    // of one base name share their side files. The backups made so far: a later one must not
    // replace one either.
    std::map<std::string, std::filesystem::path> written;
    std::map<std::string, std::filesystem::path> backedUp;
    // A file of the output folder that is about to be replaced is kept as .BAK first; the refusal
    // when it cannot be, empty when the way is clear.
    const auto keepExisting = [&](const std::filesystem::path& out, BatchMapOutcome& outcome) -> std::string {
        if (!std::filesystem::exists(out, ec))
            return {};
        const std::filesystem::path backup = backupName(out);
        const std::string key = lowerName(backup.filename());
        if (key == lowerName(out.filename()))
            return "\"" + utf8Text(out) + "\" would be its own backup (.BAK); nothing was written for it.";
        // Replacing a backup or a copy made earlier in this run would lose that file, so the map
        // is refused instead.
        if (backedUp.contains(key) || written.contains(key))
            return "\"" + utf8Text(out) + "\" exists and its backup \"" + utf8Text(backup.filename())
                   + "\" was made for an earlier file; nothing was written for it.";
        // A backup, like a copy, must not land on an input.
        if (const OutputCheck check = checkOutput(backup, inputs); check.refused())
            return check.message;
        const auto previous = readWholeFile(out);
        if (!previous)
            return loadErrorMessage(utf8Text(out));
        if (auto error = writeFileAtomically(backup, *previous))
            return fileErrorText(*error);
        backedUp.emplace(key, out);
        outcome.backups.emplace_back(out, backup);
        return {};
    };
    for (std::size_t i = 0; i < maps.size(); ++i) {
        BatchMapOutcome& outcome = result.maps.emplace_back();
        outcome.map = maps[i];
        outcome.output = folder / maps[i].filename();
        progress.step("Attaching to " + utf8Text(maps[i].filename()));
        // Every target of this map is checked before anything for it is written, so a refused map
        // leaves the folder unchanged.
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> copies{{maps[i], outcome.output}};
        for (const std::filesystem::path& s : sides[i])
            copies.emplace_back(s, folder / s.filename());
        std::string refusal;
        for (const auto& [source, out] : copies) {
            // An output already written may be met again only from the same source. When a.mpr and
            // a.ini in one folder are both maps, they share a.txt and the second map passes; a.txt
            // taken from another folder is refused.
            if (const auto it = written.find(lowerName(out.filename())); it != written.end() && it->second != source) {
                refusal = "\"" + utf8Text(out) + "\" was written for an earlier map; nothing was written.";
                break;
            }
            if (const OutputCheck check = checkOutput(out, inputs); check.refused()) {
                refusal = check.message;
                break;
            }
        }
        if (!refusal.empty()) {
            outcome.message = refusal;
            continue;
        }
        const auto original = readWholeFile(maps[i]);
        if (!original) {
            outcome.message = loadErrorMessage(utf8Text(maps[i]));
            continue;
        }
        const MapEdit edit = attachSettingsText(*original, *rules);
        // The existing output is kept as .BAK only after the map was read, and just before it is
        // overwritten.
        if (std::string kept = keepExisting(outcome.output, outcome); !kept.empty()) {
            outcome.message = kept;
            continue;
        }
        if (auto error = writeFileAtomically(outcome.output, linesText(edit.lines))) {
            outcome.message = fileErrorText(*error);
            continue;
        }
        written.emplace(lowerName(outcome.output.filename()), maps[i]);
        outcome.ok = true;
        outcome.message = std::string(kAttachedMessage);
        if (edit.digestDropped)
            outcome.message += " The copy's [Digest] section was removed because it no longer matches the map.";
        // A failed side file sets ok to false and adds its reason to the message, but the map copy
        // stays written and the remaining side files are still tried.
        for (const std::filesystem::path& s : sides[i]) {
            const std::filesystem::path out = folder / s.filename();
            // The file was already written from this same source, because any other source was
            // refused above.
            if (written.contains(lowerName(out.filename())))
                continue;  // copied along with a map of the same base name
            std::string problem = keepExisting(out, outcome);
            if (problem.empty()) {
                const auto bytes = readWholeFile(s);
                // A side file that cannot be read is reported as unreadable, which gives the load
                // message.
                std::optional<FileError> error =
                    bytes ? writeFileAtomically(out, *bytes)
                          : std::optional<FileError>(FileError{FileError::Kind::Unreadable, s, 0, {}, {}});
                if (error)
                    problem = fileErrorText(*error);
            }
            if (!problem.empty()) {
                outcome.ok = false;
                outcome.message += " " + problem;
                continue;
            }
            written.emplace(lowerName(out.filename()), s);
            outcome.sideFiles.push_back(out);
        }
    }
    return result;
}

std::string batchSummary(const BatchAttachResult& result)
{
    std::string text;
    for (const BatchMapOutcome& m : result.maps) {
        text += utf8Text(m.map) + ": " + (m.ok ? "" : "not attached: ") + m.message;
        for (const std::filesystem::path& s : m.sideFiles)
            text += (&s == &m.sideFiles.front() ? " Copied along: " : ", ") + utf8Text(s.filename());
        for (const auto& [file, backup] : m.backups)
            text += " Kept the earlier " + utf8Text(file.filename()) + " as " + utf8Text(backup.filename()) + ".";
        text += "\n";
    }
    return text;
}

}  // namespace qrvn::core
