#include "moduleprinting.h"

#include "platform/modulefile.h"
#include "platform/printing.h"
#include "platform/printingmodule.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <memory>

namespace qrvn::ui {

ModulePrintSetup::ModulePrintSetup(Prompter& prompter, QString programFolder)
    : m_prompter(prompter)
    , m_programFolder(std::move(programFolder))
{}

QFunctionPointer ModulePrintSetup::entry(QWidget* parent, const char* name)
{
    // Loaded once for the run (QLibrary's destructor leaves the module loaded).
    static std::unique_ptr<QLibrary> library;
    const QString folder = m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    const QString file = QDir(folder).filePath(moduleFileName(QStringLiteral("Printing")));
    if (!library)
        library = std::make_unique<QLibrary>(file);
    if (const QFunctionPointer found = library->load() ? library->resolve(name) : nullptr)
        return found;
    m_prompter.error(parent,
                     QStringLiteral("The printing module (%1) could not be loaded from %2; nothing was printed.")
                         .arg(moduleFileName(QStringLiteral("Printing")), QDir::toNativeSeparators(folder)));
    return nullptr;
}

bool ModulePrintSetup::setup(QWidget* parent, QPrinter& printer)
{
    const auto dialog = reinterpret_cast<PrinterDialogFn>(entry(parent, "qrvnPrinterDialog"));
    bool accepted = false;
    return dialog && dialog(kPrintingModuleVersion, parent, &printer, &accepted) && accepted;
}

// The program's printDocument: the one in the printing module. The windows' library leaves
// printDocument out of the program (see src/ui/CMakeLists.txt), so this is the only one it holds.
bool printDocument(QWidget* parent, PrintSetup& setup, const QTextDocument& document, const PrintJob& job)
{
    auto* moduleSetup = dynamic_cast<ModulePrintSetup*>(&setup);
    if (!moduleSetup)
        return false;  // the program prints only through the module's dialog
    const auto print = reinterpret_cast<PrintDocumentFn>(moduleSetup->entry(parent, "qrvnPrintDocument"));
    bool printed = false;
    return print && print(kPrintingModuleVersion, parent, &setup, &document, &job, &printed) && printed;
}

}  // namespace qrvn::ui
