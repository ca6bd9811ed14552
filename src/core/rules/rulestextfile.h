#pragma once
// A rules text edited by hand, on its way to a file or back into the settings: split into lines
// and turned into the game's code page (Windows-1252), then saved the way a compile saves, with
// the replaced file kept as .BAK.

#include "rules/compiledriver.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qrvn::core {

struct CodePageLines
{
    Lines lines;
    /// The first line (1-based) holding a character the code page lacks; each such character is
    /// written as '?', as the game's own files have it.
    std::optional<std::size_t> firstUnmappedLine;
};

/// Splits `text` at its line breaks (LF, CR LF or a lone CR) and converts every line to the code
/// page. A line break at the very end starts no further line, so text and file agree on the
/// number of lines.
CodePageLines toCodePageLines(std::u32string_view text);

/// Saves `lines` as `target` in the code page with CR LF after every line, the last one included.
/// A file standing there is kept as its .BAK (an older .BAK replaced); `target` is checked first
/// and may not be one of `inputs` (the open settings file). Nothing changes on a failure.
std::optional<SaveFailure> saveRulesText(const Lines& lines,
                                         const std::filesystem::path& target,
                                         const std::vector<std::filesystem::path>& inputs);

/// The message for a failed save: the refusal, or the system's error text with the file's name.
std::string saveFailureMessage(const SaveFailure& failure);

}  // namespace qrvn::core
