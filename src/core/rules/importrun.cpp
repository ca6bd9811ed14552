#include "rules/importrun.h"

#include "model/catalogue.h"
#include "model/defaults.h"
#include "rules/importlog.h"
#include "rules/importsteps.h"
#include "text/numberparse.h"

#include <algorithm>
#include <chrono>
#include <fstream>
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

// The keys whose value the game resets to a constant when a file holds their section without
// them: read on top of the rules file, such a section of the Aftermath file does not keep the
// rules file's value. Keys in the game's spelling.
std::vector<std::pair<std::string_view, std::string_view>> keysResetWhenAbsent(std::string_view header)
{
    using Keys = std::vector<std::pair<std::string_view, std::string_view>>;
    const std::string_view name = header.substr(1, header.find(']') - 1);
    const auto in = [&name](auto list) {
        return std::ranges::any_of(list, [&name](const auto& e) { return equalsIgnoringCase(e.id, name); });
    };
    if (equalsIgnoringCase(name, "General"))
        return Keys{{"Incoming", "0"}};
    if (equalsIgnoringCase(name, "Aftermath"))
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
    if (equalsIgnoringCase(name, "Powerups")) {
        Keys keys;
        for (const ListEntry& e : powerupList())
            keys.emplace_back(e.id, "0,NONE");
        return keys;
    }
    return {};
}

// Gives every section of the second file (filtered lines from `start` on) the constant of each
// key that the game resets when the section lacks it.
void addResetKeys(RulesLines& lines, std::size_t start)
{
    for (std::size_t i = start; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i].front() != '[' || lines[i].find(']') == std::string::npos)
            continue;
        const auto keys = keysResetWhenAbsent(lines[i]);
        if (keys.empty())
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && (lines[end].empty() || lines[end].front() != '['))
            ++end;
        std::vector<std::string> added;
        for (const auto& [key, value] : keys) {
            const bool present =
                std::any_of(lines.begin() + std::ptrdiff_t(i) + 1,
                            lines.begin() + std::ptrdiff_t(end),
                            [&key](const std::string& l) {
                                const std::size_t eq = l.find('=');
                                return eq != std::string::npos
                                       && equalsIgnoringCase(text::trimmed(std::string_view(l).substr(0, eq)), key);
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
    if (!request.options.selection.everything())
        keepUnselectedCustomNames(request.options.selection, before, block);
}

}  // namespace

std::optional<FileError> readFileBytes(const std::filesystem::path& path, std::string& bytes)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return FileError{std::filesystem::exists(path, ec) ? FileError::Kind::Unreadable : FileError::Kind::NotFound,
                         path,
                         0,
                         {},
                         {}};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FileError{FileError::Kind::Unreadable, path, 0, {}, {}};
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return FileError{FileError::Kind::Unreadable, path, 0, {}, {}};
    return std::nullopt;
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
    ImportResult result;
    std::string bytes;
    if (auto error = readFileBytes(request.file, bytes)) {
        result.status = ImportStatus::Unreadable;
        result.error = std::move(error);
        return result;
    }
    RulesLines lines = splitLines(bytes);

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
        appendLines(lines, bytes);
    }
    std::string().swap(bytes);

    ImportResult converted =
        importRulesLines(std::move(lines), request.file.filename().string(), request, block, aftermathStart);
    converted.aftermathAppended = aftermath.has_value();
    return converted;
}

ImportResult importRulesLines(RulesLines lines,
                              std::string_view fileName,
                              const ImportRequest& request,
                              SettingsBlock& block,
                              std::size_t aftermathStart)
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

    log.add("Time elasped : " + elapsedSecondsText(clock() - started, request.decimalSeparator) + " seconds");
    log.add(" Log Created with " + request.appTitle + ", version " + request.versionText + ".");
    if (log.size() == 3) {
        log.add("No logging events were triggered");
        log.add("N.B. This is not an error, it depends on what events you wanted logged.");
    }
    result.log = log.takeLines();
    return result;
}

}  // namespace qrvn::core
