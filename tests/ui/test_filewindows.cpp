// The template manager, New Based on Template and the file properties window.

#include "files/settingsfile.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/filepropertieswindow.h"
#include "shell/mainwindow.h"
#include "shell/templatemanager.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace qrvn;
using namespace qrvn::ui;

namespace {

class NoLauncher final : public ProcessLauncher
{
public:
    bool start(const QString&, const QStringList&, const QString&) override { return false; }
    bool openUrl(const QUrl&) override { return false; }
    QString findCommand(const QString&) const override { return {}; }
};

}  // namespace

class TestFileWindows : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    NoLauncher m_launcher;
    MemoryStore m_store;

    QString templates() const { return m_dir.filePath(QStringLiteral("Template")); }
    void writeTemplate(const QString& name, const core::SettingsBlock& block)
    {
        QDir().mkpath(templates());
        QVERIFY(!core::writeSettingsFile((templates() + QLatin1Char('/') + name).toStdString(), block));
    }

private slots:
    void init()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
        m_prompter.clear();
    }

    void managerShowsHeadersAndUses()
    {
        core::SettingsBlock block = core::defaultBlock();
        block.setString(core::fields::header::Author, "Kane");
        block.setString(core::fields::header::Description, "Fast tanks");
        writeTemplate(QStringLiteral("Tanks.qvt"), block);
        core::SettingsBlock old = core::defaultBlock();
        old.setInt(core::fields::header::FileVersion, 5);
        writeTemplate(QStringLiteral("Old.qvt"), old);
        QFile(templates() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

        TF_TempMan manager(templates(), m_prompter, m_help);
        auto* list = manager.findChild<QListWidget*>(QStringLiteral("templateList"));
        QCOMPARE(list->count(), 2);
        manager.selectTemplate(QStringLiteral("Tanks.qvt"));
        QCOMPARE(manager.findChild<QLabel*>(QStringLiteral("authorLabel"))->text(), QStringLiteral("Kane"));
        QCOMPARE(manager.findChild<QLabel*>(QStringLiteral("descriptionLabel"))->text(), QStringLiteral("Fast tanks"));
        QCOMPARE(manager.findChild<QLabel*>(QStringLiteral("versionLabel"))->text(), QStringLiteral("9"));
        manager.selectTemplate(QStringLiteral("Old.qvt"));
        QCOMPARE(manager.findChild<QLabel*>(QStringLiteral("templateLabel"))->text(),
                 QStringLiteral("Default (is a version 5 file)"));

        manager.selectTemplate(QStringLiteral("Tanks.qvt"));
        m_prompter.expect(Answer::Cancel);
        manager.findChild<QPushButton*>(QStringLiteral("useButton"))->click();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Create a new settings file based on Tanks.qvt ?"));
        QCOMPARE(m_prompter.asked().last().helpContext, 52);
        QCOMPARE(manager.result(), TF_TempMan::Result::Nothing);
        m_prompter.expect(Answer::Yes);
        manager.useTemplate();
        QCOMPARE(manager.result(), TF_TempMan::Result::CreateBasedOn);
        QCOMPARE(manager.chosenFile(), QDir::toNativeSeparators(templates() + QStringLiteral("/Tanks.qvt")));
        QVERIFY(m_prompter.allAnswered());
    }

    void managerDeletes()
    {
        writeTemplate(QStringLiteral("Gone.qvt"), core::defaultBlock());
        TF_TempMan manager(templates(), m_prompter, m_help);
        manager.selectTemplate(QStringLiteral("Gone.qvt"));
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        manager.findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
        const QString full = QDir::toNativeSeparators(templates() + QStringLiteral("/Gone.qvt"));
        QCOMPARE(m_prompter.texts(),
                 (QStringList{"Are you sure you want to delete \"Gone.qvt\" ?", "\"" + full + "\" was deleted."}));
        QVERIFY(!QFileInfo::exists(full));
        QVERIFY(manager.findChild<QListWidget*>(QStringLiteral("templateList"))
                    ->findItems(QStringLiteral("Gone.qvt"), Qt::MatchExactly)
                    .isEmpty());
    }

    void useTemplateMakesUntitledSettings()
    {
        core::SettingsBlock block = core::defaultBlock();
        block.setString(core::fields::header::Description, "From the template");
        block.setInt(core::fields::general::MCVUndeploy, 1);
        writeTemplate(QStringLiteral("Tanks.qvt"), block);
        Services s{m_prompter, m_picker, m_help, m_launcher, m_store, m_dir.path(), {}, QStringLiteral("Tester")};
        TMain w(s);
        m_prompter.expect(Answer::Ok);
        w.applyTemplateChoice(int(TF_TempMan::Result::CreateBasedOn), templates() + QStringLiteral("/Tanks.qvt"));
        QCOMPARE(m_prompter.texts(), QStringList{"Template was loaded OK."});
        const core::SettingsBlock& b = w.document().block();
        QCOMPARE(b.getInt(core::fields::general::MCVUndeploy), 1);
        QCOMPARE(b.getString(core::fields::templ::TemplateName), std::string("TANKS.QVT"));
        QCOMPARE(b.getString(core::fields::header::Description), std::string());
        QCOMPARE(b.getString(core::fields::header::Author), std::string("Tester"));
        QVERIFY(w.document().isUntitled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvane 98 Shareware"));
        QCOMPARE(w.recentFiles()[0], std::string("Null"));  // templates are not remembered

        // "No" in the manager starts from the defaults instead.
        w.applyTemplateChoice(int(TF_TempMan::Result::Create), QString());
        QCOMPARE(w.document().block().getInt(core::fields::general::MCVUndeploy), 0);
    }

    void propertiesStoreDescriptionAndAddOns()
    {
        SettingsDocument document;
        TProperties_Frm properties(document);
        QCOMPARE(properties.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Unnamed.Qvs"));
        QCOMPARE(properties.findChild<QLabel*>(QStringLiteral("pathLabel"))->text(),
                 QStringLiteral("Path to file : File Not Saved"));
        QVERIFY(properties.findChild<QLabel*>(QStringLiteral("compiledLabel"))->isHidden());
        QVERIFY(!properties.findChild<QLineEdit*>(QStringLiteral("authorEdit"))->isEnabled());
        properties.findChild<QLineEdit*>(QStringLiteral("descriptionEdit"))->setText(QStringLiteral("Café rules"));
        properties.findChild<QCheckBox*>(QStringLiteral("requiresAmCheck"))->setChecked(true);
        properties.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        const auto flags = document.block().getInt(core::fields::header::AddOnFlags);
        QCOMPARE(flags, core::kHasCustomNames | core::kRequiresAftermath);
        QCOMPARE(document.block().getString(core::fields::header::Description), std::string("Caf\xE9 rules"));
        QVERIFY(document.isModified());

        SettingsDocument untouched;
        TProperties_Frm again(untouched);
        again.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        QVERIFY(!untouched.isModified());
    }
};

QTEST_MAIN(TestFileWindows)
#include "test_filewindows.moc"
