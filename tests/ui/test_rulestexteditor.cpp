// The File Editor and its rules text widget: the message list's jump, the section finder, find
// and replace, Save (code page, CR LF, .BAK) and the transfer into the settings, driven
// offscreen through scripted questions and file dialogs.

#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "opstestsupport.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "shell/operations.h"
#include "utilities/findreplacebar.h"
#include "utilities/linenumberedit.h"
#include "utilities/rulestexteditor.h"
#include "utilities/rulestextwidget.h"
#include "utilities/textandhints.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;
namespace f = qrvn::core::fields;

namespace {

const QString kText = QStringLiteral("[General]\n"
                                     "CrateMinimum=3\n"
                                     "; a comment\n"
                                     "[Powerups]\n"
                                     "Money=50,MONEY\n"
                                     "[E1]\n"
                                     "Strength=50\n");

}  // namespace

// Each private slot below runs as its own test, with init and cleanup around it. The scripted
// prompter, file picker, help, launcher and store doubles come from WindowTestDoubles.
class TestRulesTextEditor : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    // A new directory is made for each test, so files written by one test never meet the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PdfPrintSetup> m_print;
    std::unique_ptr<TMain> m_main;
    // Created again in every init and never deleted by the fixture.
    TextAndHintsWindows* m_windows = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The bundle handed to TMain and to the window managers, with the temporary directory as its
    // path. The last two members are left default-constructed.
    Services services() { return {m_prompter, m_picker, m_help, m_launcher, m_store, m_dir->path(), {}, {}}; }
    // Writes the text as Latin-1 to Rules.ini and opens the editor on it. This gives null when
    // opening fails.
    TF_WordPro* openOn(const QString& text)
    {
        const QString file = path(QStringLiteral("Rules.ini"));
        writeFile(file, text.toLatin1());
        return m_windows->openTextEditor(file);
    }
    static int cursorLine(TF_WordPro* w) { return w->textWidget()->editor()->currentLine(); }

private slots:
    // The doubles are reset before TMain is built, so no scripted answer or file name is left over
    // from an earlier test.
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_print = std::make_unique<PdfPrintSetup>(path(QStringLiteral("log.pdf")));
        m_main = std::make_unique<TMain>(services());
        m_windows = new TextAndHintsWindows(*m_main, services());
    }
    // A failing QVERIFY2 returns at once, so the main window is then not reset here. It is
    // replaced by the next init or destroyed with the fixture.
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
        m_main.reset();
    }

    // Double-clicking a message puts the cursor on its line (not at the start of the text); the
    // list sorts by the line as a number, with entries without a line first.
    void messageJumpPutsTheCursorOnTheLine()
    {
        TF_WordPro* w = openOn(kText);
        QVERIFY(w);
        QVERIFY(w->isModal() || w->windowModality() == Qt::ApplicationModal);
        RulesTextWidget* text = w->textWidget();
        text->addMessages({{7, QStringLiteral("Strength")},
                           {std::nullopt, QStringLiteral("summary")},
                           {2, QStringLiteral("CrateMinimum")},
                           {10, QStringLiteral("beyond the text")}});
        QTreeWidget* list = text->messageList();
        QStringList order;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            order << list->topLevelItem(i)->text(0);
        // The lines sort as numbers, so 10 comes after 7 rather than before 2 as it would as text.
        // The entry without a line sorts first.
        QCOMPARE(order, (QStringList{QString(), QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("10")}));

        // The spy starts before the first activation, so it counts every jump made below.
        QSignalSpy jumped(text, &RulesTextWidget::messageActivated);
        emit list->itemActivated(list->topLevelItem(2), 0);
        QCOMPARE(cursorLine(w), 7);
        QCOMPARE(text->editor()->textCursor().positionInBlock(), 0);
        emit list->itemActivated(list->topLevelItem(1), 0);
        QCOMPARE(cursorLine(w), 2);
        // No line, or a line the text does not have: the cursor stays.
        emit list->itemActivated(list->topLevelItem(0), 0);
        emit list->itemActivated(list->topLevelItem(3), 0);
        QCOMPARE(cursorLine(w), 2);
        QCOMPARE(jumped.count(), 2);
        // The current entry carries the marker.
        list->setCurrentItem(list->topLevelItem(2));
        QVERIFY(!list->topLevelItem(2)->icon(0).isNull());
        list->setCurrentItem(list->topLevelItem(1));
        QVERIFY(list->topLevelItem(2)->icon(0).isNull());
        w->close();
    }

    // The check's findings land in the list with their lines, the options decide what is
    // reported, and a finding jumps to its line.
    void syntaxCheckFillsTheListAndJumps()
    {
        TF_WordPro* w = openOn(QStringLiteral("[General]\nCrateMinimum=3\ncrateminimum=4\n[E1]\nStrength=50"));
        w->findChild<QAction*>(QStringLiteral("MnuToolsCheck"))->trigger();
        QTreeWidget* list = w->textWidget()->messageList();
        QTreeWidgetItem* keyCase = nullptr;
        QTreeWidgetItem* lastLine = nullptr;
        int withoutLine = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) == QStringLiteral("3") && item->text(1).contains(QStringLiteral("CrateMinimum")))
                keyCase = item;
            if (item->text(0) == QStringLiteral("5"))
                lastLine = item;
            // These entries have no line. With the default options they include the
            // missing-sections findings.
            withoutLine += item->text(0).isEmpty() ? 1 : 0;
        }
        QVERIFY(keyCase);
        QVERIFY(lastLine);
        QVERIFY(withoutLine > 0);  // the missing sections, logged by default
        QVERIFY2(w->statusText().startsWith(QStringLiteral("Check complete: 1 section, 2 keys, ")),
                 qPrintable(w->statusText()));
        // At the end of a check the progress bar stands at its maximum.
        QCOMPARE(w->progressBar()->value(), w->progressBar()->maximum());
        emit list->itemActivated(keyCase, 0);
        QCOMPARE(cursorLine(w), 3);

        // Triggering the action toggles the option off. The check run again must then list only
        // entries that carry a line.
        w->findChild<QAction*>(QStringLiteral("MnuLogMissingSections"))->trigger();  // off
        QVERIFY(!w->checkOptions().missingSections);
        w->syntaxCheck();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            QVERIFY2(!list->topLevelItem(i)->text(0).isEmpty(), qPrintable(list->topLevelItem(i)->text(1)));
        w->close();
    }

    void sectionFinder()
    {
        TF_WordPro* w = openOn(kText);
        // [General] starts at position 0, so the search must also find a match at the very first
        // character.
        QVERIFY(w->findSection(QStringLiteral("General")));  // at the very first character
        QCOMPARE(w->textWidget()->editor()->textCursor().selectedText(), QStringLiteral("[General]"));
        // The lower-case name still finds [E1], so the section search ignores case.
        QVERIFY(w->findSection(QStringLiteral("e1")));
        QCOMPARE(w->textWidget()->editor()->textCursor().selectedText(), QStringLiteral("[E1]"));
        // A failed search leaves the earlier selection in place.
        QVERIFY(!w->findSection(QStringLiteral("Missing")));
        QCOMPARE(w->textWidget()->editor()->textCursor().selectedText(), QStringLiteral("[E1]"));
        // The section menu's items search for their section.
        auto* menu = w->findChild<QMenu*>(QStringLiteral("PM_Sections"));
        QAction* powerups = nullptr;
        // The items are matched by their data, which holds the bare section name, and not by their
        // display text.
        for (QAction* a : menu->actions())
            if (a->data().toString() == QStringLiteral("Powerups"))
                powerups = a;
        QVERIFY(powerups);
        powerups->trigger();
        QCOMPARE(w->textWidget()->editor()->textCursor().selectedText(), QStringLiteral("[Powerups]"));
        w->close();
    }

    void aftermathSectionsFollowThePreference_data()
    {
        // Each row runs the test once with the preference on and once with it off.
        QTest::addColumn<bool>("enhanced");
        QTest::newRow("enhancements on") << true;
        QTest::newRow("enhancements off") << false;
    }
    void aftermathSectionsFollowThePreference()
    {
        QFETCH(bool, enhanced);
        // The preference is set before the editor opens, so the section menu is built under it.
        m_main->preferences().amEnhanced = enhanced;
        TF_WordPro* w = openOn(kText);
        auto* menu = w->findChild<QMenu*>(QStringLiteral("PM_Sections"));
        QMenu* weapons = nullptr;
        QAction* aftermath = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->menu() && a->text() == QStringLiteral("Weapons"))
                weapons = a->menu();
            if (a->data().toString() == QStringLiteral("Aftermath"))
                aftermath = a;
        }
        QVERIFY(weapons && aftermath);
        // The Weapons submenu holds 43 items. Item 35 stays enabled either way, while item 36
        // follows the preference.
        QCOMPARE(weapons->actions().size(), 43);
        QVERIFY(weapons->actions()[35]->isEnabled());
        QCOMPARE(weapons->actions()[36]->isEnabled(), enhanced);
        QCOMPARE(aftermath->isEnabled(), enhanced);
        // Only a disabled Aftermath item has a status tip ending in "turned off]".
        QCOMPARE(aftermath->statusTip().endsWith(QStringLiteral("turned off]")), !enhanced);
        w->close();
    }

    void findAndReplace()
    {
        TF_WordPro* w = openOn(kText);
        FindReplaceBar* bar = w->textWidget()->findBar();
        // The find action shows the bar, which starts out hidden.
        w->textWidget()->findAction()->trigger();
        QVERIFY(!bar->isHidden());
        bar->setSearchText(QStringLiteral("strength"));
        QVERIFY(bar->findNext());
        QCOMPARE(cursorLine(w), 7);
        bar->setMatchCase(true);
        // With match case on, the lower-case "strength" has no match anywhere in kText.
        QVERIFY(!bar->findNext());  // only "Strength" there
        bar->setMatchCase(false);
        bar->setSearchText(QStringLiteral("50"));
        bar->setReplacement(QStringLiteral("75"));
        // "50" appears twice, in Money=50 and in Strength=50. CrateMinimum=3 holds neither digit
        // pair, so the count is 2.
        QCOMPARE(bar->replaceAll(), 2);
        QVERIFY2(w->textWidget()->text().contains(QStringLiteral("Money=75,MONEY\n[E1]\nStrength=75\n")),
                 qPrintable(w->textWidget()->text()));
        // A single undo must bring back the whole of kText, so all the replacements count as one
        // edit.
        w->textWidget()->editor()->undo();  // one undo step for all of them
        QCOMPARE(w->textWidget()->text(), kText);
        w->textWidget()->goToLineAction()->trigger();
        bar->findChild<QSpinBox*>(QStringLiteral("lineSpin"))->setValue(4);
        QVERIFY(bar->goToLine());
        QCOMPARE(cursorLine(w), 4);
        w->close();
    }

    void copyAndPasteFollowSelectionAndClipboard()
    {
        // The clipboard is cleared first, so Paste starts out disabled.
        QApplication::clipboard()->clear();
        TF_WordPro* w = openOn(kText);
        auto* copy = w->findChild<QAction*>(QStringLiteral("MnuEditCopy"));
        auto* paste = w->findChild<QAction*>(QStringLiteral("MnuEditPaste"));
        QVERIFY(!copy->isEnabled());
        QVERIFY(!paste->isEnabled());
        // The selection made by the section search is what enables Copy.
        w->findSection(QStringLiteral("E1"));
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QVERIFY(paste->isEnabled());
        w->close();
    }

    // Save writes the code page with CR LF after every line, and keeps the file it replaces.
    void saveKeepsABackupAndWritesTheCodePage()
    {
        TF_WordPro* w = openOn(kText);
        const QString target = path(QStringLiteral("Mine.ini"));
        // An existing file at the target, which the save must keep as Mine.BAK.
        writeFile(target, "old text\r\n");
        // This text holds é and €, uses bare LF line ends and has no newline after its last line.
        w->textWidget()->setText(QStringLiteral("[General]\n; caf\u00e9 \u20ac\nCrateMinimum=4"));
        // The picker answers without an extension, and the saved file is expected as Mine.ini.
        m_picker.expect(path(QStringLiteral("Mine")));  // the filter's extension is added
        QVERIFY(w->save());
        QCOMPARE(m_picker.requests().front().caption, QStringLiteral("Save File As"));
        QCOMPARE(m_picker.requests().front().filter, QString::fromLatin1(kSaveFilter));
        // In the expected bytes é is 0xE9 and € is 0x80, one byte each. Every LF becomes CR LF,
        // and a CR LF is added after the last line too.
        QCOMPARE(readFile(target), QByteArray("[General]\r\n; caf\xe9 \x80\r\nCrateMinimum=4\r\n"));
        // The backup replaces the .ini extension with .BAK instead of adding to it.
        QCOMPARE(readFile(path(QStringLiteral("Mine.BAK"))), QByteArray("old text\r\n"));
        // Saving again replaces the older backup with the file just replaced.
        w->textWidget()->setText(QStringLiteral("[General]\r\n\r\n"));
        // saveTo takes the name directly, so no file dialog is scripted here.
        QVERIFY(w->saveTo(target));
        QCOMPARE(readFile(target), QByteArray("[General]\r\n\r\n"));
        QCOMPARE(readFile(path(QStringLiteral("Mine.BAK"))),
                 QByteArray("[General]\r\n; caf\xe9 \x80\r\nCrateMinimum=4\r\n"));
        w->close();
    }

    void saveAsksBeforeLosingCharacters()
    {
        TF_WordPro* w = openOn(kText);
        const QString target = path(QStringLiteral("Mine.ini"));
        w->textWidget()->setText(QStringLiteral("[General]\n; \u65e5\n"));
        // Answering No aborts the save, and no file is created.
        m_prompter.expect(Answer::No);
        QVERIFY(!w->saveTo(target));
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(m_prompter.texts().front().startsWith(QStringLiteral("Line 2 holds characters")));
        m_prompter.expect(Answer::Yes);
        QVERIFY(w->saveTo(target));
        // After a Yes the character is written as '?'.
        QCOMPARE(readFile(target), QByteArray("[General]\r\n; ?\r\n"));
        w->close();
    }

    void saveRefusesTheOpenSettingsFile()
    {
        const QString settings = path(QStringLiteral("mine.qvs"));
        // The main window saves its settings here first, which makes this the open settings file.
        QVERIFY(m_main->SaveFile(settings, false));
        const QByteArray before = readFile(settings);
        TF_WordPro* w = openOn(kText);
        // The refusal takes one message, answered Ok, and leaves the settings bytes unchanged.
        m_prompter.expect(Answer::Ok);
        QVERIFY(!w->saveTo(settings));
        QCOMPARE(readFile(settings), before);
        w->close();
    }

    void unreadableFileShowsNoWindow()
    {
        // Opening a missing file shows one message and returns null. No editor is left under the
        // main window.
        m_prompter.expect(Answer::Ok);
        QVERIFY(!m_windows->openTextEditor(path(QStringLiteral("missing.ini"))));
        QCOMPARE(m_prompter.asked().size(), 1);
        QVERIFY(!m_main->findChild<TF_WordPro*>());
    }

    // Edit As Text, a change in the text, Exit And Transfer: the settings take the change, are
    // marked changed, and the window closes.
    void editAsTextThenTransfer()
    {
        PdfPrintSetup print(path(QStringLiteral("p.pdf")));
        // Built with new, on the same main window and services as the editor windows.
        new MainOperations(*m_main, services(), print);
        // A date set before Edit As Text. It must survive both the opening and the transfer
        // unchanged.
        const double compiled = 40000.5;  // Edit As Text is no compile: the settings keep this date
        m_main->document().apply(
            core::ChangeKind::EditorCommit, QStringLiteral("Test"), [compiled](core::SettingsBlock& b) {
                b.setDate(f::header::DateLastCompiled, compiled);
            });
        // The modified flag is cleared, so the check below shows that Edit As Text alone leaves it
        // clear.
        m_main->document().setModified(false);
        m_main->menuBar()->findChild<QAction*>(QStringLiteral("MnuSetEditText"))->trigger();
        // The QPointer turns null once the window is deleted, which the last check relies on.
        QPointer<TF_WordPro> w = m_windows->textEditor();
        QVERIFY(w);
        QVERIFY(!m_main->document().isModified());
        QCOMPARE(m_main->document().block().getDate(f::header::DateLastCompiled), compiled);
        QString text = w->textWidget()->text();
        // Unchanged settings give CrateMinimum=1 in the text, and this edit makes it 9.
        QVERIFY(text.contains(QStringLiteral("CrateMinimum=1\n")));
        text.replace(QStringLiteral("CrateMinimum=1\n"), QStringLiteral("CrateMinimum=9\n"));
        w->textWidget()->setText(text);
        QVERIFY(w->findChild<QAction*>(QStringLiteral("MnuFileTransfer")));
        w->findChild<QAction*>(QStringLiteral("MnuFileTransfer"))->trigger();
        QCOMPARE(m_main->document().block().getInt(f::general::CrateMinimum), 9);
        QVERIFY(m_main->document().isModified());
        QCOMPARE(m_main->document().block().getDate(f::header::DateLastCompiled), compiled);
        // The window is deleted later, so pending deferred deletes must run before the QPointer
        // can be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }

    // The compile's warnings for Edit As Text go into the editor's message list, on the line of
    // their key; no warnings window sits over the editor.
    void editAsTextListsTheCompileWarnings()
    {
        PdfPrintSetup print(path(QStringLiteral("p.pdf")));
        new MainOperations(*m_main, services(), print);
        // 300 lies outside the range from 0 to 255.996, so the compile for Edit As Text has one
        // warning to report.
        m_main->document().apply(core::ChangeKind::EditorCommit,
                                 QStringLiteral("Special Weapons"),
                                 [](core::SettingsBlock& b) { b.setFloat(f::recharge::Nuke, 300); });
        m_main->menuBar()->findChild<QAction*>(QStringLiteral("MnuSetEditText"))->trigger();
        TF_WordPro* w = m_windows->textEditor();
        QVERIFY(w && w->isVisible());
        // The warning must not reach the user as a prompt.
        QVERIFY(m_prompter.asked().isEmpty());
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top->objectName() != QStringLiteral("TF_CompileWarnings") || !top->isVisible(),
                     "a warnings window covers the editor");
        QTreeWidget* list = w->textWidget()->messageList();
        QCOMPARE(list->topLevelItemCount(), 1);
        QTreeWidgetItem* item = list->topLevelItem(0);
        QCOMPARE(
            item->text(1),
            QStringLiteral("Compile warning: [Recharge] Nuke=300: the game holds decimals from 0 to 255.996 only"));
        // The message lines start at 1, so the key sits at index line - 1 of the split text.
        const QStringList lines = w->textWidget()->text().split(QLatin1Char('\n'));
        const int line = item->text(0).toInt();
        QCOMPARE(lines.value(line - 1), QStringLiteral("Nuke=300"));
        // Walks back to the nearest line starting with '['. The walk stops at index 0 either way,
        // and that line is then checked as the section.
        int header = line - 1;
        while (header > 0 && !lines[header].startsWith(QLatin1Char('[')))
            --header;
        QCOMPARE(lines.value(header), QStringLiteral("[Recharge]"));
        QCOMPARE(w->statusText(),
                 QStringLiteral("The compile found 1 value the game cannot hold as set; see the list below"));
        // Double-clicking the message goes to that line.
        emit list->itemActivated(item, 0);
        QCOMPARE(cursorLine(w), line);
    }

    // An editor open on the old settings is settled before the transfer and opens again on the new.
    void transferRefreshesOpenEditors()
    {
        // An editor is opened before the transfer, so the transfer has one open on the old
        // settings to deal with.
        auto* editors = new EditorWindows(*m_main, services());
        EditorWindow* crates = editors->open(QStringLiteral("TCrateSettings"));
        QVERIFY(crates);
        TF_WordPro* w = openOn(kText);
        w->textWidget()->setText(QStringLiteral("[General]\nCrateMinimum=12\n"));
        QVERIFY(w->transfer());
        // The old editor is deleted later. Running the deferred deletes first ensures the lookup
        // finds the reopened editor.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EditorWindow* reopened = editors->editor(QStringLiteral("TCrateSettings"));
        QVERIFY(reopened && reopened->isVisible());
        // The reopened window's control shows the transferred 12, not the earlier value.
        QCOMPARE(qobject_cast<QSpinBox*>(reopened->view()->controlNamed(QStringLiteral("SE_CrateMin")))->value(), 12);
        QCOMPARE(m_main->document().block().getInt(f::general::CrateMinimum), 12);
    }

    void discardChangesNothing()
    {
        TF_WordPro* w = openOn(kText);
        w->textWidget()->setText(QStringLiteral("[General]\nCrateMinimum=12\n"));
        // Discard drops the edited text: CrateMinimum keeps its value of 1, and the settings stay
        // unmodified.
        w->findChild<QAction*>(QStringLiteral("MnuFileDiscard"))->trigger();
        QCOMPARE(m_main->document().block().getInt(f::general::CrateMinimum), 1);
        QVERIFY(!m_main->document().isModified());
    }
};

// Creates the application and runs every private slot in turn, with each data row feeding its own
// run of the test.
QTEST_MAIN(TestRulesTextEditor)
#include "test_rulestexteditor.moc"
