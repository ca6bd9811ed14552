#pragma once
// The entry points of the program's printing module (Printing.so, Printing.dll): printing a
// document and the system's printer dialog, with the printing libraries they need.

class QPrinter;
class QTextDocument;
class QWidget;

namespace qrvn::ui {

class PrintSetup;
struct PrintJob;

inline constexpr int kPrintingModuleVersion = 1;

/// "qrvnPrintDocument": printDocument() in the module; `printed` receives its result. False when
/// the module is of another version.
using PrintDocumentFn = bool (*)(
    int version, QWidget* parent, PrintSetup* setup, const QTextDocument* document, const PrintJob* job, bool* printed);
/// "qrvnPrinterDialog": the system's printer dialog over `printer`; `accepted` receives whether
/// the user accepted it. False when the module is of another version.
using PrinterDialogFn = bool (*)(int version, QWidget* parent, QPrinter* printer, bool* accepted);

}  // namespace qrvn::ui
