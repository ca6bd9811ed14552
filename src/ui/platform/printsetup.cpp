/*
 * Sets up a printer through the modal system print dialog, returning whether the user accepted it.
 */
#include "platform/printsetup.h"

#include <QPrintDialog>
#include <QPrinter>

namespace qrvn::ui {

bool DialogPrintSetup::setup(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace qrvn::ui
