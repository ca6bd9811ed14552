/*
 * Turns a list of report rows into text, Markdown, CSV, HTML or JSON, and filters rows by a search
 * text. Row texts are held in the code page and converted to UTF-8 just before each format's own
 * escaping. The relation column goes through relationForExport, which turns the arrow forms into
 * Unicode arrows. Headings are kept as headings in Markdown and HTML and dropped from CSV and JSON
 * rows. formatReport picks the writer by format, and filterReport keeps each matching row together
 * with the headings above it.
 */
#include "review/reportformats.h"

#include "text/asciitext.h"
#include "text/codepage.h"

#include <algorithm>
#include <cstdio>

namespace qrvn::core {

// Markdown: characters that would start emphasis, code, links or HTML, and the cell separator.
std::string markdownEscape(std::string_view utf8Text)
{
    std::string out;
    for (const char c : utf8Text) {
        // A line break inside a value would end a Markdown table row, so it becomes a space.
        if (c == '\n' || c == '\r') {
            out += ' ';
            continue;
        }
        // The backslash is itself in the set, so "a\b|c" becomes "a\\b\|c".
        if (std::string_view("\\|*_`<>[]#").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

std::string csvCell(std::string_view utf8Text)
{
    // Quotes are added only when a comma, quote or line break would split the cell.
    if (utf8Text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(utf8Text);
    std::string out = "\"";
    for (const char c : utf8Text) {
        // Doubles each quote: He said "hi" becomes "He said ""hi""".
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string jsonString(std::string_view utf8Text)
{
    std::string out = "\"";
    for (const char c : utf8Text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string utf8(std::string_view codePage)
{
    return codePageToUtf8(codePage);
}

std::string title(const ReportHeader& h)
{
    return utf8(reportTitle(h.source, h.currentFile));
}

std::string markdownCell(std::string_view codePage)
{
    return markdownEscape(utf8(codePage));
}

std::string htmlText(std::string_view codePage)
{
    std::string out;
    // Converts to UTF-8 first, then escapes the converted text.
    for (const char c : utf8(codePage)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string_view relationName(Relation r)
{
    switch (r) {
    case Relation::Up:
        return "up";
    case Relation::Down:
        return "down";
    case Relation::Changed:
        return "changed";
    case Relation::None:
        break;
    }
    // Relation::None gives an empty JSON relation.
    return "";
}

std::string_view keyOf(const ReportRow& r)
{
    // Rows without a field have an empty key.
    return r.field ? r.field->name : std::string_view{};
}

using text::lowerAscii;

}  // namespace

std::optional<ReportFormat> reportFormatNamed(std::string_view name)
{
    // Names match exactly and in lower case only, so "TXT" gives no format.
    if (name == "text" || name == "txt")
        return ReportFormat::Text;
    if (name == "md" || name == "markdown")
        return ReportFormat::Markdown;
    if (name == "csv")
        return ReportFormat::Csv;
    if (name == "html")
        return ReportFormat::Html;
    if (name == "json")
        return ReportFormat::Json;
    return std::nullopt;
}

std::string_view reportFormatExtension(ReportFormat format)
{
    switch (format) {
    case ReportFormat::Text:
        return ".txt";
    case ReportFormat::Markdown:
        return ".md";
    case ReportFormat::Csv:
        return ".csv";
    case ReportFormat::Html:
        return ".html";
    case ReportFormat::Json:
        return ".json";
    }
    // Reached only for a value outside the enumerators.
    return ".txt";
}

std::string relationForExport(const ReportRow& row)
{
    // Only the exact form space, arrow code, space maps to a Unicode arrow; anything else is
    // trimmed and converted from the code page.
    if (row.relation.size() == 3 && row.relation[0] == ' ' && row.relation[2] == ' ') {
        switch (row.relation[1]) {
        case kArrowUp:
            return "\u2191";
        case kArrowDown:
            return "\u2193";
        case kArrowChanged:
            return "\u2195";
        default:
            break;
        }
    }
    std::string_view s = row.relation;
    while (s.starts_with(' '))
        s.remove_prefix(1);
    while (s.ends_with(' '))
        s.remove_suffix(1);
    return utf8(s);
}

std::string markdownReport(const std::vector<ReportRow>& rows, const ReportHeader& header)
{
    std::string out = "**" + markdownCell(reportTitle(header.source, header.currentFile)) + "**\n\n";
    out += "File description : " + markdownCell(header.description) + "\n";
    // A group heading closes the current table, and the next setting row opens a new one with its
    // own header lines.
    bool inTable = false;
    for (const ReportRow& r : rows) {
        if (r.isGroupHeading()) {
            out += "\n### " + markdownCell(r.label()) + "\n\n";
            inTable = false;
            continue;
        }
        if (!inTable) {
            out += "| Setting | New Value | Relation | Old Value |\n|---|---|---|---|\n";
            inTable = true;
        }
        // Object headings stay inside the table as a bold row with empty cells.
        if (r.isHeading())
            out += "| **" + markdownCell(r.label()) + "** | | | |\n";
        else
            out += "| " + markdownCell(r.label()) + " | " + markdownCell(r.newValue) + " | "
                   + markdownEscape(relationForExport(r)) + " | " + markdownCell(r.oldValue) + " |\n";
    }
    // Only an empty row list prints this; a list holding only headings does not.
    if (rows.empty())
        out += "\nNo changes.\n";
    out += "\nReport generated by " + markdownCell(header.applicationTitle) + "\n";
    return out;
}

std::string csvReport(const std::vector<ReportRow>& rows)
{
    // Lines end with CR LF, heading rows are skipped, and every data row carries its group and
    // object instead.
    std::string out = "Group,Object,Setting,Key,New Value,Relation,Old Value\r\n";
    for (const ReportRow& r : rows) {
        if (r.isHeading())
            continue;
        out += csvCell(utf8(r.group)) + "," + csvCell(utf8(r.object)) + "," + csvCell(utf8(r.label())) + ","
               + csvCell(keyOf(r)) + "," + csvCell(utf8(r.newValue)) + "," + csvCell(relationForExport(r)) + ","
               + csvCell(utf8(r.oldValue)) + "\r\n";
    }
    return out;
}

std::string htmlReport(const std::vector<ReportRow>& rows, const ReportHeader& header, const ChangesBrowserOptions& o)
{
    const auto colour = [](ColorRef c) { return htmlColour(rgbFromColorRef(c)); };
    // Any relation other than up or down, None included, gets the "chg" class.
    const auto relClass = [](Relation r) { return r == Relation::Up ? "up" : r == Relation::Down ? "down" : "chg"; };
    std::string out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"
                      + htmlText(reportTitle(header.source, header.currentFile)) + "</title>\n<style>\n";
    out += "table { border-collapse: collapse; font-family: sans-serif; }\n";
    out += "td, th { padding: 2px 8px; text-align: left; }\n";
    out += "th { color: " + colour(o.firstRow) + "; background: #d4d0c8; }\n";
    out += "tr.heading td { font-weight: bold; color: " + colour(o.heading) + "; }\n";
    out += "td.setting { color: " + colour(o.setting) + "; padding-left: 24px; }\n";
    out += "td.new { color: " + colour(o.newValue) + "; }\n";
    out += "td.old { color: " + colour(o.oldValue) + "; }\n";
    // !important lets a relation colour win over td.setting's colour when titleSameAsRelation puts
    // both classes on the setting cell.
    out += ".up { color: " + colour(o.increased) + " !important; }\n";
    out += ".down { color: " + colour(o.decreased) + " !important; }\n";
    out += ".chg { color: " + colour(o.changed) + " !important; }\n";
    out += "</style>\n</head>\n<body>\n<h1>" + htmlText(reportTitle(header.source, header.currentFile)) + "</h1>\n";
    out += "<p>File description : " + htmlText(header.description) + "</p>\n";
    out += "<table>\n<thead><tr><th>Setting</th><th>New Value</th><th>Relation</th><th>Old Value</th></tr></thead>\n"
           "<tbody>\n";
    for (const ReportRow& r : rows) {
        if (r.isHeading()) {
            out += "<tr class=\"heading\"><td colspan=\"4\">" + htmlText(r.setting.substr(1)) + "</td></tr>\n";
            continue;
        }
        const std::string cls = relClass(r.kind);
        // With titleSameAsRelation, the setting cell also gets the relation class and takes the
        // relation's colour.
        out += "<tr><td class=\"setting" + (o.titleSameAsRelation ? " " + cls : std::string()) + "\">"
               + htmlText(r.label()) + "</td><td class=\"new\">" + htmlText(r.newValue) + "</td><td class=\"" + cls
               + "\">";
        // The relation is UTF-8 already.
        for (const char c : relationForExport(r))
            out += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
        out += "</td><td class=\"old\">" + htmlText(r.oldValue) + "</td></tr>\n";
    }
    out +=
        "</tbody>\n</table>\n<p>Report generated by " + htmlText(header.applicationTitle) + "</p>\n</body>\n</html>\n";
    return out;
}

std::string jsonReport(const std::vector<ReportRow>& rows, const ReportHeader& header)
{
    std::string out = "{\n  \"title\": " + jsonString(title(header)) + ",\n";
    // "defaults" when the report compares against defaults, otherwise "saved".
    out +=
        "  \"against\": " + std::string(header.source == ReportSource::Defaults ? "\"defaults\"" : "\"saved\"") + ",\n";
    out += "  \"description\": " + jsonString(utf8(header.description)) + ",\n";
    out += "  \"changes\": [";
    bool first = true;
    for (const ReportRow& r : rows) {
        if (r.isHeading())
            continue;
        // `first` puts commas between entries only.
        out += first ? "\n" : ",\n";
        first = false;
        out += "    {\"group\": " + jsonString(utf8(r.group)) + ", \"object\": " + jsonString(utf8(r.object))
               + ", \"record\": " + std::to_string(r.record) + ", \"setting\": " + jsonString(utf8(r.label()))
               + ", \"key\": " + jsonString(keyOf(r)) + ", \"new\": " + jsonString(utf8(r.newValue))
               + ", \"relation\": " + jsonString(relationName(r.kind)) + ", \"old\": " + jsonString(utf8(r.oldValue))
               + "}";
    }
    // With no entries the output reads "changes": [].
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string formatReport(ReportFormat format,
                         const std::vector<ReportRow>& rows,
                         const ReportHeader& header,
                         const ChangesBrowserOptions& colours)
{
    switch (format) {
    case ReportFormat::Text:
        // The text report is built as lines and joined with CR LF.
        return joinCrLf(
            textReport(rows, header.source, header.currentFile, header.description, header.applicationTitle));
    case ReportFormat::Markdown:
        return markdownReport(rows, header);
    case ReportFormat::Csv:
        return csvReport(rows);
    case ReportFormat::Html:
        return htmlReport(rows, header, colours);
    case ReportFormat::Json:
        return jsonReport(rows, header);
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::vector<ReportRow> filterReport(const std::vector<ReportRow>& rows, std::string_view text)
{
    // An empty search returns every row, headings included.
    if (text.empty())
        return rows;
    const std::string needle = lowerAscii(text);
    // Matches the group, object, label and key, never the values.
    const auto holds = [&](std::string_view s) { return lowerAscii(s).find(needle) != std::string::npos; };
    std::vector<ReportRow> out;
    const ReportRow* groupHeading = nullptr;
    const ReportRow* objectHeading = nullptr;
    for (const ReportRow& r : rows) {
        if (r.isGroupHeading()) {
            groupHeading = &r;
            // A new group heading drops any object heading still waiting from the previous group.
            objectHeading = nullptr;
            continue;
        }
        if (r.isHeading()) {
            objectHeading = &r;
            continue;
        }
        // Example: in group G, if object O1 has no match and O2 has one, the output is G, O2 and
        // then the matching row; O1 is left out.
        if (!holds(r.group) && !holds(r.object) && !holds(r.label()) && !holds(keyOf(r)))
            continue;
        // Each heading is emitted once, just before the first matching row under it.
        if (groupHeading) {
            out.push_back(*groupHeading);
            groupHeading = nullptr;
        }
        if (objectHeading) {
            out.push_back(*objectHeading);
            objectHeading = nullptr;
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace qrvn::core
