// Printing in the running process: the program's printing module, the tests and the benchmarks.

#include "platform/printing.h"
#include "platform/printsetup.h"

#include <QPrinter>
#include <QTextDocument>

namespace qrvn::ui {

bool printDocument(QWidget* parent, PrintSetup& setup, const QTextDocument& document, const PrintJob& job)
{
    QPrinter printer;
    printer.setDocName(job.documentName);
    if (job.landscape)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (!setup.setup(parent, printer))
        return false;
    document.print(&printer);
    return true;
}

}  // namespace qrvn::ui
