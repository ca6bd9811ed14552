#pragma once
// Helpers shared by the tests of the compile, import and map file windows.

#include "platform/printsetup.h"
#include "shell/statusform.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QString>

namespace qrvn::ui::testing {

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

/// Prints into a PDF file instead of asking for a printer.
class PdfPrintSetup final : public PrintSetup
{
public:
    explicit PdfPrintSetup(QString file)
        : m_file(std::move(file))
    {}
    bool setup(QWidget*, QPrinter& printer) override
    {
        documentName = printer.docName();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }
    QString documentName;

private:
    QString m_file;
};

/// Presses the progress window's Cancel button when a step text starting with `at` is shown.
inline void cancelAt(TStatusForm* form, const QString& at)
{
    QObject::connect(form, &TStatusForm::stepTextChanged, form, [form, at](const QString& text) {
        if (text.startsWith(at))
            form->findChild<QPushButton*>(QStringLiteral("B_Cancel"))->click();
    });
}

/// True when no progress window is left and every top-level window is enabled.
inline bool everythingEnabled()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("StatusForm") || !w->isEnabled())
            return false;
    return true;
}

}  // namespace qrvn::ui::testing
