/*
 * TMain puts together the main window (menus, toolbar and status line) and loads the preferences
 * and recent files from the store as it is constructed. Every window number, whether it comes from
 * a toolbar button or from a menu action with kWindowNumberProperty, passes through
 * HandleSetsWindRequest. Registered handlers are tried first, then the built-in numbers. Each
 * setter for handlers and menu commands calls refreshAvailability, which enables each routed entry
 * that something can serve. The height is fixed to the bars' total, while width and position are
 * restored. Closing runs the close-all sequence and the save question, writes preferences,
 * placement and recent files, then hides other top-level windows.
 */
#include "shell/mainwindow.h"

#include "model/defaults.h"
#include "platform/helpprovider.h"
#include "platform/processlauncher.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/toolbar.h"
#include "prefs/weblinks.h"
#include "shell/aboutwindow.h"
#include "shell/appearance.h"
#include "shell/appinfo.h"
#include "shell/maintoolbar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace qrvn::ui {

namespace {

// Window numbers the main window performs itself.
bool isBuiltIn(int number)
{
    // Must list the same numbers as the switch in HandleSetsWindRequest: a number that is handled
    // there but missing here stays disabled.
    return number == 14 || number == 17 || number == 18 || number == 25 || number == 26 || number == 32;
}

}  // namespace

TMain::TMain(const Services& services, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_document(this)
{
    setObjectName(QStringLiteral("TMain"));
    // Only the width can change: a maximised window would be a screen-wide bar of fixed height.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_menus = buildMainMenus(menuBar());
    m_toolbar = new MainToolbar(this);
    addToolBar(m_toolbar);
    connect(m_toolbar, &MainToolbar::buttonClicked, this, &TMain::HandleSetsWindRequest);
    setCentralWidget(new QWidget(this));
    // With a zero-height central widget, the window is only the menu bar, toolbar and status bar.
    centralWidget()->setFixedHeight(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(m_status, 1);
    m_targetMark = new QLabel(this);
    m_targetMark->setObjectName(QStringLiteral("targetMark"));
    m_targetMark->setToolTip(QStringLiteral("The game edition these settings are compiled for (File > Properties)"));
    m_targetMark->hide();
    statusBar()->addPermanentWidget(m_targetMark);
    // Every window's hints go to the status line, as the main window's own do.
    m_appearance = new Appearance([this](const QString& hint) { statusBar()->showMessage(hint); }, this);
    m_autoSave = new QTimer(this);
    connect(m_autoSave, &QTimer::timeout, this, &TMain::autoSaveTick);

    // Loaded before buildToolbar, which reads the toolbar configuration from the preferences.
    m_prefs = core::loadPreferences(m_services.store);
    buildToolbar();
    // When no application version is set, versionText gets nullopt rather than an empty string.
    m_version =
        qs(core::versionText(QCoreApplication::applicationVersion().isEmpty()
                                 ? std::nullopt
                                 : std::optional<std::string>(QCoreApplication::applicationVersion().toStdString())));
    m_recent = core::loadRecentFiles(m_services.store);
    refreshReopenMenu();
    connectMenus();
    connectEditMenu();
    connect(&m_document, &SettingsDocument::changed, this, [this] {
        SetMainCaption();
        refreshMiscChecks();
    });
    connect(&m_document, &SettingsDocument::fileStateChanged, this, &TMain::SetMainCaption);
    SetMainCaption();
    refreshMiscChecks();
    // Add-ons are detected only when a game folder is known; otherwise m_installed keeps its
    // default.
    if (m_prefs.gameFolderKnown())
        m_installed = core::detectAddOns(toStd(fromStd(m_prefs.gameFolder)));
    m_status->setText(qs(core::welcomeText(m_version.toStdString())));
    applyPreferences();
    refreshAvailability();
    refreshWebLinks();
    // Sizing comes last: the height and the first-start width both depend on the finished toolbar
    // and menu bar.
    fixHeight();
    placeWindow();
}

TMain::~TMain() = default;

QString TMain::statusText() const
{
    return m_status->text();
}

void TMain::setStatusText(const QString& text)
{
    m_status->setText(text);
}

QAction* TMain::action(const char* name) const
{
    return menuBar()->findChild<QAction*>(QString::fromLatin1(name));
}

QToolButton* TMain::buttonFor(int number) const
{
    return m_toolbar->buttonFor(number);
}

void TMain::buildToolbar()
{
    // The normalised configuration is written back, so the preferences save whatever the bar
    // actually used.
    m_prefs.toolbarConfig = m_toolbar->build(m_prefs.toolbarConfig);
    // The Compile button's popup: compile, or compile and run the game.
    if (!m_compileMenu) {
        m_compileMenu = new QMenu(this);
        m_compileMenu->setObjectName(QStringLiteral("PmnuCompile"));
        for (const char* name : {"MnuFileCompile", "MnuFileCompileRun"}) {
            QAction* item = action(name);
            QAction* twin = m_compileMenu->addAction(item->icon(), item->text());
            // name + 3 skips "Mnu": "MnuFileCompile" gives "PmnuFileCompile".
            twin->setObjectName(QStringLiteral("Pmnu") + QString::fromLatin1(name + 3));
            twin->setStatusTip(item->statusTip());
            // The copy triggers the menu-bar action, so both share one handler.
            connect(twin, &QAction::triggered, item, &QAction::trigger);
            // Enabled state is copied each time the popup opens, so the copy follows the original.
            connect(m_compileMenu, &QMenu::aboutToShow, twin, [twin, item] { twin->setEnabled(item->isEnabled()); });
        }
    }
    // Window number 5 is the Compile button; when the configuration leaves it out, no popup is
    // attached.
    if (QToolButton* compile = m_toolbar->buttonFor(5)) {
        compile->setMenu(m_compileMenu);
        compile->setPopupMode(QToolButton::MenuButtonPopup);
    }
    refreshAvailability();
}

void TMain::applyPreferenceChanges()
{
    buildToolbar();
    applyPreferences();
    refreshWebLinks();
}

void TMain::addFindBox(QWidget* box)
{
    // Capped at the menu bar's hint so the box cannot make the bar taller; fixHeight then sets the
    // window's height again.
    box->setMaximumHeight(menuBar()->sizeHint().height());
    menuBar()->setCornerWidget(box, Qt::TopRightCorner);
    fixHeight();
}

void TMain::fixHeight()
{
    // 400 is the same floor placeWindow clamps to.
    setMinimumWidth(400);
    // The window is as tall as its three bars, so only the width can be changed by the user.
    const int height =
        menuBar()->sizeHint().height() + m_toolbar->sizeHint().height() + statusBar()->sizeHint().height() + 2;
    setFixedHeight(height);
}

void TMain::placeWindow()
{
    const core::WindowPlacement saved = core::loadPlacement(m_services.store);
    // With no primary screen the rect is empty: width 0, so the clamp below becomes 400 to 400.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect();
    auto place = core::placeOnScreen(saved, screen.width(), screen.height());
    // At the first start the window is as wide as its toolbar, so every button is in sight.
    if (!m_services.store.read("Width"))
        place.width = std::max(place.width, firstStartWidth());
    // Example: a saved 2000 on a 1920-wide screen becomes 1920; a saved 300 becomes 400.
    resize(std::clamp(place.width, 400, std::max(400, screen.width())), height());
    if (!m_services.store.read("Width"))
        m_firstStartWidth = width();
    move(place.left, place.top);
}

int TMain::firstStartWidth() const
{
    // The undo bar counts only once it exists.
    return m_toolbar->sizeHint().width() + (m_undoBar ? m_undoBar->sizeHint().width() : 0) + 4;
}

void TMain::applyPreferences()
{
    // Every open window at once: this one's toolbar, the editors' buttons and banners.
    m_appearance->setStyle(AppearanceStyle::from(m_prefs));
    if (m_prefs.autoSave)
        m_autoSave->start(m_prefs.autoSaveTime * 60000);
    else
        m_autoSave->stop();
    fixHeight();
}

// ---- the router ----

void TMain::HandleSetsWindRequest(QToolButton* button, int number)
{
    // A registered handler takes priority over a built-in, so one set for 26 replaces Save.
    if (const auto it = m_handlers.find(number); it != m_handlers.end()) {
        it->second(button);
        return;
    }
    switch (number) {
    case 14:
        latestInfoCommand();
        break;
    case 17:
        newCommand();
        break;
    case 18:
        // Open runs only once the close-all sequence has closed every settings window.
        if (closeSettingsWindows())
            openCommand();
        break;
    case 25:
        RunRedAlert();
        break;
    case 26:
        saveCommand();
        break;
    case 32:
        m_services.help.showContents();
        break;
    default:
        break;  // a window of a later release: its entries are disabled
    }
}

void TMain::setWindowHandler(int number, WindowHandler handler)
{
    // An empty handler removes the entry, which disables the number again.
    if (handler)
        m_handlers[number] = std::move(handler);
    else
        m_handlers.erase(number);
    refreshAvailability();
}

bool TMain::canHandle(int number) const
{
    return isBuiltIn(number) || m_handlers.count(number) > 0;
}

void TMain::refreshAvailability()
{
    // Every menu action with a window number is enabled exactly when canHandle accepts its number.
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        const QVariant n = a->property(kWindowNumberProperty);
        if (n.isValid())
            a->setEnabled(canHandle(n.toInt()));
    }
    m_toolbar->setAvailable([this](int n) { return canHandle(n); });
    // These entries are enabled only while setMenuCommand holds a command for them.
    for (const char* name : {"MnuFileImport",
                             "MnuMapManager",
                             "MnuMapAttach",
                             "MnuMapAttachCopies",
                             "MnuMapDetach",
                             "MnuMapRemove",
                             "MnuFileCompileMod",
                             "MnuFileCompileOnline",
                             "MnuAftermathSettings",
                             "MnuOptToolbar",
                             "MnuUtilShortcuts",
                             "MnuOnlineFeedback"}) {
        if (QAction* a = action(name))
            a->setEnabled(m_menuCommands.count(name) > 0);
    }
    // Runs after the loop, so Import depends on the import handler, not on the menu commands.
    action("MnuFileImport")->setEnabled(bool(m_import));
    // Compile and Run is enabled when window number 5 has a handler or is built in.
    action("MnuFileCompileRun")->setEnabled(canHandle(5));
}

void TMain::setImportHandler(std::function<void(const QString&)> handler)
{
    m_import = std::move(handler);
    refreshAvailability();
}

void TMain::setCompileHandler(CompileHandler handler)
{
    m_compile = std::move(handler);
    refreshAvailability();
}

void TMain::setMenuCommand(const char* actionName, std::function<void()> command)
{
    QAction* a = action(actionName);
    if (!a)
        return;
    // Checked before the map changes, so each name is connected only once, however often its
    // command is cleared and set again.
    const bool connected = m_menuCommands.count(actionName) > 0;
    if (command)
        m_menuCommands[actionName] = std::move(command);
    else
        m_menuCommands.erase(actionName);
    if (!connected)
        connect(a, &QAction::triggered, this, [this, name = std::string(actionName)] {
            if (const auto it = m_menuCommands.find(name); it != m_menuCommands.end())
                it->second();
        });
    refreshAvailability();
}

void TMain::editAsText()
{
    // Needs a compile handler, a text editor and all settings windows closed.
    if (!m_compile || !m_textEditor || !closeSettingsWindows())
        return;
    // A folder of our own (unpredictable name, made exclusively, owner only) holds the file, so
    // no other user can plant or read it; the whole folder goes when the editor is done.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        m_services.prompter.error(this,
                                  QStringLiteral("No temporary folder could be created: ") + folder.errorString());
        return;
    }
    QString name = QStringLiteral("~");
    // Seven random lowercase letters after "~", e.g. "~qkzbtaw.tmp".
    for (int i = 0; i < 7; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    const QString file = folder.filePath(name + QStringLiteral(".tmp"));
    // A look at the settings as text is no compile: nothing is stamped into the settings. The
    // warnings go to the editor's message list: a window of their own would sit over the editor,
    // out of reach while the editor is open.
    std::vector<core::CompileWarning> warnings;
    // The editor opens only when the compile reports the file was written.
    if (m_compile(file, CompileUse::Look, &warnings))
        m_textEditor(file, warnings);
}

void TMain::setTextEditorHandler(TextEditorHandler handler)
{
    m_textEditor = std::move(handler);
    refreshAvailability();
}

// ---- menus ----

void TMain::connectMenus()
{
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        const QVariant n = a->property(kWindowNumberProperty);
        if (n.isValid())
            connect(a, &QAction::triggered, this, [this, number = n.toInt()] {
                HandleSetsWindRequest(buttonFor(number), number);
            });
    }
    connectFileMenu();
    connectSettingsMenu();
    connectOtherMenus();
}

void TMain::connectSettingsMenu()
{
    // Any nonzero value becomes 0 and 0 becomes 1, so a stored 2 is switched off.
    const auto flip = [this](const core::Field& f, const char* caption) {
        m_document.apply(core::ChangeKind::Miscellaneous, QString::fromLatin1(caption), [&f](core::SettingsBlock& b) {
            b.setInt(f, b.getInt(f) ? 0 : 1);
        });
    };
    connect(action("MnuMiscFineDiff"), &QAction::triggered, this, [flip] {
        flip(core::fields::general::FineDiffControl, "Additional Difficulty Settings");
    });
    connect(action("MnuMiscMCV"), &QAction::triggered, this, [flip] {
        flip(core::fields::general::MCVUndeploy, "Allow MCV to Undeploy");
    });
    connect(action("MnuMiscReset"), &QAction::triggered, this, [this] {
        m_document.apply(core::ChangeKind::Miscellaneous,
                         QStringLiteral("Reset Misc. Settings"),
                         [](core::SettingsBlock& b) { core::defaults::resetMiscellaneous(b); });
        // Nothing to reset still sets the check marks as the settings have them.
        refreshMiscChecks();
    });
    connect(action("MnuSetReset"), &QAction::triggered, this, &TMain::resetSettingsCommand);
    connect(m_menus.settings, &QMenu::aboutToShow, this, &TMain::refreshSettingsMenu);
    connect(action("MnuSetEditRules"), &QAction::triggered, this, [this] {
        // Opens only when RULES.INI is found in the game folder and a text editor is set.
        if (const auto rules = core::findGameFile(m_prefs.gameFolder, "RULES.INI"); rules && m_textEditor)
            m_textEditor(fromStd(rules->string()), {});
    });
    connect(action("MnuSetEditText"), &QAction::triggered, this, &TMain::editAsText);
    connect(action("MnuViewStayOnTop"), &QAction::toggled, this, [this](bool on) {
        // Changing a window flag hides the window, so show() brings it back.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        show();
    });
    connect(m_menus.view, &QMenu::aboutToShow, this, [this] {
        // The separator shows only while some settings window is open.
        m_menus.viewSeparator->setVisible(m_settingsWindows.anyOpen());
    });
}

void TMain::connectOtherMenus()
{
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        if (!a->property(kWebLinkKeyProperty).isValid())
            continue;
        connect(a, &QAction::triggered, this, [this, a] {
            // The address is read from the store at click time, so a changed preference works
            // without reconnecting.
            if (const QString address = webLinkAddress(a->property(kWebLinkKeyProperty).toString()); !address.isEmpty())
                openWebPage(address);
        });
    }
    if (auto* links = menuBar()->findChild<QMenu*>(QStringLiteral("MnuOnlineLinks")))
        connect(links, &QMenu::aboutToShow, this, &TMain::refreshWebLinks);
    connect(action("MnuOptClearRecent"), &QAction::triggered, this, &TMain::clearRecentFiles);
    connect(m_menus.utilities, &QMenu::aboutToShow, this, &TMain::refreshUtilitiesMenu);
    connect(action("MnuUtilRestore"), &QAction::triggered, this, &TMain::restoreDefaultsCommand);
    connect(action("MnuUtilRollback"), &QAction::triggered, this, &TMain::rollbackCommand);
    connect(action("MnuHelpIndex"), &QAction::triggered, this, [this] { m_services.help.showIndex(); });
    connect(action("MnuHelpWhatsNew"), &QAction::triggered, this, [this] { m_services.help.showContext(13); });
    connect(action("MnuHelpDisclaimer"), &QAction::triggered, this, [this] {
        m_services.prompter.inform(this, QString::fromLatin1(kDisclaimer));
    });
    connect(action("MnuHelpAbout"), &QAction::triggered, this, [this] {
        TAboutForm about(m_version, m_services.programFolder, m_services.help, this);
        about.exec();
    });
}

QMenu* TMain::createPopupMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("toolbarPopupMenu"));
    QAction* properties = menu->addAction(QStringLiteral("&Properties"));
    properties->setObjectName(QStringLiteral("MnuToolbarProperties"));
    QAction* editor = action("MnuOptToolbar");
    properties->setStatusTip(editor->statusTip());
    // The editor action's enabled state is copied when the menu is made.
    properties->setEnabled(editor->isEnabled());
    connect(properties, &QAction::triggered, editor, &QAction::trigger);
    return menu;
}

QString TMain::webLinkAddress(const QString& key) const
{
    // A missing key reads as empty, and whitespace alone is trimmed away, so both count as unset.
    return fromStd(m_services.store.read(toStd(key)).value_or(std::string())).trimmed();
}

void TMain::refreshWebLinks()
{
    for (QAction* a : menuBar()->findChildren<QAction*>()) {
        const QVariant key = a->property(kWebLinkKeyProperty);
        if (!key.isValid())
            continue;
        const QString address = webLinkAddress(key.toString());
        a->setEnabled(!address.isEmpty());
        // Stays the unset hint unless the address is set and a kWebLinks entry has this action's
        // name; then it is that hint followed by the address in brackets.
        QString hint = qs(core::kWebLinkUnset);
        for (const core::WebLink& link : core::kWebLinks)
            if (!address.isEmpty() && qs(link.name) == a->objectName())
                hint = qs(link.hint) + QStringLiteral(" (") + address + QLatin1Char(')');
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
}

void TMain::openWebPage(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    // Either an unparseable address or a failed launch produces the message.
    if (!url.isValid() || !m_services.launcher.openUrl(url))
        m_services.prompter.tell(this,
                                 QStringLiteral("Could not open web page. (\"") + address + QStringLiteral("\")"));
}

void TMain::refreshMiscChecks()
{
    // Any nonzero value checks the entry.
    action("MnuMiscFineDiff")->setChecked(m_document.block().getInt(core::fields::general::FineDiffControl) != 0);
    action("MnuMiscMCV")->setChecked(m_document.block().getInt(core::fields::general::MCVUndeploy) != 0);
}

void TMain::refreshSettingsMenu()
{
    action("MnuSetEditRules")
        ->setEnabled(m_textEditor && m_prefs.gameFolderKnown() && core::hasRulesIni(m_prefs.gameFolder));
    action("MnuSetEditText")->setEnabled(m_textEditor && m_compile);
}

void TMain::refreshUtilitiesMenu()
{
    const bool known = m_prefs.gameFolderKnown();
    action("MnuUtilRestore")->setEnabled(known);
    action("MnuUtilRollback")->setEnabled(known && core::canRollback(m_prefs.gameFolder));
}

// ---- shutdown ----

bool TMain::queryClose()
{
    // The sequence offers to close the settings windows; any that stay open block closing.
    m_settingsWindows.run(m_services.prompter, this);
    if (m_settingsWindows.anyOpen()) {
        m_services.prompter.tell(this, QString::fromLatin1(kCannotCloseMessage));
        return false;
    }
    if (!m_document.isModified())
        return true;
    switch (m_services.prompter.show(this, core::saveQuestion(core::FileCommand::New))) {
    case Answer::Yes:
        if (!m_document.isUntitled()) {
            SaveFile(m_document.currentFile(), true);  // a failed save still lets the program close
            return true;
        }
        saveCommand();
        // When the save dialog is cancelled the document stays untitled, and closing is refused.
        return !m_document.isUntitled();
    case Answer::No:
        return true;
    default:
        // Any other answer, such as Cancel, keeps the program open.
        return false;
    }
}

void TMain::writePreferences()
{
    // A maximised or full-screen window keeps its normal size for the next start.
    const bool normal = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // Maximised or full screen: the normal geometry gives position and width; the height is always
    // the fixed height().
    const QRect geometry = normal ? frameGeometry() : normalGeometry();
    core::WindowPlacement placement;
    placement.top = normal ? pos().y() : geometry.top();
    placement.left = normal ? pos().x() : geometry.left();
    placement.height = height();
    placement.width = normal ? width() : geometry.width();
    core::savePlacement(placement, m_services.store);
    core::savePreferences(m_prefs, m_services.store);
    core::saveRecentFiles(m_recent, m_services.store);
}

void TMain::closeEvent(QCloseEvent* event)
{
    // Set by endProgram: no questions, and nothing written.
    if (m_ending) {
        event->accept();
        return;
    }
    if (!queryClose()) {
        event->ignore();
        return;
    }
    writePreferences();
    m_services.help.closeHelp();
    event->accept();
    // Runs after the event is accepted, once preferences are written.
    closeToolWindows();
}

void TMain::closeToolWindows()
{
    // The tool windows (quick index, hints, current selection, ...) are windows of their own: left
    // shown, they would keep the program running with no main window. They are hidden, not closed,
    // so closing them now is not taken as the user's wish to have them closed at the next start.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->hide();
    // Ends the event loop even if some window outside our control stays shown.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TMain::endProgram()
{
    // Ends without the close questions and without writing the preferences.
    m_ending = true;
    // Deferred to the event loop, so the caller returns first. close() then sees m_ending and
    // accepts at once.
    QTimer::singleShot(0, this, [this] {
        close();
        QCoreApplication::exit(0);
    });
}

}  // namespace qrvn::ui
