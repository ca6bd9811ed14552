// The Changes Browser and the Quick Index driven offscreen through the main window: the report
// follows every kind of settings change, filters, exports, prints, compares against the last
// saved file and opens the editors; the quick index opens the right editor on the right record.

#include "editors/editorwindow.h"
#include "editors/editorwindows.h"
#include "editors/formview.h"
#include "editors/recordeditor.h"
#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/printsetup.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "review/changesbrowser.h"
#include "review/extrarules.h"
#include "review/quickindex.h"
#include "review/reviewwindows.h"
#include "shell/mainwindow.h"
#include "utilities/linenumberedit.h"
#include "utilities/rulestextwidget.h"
#include "windowtest.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::core::fields;
using core::ReportRow;

namespace {

// Records what the print setup was given; prints to a PDF file when accepted.
class RecordingPrintSetup final : public PrintSetup
{
public:
    bool setup(QWidget*, QPrinter& printer) override
    {
        ++calls;
        orientation = printer.pageLayout().orientation();
        documentName = printer.docName();
        if (!accept)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    bool accept = true;
    int calls = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString documentName;
    QString file;
};

class ScriptedColours final : public ColourChooser
{
public:
    std::optional<QColor> choose(QWidget*, const QColor& initial, const QString&) override
    {
        shownWith = initial;
        return answer;
    }
    std::optional<QColor> answer;
    QColor shownWith;
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestReviewWindows : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingPrintSetup m_print;
    ScriptedColours m_colours;
    std::unique_ptr<TMain> m_main;
    EditorWindows* m_editors = nullptr;
    ReviewWindows* m_review = nullptr;

    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    QString path(const char* name) const { return m_dir->filePath(QString::fromLatin1(name)); }
    // Settings as a file, an import or the text editor bring them: through the one writer.
    void replace(const std::function<void(core::SettingsBlock&)>& write)
    {
        m_main->document().apply(core::ChangeKind::Import, QStringLiteral("Preset"), write);
    }
    // Opens the browser as the user does; an empty report asks nothing, its status line says so.
    TChangesFrm* openBrowser(bool empty)
    {
        m_main->HandleSetsWindRequest(nullptr, 3);
        TChangesFrm* b = m_review->browser();
        const QString status = b->findChild<QLabel*>(QStringLiteral("L_Status"))->text();
        const QString none = QStringLiteral("There are no changes to display");
        if (empty && !QTest::qCompare(status, none, "status", "none", __FILE__, __LINE__))
            return nullptr;
        return b;
    }
    static QStringList labels(const TChangesFrm* b)
    {
        QStringList out;
        for (const ReportRow& r : b->shownRows())
            out << QString::fromLatin1(r.setting.c_str()).trimmed().remove(QRegularExpression(QStringLiteral("^!")));
        return out;
    }
    void writeSettings(const QString& file, const std::function<void(core::SettingsBlock&)>& change)
    {
        core::SettingsBlock b = core::defaultBlock();
        change(b);
        QVERIFY(!core::writeSettingsFile(file.toStdString(), b));
    }
    static int controlIndex(const EditorWindow* e, const core::Field& f)
    {
        for (std::size_t i = 0; i < e->form().controls.size(); ++i)
            if (e->form().controls[i].field && *e->form().controls[i].field == f)
                return int(i);
        return -1;
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompter.clear();
        m_store.values.clear();
        m_print = RecordingPrintSetup{};
        m_print.file = path("report.pdf");
        m_colours.answer.reset();
        Services s = services(m_dir->path());
        m_main = std::make_unique<TMain>(s);
        m_main->preferences().autoSaveChanges = true;
        m_editors = new EditorWindows(*m_main, s);
        m_review = new ReviewWindows(*m_main, s, m_print, &m_colours);
    }
    // The Extra Rules window from the Settings menu and the browser: it shows the kept text,
    // Apply writes it through the document (modified, the browser's group follows), a row of
    // that group opens the window on its section, an import shows its text, and closing with
    // edits asks first.
    void extraRulesWindow()
    {
        replace([](core::SettingsBlock& b) { b.setExtraRules("[Maximums]\r\nUnit=900\r\n"); });
        m_main->document().setModified(false);
        action("MnuSetExtraRules")->trigger();
        TF_ExtraRules* w = m_review->extraRules();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->textWidget()->text(), QStringLiteral("[Maximums]\nUnit=900\n"));
        auto* apply = w->findChild<QPushButton*>(QStringLiteral("B_Apply"));
        QVERIFY(!apply->isEnabled());

        w->textWidget()->editor()->setPlainText(QStringLiteral("[Maximums]\nUnit=1000\n[XTNK]\nName=Char é\nCost="));
        QVERIFY(w->isEdited() && apply->isEnabled());
        // The check lists what the game would make of the text (the empty Cost is dropped).
        QVERIFY(w->check() >= 1);
        QVERIFY(w->textWidget()->messageList()->topLevelItemCount() >= 1);
        apply->click();
        QCOMPARE(m_main->document().block().extraRules(),
                 std::string("[Maximums]\r\nUnit=1000\r\n[XTNK]\r\nName=Char \xE9\r\nCost=\r\n"));
        QVERIFY(m_main->document().isModified());
        QVERIFY(!apply->isEnabled());

        TChangesFrm* browser = openBrowser(false);
        QVERIFY(labels(browser).contains(QStringLiteral("Extra Rules")));
        QVERIFY(labels(browser).contains(QStringLiteral("[XTNK] Name")));
        w->close();
        QVERIFY(!w->isVisible());
        for (const ReportRow& r : browser->shownRows())
            if (r.label() == "[XTNK] Name")
                emit browser->rowActivated(r);
        QVERIFY(w->isVisible());
        QCOMPARE(w->textWidget()->editor()->textCursor().selectedText(), QStringLiteral("[XTNK]"));
        browser->findChild<QPushButton*>(QStringLiteral("B_ExtraRules"))->click();
        QVERIFY(w->isVisible());

        // An import while the window holds no edits of its own: the window shows the new text.
        replace([](core::SettingsBlock& b) { b.setExtraRules("[AI]\r\nFixAIParanoid=yes\r\n"); });
        QCOMPARE(w->textWidget()->text(), QStringLiteral("[AI]\nFixAIParanoid=yes\n"));

        // Closing with edits asks; No keeps the settings as they were, Cancel keeps the window.
        w->textWidget()->editor()->setPlainText(QStringLiteral("[AI]\nFixAIParanoid=no\n"));
        m_prompter.expect(Answer::Cancel);
        w->close();
        QVERIFY(w->isVisible());
        m_prompter.expect(Answer::No);
        w->close();
        QVERIFY(!w->isVisible());
        QCOMPARE(m_prompter.asked().last().text, QString::fromLatin1(kExtraRulesApplyQuestion));
        QCOMPARE(m_main->document().block().extraRules(), std::string("[AI]\r\nFixAIParanoid=yes\r\n"));
        // Opened again, it shows the settings' text, not the dropped edits.
        action("MnuSetExtraRules")->trigger();
        QCOMPARE(w->textWidget()->text(), QStringLiteral("[AI]\nFixAIParanoid=yes\n"));
    }

    // The check marks a line that overrides a key an editor holds, naming the editor and its value.
    void extraRulesCheckNamesTheOverriddenEditor()
    {
        const int apc = *core::findObject(core::vehicleList(), "APC");
        replace([apc](core::SettingsBlock& b) {
            b.setInt(vehicles::Passengers, 8, apc);
            b.setExtraRules("[Maximums]\r\nUnit=900\r\n\r\n[APC]\r\nPassengers=5\r\n");
        });
        action("MnuSetExtraRules")->trigger();
        TF_ExtraRules* w = m_review->extraRules();
        QCOMPARE(w->check(), 1);
        QStringList texts;
        QTreeWidget* list = w->textWidget()->messageList();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            for (int c = 0; c < list->columnCount(); ++c)
                texts << list->topLevelItem(i)->text(c);
        QVERIFY2(texts.contains(QStringLiteral(
                     "Warning: [APC] Passengers is held by the vehicle editor (8); this line overrides it")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        w->close();
    }

    void cleanup()
    {
        m_main.reset();
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
    }

    // Every kind of change reaches the open browser, without a message when the report comes out
    // empty; the browser stays open through New, Open and templates.
    void followsEveryChange_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("commit") << "commit"
                                << "Cost";
        QTest::newRow("miscellaneous") << "misc"
                                       << "MCV Undeploy";
        QTest::newRow("open") << "open"
                              << "Rate Of Turn";
        QTest::newRow("template") << "template"
                                  << "Rate Of Turn";
        QTest::newRow("import or text transfer") << "replace"
                                                 << "Cloakable";
        QTest::newRow("new") << "new"
                             << "";
        QTest::newRow("country reset all") << "countryReset"
                                           << "";
    }
    void followsEveryChange()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // A change to start from, so that an emptied report shows too.
        replace([](core::SettingsBlock& b) { b.setFloat(countries::Cost, 1.5f, 2); });
        m_main->document().setModified(false);
        TChangesFrm* b = openBrowser(false);
        QVERIFY(b && b->isVisible());
        QVERIFY(labels(b).contains(QStringLiteral("Cost")));
        QVERIFY(action("MnuViewChangeBrow")->isVisible());

        if (kind == QLatin1String("commit")) {
            auto* e = qobject_cast<RecordEditor*>(m_editors->open(QStringLiteral("Tvehiclesettings"), 3));
            QVERIFY(e);
            auto* cost = qobject_cast<QSpinBox*>(e->view()->control(std::size_t(controlIndex(e, vehicles::Cost))));
            cost->setValue(1234);
            QVERIFY(e->commit());
            QVERIFY(labels(b).contains(QStringLiteral("- Heavy Tank")));
        } else if (kind == QLatin1String("misc")) {
            action("MnuMiscMCV")->trigger();
        } else if (kind == QLatin1String("open") || kind == QLatin1String("template")) {
            const QString file = path("other.qvs");
            writeSettings(file, [](core::SettingsBlock& s) { s.setInt(structures::ROT, 30, 1); });
            if (kind == QLatin1String("open")) {
                QVERIFY(m_main->LoadFile(file, true));
            } else {
                m_prompter.expect(Answer::Ok);  // the template was loaded
                m_main->UseTemplate(file);
            }
        } else if (kind == QLatin1String("replace")) {
            replace([](core::SettingsBlock& s) { s.setInt(infantry::Cloakable, 1, 1); });
        } else if (kind == QLatin1String("new")) {
            m_main->newCommand();
        } else {
            auto* e = qobject_cast<RecordEditor*>(m_editors->open(QStringLiteral("TCountrySets")));
            QVERIFY(e);
            m_prompter.expect(Answer::Yes);  // reset every country?
            if (!core::editors::findForm("TCountrySets")->texts.resetAllDone.empty())
                m_prompter.expect(Answer::Ok);
            e->resetAll();
            QVERIFY(e->commit());
        }
        QVERIFY(m_review->browser() == b && b->isVisible());
        const QStringList rows = labels(b);
        if (expected.isEmpty())
            QVERIFY2(rows.isEmpty(), qPrintable(rows.join(QLatin1Char(','))));
        else
            QVERIFY2(rows.contains(expected), qPrintable(rows.join(QLatin1Char(','))));
        QCOMPARE(b->grid()->model()->rowCount(), std::max(1, int(rows.size())));
    }

    void filterByObjectKeyOrGroup()
    {
        replace([](core::SettingsBlock& s) {
            s.setInt(vehicles::Cost, 1000, 3);
            s.setInt(vehicles::ROT, 9, 2);
            s.setInt(multiplayer::Bases, 0);
        });
        TChangesFrm* b = openBrowser(false);
        QCOMPARE(labels(b).size(), 7);
        b->setFilterText(QStringLiteral("heavy"));
        QCOMPARE(labels(b), QStringList({"Vehicle Settings", "- Heavy Tank", "Cost"}));
        b->findChild<QLineEdit*>(QStringLiteral("E_Filter"))->setText(QStringLiteral("ROT"));
        QCOMPARE(labels(b), QStringList({"Vehicle Settings", "- Light Tank", "Rate Of Turn"}));
        b->setFilterText(QStringLiteral("multiplayer"));
        QCOMPARE(labels(b), QStringList({"Multiplayer Settings", "Bases"}));
        QCOMPARE(b->grid()->model()->rowCount(), 2);
        // Export writes what is shown.
        m_picker.expect(path("shown.csv"), 0);
        QVERIFY(b->exportReport());
        QCOMPARE(readAll(path("shown.csv")),
                 QByteArray("Group,Object,Setting,Key,New Value,Relation,Old Value\r\n"
                            "Multiplayer Settings,,Bases,Bases,No,changed from,Yes\r\n"));
        b->setFilterText({});
        QCOMPARE(labels(b).size(), 7);
    }

    // The format follows the name's extension, else the chosen filter.
    void exportFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("begins");
        QTest::newRow("text") << "r.txt" << 0 << "r.txt" << QByteArray("Changes made from defaults for");
        QTest::newRow("markdown by filter") << "r" << 1 << "r.md" << QByteArray("**Changes made from defaults for");
        QTest::newRow("csv") << "r.csv" << 5 << "r.csv" << QByteArray("Group,Object,Setting");
        QTest::newRow("html") << "r.html" << 0 << "r.html" << QByteArray("<!DOCTYPE html>");
        QTest::newRow("json") << "r.json" << 0 << "r.json" << QByteArray("{\n  \"title\"");
    }
    void exportFormats()
    {
        QFETCH(QString, name);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, begins);
        replace([](core::SettingsBlock& s) { s.setInt(vehicles::Cost, 1000, 3); });
        TChangesFrm* b = openBrowser(false);
        QVERIFY(b->findChild<QPushButton*>(QStringLiteral("B_Export"))->isEnabled());
        m_picker.expect(m_dir->filePath(name), filter);
        QVERIFY(b->exportReport());
        const QByteArray out = readAll(m_dir->filePath(written));
        QVERIFY2(out.startsWith(begins), out.left(80).constData());
        QVERIFY(out.contains("1000"));
        QCOMPARE(m_picker.requests().last().filter, QString::fromLatin1(kExportFilter));
        m_picker.expect(std::nullopt);  // Cancel writes nothing
        QVERIFY(!b->exportReport());
        if (name != written) {
            // The extension added by the filter names a file the dialog did not ask about.
            m_picker.expect(m_dir->filePath(name), filter);
            m_prompter.expect(Answer::No);
            QVERIFY(!b->exportReport());
            QVERIFY(m_prompter.asked().last().text.endsWith(QStringLiteral("Do you want to replace it?")));
        }
    }

    // Cancel in the printer dialog prints nothing; the page is landscape before the dialog.
    void printing()
    {
        replace([](core::SettingsBlock& s) { s.setInt(vehicles::Cost, 1000, 3); });
        TChangesFrm* b = openBrowser(false);
        m_print.accept = false;
        QVERIFY(!b->printReport());
        QCOMPARE(m_print.calls, 1);
        QVERIFY(!QFile::exists(m_print.file));
        m_print.accept = true;
        QVERIFY(b->printReport());
        QCOMPARE(m_print.orientation, QPageLayout::Landscape);
        QCOMPARE(m_print.documentName, QStringLiteral("Quorvane Changes Report"));
        QVERIFY(readAll(m_print.file).startsWith("%PDF"));
    }

    // Last saved is offered whenever the settings came from a file, and compares with it; the
    // reference is built apart: the live settings, their Miscellaneous ticks and custom names stay.
    void compareAgainstLastSaved()
    {
        TChangesFrm* b = openBrowser(true);
        QAction* saved = b->findChild<QAction*>(QStringLiteral("MnuCompLastSaved"));
        QAction* defaults = b->findChild<QAction*>(QStringLiteral("MnuCompDefaults"));
        QVERIFY(!saved->isEnabled());
        QVERIFY(defaults->isChecked());

        const QString file = path("mine.qvs");
        writeSettings(file, [](core::SettingsBlock& s) {
            s.setInt(vehicles::Cost, 1000, 3);
            s.setString(customVehicles::Image, "SAVD", 2);
        });
        QVERIFY(m_main->LoadFile(file, true));
        QVERIFY(saved->isEnabled());
        QVERIFY(labels(b).contains(QStringLiteral("Cost")));  // against the defaults

        action("MnuMiscMCV")->trigger();
        replace([](core::SettingsBlock& s) { s.setString(customVehicles::Image, "LIVE", 2); });
        const core::SettingsBlock live = m_main->document().block();
        saved->trigger();
        QVERIFY(saved->isChecked() && !defaults->isChecked());
        QCOMPARE(m_store.values.at("Changes Browser Options/CompAgainst"), std::string("Last"));
        QCOMPARE(labels(b),
                 QStringList(
                     {"Miscellaneous Settings", "MCV Undeploy", "Vehicle Settings", "- Light Tank", "Custom Image"}));
        const ReportRow& custom = b->shownRows().back();
        QCOMPARE(custom.newValue, std::string("LIVE"));
        QCOMPARE(custom.oldValue, std::string("SAVD"));
        QVERIFY(m_main->document().block() == live);
        QVERIFY(action("MnuMiscMCV")->isChecked());

        // The file gone: the message on Compare, the grid as it was.
        QVERIFY(QFile::remove(file));
        m_prompter.expect(Answer::Ok);
        b->findChild<QPushButton*>(QStringLiteral("B_Compare"))->click();
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("There is no previous file to compare against."));
        QCOMPARE(labels(b).size(), 5);

        // Untitled again: last saved is not offered, the defaults are compared.
        m_prompter.expect(Answer::No);  // save the changes first?
        m_main->newCommand();
        QVERIFY(!saved->isEnabled());
        QVERIFY(defaults->isChecked());
        QVERIFY(labels(b).isEmpty());
    }

    // Colours are stored as COLORREF: a red chosen for up relations is stored as 255 and paints
    // the relation of an increased value red.
    void coloursStoredAsColorRef()
    {
        m_store.values["Changes Browser Options/Dec"] = "16711680";  // COLORREF blue
        replace([](core::SettingsBlock& s) {
            s.setInt(vehicles::Cost, 1000, 3);
            s.setInt(vehicles::Cost, 1, 2);
        });
        TChangesFrm* b = openBrowser(false);
        QCOMPARE(m_colours.shownWith.isValid(), false);
        m_colours.answer = QColor(255, 0, 0);
        b->findChild<QAction*>(QStringLiteral("MnuColInc"))->trigger();
        QCOMPARE(m_colours.shownWith, QColor(0, 0, 255));  // the default: blue
        QCOMPARE(m_store.values.at("Changes Browser Options/Inc"), std::string("255"));
        const QAbstractItemModel* model = b->grid()->model();
        const auto relationColour = [&](const char* object) {
            for (int r = 0; r < model->rowCount(); ++r)
                if (b->shownRows()[std::size_t(r)].object == object && !b->shownRows()[std::size_t(r)].isHeading())
                    return model->index(r, 2).data(Qt::ForegroundRole).value<QBrush>().color();
            return QColor();
        };
        QCOMPARE(relationColour("Heavy Tank"), QColor(255, 0, 0));
        QCOMPARE(relationColour("Light Tank"), QColor(0, 0, 255));
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 0));
    }

    // A double-click opens the object's editor on its record with the setting's control focused.
    void doubleClickOpensTheEditor_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("record");
        QTest::newRow("vehicle cost") << "Cost"
                                      << "Tvehiclesettings" << 3;
        QTest::newRow("owner flag") << "Owner - Allies"
                                    << "TStructureSettings" << 5;
        QTest::newRow("general setting") << "Crate Regen Period"
                                         << "TCrateSettings" << 1;
    }
    void doubleClickOpensTheEditor()
    {
        QFETCH(QString, label);
        QFETCH(QString, className);
        QFETCH(int, record);
        replace([](core::SettingsBlock& s) {
            s.setInt(vehicles::Cost, 1000, 3);
            s.setInt(structures::Owner, 1 - s.getInt(structures::Owner, 5, 0), 5, 0);
            s.setFloat(general::CrateRegen, 9.0f);
        });
        TChangesFrm* b = openBrowser(false);
        b->show();
        int row = -1;
        for (std::size_t i = 0; i < b->shownRows().size(); ++i)
            if (QString::fromLatin1(b->shownRows()[i].setting.c_str()).trimmed() == label)
                row = int(i);
        QVERIFY2(row >= 0, qPrintable(labels(b).join(QLatin1Char(','))));
        QTableView* grid = b->grid();
        grid->scrollTo(grid->model()->index(row, 0));
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // A double-click as the system delivers it: a click, then the double-click.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        EditorWindow* e = m_editors->editor(className);
        QVERIFY(e && e->isVisible());
        if (auto* re = qobject_cast<RecordEditor*>(e))
            QCOMPARE(re->currentRecord(), record);
        const ReportRow& r = b->shownRows()[std::size_t(row)];
        int index = -1;
        for (std::size_t i = 0; i < e->form().controls.size(); ++i)
            if (e->form().controls[i].field && *e->form().controls[i].field == *r.field
                && e->form().controls[i].element == r.element)
                index = int(i);
        QVERIFY(index >= 0);
        QWidget* control = e->view()->control(std::size_t(index));
        QVERIFY(e->focusWidget() == control || control->isAncestorOf(e->focusWidget()));
        QVERIFY(e->view()->currentWidget()->isAncestorOf(control));
    }

    // The quick index: the View item's tick, the right editor on the right record for each kind of
    // button, names and identifiers without pictures, the filter and the keyboard.
    void quickIndexOpensTheRightEditor()
    {
        m_store.values["QuickIndex/Ant"] = "True";
        m_store.values["QuickIndex/AM"] = "True";
        action("MnuViewQI")->trigger();
        TF_QI* qi = m_review->quickIndex();
        QVERIFY(qi && qi->isVisible());
        QVERIFY(action("MnuViewQI")->isChecked());
        QCOMPARE(int(qi->tabs().size()), 7);

        const auto press = [&](core::QuickFamily family, const char* id) {
            qi->selectTab(family);
            TQIButton* button = qi->box(family)->findChild<TQIButton*>(QStringLiteral("QI_") + QLatin1String(id));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        press(core::QuickFamily::Aftermath, "MECH");
        auto* infantry = qobject_cast<RecordEditor*>(m_editors->editor(QStringLiteral("Tinfantryform")));
        QVERIFY(infantry && infantry->isVisible());
        QCOMPARE(infantry->currentRecord(), 26);
        press(core::QuickFamily::Ants, "QUEE");
        auto* structures = qobject_cast<RecordEditor*>(m_editors->editor(QStringLiteral("TStructureSettings")));
        QVERIFY(structures);
        QCOMPARE(structures->currentRecord(), 48);
        press(core::QuickFamily::Naval, "SS");
        auto* vehicles = qobject_cast<RecordEditor*>(m_editors->editor(QStringLiteral("Tvehiclesettings")));
        QVERIFY(vehicles);
        QCOMPARE(vehicles->currentRecord(), 15);

        // No picture bundle in the program folder: names and identifiers.
        TQIButton* e1 = qi->box(core::QuickFamily::Infantry)->findChild<TQIButton*>(QStringLiteral("QI_E1"));
        QVERIFY(!e1->hasPicture());
        QCOMPARE(e1->text(), QStringLiteral("Rifle Soldier\n(E1)"));

        // Typing filters; Down goes to the first button, the arrows move, Return opens.
        qi->selectTab(core::QuickFamily::Land);
        QTest::keyClicks(qi->filterEdit(), QStringLiteral("tank"));
        std::vector<TQIButton*> shown = qi->currentBox()->visibleButtons();
        QVERIFY(shown.size() >= 4);
        for (TQIButton* button : shown)
            QVERIFY(button->text().contains(QStringLiteral("Tank"), Qt::CaseInsensitive));
        QVERIFY(shown.size() < qi->currentBox()->buttons().size());
        QTest::keyClick(qi->filterEdit(), Qt::Key_Down);
        QCOMPARE(qi->focusWidget(), shown[0]);
        QTest::keyClick(shown[0], Qt::Key_Right);
        QCOMPARE(qi->focusWidget(), shown[1]);
        QTest::keyClick(shown[1], Qt::Key_Return);
        QCOMPARE(vehicles->currentRecord(), shown[1]->object().record);
        // A letter typed on a button goes on in the find box.
        QTest::keyClicks(shown[1], QStringLiteral("x"));
        QCOMPARE(qi->filterEdit()->text(), QStringLiteral("tankx"));

        // The last tab stays.
        for (core::QuickFamily f : qi->tabs())
            if (f != core::QuickFamily::Air)
                qi->toggleFamily(f);
        QCOMPARE(int(qi->tabs().size()), 1);
        m_prompter.expect(Answer::Ok);
        qi->toggleFamily(core::QuickFamily::Air);
        QCOMPARE(m_prompter.asked().last().text, QStringLiteral("Cannot Remove Last Tab."));
        QCOMPARE(int(qi->tabs().size()), 1);

        action("MnuViewQI")->trigger();  // closes it and stores the families
        QVERIFY(!action("MnuViewQI")->isChecked());
        QCOMPARE(m_store.values.at("QuickIndex/Air"), std::string("True"));
        QCOMPARE(m_store.values.at("QuickIndex/Infs"), std::string("False"));
    }
};

QTEST_MAIN(TestReviewWindows)
#include "test_reviewwindows.moc"
