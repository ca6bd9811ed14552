#pragma once
// The program's printing: the printing module, loaded from the program's folder when the user
// first prints, so that the printing libraries are not loaded at start.

#include "platform/printsetup.h"

#include <QString>
#include <QtGlobal>

namespace qrvn::ui {

class Prompter;

/// The system's printer dialog, from the printing module; when the module cannot be loaded the
/// user is told so and nothing is printed.
class ModulePrintSetup final : public PrintSetup
{
public:
    ModulePrintSetup(Prompter& prompter, QString programFolder);

    bool setup(QWidget* parent, QPrinter& printer) override;

    /// The module's entry point `name`, loaded on first use; nullptr, after the message, when the
    /// module cannot be loaded.
    QFunctionPointer entry(QWidget* parent, const char* name);

private:
    Prompter& m_prompter;
    QString m_programFolder;
};

}  // namespace qrvn::ui
