#pragma once
// The switches that only print something and end the program (--help, --version). They are
// handled before any window exists, so they work without a display.

#include <QStringList>

#include <optional>

class QTextStream;

namespace qrvn::ui {

/// When `args` (without the program name) hold --help, -h or --version: prints the text to
/// `out` and returns the exit code; nothing otherwise.
std::optional<int> handleInfoSwitches(const QStringList& args, const QString& version, QTextStream& out);

/// The command-line switches, as --help prints them.
QString commandLineHelpText();

}  // namespace qrvn::ui
