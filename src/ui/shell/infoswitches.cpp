/*
 * Handles the switches that only print text and end, before any window exists. handleInfoSwitches
 * walks the arguments once and skips the value that follows a file or compile switch. It prints
 * either commandLineHelpText or a version line, and returns the exit code.
 */
#include "shell/infoswitches.h"

#include <QTextStream>

namespace qrvn::ui {

QString commandLineHelpText()
{
    // Fixed text that handleInfoSwitches prints as is; nothing parses it, so it describes the
    // switches without checking them.
    return QStringLiteral("Usage: qrvn [switches]\n"
                          "Quorvane 98, the settings editor for Red Alert.\n"
                          "\n"
                          "Switches (letter case does not matter):\n"
                          "  -file NAME      open the settings file NAME at start; the one argument after\n"
                          "                  -file is the name, as it stands\n"
                          "  -compile NAME   open the settings file NAME, compile it into the game folder and\n"
                          "                  end; the one argument after -compile is the name\n"
                          "  NAME            a settings file named alone is opened as with -file\n"
                          "  setup           run the setup wizard only\n"
                          "  skipsplash      start without the splash window\n"
                          "  runoncerecover  start without waiting for the splash window\n"
                          "  resume          start again after the game ran in MS-DOS mode (the program\n"
                          "                  writes this switch itself)\n"
                          "  ?               open the help page about the command line, then start\n"
                          "  -h, --help      print this text and end\n"
                          "  --version       print the version and end\n");
}

std::optional<int> handleInfoSwitches(const QStringList& args, const QString& version, QTextStream& out)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // The argument after -file or -compile is a file name, whatever it looks like.
        const QString word = arg.toUpper();
        if (word == QStringLiteral("-FILE") || word == QStringLiteral("-COMPILE") || word == QStringLiteral("--FILE")
            || word == QStringLiteral("--COMPILE") || word == QStringLiteral("/FILE")
            || word == QStringLiteral("/COMPILE")) {
            // Skips the name, so {"-file", "--help"} treats "--help" as a file name and returns
            // nullopt; a trailing "-file" just ends the loop.
            ++i;
            continue;
        }
        // Unlike the file switches, these are compared exactly as written.
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            out << commandLineHelpText();
            // Flushed here because the caller ends the program with the returned code.
            out.flush();
            // The first info switch wins, e.g. "--version --help" prints only the version.
            return 0;
        }
        if (arg == QStringLiteral("--version")) {
            out << "Quorvane 98 " << version << '\n';
            out.flush();
            return 0;
        }
    }
    // No info switch found: the caller goes on to start normally.
    return std::nullopt;
}

}  // namespace qrvn::ui
