/*
 * Converts UTF-32 text into code-page lines, saves rules lines to a target file through
 * saveRulesFiles, and turns a save failure into a message.
 */
#include "rules/rulestextfile.h"

#include "platform/pathtext.h"
#include "text/codepage.h"

#include <system_error>

namespace qrvn::core {

CodePageLines toCodePageLines(std::u32string_view text)
{
    CodePageLines out;
    std::string line;
    bool open = false;  // a line has been started that no line break has ended yet
    auto endLine = [&] {
        out.lines.push_back(std::move(line));
        line.clear();
        open = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            // CR LF counts as one break, and a lone CR or LF as one each; text after the last
            // break becomes a line, but a final break adds no empty line.
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            endLine();
            continue;
        }
        open = true;
        const auto byte = unicodeToCodePage(c);
        if (!byte && !out.firstUnmappedLine)
            out.firstUnmappedLine = out.lines.size() + 1;
        line += static_cast<char>(byte.value_or('?'));
    }
    if (open)
        endLine();
    return out;
}

std::optional<SaveFailure>
saveRulesText(const Lines& lines, const std::filesystem::path& target, const std::vector<std::filesystem::path>& inputs)
{
    CompileRequest request;
    request.targetFile = target;
    request.inputs = inputs;
    return saveRulesFiles(CompiledText{lines, std::nullopt}, request);
}

std::string saveFailureMessage(const SaveFailure& failure)
{
    if (!failure.refusal.empty())
        return failure.refusal;
    return "\"" + utf8Text(failure.path) + "\" could not be saved: " + std::generic_category().message(failure.code)
           + ". The file was left as it was.";
}

}  // namespace qrvn::core
