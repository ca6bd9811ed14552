#include "rules/importrun.h"

#include "game/gamekeys.h"
#include "game/targetkeys.h"
#include "io/inputread.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "platform/pathtext.h"
#include "rules/compiledriver.h"
#include "rules/extrarules.h"
#include "rules/fingerprint.h"
#include "rules/gamereader.h"
#include "rules/importlog.h"
#include "rules/importsteps.h"
#include "text/asciitext.h"
#include "text/numberparse.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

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
    std::vector<std::pair<std::size_t, std::string>> added;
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
        for (const auto& [key, value] : keys) {
            const bool present = std::any_of(lines.begin() + std::ptrdiff_t(i) + 1,
                                             lines.begin() + std::ptrdiff_t(end),
                                             [&key = key](std::string_view l) {
                                                 const std::size_t eq = l.find('=');
                                                 return eq != std::string_view::npos
                                                        && text::trimmed(l.substr(0, eq)) == key
                                                        && !text::trimmed(l.substr(eq + 1)).empty();
                                             });
            if (!present)
                added.emplace_back(end, std::string(key) + "=" + std::string(value));
        }
        i = end - 1;
    }
    lines.insert(std::move(added));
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

/// The game's value of a key that our compile leaves out because the game holds that value
/// anyway (no weapon, no prerequisite, the object's own image and name, a shadow), in the form
/// canonicalValue gives; nullopt when it is not known.
std::optional<std::string> impliedValue(std::string_view section, std::string_view key, std::string_view parser)
{
    if (parser == "name-ref:weapon")
        return game::canonicalValue(parser, "none");
    if (parser == "prereq-list")
        return game::canonicalValue(parser, "");
    if (key == "Image")
        return text::lowerAscii(section);
    if (key == "Shadow")
        return game::canonicalValue(parser, "yes");
    if (key == "Name")
        for (const auto list : {vehicleList(), structureList(), infantryList()})
            for (const ObjectEntry& e : list)
                if (e.id == section)
                    return std::string(e.name);
    return std::nullopt;
}

/// What the game holds for `value` of `key`, compared as it compares: image names without regard
/// to letter case.
std::string gameValueOf(std::string_view key, std::string_view parser, std::string_view value)
{
    std::string v = game::canonicalValue(parser, value);
    if (parser == "powerup" && v.ends_with(','))
        v += "0";  // a power-up line without data gives none: 0
    return key == "Image" ? text::lowerAscii(v) : v;
}

/// The keys our compile writes for `b` (no extra rules), everything written and in one file.
std::optional<game::LinesDatabase> compiledRules(SettingsBlock b)
{
    b.setExtraRules({});
    CompileOptions o;
    o.smartCompile = false;
    o.useCSEnhance = true;
    o.amEnhanced = true;
    o.installed = {true, true};
    NoProgress progress;
    try {
        if (auto text = buildRulesText(b, o, HeaderTexts{}, false, progress))
            return game::LinesDatabase(std::move(text->main));
    } catch (const RangeError&) {
        // A stored number outside its list: nothing to compare with.
    }
    return std::nullopt;
}

/// The closing block: every line of the files that changes what the game reads compared with
/// what a compile of the imported settings writes is kept as extra rules (a key whose field
/// cannot hold the value exactly, a key no field holds, a section of an object the settings do
/// not know), added to `kept`, the extra rules the settings held; returns the text of them all.
/// A key no known game edition reads in its section is logged as ignored and not kept. A map or
/// mission keeps only keys the game reads from rules sections: the scenario's own sections and
/// house keys stay with the map.
std::string keepExtraRules(
    const SectionIndex& sections, const SettingsBlock& imported, bool logIgnored, ImportLog& log, ExtraRules kept)
{
    const bool scenario = isScenario(sections);
    const std::optional<game::LinesDatabase> ours = compiledRules(imported);
    std::size_t leftWithMap = 0;
    // The kept lines go into the log as they are found, under the block's header (taken out again
    // when the block stays empty): a large file's thousands of them are never held twice.
    const std::size_t mark = log.beginBlock("Kept as extra rules.", 20);
    std::size_t keptLines = 0;
    const auto logKept = [&log, &keptLines](std::string line) {
        log.add(std::move(line));
        ++keptLines;
    };
    std::vector<std::string> ignored;
    std::vector<std::pair<std::string, std::string>> settled;
    // With nothing kept before (every Normal import), the found keys are written as text at once:
    // a large file's keys then cost their text and no list of them.
    const bool direct = kept.empty();
    std::string foundText;
    if (direct) {
        // The kept lines are the files' lines trimmed, each with CR LF, and an empty line between
        // sections: never more than this, so the text is not copied again and again as it grows.
        // (Pages of the reserve that no kept line reaches are never touched.)
        std::size_t most = 0;
        for (std::size_t i = 0; i < sections.headerCount(); ++i) {
            const SectionIndex::Header h = sections.header(i);
            most += h.line.size() + 4;
            for (const auto part : {h.lines, h.second})
                for (const std::string_view line : part)
                    most += line.size() + 2;
        }
        foundText.reserve(most);
    }
    ExtraRules found;
    for (std::size_t i = 0; i < sections.headerCount(); ++i) {
        const SectionIndex::Header h = sections.header(i);
        if (h.handled && h.section == nullptr)
            continue;  // logged by a step (the game ignores it)
        const std::string_view name = sectionName(h.line);
        const std::string_view kind = game::sectionKind(name);
        ExtraSection extra;
        std::size_t keys = 0;
        const auto keep = [&](std::string_view key, std::string_view value) {
            if (direct) {
                if (keys == 0) {
                    if (!foundText.empty())
                        foundText += "\r\n";
                    foundText.append("[").append(name).append("]\r\n");
                }
                foundText.append(key).append("=").append(value).append("\r\n");
            } else {
                extra.keys.push_back({std::string(key), std::string(value)});
            }
            ++keys;
        };
        const Section whole = h.section ? Section() : Section(h.second, h.lines);
        const Section& section = h.section ? *h.section : whole;
        if (kind.empty()) {
            // A section the game reads nowhere: a new object of a patched edition, kept whole. A
            // section without a single key line is nothing to the game either.
            for (const Section::Key& k : section.keys()) {
                if (scenario)
                    ++leftWithMap;
                else
                    keep(k.name, k.value);
            }
            if (keys > 0)
                logKept("    Section " + std::string(h.line) + " (" + std::to_string(keys)
                        + (keys == 1 ? " key" : " keys") + "): kept as extra rules.");
        } else {
            for (const Section::Key& k : section.keys()) {
                // The line as the log quotes it, made only for the lines that are logged.
                const auto lineText = [&k] { return std::string(k.name) + "=" + std::string(k.value); };
                const game::GameKey* key = game::findGameKey(kind, k.name);
                if (key == nullptr) {
                    if (scenario) {
                        ++leftWithMap;
                    } else if (game::readByPatchedEdition(kind, k.name)) {
                        keep(k.name, k.value);
                        // A key of another edition than the settings are for says who reads it.
                        std::string reader;
                        const game::TargetKey* added = game::findAddedKey(kind, k.name);
                        if (added && game::keyPlace(imported.target(), kind, k.name) == game::KeyPlace::NotRead)
                            reader = "; only " + std::string(targetName(added->target)) + " reads it";
                        logKept("    " + std::string(k.name) + " key in " + std::string(h.line)
                                + ": kept as extra rules" + reader + ". (" + lineText() + ").");
                    } else if (!section.wasRead(k.name)) {
                        // A step that asked for the key has logged why the game ignores it.
                        ignored.push_back("    *   " + std::string(k.name) + " key in " + std::string(h.line)
                                          + " is ignored by the game; not kept. (" + lineText() + ").");
                    }
                    continue;
                }
                const std::string_view* writtenText = ours ? ours->find(name, k.name) : nullptr;
                if (direct && writtenText && *writtenText == k.value)
                    continue;  // the very text a compile writes: the game reads the same from both
                const std::string theirs = gameValueOf(k.name, key->parser, k.value);
                if (theirs.empty())
                    continue;  // the game keeps its earlier value: the line changes nothing
                std::optional<std::string> written;
                if (!ours)
                    written = std::nullopt;
                else if (writtenText)
                    written = gameValueOf(k.name, key->parser, *writtenText);
                else
                    written = impliedValue(name, k.name, key->parser);
                if (written == theirs) {
                    // A compile of the settings gives the game this value already: an older
                    // extra rules line of the key (a Merge import) would override it.
                    if (!direct)
                        settled.emplace_back(std::string(name), std::string(k.name));
                    continue;
                }
                keep(k.name, k.value);
                const bool held = fieldOfRulesKey(name, k.name).has_value();
                logKept("    " + std::string(k.name) + " key in " + std::string(h.line)
                        + (held ? ": its field cannot hold the value exactly; kept as extra rules, which "
                                  "override the field. ("
                                : ": kept as extra rules. (")
                        + lineText() + ").");
            }
        }
        if (!extra.keys.empty()) {
            extra.name = std::string(name);
            found.push_back(std::move(extra));
        }
    }
    if (!direct) {
        // The settled keys, by section, so that taking them out stays linear.
        std::unordered_map<std::string_view, std::unordered_set<std::string_view>> settledKeys;
        for (const auto& [section, key] : settled)
            settledKeys[section].insert(key);
        for (ExtraSection& s : kept)
            if (const auto it = settledKeys.find(s.name); it != settledKeys.end())
                std::erase_if(s.keys, [&it](const ExtraKey& k) { return it->second.contains(k.name); });
        std::erase_if(kept, [](const ExtraSection& s) { return s.keys.empty(); });
        mergeExtraRules(kept, std::move(found));
    }
    log.counts().keptAsExtra = static_cast<int>(keptLines);
    log.counts().ignoredByGame += static_cast<int>(ignored.size());
    if (keptLines > 0 || leftWithMap > 0 || (!ignored.empty() && logIgnored)) {
        if (keptLines > 0)
            log.add("    " + std::to_string(log.counts().keptAsExtra)
                    + " kept as extra rules: a compile of these settings writes them as they stand.");
        if (logIgnored)
            for (std::string& l : ignored)
                log.add(std::move(l));
        if (leftWithMap > 0)
            log.add("    " + std::to_string(leftWithMap) + (leftWithMap == 1 ? " key" : " keys")
                    + " of the map itself left with the map: the game reads them from the map, not from rules.");
    }
    log.endBlock(mark);
    return direct ? std::move(foundText) : extraRulesText(kept);
}

/// The game's loader keeps at most 127 characters of a line and never sees a last line that has
/// no line end. The lines of one file lose what the game does not read; `notices` says so.
void loadAsTheGame(RulesLines& lines,
                   bool lastLineEnded,
                   const std::string& fileName,
                   std::vector<std::string>& notices)
{
    constexpr std::size_t kLineLength = 127;
    const auto meaningful = [](std::string_view text) {
        text = text.substr(0, text.find(';'));
        return !text::trimmed(text).empty();
    };
    if (!lastLineEnded && !lines.empty()) {
        if (meaningful(lines.back()))
            notices.push_back("    *   The last line of " + fileName
                              + " has no line end, so the game never reads it; neither does this import. ("
                              + std::string(lines.back()) + ").");
        lines.pop_back();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= kLineLength)
            continue;
        if (meaningful(line.substr(kLineLength)) && line.find(';') >= kLineLength)
            notices.push_back("    *   A line of " + fileName + " is longer than the " + std::to_string(kLineLength)
                              + " characters the game reads; the rest is cut as the game cuts it. (" + std::string(line)
                              + ").");
        lines.narrow(i, line.substr(0, kLineLength));
    }
}

}  // namespace

bool moveExtraLineIntoField(SettingsBlock& b, std::string_view section, std::string_view key, int line)
{
    const std::string text = b.extraRules();
    RulesLines lines = splitLines(text);
    if (line < 1 || std::size_t(line) > lines.size())
        return false;
    // The one line, read by the steps on top of the current settings.
    RulesLines one{"[" + std::string(section) + "]", lines[std::size_t(line - 1)]};
    NoProgress progress;
    filterComments(one, progress);
    const SectionIndex index(one);
    ImportOptions options;
    options.mode = ImportMode::Merge;
    ImportLog scratchLog;
    SettingsBlock moved = b;
    for (const ConversionStep& step : conversionSteps()) {
        StepContext context{index, scratchLog, options, moved, step.stepText};
        try {
            runConversionStep(step, context);
        } catch (const std::exception&) {
            return false;  // a value out of its field's range: the line stays as it is
        }
    }
    const auto parser = [&]() -> std::string_view {
        const std::string_view kind = game::sectionKind(section);
        const game::GameKey* k = kind.empty() ? nullptr : game::findGameKey(kind, key);
        return k ? k->parser : std::string_view{};
    }();
    const auto value = Section(one.lines().subspan(1)).value(key);
    const auto written = compiledRules(moved);  // the other fields are b's: only the key's differ
    const std::string_view* writtenValue = written ? written->find(section, key) : nullptr;
    const std::string wanted = value ? gameValueOf(key, parser, *value) : std::string();
    const std::string given = writtenValue ? gameValueOf(key, parser, *writtenValue)
                                           : impliedValue(section, key, parser).value_or(std::string());
    // Only the fields of that key change: the record's other keys are not in the one line.
    const auto held = fieldOfRulesKey(section, key);
    if (!held)
        return false;
    std::vector<const Field*> changed{held->field};
    const Group& g = group(held->field->group);
    if (key == "Prerequisite")
        changed.push_back(findField(g, "Prerequisite2"));
    if (key == "Image" || key == "Report")
        for (const Group& custom : groups())
            if (custom.part == BlockPart::Custom && custom.key == g.key)
                changed.push_back(&custom.fields.front());
    for (const Field* f : changed)
        for (int i = 0; i < f->count; ++i)
            b.set(*f, moved.get(*f, held->record, i), held->record, i);
    if (parser.empty() || wanted != given) {
        b.setExtraRules(text);
        return false;
    }
    std::string rest;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != std::size_t(line - 1))
            rest.append(lines[i]).append("\r\n");
    // A header left without any key line is dropped with its last key.
    b.setExtraRules(extraKeyCount(parseExtraRules(rest)) == 0 ? std::string() : storedExtraRules(rest));
    return true;
}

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
        if (!equalsIgnoringCase(utf8Text(it->path().filename()), "Aftrmath.ini"))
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
    return importRulesText(std::move(bytes), utf8Text(request.file), request, block);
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
    const std::string fileName = utf8Text(pathFromUtf8(name).filename());
    std::vector<std::string> notices;
    const bool lastLineEnded = bytes.empty() || bytes.back() == '\n';
    RulesLines lines = splitLines(std::move(bytes));
    loadAsTheGame(lines, lastLineEnded, fileName, notices);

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
        const bool aftermathEnded = bytes.empty() || bytes.back() == '\n';
        RulesLines more = splitLines(std::move(bytes));
        loadAsTheGame(more, aftermathEnded, utf8Text(aftermath->filename()), notices);
        lines.append(more);
    }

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
                    + std::string(lines[first].substr(kUtf8Mark.size()))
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
    std::string extraText;
    if (request.options.selection.everything()) {
        extraText = keepExtraRules(sections, block, request.options.logIncorrectKeys, log, std::move(kept));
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
        extraText = keepExtraRules(all, scratch, request.options.logIncorrectKeys, log, std::move(kept));
    }
    block.setExtraRules(std::move(extraText));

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
