#pragma once
// The main window: menus, toolbar and status line, the window router, the file commands, the
// game commands, start-up with the command line, and shutdown.
//
// Windows that come later plug in through setWindowHandler() (a window number opens them),
// settingsWindows() (the close-all sequence) and the handlers for import, compile and the text
// editor. Window numbers without a handler are shown disabled.

#include "game/gameinstall.h"
#include "prefs/preferences.h"
#include "rules/compiledriver.h"
#include "shell/closeall.h"
#include "shell/mainmenus.h"
#include "shell/services.h"
#include "shell/settingsdocument.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <string_view>

class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace qrvn::ui {

class Appearance;
class MainToolbar;

class TMain final : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMain(const Services& services, QWidget* parent = nullptr);
    ~TMain() override;

    SettingsDocument& document() { return m_document; }
    core::Preferences& preferences() { return m_prefs; }
    const core::RecentFiles& recentFiles() const { return m_recent; }
    core::AddOns installedAddOns() const { return m_installed; }
    MainToolbar* toolbar() const { return m_toolbar; }
    /// The Undo and Redo buttons.
    QToolBar* undoToolbar() const { return m_undoBar; }
    CloseAllSequence& settingsWindows() { return m_settingsWindows; }
    /// Puts the find box at the right end of the menu bar; the window keeps its fixed height.
    void addFindBox(QWidget* box);
    QString versionText() const { return m_version; }
    QString statusText() const;
    void setStatusText(const QString& text);
    /// The user's templates: "Template" in the user's data folder, where New Based on Template
    /// starts and the template manager creates and deletes.
    QString templateFolder() const;
    /// The templates shipped with the program: "Template" in the program's folder, read only.
    QString shippedTemplateFolder() const;

    // The window router.
    using WindowHandler = std::function<void(QToolButton* button)>;
    void HandleSetsWindRequest(QToolButton* button, int number);
    void setWindowHandler(int number, WindowHandler handler);
    bool canHandle(int number) const;

    // Later windows: import (a rules, Red Alchemist or map file), compile (empty target: the
    // game folder; returns true when written; with `warnings`, the warnings are handed back there
    // instead of shown) and the rules text editor (with the warnings of the compile that wrote the
    // file, for its message list).
    /// A compile stamps its date into the settings as a change of its own; a look at the
    /// settings as text stamps nothing.
    enum class CompileUse
    {
        Compile,
        Look
    };
    using CompileHandler =
        std::function<bool(const QString& target, CompileUse use, std::vector<core::CompileWarning>* warnings)>;
    using TextEditorHandler =
        std::function<void(const QString& file, const std::vector<core::CompileWarning>& warnings)>;
    void setImportHandler(std::function<void(const QString& file)> handler);
    void setCompileHandler(CompileHandler handler);
    void setTextEditorHandler(TextEditorHandler handler);
    /// A menu command of a later window (the map file commands): connected once, enabled while set.
    void setMenuCommand(const char* actionName, std::function<void()> command);
    /// "Edit As Text...": the settings compiled into a private temporary file for the text
    /// editor, the settings left as they are; the file is removed when the editor returns.
    void editAsText();

    // File commands.
    bool LoadFile(const QString& fileName, bool remember);
    bool SaveFile(const QString& fileName, bool remember);
    void SetMainCaption();
    void newCommand();
    void openCommand();
    /// The Save command; true when the settings were written.
    bool saveCommand();
    void saveAsCommand();
    void reopenCommand(int index);
    void newBasedOnTemplate();
    void UseTemplate(const QString& fileName);
    void applyTemplateChoice(int result, const QString& fileName);
    void clearRecentFiles();
    void resetSettingsCommand();
    void autoSaveTick();

    // Game installation.
    void RunRedAlert();
    /// Steps after the locate dialog's OK: folder, add-on packs and their message, edition.
    void applyGameFolder(const QString& folder, bool windowsEdition);
    void restoreDefaultsCommand();
    void rollbackCommand();
    /// "Get Latest Info": the maker's latest-information page (LatestInfoURL) in the browser.
    void latestInfoCommand();
    /// Opens a web page in the user's browser; says so when it cannot.
    void openWebPage(const QString& address);
    /// The address a web site link's preference holds (empty while unset).
    QString webLinkAddress(const QString& key) const;
    /// Enables the web site links that have an address; the others say how to set one.
    void refreshWebLinks();
    /// The game folder finder, modal; true when a folder was chosen.
    bool locateGame();
    /// The page the preferences window opens on while a message sends the user there; else empty.
    QString preferencesPage() const { return m_preferencesPage; }

    // Start-up and shutdown.
    void setCommandLine(const QStringList& params) { m_params = params; }
    /// Handles the command line; false when the program must end (RESUME, -COMPILE done).
    bool processCommandLine();
    /// The close checks; true when the program may close.
    bool queryClose();
    /// Writes preferences, placement and the recent files.
    void writePreferences();
    /// After the preferences in memory changed (options, toolbar editor): rebuilds the toolbar
    /// from its configuration and applies the appearance and the auto-save timer.
    void applyPreferenceChanges();

    /// The toolbar's right-click menu: "&Properties" opens the toolbar editor.
    QMenu* createPopupMenu() override;

signals:
    /// The start timer runs: the windows it opens can be made meanwhile, hidden, so that when it
    /// has run it only shows them.
    void startTimerStarted();
    /// The start timer has run: the hints and welcome windows open now (TOTD preference).
    void startTimerDone();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void connectMenus();
    void connectFileMenu();
    void connectSettingsMenu();
    void connectOtherMenus();
    /// Undo and Redo in the Edit menu and on their own toolbar, following the document's stack.
    void connectEditMenu();
    void refreshEditMenu();
    void refreshAvailability();
    void refreshMiscChecks();
    void refreshReopenMenu();
    void refreshSettingsMenu();
    void refreshUtilitiesMenu();
    void applyPreferences();
    void placeWindow();
    /// The width of the first start: the toolbars' buttons all in sight.
    int firstStartWidth() const;
    void fixHeight();
    void startSplashAndTimer();
    void startTimerFired();
    void relaunch(const QString& fileName);
    void endProgram();
    /// After the main window has closed: hides every other window and ends the event loop.
    void closeToolWindows();
    void addToRecent(const std::string& fileName);
    void runAddOnCheck();
    bool askToSave(core::FileCommand command);
    /// The close-all sequence before the settings are replaced; false when a window stayed open.
    bool closeSettingsWindows();
    bool confirm(const QString& text, int helpContext = 0);
    /// The save dialog of Save and Save As; the name carries the chosen type's extension.
    std::optional<QString> askSaveName(std::string_view caption);
    void showMessages(const std::vector<core::Message>& messages);
    QToolButton* buttonFor(int number) const;
    QAction* action(const char* name) const;
    QString userName() const;

    Services m_services;
    SettingsDocument m_document;
    core::Preferences m_prefs;
    core::RecentFiles m_recent;
    core::AddOns m_installed;
    CloseAllSequence m_settingsWindows;
    MainMenus m_menus;
    MainToolbar* m_toolbar = nullptr;
    Appearance* m_appearance = nullptr;
    QToolBar* m_undoBar = nullptr;
    QMenu* m_compileMenu = nullptr;  ///< PmnuCompile, the Compile button's popup
    QLabel* m_status = nullptr;
    QLabel* m_targetMark = nullptr;  ///< targetMark: the game edition when it is not the default
    QTimer* m_autoSave = nullptr;
    QTimer* m_startTimer = nullptr;
    QString m_version;
    QStringList m_params;
    QString m_preferencesPage;
    std::map<int, WindowHandler> m_handlers;
    std::function<void(const QString&)> m_import;
    CompileHandler m_compile;
    TextEditorHandler m_textEditor;
    std::map<std::string, std::function<void()>> m_menuCommands;
    bool m_commandLineDone = false;
    bool m_firstShowDone = false;
    bool m_skipSplash = false;
    bool m_splashNoWait = false;
    bool m_ending = false;
    int m_firstStartWidth = 0;  ///< the width placeWindow() gave a first start, 0 otherwise
};

/// The preference that holds the address of the latest-information page ("Get Latest Info").
inline constexpr char kLatestInfoKey[] = "LatestInfoURL";
/// The message while no address is known; %1 is where the preferences are kept.
inline constexpr char kLatestInfoUnset[] =
    "No address is set for the latest information page, so Quorvane 98 cannot show it. To use \"Get Latest "
    "Info\", enter the page's address as the value LatestInfoURL in the preferences (%1). What is new in this "
    "version is under Help, Whats New.";
inline constexpr char kRollbackQuestion[] =
    "Rollback swaps the game's rules files with their backups (RULES.INI with RULES.BAK, AFTRMATH.INI with "
    "AFTRMATH.BAK): the compiled settings now in the game become the backups. Do you want to roll back?";
inline constexpr char kRestoreQuestion[] =
    "Restoring the Red Alert defaults turns the game's rules files into backups (RULES.BAK, AFTRMATH.BAK) and "
    "deletes the backups there were before. Do you want to restore the defaults?";

/// Ends the add-on message, which then asks whether to open the preferences there and then.
inline constexpr char kAddOnOpenPreferences[] = "\n\nOpen the File Settings tab of the preferences now?";
inline constexpr char kCannotCloseMessage[] = "Quorvane cannot close, there is still at least 1 window open";
inline constexpr char kDisclaimer[] =
    "Quorvane 98 Disclaimer. Any harm or damage to you computer and / or related equipment while using Quorvane 98 "
    "is not the fault of the author and by using Quorvane 98 you agree to exonerate the authors of Quorvane 98 of any "
    "blame what-so-ever.";

}  // namespace qrvn::ui
