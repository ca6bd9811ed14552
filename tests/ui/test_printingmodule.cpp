// The program's printing module (Printing.so beside the program): it prints a document through
// the print setup it is given, and refuses callers of another version.

#include "platform/printing.h"
#include "platform/printingmodule.h"
#include "platform/printsetup.h"
#include "testpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

using namespace qrvn::ui;

namespace {

// Prints into a PDF file and keeps what the printer was set to; cancels when told to.
class RecordingPdfSetup final : public PrintSetup
{
public:
    explicit RecordingPdfSetup(QString file, bool accept = true)
        : m_file(std::move(file))
        , m_accept(accept)
    {}
    // Records the document name and orientation the module set on the printer before sending
    // output to a PDF file, so the test can check what the module passed in; the return value
    // plays the user accepting or cancelling.
    bool setup(QWidget*, QPrinter& printer) override
    {
        ++calls;
        documentName = printer.docName();
        orientation = printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return m_accept;
    }
    // Counts calls to setup; the version test expects 0, which shows the refusal comes before any
    // setup.
    int calls = 0;
    QString documentName;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

private:
    QString m_file;
    bool m_accept;
};

}  // namespace

class TestPrintingModule : public QObject
{
    Q_OBJECT

    QLibrary m_module;
    // Resolved once in initTestCase and used by every test, so it depends on m_module staying
    // loaded.
    PrintDocumentFn m_print = nullptr;

private slots:
    void initTestCase()
    {
        // The module is looked for in the directory of the built program binary, where the program
        // keeps it.
        const QString file =
            QFileInfo(QString::fromUtf8(qrvn::test::built::guiBinary)).dir().filePath(QStringLiteral("Printing.so"));
        m_module.setFileName(file);
        QVERIFY2(m_module.load(), qPrintable(m_module.errorString()));
        m_print = reinterpret_cast<PrintDocumentFn>(m_module.resolve("qrvnPrintDocument"));
        QVERIFY(m_print);
        // Both entry points must be exported, though only the print one is run here.
        QVERIFY(m_module.resolve("qrvnPrinterDialog"));
    }

    void printsThroughTheSetupItIsGiven_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("accept");
        // The cancelled row is landscape, so orientation is still checked when nothing gets
        // printed.
        QTest::newRow("portrait") << false << true;
        QTest::newRow("landscape") << true << true;
        QTest::newRow("cancelled") << true << false;
    }
    void printsThroughTheSetupItIsGiven()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, accept);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        RecordingPdfSetup setup(pdf, accept);
        QTextDocument document;
        document.setPlainText(QStringLiteral("Vehicle Settings: 1TNK\nStrength 400"));
        const PrintJob job{QStringLiteral("Changes Report"), landscape};
        // Starts as the opposite of the expected result, so the comparison below fails unless the
        // module writes it.
        bool printed = !accept;
        // The call returns true for a matching version even when setup cancels; cancellation shows
        // only through printed.
        QVERIFY(m_print(kPrintingModuleVersion, nullptr, &setup, &document, &job, &printed));
        QCOMPARE(printed, accept);
        QCOMPARE(setup.calls, 1);
        QCOMPARE(setup.documentName, QStringLiteral("Changes Report"));
        QCOMPARE(setup.orientation, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        QFile out(pdf);
        if (accept) {
            QVERIFY(out.open(QIODevice::ReadOnly));
            // A PDF file begins with "%PDF-", so five bytes show a real PDF was written.
            QVERIFY(out.read(5) == "%PDF-");
        } else {
            QVERIFY(!out.exists());
        }
    }

    void refusesAnotherVersion()
    {
        QTemporaryDir dir;
        RecordingPdfSetup setup(dir.filePath(QStringLiteral("out.pdf")));
        QTextDocument document;
        const PrintJob job{QStringLiteral("Log"), false};
        bool printed = false;
        // A version one above the module's own must be refused before setup is asked, leaving
        // printed false.
        QVERIFY(!m_print(kPrintingModuleVersion + 1, nullptr, &setup, &document, &job, &printed));
        QCOMPARE(setup.calls, 0);
        QVERIFY(!printed);
    }
};

QTEST_MAIN(TestPrintingModule)
#include "test_printingmodule.moc"
