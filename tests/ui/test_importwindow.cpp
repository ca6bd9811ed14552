// The import window, its log viewer and the progress window, driven offscreen through the
// scripted questions and file dialogs.

#include "model/catalogue.h"
#include "model/defaults.h"
#include "opstestsupport.h"
#include "platform/helpprovider.h"
#include "platform/scriptedprompter.h"
#include "shell/importwindow.h"
#include "shell/logview.h"
#include "shell/settingsdocument.h"
#include "shell/statusform.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;
namespace f = qrvn::core::fields;

namespace {

// Lines end in CR LF, with values 123, 77 and 5. The preset block uses 555, 999 and 9, and the
// defaults differ again, so each value read back shows whether the import wrote it, kept it or
// reset it.
const QByteArray kRules = "; a small rules file\r\n"
                          "[General]\r\nCrateMinimum=5\r\n"
                          "[E1]\r\nStrength=123\r\n"
                          "[E2]\r\nStrength=77\r\n";

// Record numbers are looked up in the catalogue. The optional is dereferenced directly, so each
// identifier must exist there.
int ctnk()
{
    return *core::findObject(core::vehicleList(), "CTNK");
}
int e1()
{
    return *core::findObject(core::infantryList(), "E1");
}
int e2()
{
    return *core::findObject(core::infantryList(), "E2");
}

}  // namespace

// The tests run without a main window: one settings document, scripted questions and file names,
// no help, and printing to a PDF in the temporary folder.
class TestImportWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingsDocument> m_document;
    ScriptedPrompter m_prompter;
    ScriptedFilePicker m_picker;
    NoHelp m_help;
    std::unique_ptr<PdfPrintSetup> m_print;
    std::vector<std::string> m_shownLog;
    int m_logsShown = 0;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    // The log presenter takes the place of showing the viewer. It counts each log shown and keeps
    // its lines, split on '\n', for the checks.
    std::unique_ptr<TF_Import> makeWindow(const QString& file)
    {
        auto w = std::make_unique<TF_Import>(
            file, TF_Import::Context{*m_document, m_prompter, m_picker, m_help, *m_print, QStringLiteral("1.2")});
        w->setLogPresenter([this](TF_Logview& viewer) {
            ++m_logsShown;
            const QStringList lines = viewer.text().split(QLatin1Char('\n'));
            m_shownLog.clear();
            for (const QString& l : lines)
                m_shownLog.push_back(l.toStdString());
        });
        return w;
    }
    // A missing child aborts the whole run with its name, rather than crashing later on a null
    // pointer.
    template <typename T> static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    const core::SettingsBlock& block() const { return m_document->block(); }
    // The preset goes in as an Import change, then the modified flag is cleared. A later
    // isModified() therefore reflects only the import under test.
    void change(const std::function<void(core::SettingsBlock&)>& write)
    {
        m_document->apply(core::ChangeKind::Import, QStringLiteral("Preset"), write);
        m_document->setModified(false);
    }
    void presetBlock()
    {
        change([this](core::SettingsBlock& b) {
            b.setInt(f::infantry::Strength, 555, e1());
            b.setInt(f::infantry::Strength, 999, e2());
            b.setInt(f::general::CrateMinimum, 9);
        });
    }

private slots:
    // The picker is replaced, not cleared, so names scripted for an earlier test are dropped. The
    // PDF print target is recreated in the new folder.
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_document = std::make_unique<SettingsDocument>();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_print = std::make_unique<PdfPrintSetup>(path(QStringLiteral("log.pdf")));
        m_shownLog.clear();
        m_logsShown = 0;
    }
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
        // Each test must leave every window enabled, as everythingEnabled checks.
        QVERIFY(everythingEnabled());
    }

    void windowControls()
    {
        // The file need not exist: the window's controls are built without reading it.
        auto w = makeWindow(QStringLiteral("/maps/RULES.INI"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Import File Options for \"/maps/RULES.INI\""));
        QCOMPARE(w->modeLine(), QStringLiteral("Normal Import (Clears all Settings)"));
        auto* tabs = child<QTabWidget>(*w, "PC_Opts");
        // The page control stays hidden until a section box is ticked.
        QVERIFY(tabs->isHidden());
        QCOMPARE(child<QLabel>(*w, "L_SWCT")->text(), QStringLiteral("Special Weap Charge Times"));

        // All Sections: ten tabs, the last in front; off again hides the page control.
        child<QCheckBox>(*w, "KB_All")->setChecked(true);
        int visible = 0;
        for (int i = 0; i < tabs->count(); ++i)
            visible += tabs->isTabVisible(i) ? 1 : 0;
        QCOMPARE(visible, 10);
        // Ticking All brings every tab up with the last one in front. Unticking Lands moves the
        // current tab to Warhead Characteristics, another page still shown.
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Land Characteristics"));
        child<QCheckBox>(*w, "KB_Lands")->setChecked(false);
        QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Warhead Characteristics"));
        child<QCheckBox>(*w, "KB_All")->setChecked(false);
        QVERIFY(tabs->isHidden());

        // A click on a label toggles its box.
        QTest::mouseClick(child<QLabel>(*w, "L_Vehicles"), Qt::LeftButton);
        QVERIFY(child<QCheckBox>(*w, "KB_Vehicles")->isChecked());
        QVERIFY(!tabs->isHidden());
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TS_Vehics"));
        auto* vehicles = child<QListWidget>(*w, "LB_Vehics");
        // All 36 vehicles are listed and selected from the start; Select All restores that after a
        // clear.
        QCOMPARE(vehicles->count(), 36);
        QCOMPARE(vehicles->selectedItems().size(), 36);
        vehicles->clearSelection();
        child<QPushButton>(*w, "B_SelectAll_Vehics")->click();
        QCOMPARE(vehicles->selectedItems().size(), 36);

        // Merge chosen twice stays Merge.
        auto* merge = w->optionsMenu()->findChild<QAction*>(QStringLiteral("MnuMerge"));
        merge->trigger();
        merge->trigger();
        QVERIFY(merge->isChecked());
        QCOMPARE(w->modeLine(), QStringLiteral("Merge Import (Only Changes Settings that are selected)"));
        QCOMPARE(int(w->options().mode), int(core::ImportMode::Merge));
        // By default missing sections are logged and missing keys are not.
        QVERIFY(w->options().logMissingSections && !w->options().logMissingKeys);
    }

    void modeAndSelection_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<bool>("onlyRifleSoldier");
        QTest::addColumn<int>("rifle");
        QTest::addColumn<int>("grenadier");  // -1: the default
        QTest::addColumn<int>("crates");
        // clang-format off
        QTest::newRow("normal, nothing ticked")     << false << false << 123 << 77  << 5;
        // Normal mode clears all settings and then imports only the rifle soldier, so the
        // grenadier and the crate minimum fall back to their defaults.
        QTest::newRow("normal, rifle soldier only") << false << true  << 123 << -1  << -1;
        QTest::newRow("merge, nothing ticked")      << true  << false << 123 << 77  << 5;
        // Merge changes only what is selected, so the preset 999 and 9 stay.
        QTest::newRow("merge, rifle soldier only")  << true  << true  << 123 << 999 << 9;
        // clang-format on
    }
    void modeAndSelection()
    {
        QFETCH(bool, merge);
        QFETCH(bool, onlyRifleSoldier);
        QFETCH(int, rifle);
        QFETCH(int, grenadier);
        QFETCH(int, crates);
        writeFile(path(QStringLiteral("RULES.INI")), kRules);
        presetBlock();
        // The defaults are copied once so the -1 rows can be compared against them.
        const core::SettingsBlock defaults = core::defaultBlock();
        auto w = makeWindow(path(QStringLiteral("RULES.INI")));
        if (merge)
            w->optionsMenu()->findChild<QAction*>(QStringLiteral("MnuMerge"))->trigger();
        if (onlyRifleSoldier) {
            child<QCheckBox>(*w, "KB_Infantry")->setChecked(true);
            auto* list = child<QListWidget>(*w, "LB_Infs");
            list->clearSelection();
            // Row i of the infantry list is record i + 1, so the rifle soldier is row e1() - 1.
            list->item(e1() - 1)->setSelected(true);
        }
        // A converted import shows the log once and then closes the window as accepted.
        QCOMPARE(int(w->runImport()), int(core::ImportStatus::Converted));
        QCOMPARE(w->result(), int(QDialog::Accepted));  // closed after the log
        QCOMPARE(m_logsShown, 1);
        // The log names the file without its folder.
        QCOMPARE(m_shownLog.front(), std::string("Conversion log for :RULES.INI."));
        QCOMPARE(block().getInt(f::infantry::Strength, e1()), rifle);
        QCOMPARE(block().getInt(f::infantry::Strength, e2()),
                 grenadier < 0 ? defaults.getInt(f::infantry::Strength, e2()) : std::int64_t(grenadier));
        QCOMPARE(block().getInt(f::general::CrateMinimum),
                 crates < 0 ? defaults.getInt(f::general::CrateMinimum) : std::int64_t(crates));
        // An import is one step of the history: the settings differ from their file until saved.
        QVERIFY(m_document->isModified());
        // The undo entry is "Merge" or "Import" followed by the file name, matching the chosen
        // mode.
        QCOMPARE(m_document->undoStack().undoText(),
                 merge ? QStringLiteral("Merge RULES.INI") : QStringLiteral("Import RULES.INI"));
    }

    void aftermathQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("status");
        // 0 means untouched: the preset 1 stays. -1 means the default: No skips the aftermath
        // file, but the normal import has still cleared the settings.
        QTest::addColumn<int>("strength");  // of the Chrono Tank; -1: the default, 0: untouched
        QTest::newRow("cancel") << int(Answer::Cancel) << int(core::ImportStatus::Cancelled) << 0;
        QTest::newRow("yes") << int(Answer::Yes) << int(core::ImportStatus::Converted) << 444;
        QTest::newRow("no") << int(Answer::No) << int(core::ImportStatus::Converted) << -1;
    }
    void aftermathQuestion()
    {
        QFETCH(int, answer);
        QFETCH(int, status);
        QFETCH(int, strength);
        writeFile(path(QStringLiteral("RULES.INI")), kRules);
        // An aftrmath.ini beside RULES.INI is what makes the window ask its question.
        writeFile(path(QStringLiteral("aftrmath.ini")), "[CTNK]\r\nStrength=444\r\n");
        // The Chrono Tank starts at 1, unlike both the file's 444 and its default, so each answer
        // leaves its own value.
        change([this](core::SettingsBlock& b) { b.setInt(f::vehicles::Strength, 1, ctnk()); });
        m_prompter.expect(static_cast<Answer>(answer));
        auto w = makeWindow(path(QStringLiteral("RULES.INI")));
        QCOMPARE(int(w->runImport()), status);
        QCOMPARE(m_prompter.asked().front().text,
                 QStringLiteral("The aftermath Settings file was found, do you wish to import this file with the "
                                "standard Rules.ini ?"));
        QCOMPARE(int(m_prompter.asked().front().buttons), int(Buttons::YesNoCancel));
        QCOMPARE(m_prompter.asked().front().helpContext, 61);
        // For example, the "no" row gives -1 and expects the default strength, while "cancel"
        // gives 0 and expects the preset 1.
        const std::int64_t expected = strength == 0  ? 1
                                      : strength < 0 ? core::defaultBlock().getInt(f::vehicles::Strength, ctnk())
                                                     : strength;
        QCOMPARE(block().getInt(f::vehicles::Strength, ctnk()), expected);
        QCOMPARE(m_logsShown, strength == 0 ? 0 : 1);
        // Cancel closes the window as rejected and shows no log.
        QCOMPARE(w->result(), strength == 0 ? int(QDialog::Rejected) : int(QDialog::Accepted));
    }

    void nothingImportedKeepsTheWindowOpen_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        // An empty file gives the Empty status. Cancelling at the first step gives Cancelled. Both
        // leave the window open.
        QTest::newRow("empty file") << QByteArray() << false << int(core::ImportStatus::Empty);
        QTest::newRow("cancel while filtering") << kRules << true << int(core::ImportStatus::Cancelled);
    }
    void nothingImportedKeepsTheWindowOpen()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, cancel);
        QFETCH(int, status);
        writeFile(path(QStringLiteral("RULES.INI")), content);
        presetBlock();
        const core::SettingsBlock before = block();
        auto w = makeWindow(path(QStringLiteral("RULES.INI")));
        QStringList steps;
        // The progress form is created during runImport, so the signal is the only point where the
        // test can hook its steps before they run.
        connect(w.get(), &TF_Import::statusFormCreated, this, [&](TStatusForm* form) {
            connect(form, &TStatusForm::stepTextChanged, this, [&steps](const QString& t) { steps << t; });
            if (cancel)
                cancelAt(form, QStringLiteral("Filtering out comments"));
        });
        QCOMPARE(int(w->runImport()), status);
        QCOMPARE(m_logsShown, 0);
        QCOMPARE(w->result(), int(QDialog::Rejected));
        // Neither outcome touches the settings: the whole block compares equal to the preset.
        QVERIFY(block() == before);
        // In both cases the first step, and only that step, was reached.
        QCOMPARE(steps, QStringList{QStringLiteral("Filtering out comments")});
    }

    void unreadableFileShowsAnError()
    {
        // The single Ok answers the error box about the unreadable file.
        m_prompter.expect(Answer::Ok);
        auto w = makeWindow(path(QStringLiteral("missing.ini")));
        QCOMPARE(int(w->runImport()), int(core::ImportStatus::Unreadable));
        QCOMPARE(int(m_prompter.asked().front().kind), int(Question::Kind::Error));
        QVERIFY(m_prompter.asked().front().text.contains(QStringLiteral("missing.ini")));
        QCOMPARE(m_logsShown, 0);
    }

    void nothingLoggedGivesFiveLines()
    {
        writeFile(path(QStringLiteral("COMMENTS.INI")), "; nothing but a comment\r\n");
        auto w = makeWindow(path(QStringLiteral("COMMENTS.INI")));
        // With all four logging options off, the comment-only file triggers no log event.
        for (const char* name :
             {"MnuLogIncorrectKeys", "MnuLogMissingKeys", "MnuLogMissingSections", "MnuLogSuccesses"})
            w->optionsMenu()->findChild<QAction*>(QString::fromLatin1(name))->setChecked(false);
        QStringList texts;
        connect(w.get(), &TF_Import::statusFormCreated, this, [&texts](TStatusForm* form) {
            // The form is the connection's context, so the connection ends when the form is
            // destroyed. Each step is recorded with the form's title, which names the phase.
            connect(form, &TStatusForm::stepTextChanged, form, [&texts, form] {
                texts << form->windowTitle() + QStringLiteral(": ") + form->GetStepText();
            });
        });
        QCOMPARE(int(w->runImport()), int(core::ImportStatus::Converted));
        QCOMPARE(m_shownLog.size(), std::size_t(5));
        QCOMPARE(m_shownLog[0], std::string("Conversion log for :COMMENTS.INI."));
        QVERIFY(m_shownLog[1].starts_with("Time elasped : "));
        QVERIFY(m_shownLog[2].starts_with(" Log Created with Quorvane 98 Shareware, version 1.2."));
        QCOMPARE(m_shownLog[3], std::string("No logging events were triggered"));
        // The progress window went through both of its phases.
        QCOMPARE(texts.first(), QStringLiteral("Loading Settings: Filtering out comments"));
        QVERIFY(texts.contains(QStringLiteral("Converting Settings: Resetting Settings")));
    }

    void subSectionsKeepTheWidthAndAllShow()
    {
        // The window must be shown and exposed so its width is the real laid-out width.
        auto w = makeWindow(QStringLiteral("/maps/RULES.INI"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const int width = w->width();
        child<QCheckBox>(*w, "KB_All")->setChecked(true);
        QApplication::processEvents();
        QCOMPARE(w->width(), width);  // the room was there from the start
        // All ten sub-sections are listed at once, and a line of the list shows its page.
        auto* tabs = child<QTabWidget>(*w, "PC_Opts");
        // The tab bar is hidden: the sub-section list chooses the page instead.
        QVERIFY(!tabs->tabBar()->isVisible());
        auto* pages = child<QListWidget>(*w, "LB_SubSections");
        QStringList listed;
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->item(i)->isHidden()) {
                listed << pages->item(i)->text();
                // Each listed line must be fully inside the list's viewport, so all ten show
                // without scrolling.
                QVERIFY2(pages->viewport()->rect().contains(pages->visualItemRect(pages->item(i))),
                         qPrintable(pages->item(i)->text()));
            }
        }
        QCOMPARE(listed.size(), 10);
        QCOMPARE(listed.first(), QStringLiteral("General"));
        // indexOf returns qsizetype, hence the cast for setCurrentRow.
        pages->setCurrentRow(int(listed.indexOf(QStringLiteral("Vehicles"))));
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("TS_Vehics"));
        child<QCheckBox>(*w, "KB_Vehicles")->setChecked(false);
        // Unticking a section hides its line in the list.
        QVERIFY(pages->item(int(listed.indexOf(QStringLiteral("Vehicles"))))->isHidden());
        child<QCheckBox>(*w, "KB_All")->setChecked(false);
        QVERIFY(pages->isHidden() && tabs->isHidden());
        QApplication::processEvents();
        QCOMPARE(w->width(), width);
    }

    void accessKeysAreUnique()
    {
        auto w = makeWindow(QStringLiteral("/maps/RULES.INI"));
        // "&&" is a literal ampersand. Replacing it with two characters keeps every index in
        // place, so the key is the character after the first single '&', upper-cased. For example,
        // "Save && &Load" gives 'L' at index 9. There is no key when no single '&' is left or it
        // is the last character.
        const auto keyOf = [](const QString& text) {
            const qsizetype at = QString(text).replace(QStringLiteral("&&"), QStringLiteral("__")).indexOf(u'&');
            return at < 0 || at + 1 >= text.size() ? QChar() : text.at(at + 1).toUpper();
        };
        QStringList keys;
        // Buttons and group titles share one window, so their keys are gathered into one list that
        // must hold no duplicates.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!keyOf(b->text()).isNull())
                keys << keyOf(b->text());
        for (QGroupBox* g : w->findChildren<QGroupBox*>())
            if (!keyOf(g->title()).isNull())
                keys << keyOf(g->title());
        QStringList unique = keys;
        unique.removeDuplicates();
        QCOMPARE(keys.size(), unique.size());
        QVERIFY(keys.contains(QStringLiteral("O")));  // OK
        // The underline of a letter with a descender disappears into it: "Options" looked keyless.
        for (const QString& key : std::as_const(keys))
            QVERIFY2(!QStringLiteral("GJPQY").contains(key), qPrintable(key));
        // Every entry of the options menu, and of its submenus, has its own key.
        const std::function<void(QMenu*)> check = [&](QMenu* menu) {
            QStringList menuKeys;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                QVERIFY2(!keyOf(a->text()).isNull(), qPrintable(a->text()));
                menuKeys << keyOf(a->text());
                if (a->menu())
                    check(a->menu());
            }
            const qsizetype all = menuKeys.size();
            menuKeys.removeDuplicates();
            QCOMPARE(menuKeys.size(), all);
        };
        check(w->optionsMenu());
    }

    void logViewerEnterMeansOk()
    {
        const std::vector<std::string> log{"Conversion log for :RULES.INI."};
        TF_Logview viewer(log, m_prompter, m_picker, *m_print);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        // Save Log to File, then Enter: the viewer closes, the log is not saved again.
        m_picker.expect(path(QStringLiteral("once.txt")));
        auto* save = child<QPushButton>(viewer, "B_Save");
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_picker.requests().size(), 1);
        QVERIFY(save->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_picker.requests().size(), 1);
        QCOMPARE(viewer.result(), int(QDialog::Accepted));
        QVERIFY(viewer.isHidden());
    }

    void logViewerSavesAndPrints()
    {
        // "\xe9" is the Latin-1 byte for é; the viewer must show "résumé" and save the same bytes
        // back.
        const std::vector<std::string> log{"Conversion log for :RULES.INI.", "[E1] r\xe9sum\xe9", "Time elasped : 1"};
        TF_Logview viewer(log, m_prompter, m_picker, *m_print);
        QCOMPARE(viewer.windowTitle(), QStringLiteral("Import Log Viewer"));
        auto* text = viewer.findChild<QPlainTextEdit*>(QStringLiteral("RE_Log"));
        QVERIFY(QFontInfo(text->font()).fixedPitch());
        QCOMPARE(text->toPlainText().split(QLatin1Char('\n')).at(1), QStringLiteral("[E1] résumé"));

        // The extension is added; the bytes are the log's own, with CR LF.
        m_picker.expect(path(QStringLiteral("saved")));
        // The picker answers a bare "saved" and the viewer adds ".txt".
        QCOMPARE(viewer.saveLog(), path(QStringLiteral("saved.txt")));
        QCOMPARE(m_picker.requests().front().filter, QStringLiteral("Text File|*.txt"));
        QCOMPARE(readFile(path(QStringLiteral("saved.txt"))),
                 QByteArray("Conversion log for :RULES.INI.\r\n[E1] r\xe9sum\xe9\r\nTime elasped : 1\r\n"));
        // Saving again under the same bare name asks before replacing; No keeps the file.
        writeFile(path(QStringLiteral("saved.txt")), "keep");
        m_picker.expect(path(QStringLiteral("saved")));
        // The bare name again resolves to the existing saved.txt. No to the replace question
        // returns an empty path and leaves "keep" in the file.
        m_prompter.expect(Answer::No);
        QVERIFY(viewer.saveLog().isEmpty());
        QCOMPARE(readFile(path(QStringLiteral("saved.txt"))), QByteArray("keep"));
        // A folder that does not exist: an error box, no file.
        m_picker.expect(path(QStringLiteral("no/such/folder/log.txt")));
        // The Ok answers the error box; an empty path means nothing was written.
        m_prompter.expect(Answer::Ok);
        QVERIFY(viewer.saveLog().isEmpty());
        QCOMPARE(int(m_prompter.asked().last().kind), int(Question::Kind::Error));

        // Printing goes through the PDF print setup into log.pdf, under the document name checked
        // next.
        QVERIFY(viewer.printLog());
        QCOMPARE(m_print->documentName, QStringLiteral("Quorvane 98 Conversion Log"));
        QVERIFY(readFile(path(QStringLiteral("log.pdf"))).startsWith("%PDF"));
    }

    void progressWindow()
    {
        TStatusForm form;
        QWidget other;
        other.show();
        // Title, step text, position 1 of 17, and true to show Cancel; the second bar stays
        // hidden.
        form.ShowProgress(QStringLiteral("Compiling Settings"), QStringLiteral("General Settings"), 1, 17, true);
        QCOMPARE(form.windowTitle(), QStringLiteral("Compiling Settings"));
        QVERIFY(form.findChild<QProgressBar*>(QStringLiteral("PB_Bar2"))->isHidden());
        auto* bar = form.findChild<QProgressBar*>(QStringLiteral("PB_Bar"));
        QCOMPARE(bar->value(), 1);
        form.SetProgress(25);  // beyond the maximum: a full bar
        QCOMPARE(bar->value(), 17);

        // Cancel only sets the flag; the next ShowProgress clears it.
        auto* cancel = form.findChild<QPushButton*>(QStringLiteral("B_Cancel"));
        QVERIFY(!cancel->isHidden());
        {
            // While the lock lives, every other window is disabled and the form is not. Leaving
            // the block enables them again.
            WindowLock lock(&form);
            QVERIFY(!other.isEnabled());
            QVERIFY(form.isEnabled());
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(form.CancelPressed());
            QVERIFY(form.isVisible());
        }
        QVERIFY(other.isEnabled());
        // The final false hides Cancel, and this new ShowProgress clears the earlier cancel.
        form.ShowProgress(QStringLiteral("Loading Settings"), QStringLiteral("Filtering out comments"), 1, 5, false);
        QVERIFY(!form.CancelPressed());
        QVERIFY(cancel->isHidden());
        form.SetStepText(QStringLiteral("Theme"));
        QCOMPARE(form.GetStepText(), QStringLiteral("Theme"));
    }
};

QTEST_MAIN(TestImportWindow)
#include "test_importwindow.moc"
