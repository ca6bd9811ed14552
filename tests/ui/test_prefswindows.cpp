// The Options window, the toolbar editor, the shortcut window and the setup wizard, offscreen,
// with the desktop integration writing into a temporary data folder.

#include "editors/editorwindows.h"
#include "editors/recordeditor.h"
#include "opstestsupport.h"
#include "platform/desktopintegration.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/scriptedprompter.h"
#include "platform/settingsstore.h"
#include "platform/textconv.h"
#include "prefs/toolbar.h"
#include "prefs/weblinks.h"
#include "shell/appearance.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/settingsdocument.h"
#include "utilities/optionsform.h"
#include "utilities/prefswindows.h"
#include "utilities/setupwizard.h"
#include "utilities/shortcutswindow.h"
#include "utilities/toolbareditor.h"
#include "windowtest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace qrvn;
using namespace qrvn::ui;
using namespace qrvn::ui::testing;
namespace desk = qrvn::core::desktop;

namespace {

template <typename T = QPushButton> T* child(QObject* parent, const char* name)
{
    T* w = parent->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qWarning() << "no child" << name;
    return w;
}

}  // namespace

class TestPrefsWindows : public QObject, protected qrvn::ui::testing::WindowTestDoubles
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    desk::Places m_places;
    std::vector<desk::Command> m_commands;
    std::string m_commandFailure;
    std::unique_ptr<TMain> m_main;
    PreferenceWindows* m_router = nullptr;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString program() const { return path(QStringLiteral("prog/qrvn")); }
    Services services()
    {
        return {m_prompter,
                m_picker,
                m_help,
                m_launcher,
                m_store,
                path(QStringLiteral("prog")),
                program(),
                QStringLiteral("Tester")};
    }
    std::unique_ptr<SystemDesktopIntegration> integration()
    {
        return std::make_unique<SystemDesktopIntegration>(
            program(), path(QStringLiteral("prog")), m_places, [this](const desk::Command& c) {
                m_commands.push_back(c);
                return m_commandFailure;
            });
    }
    QAction* action(const char* name) const
    {
        return m_main->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    void makeGame(const QString& name, bool counterstrike, bool aftermath)
    {
        QDir(m_dir->path()).mkpath(name);
        if (counterstrike)
            writeFile(path(name + QStringLiteral("/EXPAND.MIX")), "mix");
        if (aftermath)
            writeFile(path(name + QStringLiteral("/EXPAND2.MIX")), "mix");
    }

private slots:
    void init()
    {
        qrvn::ui::testing::failOnQtWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath(QStringLiteral("prog"));
        const std::filesystem::path root = m_dir->path().toStdString();
        m_places = {root / "data", root / "config", root / "Desktop"};
        m_commands.clear();
        m_commandFailure.clear();
        m_prompter.clear();
        m_picker = ScriptedFilePicker();
        m_store.values.clear();
        m_main = std::make_unique<TMain>(services());
        m_router = new PreferenceWindows(*m_main, services(), integration());
    }
    void cleanup()
    {
        QVERIFY2(m_prompter.allAnswered(), "a scripted answer was not used");
        QVERIFY2(m_picker.allAnswered(), "a scripted file name was not used");
        m_main.reset();
    }

    void menuEntriesAreEnabled()
    {
        QVERIFY(m_main->canHandle(19));
        QVERIFY(action("MnuOptPreferences")->isEnabled());
        QVERIFY(action("MnuOptToolbar")->isEnabled());
        QVERIFY(action("MnuUtilShortcuts")->isEnabled());
        std::unique_ptr<QMenu> popup(m_main->createPopupMenu());
        QVERIFY(popup->actions().first()->isEnabled());  // the toolbar's "&Properties"
    }

    void optionsCancelChangesNothing()
    {
        const core::Preferences before = m_main->preferences();
        const auto stored = m_store.values;
        TOptsForm form(*m_main, services(), m_router->desktop());
        child<QCheckBox>(&form, "useFlatButtons")->setChecked(false);
        child<QCheckBox>(&form, "showTBCaptions")->setChecked(false);
        child<QCheckBox>(&form, "autoSave")->setChecked(true);
        child<QSpinBox>(&form, "autoSaveTime")->setValue(7);
        child(&form, "cancelButton")->click();
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(m_main->preferences(), before);
        QCOMPARE(m_store.values, stored);
        QVERIFY(m_main->toolbar()->buttonFor(18)->autoRaise());  // still flat
    }

    // The target belongs to the settings, not the preferences: Apply makes it one undoable step,
    // and the main window names any target but the default.
    void optionsChoosesTheTargetAsAnUndoableChange()
    {
        SettingsDocument& document = m_main->document();
        const QString plainTitle = m_main->windowTitle();
        TOptsForm form(*m_main, services(), m_router->desktop());
        auto* target = child<QComboBox>(&form, "targetCombo");
        QCOMPARE(target->currentText(), QStringLiteral("Red Alert 1998"));
        QCOMPARE(target->count(), 3);
        form.apply();
        QCOMPARE(document.undoStack().count(), 0);  // the target as it was: no step
        target->setCurrentIndex(target->findText(QStringLiteral("Remastered Collection")));
        child(&form, "applyButton")->click();
        QCOMPARE(document.block().target(), core::GameTarget::Remastered);
        QCOMPARE(document.undoStack().count(), 1);
        QCOMPARE(document.undoStack().undoText(), QStringLiteral("Target: Remastered Collection"));
        QVERIFY(document.isModified());
        QCOMPARE(m_main->windowTitle(), plainTitle + QStringLiteral(" - Remastered Collection"));
        auto* mark = child<QLabel>(m_main->statusBar(), "targetMark");
        QVERIFY(!mark->isHidden());
        QCOMPARE(mark->text(), QStringLiteral("Remastered Collection"));

        action("MnuEditUndo")->trigger();
        QCOMPARE(document.block().target(), core::GameTarget::Ra1998);
        QCOMPARE(m_main->windowTitle(), plainTitle);
        QVERIFY(mark->isHidden());
        QVERIFY(!document.isModified());
        action("MnuEditRedo")->trigger();
        QCOMPARE(document.block().target(), core::GameTarget::Remastered);
        // The window shows the settings' target when it opens again.
        TOptsForm again(*m_main, services(), m_router->desktop());
        QCOMPARE(child<QComboBox>(&again, "targetCombo")->currentText(), QStringLiteral("Remastered Collection"));
    }

    void optionsApplyAndOkApplyAndWrite()
    {
        m_main->preferences().smartTTTimer = true;
        TOptsForm form(*m_main, services(), m_router->desktop());
        QVERIFY(!child<QDoubleSpinBox>(&form, "ttTime")->isEnabled());  // the smart timer decides
        child<QCheckBox>(&form, "smartTimer")->setChecked(false);
        QVERIFY(child<QDoubleSpinBox>(&form, "ttTime")->isEnabled());
        child<QDoubleSpinBox>(&form, "ttTime")->setValue(3.25);
        child<QCheckBox>(&form, "useFlatButtons")->setChecked(false);
        QCOMPARE(child<QPushButton>(&form, "flatPreview")->text(), QStringLiteral("Solid"));
        child<QCheckBox>(&form, "showTBCaptions")->setChecked(false);
        child<QCheckBox>(&form, "autoSave")->setChecked(true);
        child<QSpinBox>(&form, "autoSaveTime")->setValue(7);
        child<QRadioButton>(&form, "alignRight")->setChecked(true);
        // The feedback mail page: the server and recipient the mailer sends through.
        child<QLineEdit>(&form, "mailServer")->setText(QStringLiteral(" mail.example.net "));
        child<QLineEdit>(&form, "mailRecipient")->setText(QStringLiteral("team@example.net"));
        child<QRadioButton>(&form, "mailTls")->setChecked(true);
        QCOMPARE(child<QSpinBox>(&form, "mailPort")->value(), 465);
        child(&form, "applyButton")->click();
        const core::MailPreferences mail = core::loadMailPreferences(m_store);
        QCOMPARE(mail.server, std::string("mail.example.net"));
        QCOMPARE(mail.recipient, std::string("team@example.net"));
        QVERIFY(mail.implicitTls);
        QCOMPARE(mail.port, 465);
        QVERIFY(mail.configured());
        const core::Preferences& p = m_main->preferences();
        QVERIFY(!p.smartTTTimer);
        QCOMPARE(p.ttTime, 3250);
        QVERIFY(!p.useFlatButtons && !p.showTBCaptions && p.autoSave);
        QCOMPARE(p.autoSaveTime, 7);
        QCOMPARE(p.coolbarTextAlign, core::TextAlign::Right);
        // Applied to the main window at once, and written.
        QVERIFY(!m_main->toolbar()->buttonFor(18)->autoRaise());
        QCOMPARE(m_main->toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(m_store.values.at("TTTime"), std::string("3250"));
        QCOMPARE(m_store.values.at("AutoSaveTime"), std::string("7"));
        QCOMPARE(m_store.values.at("UseFlatButtons"), std::string("False"));
        QCOMPARE(m_store.values.at("CoolbarTextAlign"), std::string("Right"));
        QCOMPARE(form.result(), 0);  // Apply does not close the window

        // OK applies too, and closes.
        child<QCheckBox>(&form, "sortMenus")->setChecked(false);
        child(&form, "okButton")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!m_main->preferences().sortMenus);
        QCOMPARE(m_store.values.at("SortMenus"), std::string("False"));
    }

    // The Dos version always runs inside the desktop: the MS-DOS mode options are not offered, and
    // applying leaves their stored values as they were.
    void dosModeOptionsAreNotOffered()
    {
        m_main->preferences().runInWin = false;
        m_main->preferences().dosExitWarn = false;
        TOptsForm form(*m_main, services(), m_router->desktop());
        QVERIFY(!form.findChild<QCheckBox*>(QStringLiteral("runInWin")));
        QVERIFY(!form.findChild<QCheckBox*>(QStringLiteral("dosExitWarn")));
        child(&form, "applyButton")->click();
        QVERIFY(!m_main->preferences().runInWin && !m_main->preferences().dosExitWarn);
    }

    // Apply restyles every open window at once: the main toolbar and an open vehicle editor's
    // buttons and banner, and a general editor's buttons.
    void optionsApplyRestylesEveryOpenWindow()
    {
        const QColor texColour(200, 30, 30);
        QImage texture(8, 8, QImage::Format_RGB32);
        texture.fill(texColour);
        const QString texFile = path(QStringLiteral("texture.bmp"));
        QVERIFY(texture.save(texFile, "BMP"));
        auto* editors = new EditorWindows(*m_main, services());
        m_main->show();
        m_main->HandleSetsWindRequest(nullptr, 29);
        m_main->HandleSetsWindRequest(nullptr, 4);
        RecordEditor* vehicles = editors->recordEditor(QStringLiteral("Tvehiclesettings"));
        EditorWindow* combat = editors->editor(QStringLiteral("TCombatNDamageFrm"));
        QVERIFY(vehicles && combat);
        auto* select = child<QToolButton>(vehicles, "SearchButton");
        auto* property = vehicles->findChild<QToolButton*>(QStringLiteral("B_CB_Pri"));
        auto* combatOk = child(combat, "OKBtn");
        auto* banner = child<Banner>(vehicles, "Banner");
        QVERIFY(select && property && combatOk && banner);
        // The defaults: flat, no texture, captions.
        QVERIFY(select->autoRaise() && property->autoRaise() && !combatOk->styleSheet().isEmpty());
        QCOMPARE(select->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(banner->grab().toImage().pixelColor(1, 1) != texColour);

        TOptsForm form(*m_main, services(), m_router->desktop());
        child<QCheckBox>(&form, "useFlatButtons")->setChecked(false);
        child<QCheckBox>(&form, "showTBCaptions")->setChecked(false);
        child<QCheckBox>(&form, "useTex")->setChecked(true);
        m_picker.expect(texFile);
        child(&form, "browseTexture")->click();
        child(&form, "applyButton")->click();
        QVERIFY(!m_main->toolbar()->buttonFor(18)->autoRaise());
        QVERIFY(!select->autoRaise() && !property->autoRaise());
        QVERIFY(combatOk->styleSheet().isEmpty());  // raised
        QCOMPARE(select->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(banner->grab().toImage().pixelColor(1, 1), texColour);
        const QImage bar = m_main->toolbar()->grab().toImage();
        QCOMPARE(bar.pixelColor(bar.width() - 2, 1), texColour);

        // Captions back on: the editor's toolbar buttons show them under their pictures.
        child<QCheckBox>(&form, "showTBCaptions")->setChecked(true);
        child(&form, "okButton")->click();
        QCOMPARE(select->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QCOMPARE(m_main->toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    // The web site links open the addresses set on the Options page; a link without one is
    // disabled and says where to set it.
    void webLinksFollowTheirAddresses()
    {
        QAction* download = action("MnuLinkDownload");
        QAction* uk = action("MnuLinkSiteUK");
        QVERIFY(download && uk);
        int links = 0;
        for (QAction* a : m_main->menuBar()->findChildren<QAction*>())
            if (a->property("webLinkKey").isValid()) {
                ++links;
                QVERIFY(!a->isEnabled());
                QCOMPARE(a->statusTip(), qs(core::kWebLinkUnset));
            }
        QCOMPARE(links, 10);
        TOptsForm form(*m_main, services(), m_router->desktop());
        child<QLineEdit>(&form, "link_WebDownload")->setText(QStringLiteral(" https://example.net/get "));
        child<QLineEdit>(&form, "link_LatestInfoURL")->setText(QStringLiteral("https://example.net/news"));
        child(&form, "applyButton")->click();
        QCOMPARE(m_store.values.at("WebDownload"), std::string("https://example.net/get"));
        QCOMPARE(m_store.values.at("LatestInfoURL"), std::string("https://example.net/news"));
        QVERIFY(download->isEnabled());
        QVERIFY(download->statusTip().contains(QStringLiteral("https://example.net/get")));
        QVERIFY(!uk->isEnabled());
        // The shortcut window's web links share the three site addresses.
        QCOMPARE(std::string(core::kWebLinks[5].key), std::string(desk::kWebSites[0].key));
        m_prompter.expect(Answer::Ok);  // the launcher here opens nothing
        download->trigger();
        QCOMPARE(m_prompter.texts().last(), QStringLiteral("Could not open web page. (\"https://example.net/get\")"));
    }

    void gameFolderAndWarningWaitForApply()
    {
        makeGame(QStringLiteral("plain"), false, false);
        makeGame(QStringLiteral("full"), true, true);
        core::Preferences& p = m_main->preferences();
        p.gameFolder = path(QStringLiteral("plain")).toStdString();
        p.csWarn = true;
        p.useCSEnhance = false;
        {
            TOptsForm form(*m_main, services(), m_router->desktop());
            QVERIFY(p.csWarn);  // not cleared by opening
            QCOMPARE(child<QLabel>(&form, "csDetected")->text(),
                     QStringLiteral("(Counterstrike Expansion Pack (Or v1.8 Patch) Was NOT Detected.)"));
            form.setFolderChooser([&](const QString&) { return std::pair{path(QStringLiteral("full")), true}; });
            child(&form, "setFolder")->click();
            QCOMPARE(child<QLabel>(&form, "amDetected")->text(),
                     QStringLiteral("(The Aftermath Expansion Pack Was Detected.)"));
            QCOMPARE(p.gameFolder, path(QStringLiteral("plain")).toStdString());  // waits for OK or Apply
            child(&form, "cancelButton")->click();
        }
        QCOMPARE(p.gameFolder, path(QStringLiteral("plain")).toStdString());
        QVERIFY(p.csWarn && !p.useCSEnhance);

        TOptsForm form(*m_main, services(), m_router->desktop());
        form.setFolderChooser([&](const QString&) { return std::pair{path(QStringLiteral("full")), true}; });
        child(&form, "setFolder")->click();
        m_prompter.expect(Answer::Ok);  // the add-on packs found
        child(&form, "applyButton")->click();
        QCOMPARE(p.gameFolder, path(QStringLiteral("full")).toStdString());
        QVERIFY(p.useCSEnhance && p.amEnhanced);
        QVERIFY(p.csWarn);  // the pack is there: the warning stays
        QCOMPARE(m_store.values.at("RADir"), path(QStringLiteral("full")).toStdString());

        form.setFolderChooser([&](const QString&) { return std::pair{path(QStringLiteral("plain")), true}; });
        child(&form, "setFolder")->click();
        QVERIFY(p.csWarn);
        child(&form, "okButton")->click();
        QVERIFY(!p.csWarn);
        QCOMPARE(m_store.values.at("CSWarn"), std::string("False"));
    }

    void unreadableTextureIsRefused()
    {
        writeFile(path(QStringLiteral("bad.bmp")), "not a picture");
        TOptsForm form(*m_main, services(), m_router->desktop());
        child<QCheckBox>(&form, "useTex")->setChecked(true);
        m_picker.expect(path(QStringLiteral("bad.bmp")));
        m_prompter.expect(Answer::Ok);
        child(&form, "browseTexture")->click();
        QCOMPARE(m_prompter.texts().value(0),
                 QStringLiteral("An error occurred when trying to load the texture bitmap (%1).")
                     .arg(path(QStringLiteral("bad.bmp"))));
        QCOMPARE(m_picker.requests().value(0).filter, QStringLiteral("Bitmaps (*.bmp)|*.bmp"));
    }

    void optionsRegisterAndUnregisterFileTypes()
    {
        {
            TOptsForm form(*m_main, services(), m_router->desktop());
            QVERIFY(!child<QCheckBox>(&form, "typeQvs")->isChecked());
            child<QCheckBox>(&form, "typeQvs")->setChecked(true);
            child<QCheckBox>(&form, "typeIni")->setChecked(true);
            m_prompter.expect(Answer::Ok);
            child(&form, "registerTypes")->click();
            QCOMPARE(m_prompter.texts(), QStringList{QString::fromLatin1(kTypesRegistered)});
        }
        QCOMPARE(m_router->desktop().registeredTypes(), (std::set{desk::FileType::Qvs, desk::FileType::Ini}));
        QCOMPARE(m_commands.back(),
                 (desk::Command{"xdg-mime", {"default", "quorvane98.desktop", "application/x-quorvane98-settings"}}));

        // Reopened, the registered types are ticked; unticking and Register takes them away.
        m_prompter.clear();
        TOptsForm form(*m_main, services(), m_router->desktop());
        QVERIFY(child<QCheckBox>(&form, "typeQvs")->isChecked());
        QVERIFY(child<QCheckBox>(&form, "typeIni")->isChecked());
        QVERIFY(!child<QCheckBox>(&form, "typeQvt")->isChecked());
        child<QCheckBox>(&form, "typeQvs")->setChecked(false);
        child<QCheckBox>(&form, "typeIni")->setChecked(false);
        m_prompter.expect(Answer::Ok);
        child(&form, "registerTypes")->click();
        QVERIFY(m_router->desktop().registeredTypes().empty());
        QVERIFY(!std::filesystem::exists(desk::programEntryPath(m_places)));

        // A failing step is reported, never followed by the success message.
        m_prompter.clear();
        m_commandFailure = "xdg-mime was not found on the search path";
        child<QCheckBox>(&form, "typeQvt")->setChecked(true);
        m_prompter.expect(Answer::Ok);
        child(&form, "registerTypes")->click();
        QCOMPARE(m_prompter.asked().size(), 1);
        QCOMPARE(int(m_prompter.asked().front().kind), int(Question::Kind::Error));
        QVERIFY(m_prompter.texts().front().contains(QStringLiteral("xdg-mime was not found")));
    }

    void toolbarEditorByKeyboard()
    {
        auto editor = std::make_unique<TF_TBEdit>(*m_main, services());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QCOMPARE(editor->currentButtons(), (std::vector<int>{18, 26, 0, 5, 25, 3, 0, 29, 30, 11, 32}));
        ToolbarButtonList* current = editor->currentList();
        ToolbarButtonList* available = editor->availableList();

        // Delete empties the toolbar, one entry at a time.
        current->setFocus();
        current->setCurrentRow(0);
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(current, Qt::Key_Delete);
        QVERIFY(editor->currentButtons().empty());
        child(editor.get(), "applyButton")->click();
        QCOMPARE(m_main->preferences().toolbarConfig, std::string());
        QCOMPARE(m_store.values.at("ToolbarConfig"), std::string());
        QVERIFY(m_main->toolbar()->layout().isEmpty());

        // Enter in the available list adds the chosen entry after the current one.
        available->setFocus();
        available->setCurrentRow(5);
        QTest::keyClick(available, Qt::Key_Return);
        QCOMPARE(editor->currentButtons(), std::vector<int>{5});
        child(editor.get(), "applyButton")->click();
        QCOMPARE(m_store.values.at("ToolbarConfig"), std::string("5"));
        QCOMPARE(m_main->toolbar()->layout(), QList<int>{5});

        // The buttons: add a separator and Run, then move Run to the top.
        available->setCurrentRow(0);
        child(editor.get(), "addButton")->click();
        available->setCurrentRow(25);
        child(editor.get(), "addButton")->click();
        QCOMPARE(editor->currentButtons(), (std::vector<int>{5, 0, 25}));
        QCOMPARE(current->currentRow(), 2);
        child(editor.get(), "moveUp")->click();
        child(editor.get(), "moveUp")->click();
        QVERIFY(!child(editor.get(), "moveUp")->isEnabled());
        QCOMPARE(editor->currentButtons(), (std::vector<int>{25, 5, 0}));
        child(editor.get(), "moveDown")->click();
        QCOMPARE(editor->currentButtons(), (std::vector<int>{5, 25, 0}));
        child(editor.get(), "removeButton")->click();
        QCOMPARE(editor->currentButtons(), (std::vector<int>{5, 0}));
        child(editor.get(), "okButton")->click();
        QCOMPARE(m_store.values.at("ToolbarConfig"), std::string("5,0"));

        // A one-button toolbar survives a restart.
        m_store.values["ToolbarConfig"] = "5";
        m_router = nullptr;
        m_main = std::make_unique<TMain>(services());
        m_router = new PreferenceWindows(*m_main, services(), integration());
        QCOMPARE(m_main->toolbar()->layout(), QList<int>{5});
        TF_TBEdit again(*m_main, services());
        QCOMPARE(again.currentButtons(), std::vector<int>{5});
    }

    void toolbarEditorDragAndDrop()
    {
        m_main->preferences().toolbarConfig = "5,25";
        TF_TBEdit editor(*m_main, services());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        ToolbarButtonList* current = editor.currentList();
        ToolbarButtonList* available = editor.availableList();
        // Drops an entry at a point of a list; false when the list refused the drag.
        auto drop = [](ToolbarButtonList* onto, bool fromCurrent, int row, int number, QPoint at) {
            std::unique_ptr<QMimeData> data(toolbarEntryData(fromCurrent, row, number));
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(onto->viewport(), &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropEvent(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(onto->viewport(), &dropEvent);
            return true;
        };
        auto centreOf = [](ToolbarButtonList* list, int row) { return list->visualItemRect(list->item(row)).center(); };
        const QPoint belowLast(10, current->viewport()->height() - 5);

        QVERIFY(drop(current, false, 0, 0, centreOf(current, 1)));  // a separator before Run
        QCOMPARE(editor.currentButtons(), (std::vector<int>{5, 0, 25}));
        QVERIFY(drop(current, false, 0, 0, centreOf(current, 1)));  // separators may follow each other
        QVERIFY(drop(current, false, 17, 17, belowLast));           // below the last entry: at the end
        QCOMPARE(editor.currentButtons(), (std::vector<int>{5, 0, 0, 25, 17}));
        QCOMPARE(available->count(), 34);                          // the available list keeps its entries
        QVERIFY(drop(current, true, 0, 5, centreOf(current, 3)));  // moved onto Run's place
        QCOMPARE(editor.currentButtons(), (std::vector<int>{0, 0, 25, 5, 17}));
        QVERIFY(drop(current, true, 4, 17, belowLast));  // outside any entry: nothing
        QCOMPARE(editor.currentButtons(), (std::vector<int>{0, 0, 25, 5, 17}));
        QVERIFY(drop(available, true, 2, 25, centreOf(available, 3)));  // onto the available list: removed
        QCOMPARE(editor.currentButtons(), (std::vector<int>{0, 0, 5, 17}));
        QVERIFY(!drop(available, false, 3, 3, centreOf(available, 5)));  // within the available list: refused
        QCOMPARE(available->count(), 34);
    }

    void toolbarEditorResets()
    {
        m_main->preferences().toolbarConfig = "5,25";
        TF_TBEdit editor(*m_main, services());
        editor.removeButton(0);
        editor.apply();
        editor.insertButton(17, 0);
        editor.apply();
        QCOMPARE(m_main->preferences().toolbarConfig, std::string("17,25"));
        child<QAction>(&editor, "resetPrevious")->trigger();
        QCOMPARE(m_main->preferences().toolbarConfig, std::string("5,25"));
        QCOMPARE(editor.currentButtons(), (std::vector<int>{5, 25}));
        QCOMPARE(m_main->toolbar()->layout(), (QList<int>{5, 25}));
        child<QAction>(&editor, "resetOriginal")->trigger();
        QCOMPARE(m_main->preferences().toolbarConfig, std::string(core::kDefaultToolbarConfig));
        QCOMPARE(editor.currentButtons().size(), std::size_t(11));
        // Cancel keeps what was applied.
        child(&editor, "cancelButton")->click();
        QCOMPARE(m_main->preferences().toolbarConfig, std::string(core::kDefaultToolbarConfig));
    }

    void shortcutWindowChecksCreatesAndRemoves()
    {
        writeFile(path(QStringLiteral("prog/read_me.txt")), "read me");
        TF_CreateShortcuts window(services(), m_router->desktop());
        LinkChoicesBox* c = window.choices();
        QVERIFY(c->choice(desk::LinkChoice::ReadMe)->isEnabled());
        QVERIFY(!c->choice(desk::LinkChoice::Help)->isEnabled());      // Quorvane.hlp is missing
        QVERIFY(!c->choice(desk::LinkChoice::WebSites)->isEnabled());  // no addresses set
        m_prompter.expect(Answer::Ok);
        child(&window, "applyButton")->click();
        QCOMPARE(m_prompter.texts(), QStringList{QString::fromLatin1(desk::kNoLinkChosen.data())});

        child(&window, "createAll")->click();
        QVERIFY(c->choice(desk::LinkChoice::Application)->isChecked());
        QVERIFY(c->choice(desk::LinkChoice::ReadMe)->isChecked());
        c->desktopFolder()->setChecked(true);
        m_prompter.expect(Answer::Ok);
        child(&window, "applyButton")->click();
        QCOMPARE(m_prompter.texts().last(), QStringLiteral("The shortcuts were created."));
        QVERIFY(std::filesystem::exists(desk::desktopFolder(m_places) / "Read Me File.desktop"));
        QVERIFY(!std::filesystem::exists(desk::menuFolder(m_places)));

        m_prompter.expect(Answer::Ok);
        child(&window, "removeShortcuts")->click();
        QVERIFY(!std::filesystem::exists(desk::desktopFolder(m_places)));
    }

    void wizardCustomRunRegistersWhatWasChosen()
    {
        TF_SetupWiz wizard(services(), m_router->desktop());
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Quorvane 98 Shareware Setup Wizard"));
        QVERIFY(!child(&wizard, "backButton")->isEnabled());
        child<QRadioButton>(&wizard, "custom")->setChecked(true);
        wizard.next();
        QCOMPARE(wizard.page(), 3);
        wizard.choices()->choice(desk::LinkChoice::Application)->setChecked(true);
        wizard.choices()->startMenuGroup()->setChecked(true);
        wizard.next();
        QCOMPARE(wizard.page(), 4);
        wizard.typeBox(desk::FileType::Qvs)->setChecked(true);
        wizard.next();
        QCOMPARE(wizard.page(), 2);
        QCOMPARE(child(&wizard, "nextButton")->text(), QStringLiteral("&Finish"));
        wizard.back();
        QCOMPARE(wizard.page(), 4);
        wizard.next();
        m_prompter.expect(Answer::Ok);
        QVERIFY(wizard.finish());
        QCOMPARE(m_prompter.texts(), QStringList{QStringLiteral("Quorvane 98 Shareware was successfully set-up.")});
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(std::filesystem::exists(desk::menuFolder(m_places) / "Quorvane 98.desktop"));
        QCOMPARE(m_router->desktop().registeredTypes(), std::set{desk::FileType::Qvs});
    }

    void wizardReportsAFailedWrite()
    {
        // The data folder cannot be made: the links fail, the wizard says so and stays.
        writeFile(path(QStringLiteral("data")), "a file, not a folder");
        TF_SetupWiz wizard(services(), m_router->desktop());
        wizard.next();  // Automatic
        QCOMPARE(wizard.page(), 2);
        QVERIFY(wizard.typeBox(desk::FileType::Rap)->isChecked());
        m_prompter.expect(Answer::Ok);
        m_prompter.expect(Answer::Ok);
        QVERIFY(!wizard.finish());
        QCOMPARE(m_prompter.asked().size(), 2);
        QVERIFY(m_prompter.texts().at(0).contains(QStringLiteral("Could not create the folder")));
        QCOMPARE(m_prompter.texts().at(1), QString::fromLatin1(kShortcutsFailed));
        QVERIFY(wizard.result() != QDialog::Accepted);
        QVERIFY(m_commands.empty());

        // Links written, but a registration command fails: reported, no success message.
        QFile::remove(path(QStringLiteral("data")));
        m_prompter.clear();
        m_commandFailure = "update-mime-database failed (exit code 1)";
        m_prompter.expect(Answer::Ok);
        QVERIFY(!wizard.finish());
        QCOMPARE(m_prompter.asked().size(), 1);
        QCOMPARE(int(m_prompter.asked().front().kind), int(Question::Kind::Error));
        QVERIFY(m_prompter.texts().front().contains(QStringLiteral("update-mime-database failed")));
    }
};

QTEST_MAIN(TestPrefsWindows)
#include "test_prefswindows.moc"
