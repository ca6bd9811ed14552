#pragma once
// What each fuzz target checks on one input, shared with the corpus test so that every input a
// fuzzer kept (seeds and findings under tests/data/fuzz/<target>/) runs in the ordinary test
// suite too. Each check returns false when a promise breaks; the fuzz targets abort then.

#include "files/mapfile.h"
#include "files/settingsfile.h"
#include "model/defaults.h"
#include "review/diffreport.h"
#include "rules/compiledriver.h"
#include "rules/importrun.h"
#include "rules/rulestext.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::fuzz {

/// Any bytes as a settings file: the reader either refuses them with an error or loads a block
/// that saves back to the same image, and the differences report over it always finishes.
inline bool checkSettingsBytes(std::span<const std::uint8_t> data)
{
    using namespace core;
    static const SettingsBlock defaults = defaultBlock();
    const std::vector<std::uint8_t> bytes(data.begin(), data.end());
    SettingsBlock block;
    if (readSettingsImage(bytes, block))
        return true;
    SettingsBlock again;
    if (readSettingsImage(settingsImage(block), again) || !(again == block))
        return false;
    (void)buildDiffReport(defaults, block, RelationStyle::Arrows);
    return true;
}

/// One import of `text` as rules text into a default block, with every log option on; the first
/// byte picks Normal or Merge. A converted import always closes its log.
inline bool checkImportText(std::string_view text)
{
    using namespace core;
    static const SettingsBlock defaults = defaultBlock();
    SettingsBlock block = defaults;
    ImportRequest request;
    request.options.logMissingKeys = true;
    request.options.mode = !text.empty() && (text.front() & 1) ? ImportMode::Merge : ImportMode::Normal;
    request.clock = [] { return 0.0; };
    const ImportResult result = importRulesLines(splitLines(text), "fuzz.ini", request, block);
    return !(result.status == ImportStatus::Converted && result.log.size() < 3);
}

namespace detail {

inline std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

// The map's own content as remove writes it, with the sections after the six map sections in
// name order (attach moves a section the rules also write to where the rules put it).
inline std::vector<std::vector<std::string>> sortedSections(const std::vector<std::string>& removed)
{
    std::vector<std::vector<std::string>> sections;
    for (const core::IniSection& s : core::readIniSections(joined(removed))) {
        std::vector<std::string> one{"[" + s.name + "]"};
        one.insert(one.end(), s.lines.begin(), s.lines.end());
        sections.push_back(std::move(one));
    }
    std::stable_sort(
        sections.begin(), sections.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return sections;
}

// The rules text attach receives: a compile of the default settings cut down to its header
// comments and a few sections of each kind (the last one with the closing comment), so that a run
// spends its time on the map rather than on reading thousands of rules lines again and again.
inline const std::vector<std::string>& rulesText()
{
    static const std::vector<std::string> lines = [] {
        static constexpr std::string_view kKept[] = {"General",
                                                     "AI",
                                                     "USSR",
                                                     "Greece",
                                                     "Easy",
                                                     "E1",
                                                     "V2RL",
                                                     "BADR",
                                                     "ARTY",
                                                     "Colt45",
                                                     "Ballistic",
                                                     "HE",
                                                     "Missile"};
        core::CompileOptions options;
        options.smartCompile = true;
        core::NoProgress progress;
        const auto text = core::buildRulesText(core::defaultBlock(), options, core::HeaderTexts{}, false, progress);
        std::vector<std::string> out;
        bool keep = true;  // the header comments
        for (const std::string& line : text ? text->main : std::vector<std::string>{}) {
            if (line.starts_with('[') && line.find(']') != std::string::npos)
                keep = std::find(std::begin(kKept), std::end(kKept), line.substr(1, line.find(']') - 1))
                       != std::end(kKept);
            if (keep)
                out.push_back(line);
        }
        return out;
    }();
    return lines;
}

}  // namespace detail

/// Any text as a map file: attaching keeps the map's own content and the whole rules text,
/// attaching again changes nothing, removing (from the map or from the attached file) gives the
/// map's own content back, and reading the settings back from the attached map finishes.
inline bool checkMapText(std::string_view map)
{
    using namespace core;
    const std::vector<std::string>& rules = detail::rulesText();
    const MapEdit attached = attachSettingsText(map, rules);
    const std::string attachedText = detail::joined(attached.lines);
    if (!carriesSettings(attachedText))
        return false;
    // The rules text stands complete and in order after the map's content.
    auto at = attached.lines.begin();
    for (const std::string& line : rules) {
        at = std::find(at, attached.lines.end(), line);
        if (at == attached.lines.end())
            return false;
        ++at;
    }
    if (attachSettingsText(attachedText, rules).lines != attached.lines)
        return false;
    const std::vector<std::string> removed = removeSettingsText(attachedText).lines;
    if (detail::sortedSections(removed) != detail::sortedSections(removeSettingsText(map).lines))
        return false;
    const std::string removedText = detail::joined(removed);
    if (removeSettingsText(removedText).lines != removed || carriesSettings(removedText))
        return false;
    return checkImportText(attachedText);
}

}  // namespace qrvn::fuzz
