#pragma once
// The 24 conversion steps of an import, from crates to the Aftermath settings, each reading its
// sections of the rules text into the settings block and writing its block of the log.

#include "model/settingsblock.h"
#include "rules/importlog.h"
#include "rules/importoptions.h"
#include "rules/rulestext.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace qrvn::core {

/// What every step works with. `stepText` is the progress text of the running step; the
/// internal-error block names it.
struct StepContext
{
    const SectionIndex& sections;
    ImportLog& log;
    const ImportOptions& options;
    SettingsBlock& block;
    std::string_view stepText;
};

struct ConversionStep
{
    int position;               ///< progress position, 2..25
    std::string_view stepText;  ///< "Vehicle Settings"
    std::string_view title;     ///< the log block's title, "Vehicles Section."
    std::size_t dashes;         ///< length of the dash line under the title
    ImportGroup group;          ///< the selection group that decides whether the step runs
    void (*run)(StepContext& context);
};

/// The steps in the order an import runs them.
std::span<const ConversionStep> conversionSteps();

/// The settings field that an import reads a rules key into and a compile writes it from, with
/// its record: "[APC] Passengers" is the vehicle record of APC's Passengers. Keys the game never
/// reads there, and keys no field holds, have none. `section` is the name without brackets.
struct HeldKey
{
    const Field* field = nullptr;
    int record = 1;
};
std::optional<HeldKey> fieldOfRulesKey(std::string_view section, std::string_view key);
/// The editor that shows a field ("vehicle editor").
std::string_view editorOf(const Field& field);

/// Runs one step: its block header, its sections, and the header's removal when it logged
/// nothing. Groups, [General] parts and records the selection leaves out are not read.
void runConversionStep(const ConversionStep& step, StepContext& context);

}  // namespace qrvn::core
