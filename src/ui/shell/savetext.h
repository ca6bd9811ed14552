#pragma once
// Saving a list of text lines (a conversion log, compile warnings) to a file the user names, and
// showing text lines from the core (code-page bytes) in a window.

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace qrvn::ui {

class Prompter;
class FilePicker;

/// Asks for a .txt name ("Text File|*.txt"; the extension is added when the name has none, and
/// an existing file is only replaced after a question), then writes the lines, each followed by
/// CR LF, as they are. A name that is a folder, device or pipe, or one of `inputs` (the open
/// settings file, the imported file), is refused in an error box. Returns the file written, or
/// an empty string.
QString saveLinesAsText(QWidget* parent,
                        Prompter& prompter,
                        FilePicker& picker,
                        const QString& caption,
                        const std::vector<std::string>& lines,
                        const std::vector<std::filesystem::path>& inputs = {});

/// The lines as one text for display, converted from the game's code page.
QString linesForDisplay(const std::vector<std::string>& lines);

}  // namespace qrvn::ui
