/*
 * Builds what the changes browser compares against, and loads and saves its display options.
 * comparisonBlock returns either the defaults or the last saved file read into a block of its own,
 * with prerequisites corrected; when it fails, the block stays empty and the error text is set.
 * Each option is stored under "Changes Browser Options/<value>". The kColours table ties each
 * colour value name to its ChangesBrowserOptions member, so load and save walk the same list in
 * the same order.
 */
#include "review/changesreview.h"

#include "files/session.h"
#include "files/settingsfile.h"
#include "model/defaults.h"

#include <filesystem>

namespace qrvn::core {

ComparisonBlock comparisonBlock(ReportSource source, std::string_view currentFile)
{
    ComparisonBlock out;
    if (source == ReportSource::Defaults) {
        out.block = defaultBlock();
        return out;
    }
    std::error_code ec;
    const std::filesystem::path path{std::string(currentFile)};
    // An empty or untitled name gives the same error as a path that is not a regular file. A
    // failed file check, reported through ec, counts as not a regular file.
    if (!canCompareAgainstSaved(currentFile) || !std::filesystem::is_regular_file(path, ec)) {
        out.error = kNoPreviousFile;
        return out;
    }
    // The file is read into a block that starts as the defaults. A true result from
    // readSettingsFile is taken as failure.
    SettingsBlock saved = defaultBlock();
    if (readSettingsFile(path, saved)) {
        out.error = kNoPreviousFile;
        return out;
    }
    correctPrerequisites(saved);
    out.block = std::move(saved);
    return out;
}

bool canCompareAgainstSaved(std::string_view currentFile)
{
    return !currentFile.empty() && currentFile != kUntitledFileName;
}

namespace {

// For example, "Verbose" becomes "Changes Browser Options/Verbose".
std::string keyOf(std::string_view value)
{
    return std::string(kBrowserOptionsKey) + "/" + std::string(value);
}

struct ColourEntry
{
    std::string_view value;
    ColorRef ChangesBrowserOptions::*member;
};

constexpr ColourEntry kColours[] = {
    {"Inc", &ChangesBrowserOptions::increased},
    {"Dec", &ChangesBrowserOptions::decreased},
    {"Chg", &ChangesBrowserOptions::changed},
    {"New", &ChangesBrowserOptions::newValue},
    {"Fst", &ChangesBrowserOptions::firstRow},
    {"Old", &ChangesBrowserOptions::oldValue},
    {"Set", &ChangesBrowserOptions::setting},
    {"Hdr", &ChangesBrowserOptions::heading},
};

}  // namespace

ChangesBrowserOptions loadBrowserOptions(const PreferencesStore& store)
{
    ChangesBrowserOptions o;
    // A stored empty text counts as missing, so the member keeps its default.
    const auto text = [&](std::string_view value) -> std::optional<std::string> {
        auto t = store.read(keyOf(value));
        if (t && t->empty())
            return std::nullopt;
        return t;
    };
    // A colour text that parseColorRef rejects also leaves the default in place.
    for (const ColourEntry& c : kColours)
        if (const auto t = text(c.value))
            if (const auto v = parseColorRef(*t))
                o.*c.member = *v;
    // The flags read differently. Verbose and DispOnlyTitles are false only for "0", and
    // TitleSameAsRel is true only for "1", so a stored "2" sets verbose but not
    // titleSameAsRelation. CompAgainst chooses defaults only for "Defs".
    if (const auto t = text("Verbose"))
        o.verbose = *t != "0";
    if (const auto t = text("CompAgainst"))
        o.againstDefaults = *t == "Defs";
    if (const auto t = text("DispOnlyTitles"))
        o.onlyTitles = *t != "0";
    if (const auto t = text("TitleSameAsRel"))
        o.titleSameAsRelation = *t == "1";
    return o;
}

void saveBrowserOptions(const ChangesBrowserOptions& o, PreferencesStore& store)
{
    // Every key is written, so loading right after a save gives back the same options.
    for (const ColourEntry& c : kColours)
        store.write(keyOf(c.value), colorRefText(o.*c.member));
    store.write(keyOf("Verbose"), o.verbose ? "1" : "0");
    store.write(keyOf("CompAgainst"), o.againstDefaults ? "Defs" : "Last");
    store.write(keyOf("DispOnlyTitles"), o.onlyTitles ? "1" : "0");
    store.write(keyOf("TitleSameAsRel"), o.titleSameAsRelation ? "1" : "0");
}

}  // namespace qrvn::core
