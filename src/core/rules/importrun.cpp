#include "rules/importrun.h"

#include "game/gamekeys.h"
#include "io/inputread.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/extrarules.h"
#include "rules/importlog.h"
#include "rules/importsteps.h"
#include "text/numberparse.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qrvn::core {

namespace {

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// The custom names of the records a Merge import does not read: they keep their identifiers,
/// as every other value of an unselected record does.
void keepUnselectedCustomNames(const ImportSelection& sel, const SettingsBlock& before, SettingsBlock& block)
{
    struct CustomList
    {
        ImportGroup group;
        GroupId custom;
    };
    static constexpr CustomList kLists[] = {{ImportGroup::Vehicles, GroupId::CustomVehicles},
                                            {ImportGroup::Structures, GroupId::CustomStructures},
                                            {ImportGroup::Infantry, GroupId::CustomInfantry},
                                            {ImportGroup::Projectiles, GroupId::CustomProjectiles},
                                            {ImportGroup::Weapons, GroupId::CustomWeapons}};
    for (const CustomList& l : kLists) {
        const Group& g = group(l.custom);
        for (int n = 1; n <= g.records; ++n)
            if (!sel.record(l.group, n))
                block.setString(g.fields.front(), before.getString(g.fields.front(), n), n);
    }
}

/// The name of a header line as the game reads it (the trimmed text between "[" and the first
/// "]"), or nullopt when the line is no header.
std::optional<std::string_view> headerName(std::string_view line)
{
    const std::size_t close = line.find(']');
    if (line.empty() || line.front() != '[' || close == std::string_view::npos)
        return std::nullopt;
    return text::trimmed(line.substr(1, close - 1));
}

// The keys whose value the game resets to a constant when a file holds their section without
// them: read on top of the rules file, such a section of the Aftermath file does not keep the
// rules file's value. Sections and keys in the game's spelling, which alone it finds.
std::vector<std::pair<std::string_view, std::string_view>> keysResetWhenAbsent(std::string_view name)
{
    using Keys = std::vector<std::pair<std::string_view, std::string_view>>;
    const auto in = [&name](auto list) {
        return std::ranges::any_of(list, [&name](const auto& e) { return e.id == name; });
    };
    if (name == "General")
        return Keys{{"Incoming", "0"}};
    if (name == "Aftermath")
        return Keys{{"CarrierLaunchDelay", "120"}};
    if (in(difficultyList()))
        return Keys{{"FirePower", "1"},
                    {"Groundspeed", "1"},
                    {"Airspeed", "1"},
                    {"Armor", "1"},
                    {"ROF", "1"},
                    {"Cost", "1"},
                    {"BuildTime", "1"},
                    {"RepairDelay", ".02"},
                    {"BuildDelay", ".03"},
                    {"BuildSlowdown", "no"},
                    {"DestroyWalls", "yes"},
                    {"ContentScan", "no"}};
    if (in(landList()))
        return Keys{{"Foot", "100%"}, {"Track", "100%"}, {"Wheel", "100%"}, {"Float", "100%"}, {"Buildable", "no"}};
    if (in(projectileList()))
        return Keys{{"Image", "none"}};
    if (in(warheadList()))
        return Keys{{"Verses", "100%,100%,100%,100%,100%"}};
    if (name == "Powerups") {
        Keys keys;
        for (const ListEntry& e : powerupList())
            keys.emplace_back(e.id, "0,NONE");
        return keys;
    }
    return {};
}

// Gives every section of the second file (filtered lines from `start` on) the constant of each
// key that the game resets when the section lacks it. A line without a value does not count:
// the game drops it.
void addResetKeys(RulesLines& lines, std::size_t start)
{
    for (std::size_t i = start; i < lines.size(); ++i) {
        const auto name = headerName(lines[i]);
        if (!name)
            continue;
        const auto keys = keysResetWhenAbsent(*name);
        if (keys.empty())
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !headerName(lines[end]))
            ++end;
        std::vector<std::string> added;
        for (const auto& [key, value] : keys) {
            const bool present = std::any_of(lines.begin() + std::ptrdiff_t(i) + 1,
                                             lines.begin() + std::ptrdiff_t(end),
                                             [&key](const std::string& l) {
                                                 const std::size_t eq = l.find('=');
                                                 const std::string_view view(l);
                                                 return eq != std::string::npos
                                                        && text::trimmed(view.substr(0, eq)) == key
                                                        && !text::trimmed(view.substr(eq + 1)).empty();
                                             });
            if (!present)
                added.push_back(std::string(key) + "=" + std::string(value));
        }
        lines.insert(lines.begin() + std::ptrdiff_t(end), added.begin(), added.end());
        i = end + added.size() - 1;
    }
}

void startFrom(const ImportRequest& request, SettingsBlock& block)
{
    if (request.options.mode == ImportMode::Normal) {
        resetAll(block, request.now);
        return;
    }
    // Merge: the main block keeps its values; the custom names block is cleared, except for
    // the records the selection leaves out.
    const SettingsBlock before = block;
    resetAll(block, request.now);
    block.mainBytes() = before.mainBytes();
    block.setExtraRules(before.extraRules());
    if (!request.options.selection.everything())
        keepUnselectedCustomNames(request.options.selection, before, block);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// Whether the lines are a map or mission: they hold the scenario's [Basic] section.
bool isScenario(const SectionIndex& sections)
{
    return sections.find("[Basic]") != nullptr;
}

std::string_view sectionName(std::string_view header)
{
    header = text::trimmed(header);
    if (header.starts_with('['))
        header.remove_prefix(1);
    return text::trimmed(header.substr(0, header.find(']')));
}

/// The closing block: every section that no step read and every key of a read section that no
/// reader asked for, with their count. They are kept as extra rules in `kept`. A map or mission
/// keeps only keys the game reads from rules sections: the scenario's own sections and house
/// keys stay with the map.
void keepExtraRules(const SectionIndex& sections, ImportLog& log, ExtraRules& kept)
{
    const bool scenario = isScenario(sections);
    std::size_t leftWithMap = 0;
    const auto rulesKey = [&](std::string_view section, std::string_view key) {
        if (!scenario)
            return true;
        const std::string_view kind = game::sectionKind(section);
        return !kind.empty() && game::findGameKey(kind, key) != nullptr;
    };
    std::vector<std::string> lines;
    ExtraRules found;
    for (const SectionIndex::Header& h : sections.headers()) {
        if (h.handled && h.section == nullptr)
            continue;  // logged by a step (the game ignores it)
        const std::string_view name = sectionName(h.line);
        ExtraSection extra{std::string(name), {}};
        if (h.section == nullptr) {
            // A section without a single key line is nothing to the game either.
            const Section whole(h.second, h.lines);
            for (const Section::Key& k : whole.keys()) {
                ExtraKey key{std::string(k.name), std::string(k.value)};
                if (!rulesKey(name, k.name))
                    ++leftWithMap;
                else if (!compileWritesAnyway(name, key))
                    extra.keys.push_back(std::move(key));
            }
            const std::size_t keys = extra.keys.size();
            if (keys > 0)
                lines.push_back("    Section " + std::string(h.line) + " (" + std::to_string(keys)
                                + (keys == 1 ? " key" : " keys") + "): kept as extra rules.");
        } else {
            for (const Section::Key& k : h.section->keys()) {
                if (h.section->wasRead(k.name)
                    || compileWritesAnyway(name, {std::string(k.name), std::string(k.value)}))
                    continue;
                if (!rulesKey(name, k.name)) {
                    ++leftWithMap;
                    continue;
                }
                extra.keys.push_back({std::string(k.name), std::string(k.value)});
                lines.push_back("    " + std::string(k.name) + " key in " + std::string(h.line)
                                + ": kept as extra rules. (" + std::string(k.name) + "=" + std::string(k.value) + ").");
            }
        }
        if (!extra.keys.empty())
            found.push_back(std::move(extra));
    }
    mergeExtraRules(kept, std::move(found));
    log.counts().keptAsExtra = static_cast<int>(lines.size());
    if (lines.empty() && leftWithMap == 0)
        return;
    const std::size_t mark = log.beginBlock("Kept as extra rules.", 20);
    for (std::string& l : lines)
        log.add(std::move(l));
    if (!lines.empty())
        log.add("    " + std::to_string(log.counts().keptAsExtra)
                + " kept as extra rules: a compile of these settings writes them as they stand.");
    if (leftWithMap > 0)
        log.add("    " + std::to_string(leftWithMap) + (leftWithMap == 1 ? " key" : " keys")
                + " of the map itself left with the map: the game reads them from the map, not from rules.");
    log.endBlock(mark);
}

/// The game's loader keeps at most 127 characters of a line and never sees a last line that has
/// no line end. The lines of one file lose what the game does not read; `notices` says so.
void loadAsTheGame(RulesLines& lines,
                   std::string_view bytes,
                   const std::string& fileName,
                   std::vector<std::string>& notices)
{
    constexpr std::size_t kLineLength = 127;
    const auto meaningful = [](std::string_view text) {
        text = text.substr(0, text.find(';'));
        return !text::trimmed(text).empty();
    };
    if (!bytes.empty() && bytes.back() != '\n' && !lines.empty()) {
        if (meaningful(lines.back()))
            notices.push_back("    *   The last line of " + fileName
                              + " has no line end, so the game never reads it; neither does this import. ("
                              + lines.back() + ").");
        lines.pop_back();
    }
    for (std::string& line : lines) {
        if (line.size() <= kLineLength)
            continue;
        if (meaningful(std::string_view(line).substr(kLineLength)) && line.find(';') >= kLineLength)
            notices.push_back("    *   A line of " + fileName + " is longer than the " + std::to_string(kLineLength)
                              + " characters the game reads; the rest is cut as the game cuts it. (" + line + ").");
        line.resize(kLineLength);
    }
}

}  // namespace

bool looksLikeRulesText(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return false;
    if (bytes.find('\0') != std::string_view::npos)
        return false;
    const std::string_view head = bytes.substr(0, 4096);
    std::size_t control = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A)
            ++control;
    }
    return control * 8 <= head.size();
}

std::optional<FileError> readFileBytes(const std::filesystem::path& path, std::string& bytes)
{
    return readInputFile(path, bytes);
}

std::optional<std::filesystem::path> findAftermathBeside(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!equalsIgnoringCase(it->path().filename().string(), "Aftrmath.ini"))
            continue;
        if (!it->is_regular_file(ec) || std::filesystem::equivalent(it->path(), file, ec))
            continue;
        return it->path();
    }
    return std::nullopt;
}

ImportResult importRulesFile(const ImportRequest& request, SettingsBlock& block)
{
    std::string bytes;
    if (auto error = readFileBytes(request.file, bytes)) {
        ImportResult result;
        result.status = ImportStatus::Unreadable;
        result.error = std::move(error);
        return result;
    }
    return importRulesText(std::move(bytes), request.file.string(), request, block);
}

ImportResult
importRulesText(std::string bytes, std::string_view name, const ImportRequest& request, SettingsBlock& block)
{
    ImportResult result;
    if (!looksLikeRulesText(bytes)) {
        result.status = ImportStatus::NotText;
        result.message = std::string(name) + ": not a rules text file (UTF-16 text or binary data)";
        return result;
    }
    const std::string fileName = std::filesystem::path(name).filename().string();
    RulesLines lines = splitLines(bytes);
    std::vector<std::string> notices;
    loadAsTheGame(lines, bytes, fileName, notices);

    std::optional<std::filesystem::path> aftermath = request.aftermathFile;
    if (!aftermath && request.askAftermath) {
        if (const auto beside = findAftermathBeside(request.file)) {
            switch (request.askAftermath(*beside)) {
            case AftermathAnswer::Yes:
                aftermath = beside;
                break;
            case AftermathAnswer::No:
                break;
            case AftermathAnswer::Cancel:
                result.status = ImportStatus::Cancelled;
                return result;
            }
        }
    }
    std::size_t aftermathStart = SectionIndex::kNoSecondFile;
    if (aftermath) {
        aftermathStart = lines.size();
        if (auto error = readFileBytes(*aftermath, bytes)) {
            result.status = ImportStatus::Unreadable;
            result.error = std::move(error);
            return result;
        }
        if (!looksLikeRulesText(bytes)) {
            result.status = ImportStatus::NotText;
            result.message = aftermath->string() + ": not a rules text file (UTF-16 text or binary data)";
            return result;
        }
        RulesLines more = splitLines(bytes);
        loadAsTheGame(more, bytes, aftermath->filename().string(), notices);
        lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    std::string().swap(bytes);

    ImportResult converted = importRulesLines(std::move(lines), fileName, request, block, aftermathStart, notices);
    converted.aftermathAppended = aftermath.has_value();
    return converted;
}

ImportResult importRulesLines(RulesLines lines,
                              std::string_view fileName,
                              const ImportRequest& request,
                              SettingsBlock& block,
                              std::size_t aftermathStart,
                              std::span<const std::string> notices)
{
    const auto clock = request.clock ? request.clock : std::function<double()>(steadySeconds);
    const double started = clock();
    NoProgress noProgress;
    Progress& progress = request.progress ? *request.progress : noProgress;
    ImportResult result;

    progress.step("Filtering out comments");
    if (lines.empty()) {
        result.status = ImportStatus::Empty;
        return result;
    }
    if (!filterComments(lines, progress)) {
        result.status = ImportStatus::Cancelled;
        return result;
    }
    if (aftermathStart < lines.size())
        addResetKeys(lines, aftermathStart);
    progress.step("Resetting Settings");
    ImportLog log;
    log.add("Conversion log for :" + std::string(fileName) + ".");
    startFrom(request, block);
    for (const std::string& notice : notices) {
        ++log.counts().ignoredByGame;
        if (request.options.logIncorrectKeys)
            log.add(notice);
    }
    for (const auto& [first, file] : {std::pair<std::size_t, std::string_view>{0, "The file"},
                                      std::pair<std::size_t, std::string_view>{aftermathStart, "The Aftermath file"}}) {
        if (first >= lines.size() || !lines[first].starts_with(kUtf8Mark)
            || !lines[first].substr(kUtf8Mark.size()).starts_with('['))
            continue;
        // The game sees no section header on the marked first line, so it skips everything up
        // to the next header; so does this import.
        ++log.counts().ignoredByGame;
        if (request.options.logIncorrectKeys)
            log.add("    *   " + std::string(file)
                    + " starts with a UTF-8 byte-order mark: the game does not see its first section "
                    + lines[first].substr(kUtf8Mark.size())
                    + " and reads nothing up to the next section header; neither does this import.");
    }

    const SectionIndex sections(lines, aftermathStart);
    std::string_view current = "Resetting Settings";
    try {
        for (const ConversionStep& step : conversionSteps()) {
            current = step.stepText;
            progress.advance(step.position, 24);
            progress.step(step.stepText);
            StepContext context{sections, log, request.options, block, step.stepText};
            runConversionStep(step, context);
        }
    } catch (const std::exception& e) {
        result.failure = e.what();
        log.internalError(e.what(), current);
    }
    ExtraRules kept = parseExtraRules(block.extraRules());
    if (request.options.selection.everything()) {
        keepExtraRules(sections, log, kept);
    } else {
        // What a whole import reads: a quiet run of every step over a scratch block.
        const SectionIndex all(lines, aftermathStart);
        ImportOptions quiet = request.options;
        quiet.selection = ImportSelection();
        ImportLog scratchLog;
        SettingsBlock scratch = block;
        for (const ConversionStep& step : conversionSteps()) {
            StepContext context{all, scratchLog, quiet, scratch, step.stepText};
            try {
                runConversionStep(step, context);
            } catch (const std::exception&) {
                // The real run above has logged it.
            }
        }
        keepExtraRules(all, log, kept);
    }
    block.setExtraRules(extraRulesText(kept));

    log.add("Time elasped : " + elapsedSecondsText(clock() - started, request.decimalSeparator) + " seconds");
    log.add(" Log Created with " + request.appTitle + ", version " + request.versionText + ".");
    if (log.size() == 3) {
        log.add("No logging events were triggered");
        log.add("N.B. This is not an error, it depends on what events you wanted logged.");
    }
    result.counts = log.counts();
    result.log = log.takeLines();
    return result;
}

}  // namespace qrvn::core
