#pragma once
// The differences report in the forms it leaves the program in besides the boxed text: Markdown
// (forum change logs), CSV (spreadsheets), HTML (coloured as the browser shows it) and JSON
// (scripts). All are UTF-8 and built from the same rows. Also the browser's filter.

#include "review/changesreview.h"
#include "review/diffreport.h"

#include <string>
#include <string_view>
#include <vector>

namespace qrvn::core {

/// What stands above the table.
struct ReportHeader
{
    ReportSource source = ReportSource::Defaults;
    std::string_view currentFile;
    std::string_view description;  ///< code page
    std::string_view applicationTitle;
};

enum class ReportFormat
{
    Text,  ///< the boxed text of the program's export (code page, CR LF)
    Markdown,
    Csv,
    Html,
    Json,
};

/// One cell of each form, from UTF-8 text: Markdown with its markup characters escaped and line
/// breaks as blanks, CSV quoted when it must be, JSON as a quoted string.
std::string markdownEscape(std::string_view utf8Text);
std::string csvCell(std::string_view utf8Text);
std::string jsonString(std::string_view utf8Text);

/// The format a name stands for ("text", "md", "csv", "html", "json"), or nothing.
std::optional<ReportFormat> reportFormatNamed(std::string_view name);
/// The file name extension of a format (".txt", ".md", ...).
std::string_view reportFormatExtension(ReportFormat format);

/// The relation in a few characters of UTF-8: the words without their blanks ("up from"), or an
/// arrow for the symbol-font codes.
std::string relationForExport(const ReportRow& row);

std::string markdownReport(const std::vector<ReportRow>& rows, const ReportHeader& header);
/// One line per property row: group, object, setting, key, new value, relation, old value.
std::string csvReport(const std::vector<ReportRow>& rows);
std::string
htmlReport(const std::vector<ReportRow>& rows, const ReportHeader& header, const ChangesBrowserOptions& colours);
std::string jsonReport(const std::vector<ReportRow>& rows, const ReportHeader& header);
/// Any of the formats (Text joined with CR LF).
std::string formatReport(ReportFormat format,
                         const std::vector<ReportRow>& rows,
                         const ReportHeader& header,
                         const ChangesBrowserOptions& colours = {});

/// The rows whose group title, object name, label or rules key holds `text` (ignoring case),
/// under their headings; a matching heading keeps every row under it. Empty text keeps all.
std::vector<ReportRow> filterReport(const std::vector<ReportRow>& rows, std::string_view text);

}  // namespace qrvn::core
