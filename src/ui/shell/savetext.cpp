/*
 * Writes a list of byte lines to a .txt file the user chooses, and joins code-page lines into one
 * display text. The save runs in this order: picker, then the .txt suffix with its own overwrite
 * question, then core::checkOutput against `inputs`, then one atomic write. Any refusal or failure
 * shows an error and returns an empty string.
 */
#include "shell/savetext.h"

#include "files/settingsfile.h"
#include "io/safewrite.h"
#include "platform/prompter.h"
#include "shell/settingsdocument.h"
#include "text/codepage.h"

#include <QFileInfo>

namespace qrvn::ui {

QString saveLinesAsText(QWidget* parent,
                        Prompter& prompter,
                        FilePicker& picker,
                        const QString& caption,
                        const std::vector<std::string>& lines,
                        const std::vector<std::filesystem::path>& inputs)
{
    const auto chosen = picker.saveFile(parent, FileRequest{caption, QStringLiteral("Text File|*.txt"), {}, {}});
    if (!chosen)
        return {};
    QString name = *chosen;
    // Only a name without a suffix gets .txt: "log" becomes "log.txt", while "log.csv" is kept as
    // chosen.
    if (QFileInfo(name).suffix().isEmpty()) {
        // The dialog asked about the name it returned, not about the one with .txt added.
        name += QStringLiteral(".txt");
        if (QFileInfo::exists(name)) {
            Question q;
            q.kind = Question::Kind::Confirmation;
            q.text = name + QStringLiteral(" already exists.\nDo you want to replace it?");
            q.buttons = Buttons::YesNo;
            q.defaultAnswer = Answer::No;
            if (prompter.ask(parent, q) != Answer::Yes)
                return {};
        }
    }
    if (const core::OutputCheck check = core::checkOutput(toStd(name), inputs); check.refused()) {
        prompter.error(parent, fromStd(check.message));
        return {};
    }
    std::string bytes;
    // Lines are joined as raw bytes with CR LF after each one, the last included; no code-page
    // conversion happens on save.
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    if (const auto error = core::writeFileAtomically(toStd(name), bytes)) {
        prompter.error(parent, fromStd(core::saveErrorMessage(toStd(name), error->systemText)));
        return {};
    }
    return name;
}

QString linesForDisplay(const std::vector<std::string>& lines)
{
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        shown << QString::fromStdString(core::codePageToUtf8(line));
    return shown.join(QLatin1Char('\n'));
}

}  // namespace qrvn::ui
