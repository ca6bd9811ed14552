// The template manager, New Based on Template, the file properties window and the About window.

#include "files/settingsfile.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/helpviewer.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "rules/compiledriver.h"
#include "shell/aboutwindow.h"
#include "shell/filepropertieswindow.h"
#include "shell/mainwindow.h"
#include "shell/templatemanager.h"
#include "windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstring>

using namespace qrvn;
using namespace qrvn::ui;

// WindowTestDoubles supplies the prompter, picker, help, launcher, store and services(). One
// object runs all the tests, so m_dir and the files written into it stay from one test to the
// next.
class TestFileWindows : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // The user template folder sits in m_dir; shipped() is the program's folder, which the tests
    // only read from.
    QString templates() const { return m_dir.filePath(QStringLiteral("Template")); }
    QString shipped() const { return m_dir.filePath(QStringLiteral("program/Template")); }
    // Creates the user folder first. writeSettingsFile gives false on success, since the check
    // passes only when its result is false.
    void writeTemplate(const QString& name, const core::SettingsBlock& block)
    {
        QDir().mkpath(templates());
        QVERIFY(!core::writeSettingsFile((templates() + QLatin1Char('/') + name).toStdString(), block));
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_prompter.clear();
    }

    void managerShowsHeadersAndUses()
    {
        core::SettingsBlock block = core::defaultBlock();
        block.setString(core::fields::header::Author, "Kane");
        block.setString(core::fields::header::Description, "Fast tanks");
        writeTemplate(QStringLiteral("Tanks.qvt"), block);
        core::SettingsBlock old = core::defaultBlock();
        // A file of version 5 is shown as "Default (is a version 5 file)", while a file built from
        // the default block shows version "9".
        old.setInt(core::fields::header::FileVersion, 5);
        writeTemplate(QStringLiteral("Old.qvt"), old);
        // A file without the .qvt extension; the count of 2 shows the list leaves it out.
        QFile(templates() + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

        TF_TempMan manager(templates(), shipped(), m_prompter, m_help);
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
        // Cancel at the confirmation leaves the result at Nothing; the question's text and help
        // context 52 are checked.
        m_prompter.expect(Answer::Cancel);
        manager.findChild<QPushButton*>(QStringLiteral("useButton"))->click();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Create a new settings file based on Tanks.qvt ?"));
        QCOMPARE(m_prompter.asked().last().helpContext, 52);
        QCOMPARE(manager.result(), TF_TempMan::Result::Nothing);
        m_prompter.expect(Answer::Yes);
        // useTemplate asks the same confirmation as the Use button. Yes sets the result and the
        // chosen file, given with native separators.
        manager.useTemplate();
        QCOMPARE(manager.result(), TF_TempMan::Result::CreateBasedOn);
        QCOMPARE(manager.chosenFile(), QDir::toNativeSeparators(templates() + QStringLiteral("/Tanks.qvt")));
        QVERIFY(m_prompter.allAnswered());
    }

    void managerDeletes()
    {
        writeTemplate(QStringLiteral("Gone.qvt"), core::defaultBlock());
        TF_TempMan manager(templates(), shipped(), m_prompter, m_help);
        manager.selectTemplate(QStringLiteral("Gone.qvt"));
        // Two answers: Yes confirms the delete, and Ok dismisses the report that follows.
        m_prompter.expect(Answer::Yes);
        m_prompter.expect(Answer::Ok);
        manager.findChild<QPushButton*>(QStringLiteral("deleteButton"))->click();
        QCOMPARE(m_prompter.asked().at(0).defaultAnswer, Answer::No);  // Yes deletes the file
        const QString full = QDir::toNativeSeparators(templates() + QStringLiteral("/Gone.qvt"));
        QCOMPARE(m_prompter.texts(),
                 (QStringList{"Are you sure you want to delete \"Gone.qvt\" ?", "\"" + full + "\" was deleted."}));
        // The file is gone from disk and also from the list, with no need to rebuild the manager.
        QVERIFY(!QFileInfo::exists(full));
        QVERIFY(manager.findChild<QListWidget*>(QStringLiteral("templateList"))
                    ->findItems(QStringLiteral("Gone.qvt"), Qt::MatchExactly)
                    .isEmpty());
    }

    void userTemplatesAndShippedOnes()
    {
        // The user's templates live in the user's data folder, made on first use; the program's
        // folder is only read.
        const QString data = m_dir.filePath(QStringLiteral("data"));
        const QString program = m_dir.filePath(QStringLiteral("program"));
        QDir().mkpath(shipped());
        QVERIFY(
            !core::writeSettingsFile((shipped() + QStringLiteral("/Base.qvt")).toStdString(), core::defaultBlock()));
        // The program and data folders are separate here: user templates come from data/Template,
        // while shipped ones are read from program/Template.
        Services s{m_prompter, m_picker, m_help, m_launcher, m_store, program, {}, {}, data};
        TMain w(s);
        QCOMPARE(w.templateFolder(), QDir(data).filePath(QStringLiteral("Template")));
        QCOMPARE(w.shippedTemplateFolder(), shipped());
        // An empty answer ends newBasedOnTemplate without a file; only the caption and the start
        // folder of the request are checked.
        m_picker.expect(std::nullopt);
        w.newBasedOnTemplate();
        QCOMPARE(m_picker.requests().last().caption, QStringLiteral("Create New Settings, Based On An Existing File"));
        QCOMPARE(m_picker.requests().last().folder, w.templateFolder());

        TF_TempMan manager(w.templateFolder(), w.shippedTemplateFolder(), m_prompter, m_help);
        // Building the manager creates the user template folder, which did not exist until now.
        QVERIFY(QFileInfo(w.templateFolder()).isDir());
        QVERIFY(!core::writeSettingsFile((w.templateFolder() + QStringLiteral("/Mine.qvt")).toStdString(),
                                         core::defaultBlock()));
        TF_TempMan again(w.templateFolder(), w.shippedTemplateFolder(), m_prompter, m_help);
        auto* list = again.findChild<QListWidget*>(QStringLiteral("templateList"));
        // The second manager lists both folders: the user's Mine.qvt and the shipped Base.qvt make
        // 2.
        QCOMPARE(list->count(), 2);
        auto* del = again.findChild<QPushButton*>(QStringLiteral("deleteButton"));
        again.selectTemplate(QStringLiteral("Mine.qvt"));
        // Delete is enabled only while a user template is selected.
        QVERIFY(del->isEnabled());
        again.selectTemplate(QStringLiteral("Base.qvt"));
        QVERIFY(!del->isEnabled());
        again.deleteTemplate();  // a shipped template is never deleted, and nothing is asked
        QVERIFY(QFileInfo::exists(shipped() + QStringLiteral("/Base.qvt")));
        m_prompter.expect(Answer::Yes);
        // A shipped template can still be used, and the chosen file points into the program
        // folder.
        again.useTemplate();
        QCOMPARE(again.chosenFile(), QDir::toNativeSeparators(shipped() + QStringLiteral("/Base.qvt")));
        QVERIFY(m_prompter.allAnswered());
        QVERIFY(m_picker.allAnswered());
    }

    void useTemplateMakesUntitledSettings()
    {
        core::SettingsBlock block = core::defaultBlock();
        block.setString(core::fields::header::Description, "From the template");
        // A value other than the default that must carry into the new settings; the later Create
        // choice brings it back to 0.
        block.setInt(core::fields::general::MCVUndeploy, 1);
        writeTemplate(QStringLiteral("Tanks.qvt"), block);
        Services s = services(m_dir.path());
        TMain w(s);
        m_prompter.expect(Answer::Ok);
        // The choice is passed as the int value of the manager's Result, along with the template
        // path.
        w.applyTemplateChoice(int(TF_TempMan::Result::CreateBasedOn), templates() + QStringLiteral("/Tanks.qvt"));
        QCOMPARE(m_prompter.texts(), QStringList{"Template was loaded OK."});
        const core::SettingsBlock& b = w.document().block();
        QCOMPARE(b.getInt(core::fields::general::MCVUndeploy), 1);
        // The template name is stored as the file name in upper case: "Tanks.qvt" becomes
        // "TANKS.QVT".
        QCOMPARE(b.getString(core::fields::templ::TemplateName), std::string("TANKS.QVT"));
        // Header fields are not copied from the template: the description is emptied and the
        // author becomes "Tester".
        QCOMPARE(b.getString(core::fields::header::Description), std::string());
        QCOMPARE(b.getString(core::fields::header::Author), std::string("Tester"));
        // The new settings have no file, so the title carries the [*] placeholder that stands for
        // unsaved changes.
        QVERIFY(w.document().isUntitled());
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvane 98 Shareware[*]"));
        QCOMPARE(w.recentFiles()[0], std::string("Null"));  // templates are not remembered

        // "No" in the manager starts from the defaults instead.
        w.applyTemplateChoice(int(TF_TempMan::Result::Create), QString());
        // Create with an empty path rebuilds the settings from the defaults, which drops the
        // template's MCVUndeploy value.
        QCOMPARE(w.document().block().getInt(core::fields::general::MCVUndeploy), 0);
    }

    void propertiesStoreDescriptionAndAddOns()
    {
        SettingsDocument document;
        TProperties_Frm properties(document);
        // A new document shows the default name and no path.
        QCOMPARE(properties.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Unnamed.Qvs"));
        QCOMPARE(properties.findChild<QLabel*>(QStringLiteral("pathLabel"))->text(),
                 QStringLiteral("Path to file : File Not Saved"));
        QVERIFY(properties.findChild<QLabel*>(QStringLiteral("compiledLabel"))->isHidden());
        QVERIFY(properties.findChild<QLineEdit*>(QStringLiteral("authorEdit"))->isReadOnly());
        // The é must be stored as the single byte 0xE9, as checked below, so the description is
        // kept as Latin-1 and not UTF-8.
        properties.findChild<QLineEdit*>(QStringLiteral("descriptionEdit"))->setText(QStringLiteral("Café rules"));
        properties.findChild<QCheckBox*>(QStringLiteral("requiresAmCheck"))->setChecked(true);
        properties.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        const auto flags = document.block().getInt(core::fields::header::AddOnFlags);
        // Ticking one box gives both flags; kHasCustomNames is set although no box for it is
        // ticked here.
        QCOMPARE(flags, core::kHasCustomNames | core::kRequiresAftermath);
        QCOMPARE(document.block().getString(core::fields::header::Description), std::string("Caf\xE9 rules"));
        QVERIFY(document.isModified());

        // OK with nothing changed must leave the document unmodified.
        SettingsDocument untouched;
        TProperties_Frm again(untouched);
        again.findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        QVERIFY(!untouched.isModified());
    }

    // The fingerprint is that of the rules the settings compile into, and follows a change.
    void propertiesShowTheRulesFingerprint()
    {
        SettingsDocument document;
        // Each call builds a new properties window, so the label shows the document as it is at
        // that moment.
        const auto shown = [&document] {
            TProperties_Frm properties(document);
            return properties.findChild<QLabel*>(QStringLiteral("fingerprintLabel"))->text();
        };
        const QString before = shown();
        // Four groups of four lowercase hex digits joined by dashes, for example "Rules
        // Fingerprint : 0a1b-2c3d-4e5f-6789".
        QVERIFY2(QRegularExpression(QStringLiteral("^Rules Fingerprint : [0-9a-f]{4}(-[0-9a-f]{4}){3}$"))
                     .match(before)
                     .hasMatch(),
                 qPrintable(before));
        // The label holds exactly what settingsFingerprint gives for the document's block with an
        // empty second argument.
        QCOMPARE(before,
                 QStringLiteral("Rules Fingerprint : ")
                     + QString::fromStdString(core::settingsFingerprint(document.block(), {})));
        // The change goes through apply, the same path the editors use to change the document.
        document.apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [](core::SettingsBlock& b) {
            b.setInt(core::fields::general::CrateMinimum, 7);
        });
        // Changing one rules value is enough to change the fingerprint.
        QVERIFY(shown() != before);
    }

    void propertiesShowWholeTexts()
    {
        SettingsDocument document;
        // Long enough to be cut off in a field of ordinary width.
        const std::string author = "Commander Nadia of the Brotherhood, Temple Prime, Sector 7";
        document.apply(core::ChangeKind::EditorCommit, QStringLiteral("Test"), [&author](core::SettingsBlock& b) {
            b.setString(core::fields::header::Author, author);
        });
        TProperties_Frm properties(document);
        properties.show();
        auto* authorEdit = properties.findChild<QLineEdit*>(QStringLiteral("authorEdit"));
        auto* description = properties.findChild<QLineEdit*>(QStringLiteral("descriptionEdit"));
        // The captions' "&" marks their access keys; it is not shown.
        for (const char* name : {"descriptionCaption", "authorCaption"}) {
            auto* caption = properties.findChild<QLabel*>(QString::fromLatin1(name));
            // A caption with a buddy sends focus to that field when its access key is pressed.
            QVERIFY2(caption && caption->buddy() != nullptr, name);
        }
        QCOMPARE(properties.findChild<QLabel*>(QStringLiteral("authorCaption"))->buddy(), authorEdit);
        const QFontMetrics m(authorEdit->font());
        // The field is wider than the whole author text drawn in the field's own font, so none of
        // it is cut off.
        QVERIFY2(authorEdit->width() > m.horizontalAdvance(QString::fromStdString(author)),
                 qPrintable(QString::number(authorEdit->width())));
        // The description field is at least fifty average characters wide, and it accepts up to
        // 255 characters.
        QVERIFY2(description->width() >= 50 * m.averageCharWidth(), qPrintable(QString::number(description->width())));
        QCOMPARE(description->maxLength(), 255);
    }

    // Without the picture file the window shows the program's own moving picture.
    void aboutWithoutPictureFileShowsItsOwn()
    {
        // The picture path names a file that does not exist inside m_dir.
        TAboutForm about(QStringLiteral("1.0"), m_dir.filePath(QStringLiteral("nothing")), m_help);
        about.show();
        auto* picture = about.findChild<AnimatedPicture*>(QStringLiteral("pictureLabel"));
        QVERIFY(picture && picture->isVisible());
        QVERIFY(picture->isAnimated());
        QVERIFY(!picture->size().isEmpty());
        // The window is as tall as what it shows: no blank area where the picture would be.
        QCOMPARE(about.height(), about.sizeHint().height());
        // The title ends with the version given to the window, "1.0".
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quorvane 98 1.0"));
    }

    void helpUsableFromModalAbout()
    {
        // Help opened from a modal window must not be blocked by it. The help window hears when
        // it is blocked and unblocked.
        struct Recorder : QObject
        {
            bool blocked = false;
            // Only events for a widget named helpViewer are watched, and returning false lets
            // every event reach its receiver unchanged.
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (o->objectName() == QStringLiteral("helpViewer") && o->isWidgetType()) {
                    if (e->type() == QEvent::WindowBlocked)
                        blocked = true;
                    else if (e->type() == QEvent::WindowUnblocked)
                        blocked = false;
                }
                return false;
            }
        } recorder;
        // The filter is installed on the application, so it sees the blocked and unblocked events
        // of every object.
        qApp->installEventFilter(&recorder);
        HelpViewer help;
        help.showContents();  // open before the modal window comes
        {
            // The scope destroys About before the filter is removed and the help is closed.
            TAboutForm about(QStringLiteral("1.0"), QString(), help);
            // ApplicationModal blocks every other top-level window, the help window opened earlier
            // included.
            about.setWindowModality(Qt::ApplicationModal);
            about.show();
            QVERIFY(QApplication::activeModalWidget() == &about);
            QVERIFY(recorder.blocked);  // the open help window waits, as every other window does
            about.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
            QWidget* viewer = nullptr;
            // The help window is found among the top-level widgets by its object name; if several
            // match, the last one is kept.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == QStringLiteral("helpViewer"))
                    viewer = t;
            QVERIFY(viewer && viewer->isVisible());
            QVERIFY(!recorder.blocked);  // asked for from About: usable while About stays open
        }
        // Removed before recorder goes out of scope, so the application keeps no filter pointing
        // at a destroyed object.
        qApp->removeEventFilter(&recorder);
        help.closeHelp();
    }
};

QTEST_MAIN(TestFileWindows)
#include "test_filewindows.moc"
