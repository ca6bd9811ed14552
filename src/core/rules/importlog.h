#pragma once
// The conversion log: an ordered list of text lines that the import builds and the log viewer
// shows. Every conversion step writes one block (a line with one space, the title, a line of
// dashes) that is taken out again when the step had nothing to say.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// Where the internal-error block asks the user to send the log. The program has no mail address
/// of its own to print, so the block points at the help, which says how to reach the maker.
inline constexpr std::string_view kBugReportAddress = "Pellmoor Software (the program's help says how to reach them)";

/// What an import found, counted whether or not the options log it.
struct ImportCounts
{
    int invalid = 0;                        ///< values that could not be read
    std::set<std::string> missingSections;  ///< headers looked for and not found
    int notHeld = 0;                        ///< values the settings could not hold exactly
    int ignoredByGame = 0;                  ///< lines the game itself ignores
    int keptAsExtra = 0;                    ///< sections and keys kept as extra rules
};

class ImportLog
{
public:
    ImportCounts& counts() { return m_counts; }
    const ImportCounts& counts() const { return m_counts; }

    const std::vector<std::string>& lines() const { return m_lines; }
    std::vector<std::string> takeLines() { return std::move(m_lines); }
    std::size_t size() const { return m_lines.size(); }

    void add(std::string line) { m_lines.push_back(std::move(line)); }

    /// Starts a step's block; returns the mark that endBlock needs.
    std::size_t beginBlock(std::string_view title, std::size_t dashes);
    /// Removes the block's three header lines when nothing was added since beginBlock.
    void endBlock(std::size_t mark);

    /// The four lines of the internal-error block: the failure's message and the step text of
    /// the step that was running ("Vehicle Settings").
    void internalError(std::string_view message, std::string_view stepText);

private:
    std::vector<std::string> m_lines;
    ImportCounts m_counts;
};

/// Seconds as the closing line writes them: 4 significant digits, trailing zeros dropped,
/// `decimalSeparator` as the point (the user's own separator), e.g. 2.532, 12.35, 0.
std::string elapsedSecondsText(double seconds, char decimalSeparator = '.');

}  // namespace qrvn::core
