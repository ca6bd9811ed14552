/*
 * Turns a change's before and after settings into readable details and a Markdown history.
 * changeDetails runs the differences report between the two settings blocks and keeps its
 * non-heading rows. detailText converts one detail from the code page to UTF-8 as a single line.
 * historyMarkdown numbers each step, escapes its texts and lists its details.
 */
#include "review/historyreport.h"

#include "text/codepage.h"

namespace qrvn::core {
namespace {

std::string trimmed(std::string_view text)
{
    // Only leading blanks go, since property rows are indented by four blanks: "    Cost" becomes
    // "Cost", and an all-blank text gives an empty string.
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

// Markdown: characters that would start emphasis, code, links or HTML.
std::string markdownText(std::string_view utf8Text)
{
    std::string out;
    for (const char c : utf8Text) {
        // A backslash before each of these characters keeps Markdown from reading it as syntax,
        // and line breaks become blanks so a text stays in its list item.
        if (std::string_view("\\*_`<>[]#").find(c) != std::string_view::npos)
            out += '\\';
        out += c == '\n' || c == '\r' ? ' ' : c;
    }
    return out;
}

}  // namespace

std::vector<ChangeDetail> changeDetails(const Change& change)
{
    std::vector<ChangeDetail> details;
    for (const ReportRow& row : buildDiffReport(*change.before, *change.after)) {
        if (row.isHeading())
            continue;
        details.push_back({row.group, row.object, trimmed(row.setting), row.oldValue, row.newValue});
    }
    return details;
}

std::string detailText(const ChangeDetail& d)
{
    std::string text = codePageToUtf8(d.group);
    if (!d.object.empty())
        text += " / " + codePageToUtf8(d.object);
    return text + " / " + codePageToUtf8(d.setting) + ": " + codePageToUtf8(d.oldValue) + " \xE2\x86\x92 "
           + codePageToUtf8(d.newValue);
}

std::string historyMarkdown(const std::vector<HistoryStep>& steps, std::string_view start, int letGo)
{
    std::string out = "# Settings history\n\n";
    if (!start.empty())
        out += "Begins at: " + markdownText(start) + "\n\n";
    if (letGo > 0)
        out += std::to_string(letGo) + " older change" + (letGo == 1 ? " was" : "s were")
               + " let go and are not listed.\n\n";
    int n = 0;
    for (const HistoryStep& step : steps) {
        out += "## " + std::to_string(++n) + ". " + markdownText(step.change->label) + "\n\n";
        if (!step.time.empty())
            out += "*" + markdownText(step.time) + "*\n\n";
        const std::vector<ChangeDetail> details = changeDetails(*step.change);
        for (const ChangeDetail& d : details)
            out += "- " + markdownText(detailText(d)) + "\n";
        // A change whose fields the report does not show still gets one item, so its heading is
        // never left bare.
        if (details.empty())
            out += "- No setting the differences report shows\n";
        out += "\n";
    }
    return out;
}

}  // namespace qrvn::core
