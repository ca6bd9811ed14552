// The program's printing module: what prints, with Qt's printing library, loaded when the user
// first prints.

#include "platform/printingmodule.h"

#include "platform/printing.h"
#include "platform/printsetup.h"

#if defined(_WIN32)
// Exported under its plain C name, so the program can look up both functions by name at run time.
#define QRVN_PRINTING_EXPORT __declspec(dllexport)
#else
#define QRVN_PRINTING_EXPORT __attribute__((visibility("default")))
#endif

extern "C" QRVN_PRINTING_EXPORT bool qrvnPrintDocument(int version,
                                                       QWidget* parent,
                                                       qrvn::ui::PrintSetup* setup,
                                                       const QTextDocument* document,
                                                       const qrvn::ui::PrintJob* job,
                                                       bool* printed)
{
    // On a version mismatch this returns false before any pointer is used, and *printed stays as
    // the caller set it.
    if (version != qrvn::ui::kPrintingModuleVersion)
        return false;
    *printed = qrvn::ui::printDocument(parent, *setup, *document, *job);
    // True means only that the versions matched; whether anything printed is in *printed.
    return true;
}

extern "C" QRVN_PRINTING_EXPORT bool qrvnPrinterDialog(int version, QWidget* parent, QPrinter* printer, bool* accepted)
{
    // The same version check. On a match, *accepted holds whether the printer dialog was accepted.
    if (version != qrvn::ui::kPrintingModuleVersion)
        return false;
    *accepted = qrvn::ui::DialogPrintSetup().setup(parent, *printer);
    return true;
}
