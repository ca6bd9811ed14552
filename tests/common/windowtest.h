#pragma once
// What every window test starts with.

#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/services.h"

#include <QRegularExpression>
#include <QTest>

namespace qrvn::ui::testing {

/// Makes any Qt warning fail the running test, apart from the offscreen platform's note that it
/// lacks a feature.
inline void failOnQtWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
}

/// The outside world of a window test: questions and file dialogs answered by script, no help
/// viewer, no program started, preferences in memory.
struct WindowTestDoubles
{
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    NoLauncher m_launcher;
    MemoryStore m_store;

    /// The services over these doubles, with `programFolder` as the program's folder and "Tester"
    /// as the user.
    Services services(const QString& programFolder)
    {
        return {m_prompter, m_picker, m_help, m_launcher, m_store, programFolder, {}, QStringLiteral("Tester")};
    }
};

}  // namespace qrvn::ui::testing
