#pragma once
// The printer setup dialog, behind an interface so that tests print to a PDF file without it.

class QPrinter;
class QWidget;

namespace qrvn::ui {

class PrintSetup
{
public:
    virtual ~PrintSetup() = default;
    /// Lets the user choose and set up `printer`; false when the user cancelled.
    virtual bool setup(QWidget* parent, QPrinter& printer) = 0;
};

/// The system's printer dialog.
class DialogPrintSetup final : public PrintSetup
{
public:
    bool setup(QWidget* parent, QPrinter& printer) override;
};

}  // namespace qrvn::ui
