// The windows' writers ask the same output check as the command line: Save As, Save Log to File
// and the compile warnings list refuse a folder and the files they came from, in an error box.

#include "opstestsupport.h"
#include "platform/helpprovider.h"
#include "platform/scriptedprompter.h"
#include "shell/compilewarnings.h"
#include "shell/importwindow.h"
#include "shell/logview.h"
#include "shell/settingsdocument.h"
#include "windowtest.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;

class TestOutputRefusals : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_print = std::make_unique<PdfPrintSetup>(path(QStringLiteral("log.pdf")));
        writeFile(path(QStringLiteral("open.qvs")), "the open settings");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.txt")));
    }
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
    }

    void logViewerRefusesItsInputsAndFolders()
    {
        TF_Logview viewer({"Conversion log"}, m_prompter, m_picker, *m_print, nullptr, {toStd(path("open.qvs"))});
        expectRefusal(QStringLiteral("open.qvs"));
        QVERIFY(viewer.saveLog().isEmpty());
        checkRefusal(QStringLiteral("open.qvs"),
                     QStringLiteral("is the same file as the input \"%1\"").arg(path(QStringLiteral("open.qvs"))));
        expectRefusal(QStringLiteral("folder.txt"));
        QVERIFY(viewer.saveLog().isEmpty());
        checkRefusal(QStringLiteral("folder.txt"), QStringLiteral("is a folder, not a file"));
        QCOMPARE(readFile(path(QStringLiteral("open.qvs"))), QByteArray("the open settings"));
        QVERIFY(QFileInfo(path(QStringLiteral("folder.txt"))).isDir());
    }

    void compileWarningsRefuseTheOpenFile()
    {
        const std::vector<core::CompileWarning> warnings{{"V2RL", "Cost", "-1", "a reason"}};
        TF_CompileWarnings window(warnings, m_prompter, m_picker, nullptr, {toStd(path("open.qvs"))});
        expectRefusal(QStringLiteral("open.qvs"));
        QVERIFY(window.save().isEmpty());
        checkRefusal(QStringLiteral("open.qvs"),
                     QStringLiteral("is the same file as the input \"%1\"").arg(path(QStringLiteral("open.qvs"))));
        QCOMPARE(readFile(path(QStringLiteral("open.qvs"))), QByteArray("the open settings"));
    }

    // The import window hands its file to the log viewer: the log cannot replace the rules file.
    void importLogCannotReplaceTheImportedFile()
    {
        writeFile(path(QStringLiteral("rules.ini")), "[General]\r\nCrateMinimum=5\r\n");
        SettingsDocument document;
        TF_Import window(path(QStringLiteral("rules.ini")),
                         TF_Import::Context{document, m_prompter, m_picker, m_help, *m_print, QStringLiteral("1.0")});
        QString saved = QStringLiteral("not asked");
        window.setLogPresenter([&](TF_Logview& viewer) {
            expectRefusal(QStringLiteral("rules.ini"));
            saved = viewer.saveLog();
        });
        QCOMPARE(int(window.runImport()), int(core::ImportStatus::Converted));
        QVERIFY(saved.isEmpty());
        checkRefusal(QStringLiteral("rules.ini"),
                     QStringLiteral("is the same file as the input \"%1\"").arg(path(QStringLiteral("rules.ini"))));
        QCOMPARE(readFile(path(QStringLiteral("rules.ini"))), QByteArray("[General]\r\nCrateMinimum=5\r\n"));
    }

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }
    void expectRefusal(const QString& name)
    {
        m_picker.expect(path(name));
        m_prompter.expect(Answer::Ok);
    }
    void checkRefusal(const QString& name, const QString& reason)
    {
        const Question& q = m_prompter.asked().last();
        QCOMPARE(int(q.kind), int(Question::Kind::Error));
        QCOMPARE(q.text, QStringLiteral("\"%1\" %2; nothing was written.").arg(path(name), reason));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    std::unique_ptr<PdfPrintSetup> m_print;
};

QTEST_MAIN(TestOutputRefusals)
#include "test_outputrefusals.moc"
