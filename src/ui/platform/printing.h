#pragma once
// Printing a text document. Everything that touches the printer lives behind printDocument and
// PrintSetup, so that the program can keep the printing libraries out of its start and load them
// (as a module of its own) when the user first prints; tests and tools print in-process.

#include <QString>

class QTextDocument;
class QWidget;

namespace qrvn::ui {

class PrintSetup;

struct PrintJob
{
    QString documentName;  ///< the name the print queue shows
    bool landscape = false;
};

/// Prints `document` on a printer the user chose and set up through `setup`; false when the user
/// cancelled (or, in the program, when the printing module cannot be loaded: after the message).
bool printDocument(QWidget* parent, PrintSetup& setup, const QTextDocument& document, const PrintJob& job);

}  // namespace qrvn::ui
