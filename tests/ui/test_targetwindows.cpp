// The windows of the game edition the settings are for: the Remastered mod dialog and the online
// play compile of the File menu, the Extra Rules window's list of CnCNet's keys, and the decimal
// boxes of the editors, driven offscreen through the scripted questions and file dialogs.

#include "editors/formview.h"
#include "editors/workingcopy.h"
#include "game/targetkeys.h"
#include "opstestsupport.h"
#include "platform/scriptedprompter.h"
#include "review/extrarules.h"
#include "shell/compilecommands.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "shell/remasteredmoddialog.h"
#include "utilities/rulestextwidget.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;

namespace {

// Every file below `folder`, relative to it, sorted.
QStringList filesBelow(const QString& folder)
{
    // Collects every file in every subdirectory as a path relative to `folder`, then sorts the
    // list, so a comparison with a literal list does not depend on the order in which the
    // directory iterator visits entries.
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

// Every text of the window's list of check findings.
QString findings(TF_ExtraRules& window)
{
    // Joins the text of every column of every top-level row with newlines, so one contains() call
    // can search the whole list; child rows are not visited.
    QStringList out;
    QTreeWidget* list = window.textWidget()->messageList();
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        for (int column = 0; column < list->columnCount(); ++column)
            out << list->topLevelItem(row)->text(column);
    return out.join(QLatin1Char('\n'));
}

}  // namespace

// Each test slot gets a fresh temporary folder, main window and operations from init(). The
// scripted prompter and file picker come from WindowTestDoubles: answers queued with expect() are
// used by the questions and file dialogs that the code under test raises, and cleanup() fails the
// test if any answer is left over.
class TestTargetWindows : public QObject, protected WindowTestDoubles
{
    Q_OBJECT

private:
    // Replaced in every init(), so files written by one test never reach the next one.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PdfPrintSetup> m_print;
    std::unique_ptr<TMain> m_main;
    MainOperations* m_ops = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The Remastered mods folder under the documents folder that init() points into the temporary
    // folder; a test creates it only when the dialog should offer it.
    QString modsFolder() const { return path(QStringLiteral("docs/CnCRemastered/Mods/Red_Alert")); }
    // Looks an action up by object name anywhere under the menu bar; findChild gives null when no
    // action has that name.
    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }

private slots:
    // The order matters here. Old scripted answers are dropped before any window exists.
    // documentsFolder is overridden before TMain is built, so the mods folder resolves inside the
    // temporary folder. The preferences are set afterwards on the constructed window. The game
    // folder is created empty, which is why amEnhanced is false.
    void init()
    {
        failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_print = std::make_unique<PdfPrintSetup>(path(QStringLiteral("log.pdf")));
        Services s = services(m_dir->path());
        s.documentsFolder = path(QStringLiteral("docs"));
        m_main = std::make_unique<TMain>(s);
        m_ops = new MainOperations(*m_main, s, *m_print);
        m_main->preferences().gameFolder = path(QStringLiteral("game")).toStdString();
        m_main->preferences().amEnhanced = false;  // no Aftermath pack in the game folder
        QDir(m_dir->path()).mkpath(QStringLiteral("game"));
    }
    // An unused scripted answer or file name means the code took another path than the test
    // scripted. everythingEnabled() from the test doubles must also hold before the main window is
    // destroyed.
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
        QVERIFY(everythingEnabled());
        m_main.reset();
    }

    // Two routes to the mod folder. If the mods folder exists, the mod goes straight into it,
    // below the mod's name. If not, Browse picks "chosen", and the Workshop box adds a
    // "<name>_Workshop" level above the mod's own folder.
    void remasteredModWritesItsFolder_data()
    {
        QTest::addColumn<bool>("modsFolderExists");
        QTest::addColumn<bool>("workshop");
        QTest::addColumn<QString>("modFolder");
        QTest::newRow("the game's mods folder")
            << true << false << QStringLiteral("docs/CnCRemastered/Mods/Red_Alert/Big Guns");
        QTest::newRow("a chosen folder, Workshop-ready")
            << false << true << QStringLiteral("chosen/Big Guns_Workshop/Big Guns");
    }
    void remasteredModWritesItsFolder()
    {
        QFETCH(bool, modsFolderExists);
        QFETCH(bool, workshop);
        QFETCH(QString, modFolder);
        if (modsFolderExists)
            QDir().mkpath(modsFolder());
        QDir(m_dir->path()).mkpath(QStringLiteral("chosen"));
        // Three scripted steps, in the order they are asked: Yes to retarget the settings, a
        // folder only when Browse is pressed, and Ok for the report of the files written.
        m_prompter.expect(Answer::Yes);  // make the Remastered Collection the target
        if (!modsFolderExists)
            m_picker.expect(path(QStringLiteral("chosen")));
        m_prompter.expect(Answer::Ok);  // the files written
        QString offered;
        // The presenter stands in for showing the dialog modally. It records the folder the dialog
        // prefilled, fills every field, accepts, and returns whether the dialog really closed
        // accepted.
        m_ops->compile().setModDialogPresenter([&](RemasteredModDialog& dialog) {
            offered = dialog.folderEdit()->text();
            dialog.nameEdit()->setText(QStringLiteral("Big Guns"));
            // The quote in the author and the backslash in the description exercise the JSON
            // escaping checked in ccmod.json below.
            dialog.authorEdit()->setText(QStringLiteral("Zoë \"Z\" Tester"));
            // "2.13" is split at the dot into version_high 2 and version_low 13.
            dialog.versionEdit()->setText(QStringLiteral("2.13"));
            dialog.descriptionEdit()->setText(QStringLiteral("Tanks\\Ships"));
            dialog.workshopCheck()->setChecked(workshop);
            if (!modsFolderExists)
                dialog.findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
            dialog.accept();
            return dialog.result() == QDialog::Accepted;
        });
        action("MnuFileCompileMod")->trigger();

        // The dialog prefills the mods folder with native separators when it exists, and leaves
        // the folder empty otherwise.
        QCOMPARE(offered, modsFolderExists ? QDir::toNativeSeparators(modsFolder()) : QString());
        QCOMPARE(m_main->document().block().target(), core::GameTarget::Remastered);
        // Retargeting is recorded as an undo step, here the first one on the stack.
        QCOMPARE(m_main->document().undoStack().text(0), QStringLiteral("Target: Remastered Collection"));
        const QString mod = path(modFolder);
        // Both packs' enhancements: the Remastered Collection holds them, so AFTRMATH.INI is written.
        QCOMPARE(filesBelow(mod),
                 (QStringList{QStringLiteral("AFTRMATH.INI"),
                              QStringLiteral("Data/AFTRMATH.INI"),
                              QStringLiteral("Data/RULES.INI"),
                              QStringLiteral("RULES.INI"),
                              QStringLiteral("ccmod.json")}));
        // The expected manifest has CRLF line ends and two-space indentation. The backslash is
        // doubled, the quotes are escaped, and the author is written as UTF-8 bytes. load_order is
        // 1 and game_type is "RA".
        QCOMPARE(readFile(mod + QStringLiteral("/ccmod.json")),
                 QByteArray("{\r\n"
                            "  \"name\": \"Big Guns\",\r\n"
                            "  \"description\": \"Tanks\\\\Ships\",\r\n"
                            "  \"author\": \"Zo\xc3\xab \\\"Z\\\" Tester\",\r\n"
                            "  \"load_order\": 1,\r\n"
                            "  \"version_high\": 2,\r\n"
                            "  \"version_low\": 13,\r\n"
                            "  \"game_type\": \"RA\"\r\n"
                            "}\r\n"));
        // Checking that the difficulty sections are left out proves the file is the Remastered
        // compile rather than the plain 1998 one.
        const QByteArray rules = readFile(mod + QStringLiteral("/RULES.INI"));
        QVERIFY(rules.contains("[General]"));
        QVERIFY(!rules.contains("[Easy]"));  // the launcher supplies the difficulty values
        // The copies under Data/ must be byte for byte the same as the top-level files.
        QCOMPARE(readFile(mod + QStringLiteral("/Data/RULES.INI")), rules);
        QCOMPARE(readFile(mod + QStringLiteral("/Data/AFTRMATH.INI")), readFile(mod + QStringLiteral("/AFTRMATH.INI")));
        // The last question asked is the success report; it lists the folder written in, then one
        // indented line per file.
        const QString said = m_prompter.asked().last().text;
        QVERIFY2(said.startsWith(QStringLiteral("Settings compiled successfully\n\nWritten in ")
                                 + QDir::toNativeSeparators(mod) + QStringLiteral(":\n")),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("    ccmod.json\n")), qPrintable(said));
        // What the Remastered Collection leaves out is listed, one line each.
        QVERIFY(m_ops->compile().warningsWindow());
    }

    // Each row is an input the dialog must refuse, with the exact message expected. A "%1" in the
    // message is filled with the full path of the folder.
    void remasteredModDialogRefusesWhatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("problem");
        // "Mods" is created by the test, so rows using it fail only because of their name or
        // version.
        const QString ok = QStringLiteral("Mods");
        // A major version of 0 is refused with the same message as a version that is not two
        // numbers.
        QTest::newRow("version 0") << "A"
                                   << "0.9" << ok << QString::fromLatin1(kModVersionProblem);
        QTest::newRow("version not X.Y") << "A"
                                         << "1.x" << ok << QString::fromLatin1(kModVersionProblem);
        // A name of only a space counts as no name.
        QTest::newRow("no name") << " "
                                 << "1.0" << ok
                                 << QStringLiteral("The mod needs a name (letters a folder name can hold).");
        // An empty folder column leaves the folder box empty instead of giving it the temporary
        // folder's own path.
        QTest::newRow("no folder") << "A"
                                   << "1.0"
                                   << "" << QString::fromLatin1(kModFolderMissing);
        QTest::newRow("missing folder") << "A"
                                        << "1.0"
                                        << "Gone" << QStringLiteral("The folder \"%1\" does not exist.");
    }
    void remasteredModDialogRefusesWhatCannotBeWritten()
    {
        QFETCH(QString, name);
        QFETCH(QString, version);
        QFETCH(QString, folder);
        QFETCH(QString, problem);
        QDir(m_dir->path()).mkpath(QStringLiteral("Mods"));
        // The dialog is built directly, with the documents folder, so accept() can be called
        // without any menu.
        RemasteredModDialog dialog(m_prompter, m_picker, path(QStringLiteral("docs")), {}, {});
        dialog.nameEdit()->setText(name);
        dialog.versionEdit()->setText(version);
        dialog.folderEdit()->setText(folder.isEmpty() ? QString() : path(folder));
        // Each refusal is shown as one message and closed with Ok.
        m_prompter.expect(Answer::Ok);
        dialog.accept();
        // The dialog reports Rejected because accept() was refused, so it stays open for
        // correction.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));  // still open
        // Exactly one message: the first problem found stops the checks.
        QCOMPARE(m_prompter.texts(),
                 QStringList{problem.contains(QStringLiteral("%1")) ? problem.arg(path(folder)) : problem});
    }

    void onlinePlayWritesTheSpawnFiles()
    {
        const QString folder = path(QStringLiteral("game"));
        // An existing SPAWN.XDP lets the test see whether it is kept when declined and backed up
        // when written over.
        writeFile(folder + QStringLiteral("/SPAWN.XDP"), "old\r\n");
        // Declined: the settings stay for the 1998 game and nothing is written.
        m_prompter.expect(Answer::No);
        action("MnuFileCompileOnline")->trigger();
        QCOMPARE(m_main->document().block().target(), core::GameTarget::Ra1998);
        QCOMPARE(readFile(folder + QStringLiteral("/SPAWN.XDP")), QByteArray("old\r\n"));
        QVERIFY(m_prompter.texts().front().startsWith(
            QStringLiteral("Compile for online play compiles for Red Alert 1998 + CnCNet, but these settings are for "
                           "Red Alert 1998.")));

        // The first round's messages are dropped, so texts().last() below is the second round's
        // report.
        m_prompter.clear();
        m_prompter.expect(Answer::Yes);
        // The picker answers with the game folder; the check further down shows the picker was
        // opened there.
        m_picker.expect(folder);
        m_prompter.expect(Answer::Ok);
        action("MnuFileCompileOnline")->trigger();
        QCOMPARE(m_main->document().block().target(), core::GameTarget::CnCNet);
        QCOMPARE(m_picker.requests().front().folder, folder);  // the game folder first
        // The old SPAWN.XDP is moved to SPAWN.BAK before the new one is written.
        QCOMPARE(readFile(folder + QStringLiteral("/SPAWN.BAK")), QByteArray("old\r\n"));
        QVERIFY(readFile(folder + QStringLiteral("/SPAWN.XDP")).contains("[General]"));
        // Online play writes only the spawn files, never RULES.INI.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/RULES.INI")));
        // No Aftermath pack in the folder: no SPAWNAM.XDP. The build caps 24 below [Maximums] are listed.
        const QString said = m_prompter.texts().last();
        QVERIFY2(said.startsWith(QStringLiteral("Settings compiled successfully\n\nWritten in ")
                                 + QDir::toNativeSeparators(folder) + QStringLiteral(":\n    SPAWN.XDP\n\n")),
                 qPrintable(said));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/SPAWNAM.XDP")));
        QVERIFY(m_ops->compile().warningsWindow());
    }

    // The list of added keys appears for CnCNet's edition only, inserts a key into its section, and
    // the window's check reads the text as the settings' target does.
    void extraRulesOffersCnCNetKeysOnlyForThatTarget()
    {
        // The stored extra rules use CRLF, while the text widget is compared below with LF line
        // ends. The [AI] section ends in a blank line, and [General] is absent.
        SettingsDocument& document = m_main->document();
        document.apply(core::ChangeKind::ExtraRulesEdit, QStringLiteral("Extra Rules"), [](core::SettingsBlock& b) {
            b.setExtraRules("[AI]\r\nFixAIAlly=yes\r\n\r\n[Foo]\r\nBar=1\r\n");
        });
        // The window reads the document's target. Later setTarget() calls on the document reach it
        // without any call to the window.
        TF_ExtraRules window(document, m_prompter);
        auto* box = window.findChild<QGroupBox*>(QStringLiteral("G_TargetKeys"));
        QVERIFY(box->isHidden());
        QCOMPARE(window.targetKeyList()->topLevelItemCount(), 0);
        // The count of problems on the 1998 target is the baseline for the CnCNet check.
        const int plainProblems = window.check();
        QVERIFY2(findings(window).contains(QStringLiteral("\"FixAIAlly\" is ignored by the 1998 game")),
                 qPrintable(findings(window)));

        document.setTarget(core::GameTarget::CnCNet);
        QVERIFY(!box->isHidden());
        const auto keys = core::game::keysAddedBy(core::GameTarget::CnCNet);
        // One row per key that CnCNet's edition adds.
        QCOMPARE(window.targetKeyList()->topLevelItemCount(), int(keys.size()));
        // Only the FixAIAlly finding goes away; every other finding stays the same.
        QCOMPARE(window.check(), plainProblems - 1);  // CnCNet's edition reads FixAIAlly
        QVERIFY(!findings(window).contains(QStringLiteral("FixAIAlly")));
        // Rows are found by the key name in column 0. The value stays -1 when the key is absent,
        // and the QVERIFY catches that.
        int evac = -1;
        for (int row = 0; row < window.targetKeyList()->topLevelItemCount(); ++row)
            if (window.targetKeyList()->topLevelItem(row)->text(0) == QStringLiteral("EvacInMP"))
                evac = row;
        QVERIFY(evac >= 0);
        const QTreeWidgetItem* item = window.targetKeyList()->topLevelItem(evac);
        // Columns 1 to 3 hold the section, the accepted values and the value that gets inserted.
        QCOMPARE((QStringList{item->text(1), item->text(2), item->text(3)}),
                 (QStringList{QStringLiteral("General"), QStringLiteral("yes/no"), QStringLiteral("yes")}));
        window.insertTargetKey(evac);  // a section the text lacks is added
        int fixAlly = -1;
        for (int row = 0; row < window.targetKeyList()->topLevelItemCount(); ++row)
            if (window.targetKeyList()->topLevelItem(row)->text(0) == QStringLiteral("FixAIParanoid"))
                fixAlly = row;
        // FixAIParanoid goes into the existing [AI] section, after its last key and before the
        // blank line.
        window.insertTargetKey(fixAlly);  // at the end of the [AI] section, before its blank line
        // Expected text: FixAIParanoid=no sits inside [AI], and [General] with EvacInMP=yes is
        // appended after a blank line that separates it from [Foo].
        QCOMPARE(window.textWidget()->text(),
                 QStringLiteral("[AI]\nFixAIAlly=yes\nFixAIParanoid=no\n\n[Foo]\nBar=1\n\n[General]\nEvacInMP=yes\n"));
        window.insertTargetKey(evac);  // there already: no second line
        QCOMPARE(window.textWidget()->text().count(QStringLiteral("EvacInMP")), 1);
        // The insertions count as edits of the window's text, not yet of the document.
        QVERIFY(window.isEdited());

        // The Remastered Collection adds none of these keys, so the box hides again.
        document.setTarget(core::GameTarget::Remastered);
        QVERIFY(box->isHidden());
    }

    // The decimal boxes hold what the target's fixed point holds; a change of target keeps the
    // value shown, marked when the box no longer offers it.
    void fixedPointBoxFollowsTheTarget_data()
    {
        // Columns are the target, then the values kept after typing "300" and "1.2345". The 1998
        // and CnCNet rows cap at 255.99 with two decimals, while Remastered keeps 300 and four
        // decimals.
        QTest::addColumn<int>("target");
        QTest::addColumn<double>("heldOf300");
        QTest::addColumn<double>("heldOfFine");
        QTest::newRow("1998") << int(core::GameTarget::Ra1998) << 255.99 << 1.23;
        QTest::newRow("CnCNet") << int(core::GameTarget::CnCNet) << 255.99 << 1.23;
        QTest::newRow("Remastered") << int(core::GameTarget::Remastered) << 300.0 << 1.2345;
    }
    void fixedPointBoxFollowsTheTarget()
    {
        QFETCH(int, target);
        QFETCH(double, heldOf300);
        QFETCH(double, heldOfFine);
        // Finds the editor form that owns FSE_Range; if several forms did, the last one found
        // would win.
        const core::editors::EditorForm* form = nullptr;
        for (const core::editors::EditorForm& f : core::editors::editorForms())
            for (const core::editors::FormControl& c : f.controls)
                if (c.objectName == "FSE_Range")
                    form = &f;
        QVERIFY(form);
        // A default block gives record 1 known starting values.
        const core::SettingsBlock block;
        core::editors::WorkingCopy copy(*form, block);
        FormView view(*form);
        view.setValues(copy.show(1));
        view.setTarget(core::GameTarget(target));
        auto* range = view.findChild<QDoubleSpinBox*>(QStringLiteral("FSE_Range"));
        // Selecting all first makes the keys replace the text. Enter makes the box take it, so the
        // value returned is what the box keeps. For example, on the 1998 target "1.2345" gives
        // 1.23.
        const auto type = [range](const QString& text) {
            range->selectAll();
            QTest::keyClicks(range, text);
            QTest::keyClick(range, Qt::Key_Enter);
            return range->value();
        };
        QCOMPARE(type(QStringLiteral("300")), heldOf300);
        QCOMPARE(type(QStringLiteral("1.2345")), heldOfFine);
        // The tooltip states the range of the current target.
        QVERIFY(range->toolTip().contains(target == int(core::GameTarget::Remastered)
                                              ? QStringLiteral("Range 0 to 65535.9999")
                                              : QStringLiteral("Range 0 to 255.99")));

        // Back to the 1998 game with 300 shown: kept and marked, not cut to 255.99.
        type(QStringLiteral("300"));
        // After the switch back to 1998, the value shown is kept rather than clamped.
        view.setTarget(core::GameTarget::Ra1998);
        QCOMPARE(range->value(), heldOf300);
        // view.values() is indexed like form->controls, so the control's position gives its value.
        std::size_t index = 0;
        while (form->controls[index].objectName != "FSE_Range")
            ++index;
        QCOMPARE(std::get<double>(view.values().values[index]), heldOf300);
        // Only the Remastered row holds 300, which is above 255.99, so only there is the
        // out-of-range mark expected.
        if (heldOf300 > 255.99)
            QCOMPARE(view.findChild<QLabel*>(QStringLiteral("FSE_Range_Mark"))->text(),
                     QStringLiteral("outside 0 to 255.99"));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestTargetWindows)
#include "test_targetwindows.moc"
