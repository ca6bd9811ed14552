/*
 * Builds the main window's menu bar from tables of Item entries. buildMainMenus calls one builder
 * per menu in bar order. Each builder turns its tables into QActions through addItems and addItem,
 * and records in MainMenus the menus and actions the main window uses later. Items with a window
 * number carry it as a property, with a command icon and a status tip from the string resources;
 * other items supply their own hint. A last pass gives desktop theme icons to a few unnumbered
 * commands, found by object name.
 */
#include "shell/mainmenus.h"

#include "prefs/toolbar.h"
#include "prefs/weblinks.h"
#include "shell/icons.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace qrvn::ui {

// buildViewMenu adds one hidden action per entry, in this order, passing only name and caption, so
// these actions get no number, no icon and an empty status tip.
const ViewItem kViewItems[24] = {
    {"MnuViewAI", "A I Settings"},
    {"MnuViewAV", "Audio / Visual Settings"},
    {"MnuViewComNDam", "Combat and Damage Settings"},
    {"MnuViewCrates", "Crates"},
    {"MnuViewChronoSFX", "Chrono Side Effects"},
    {"MnuViewDiffs", "Difficulty Settings"},
    {"MnuViewCountries", "Countries"},
    {"MnuViewIncNProd", "Income and Production"},
    {"MnuViewInf", "Infantry Settings"},
    {"MnuViewIQ", "IQ Controls"},
    {"MnuViewLands", "Land Characteristics"},
    {"MnuViewCMC", "Computer Movement Controls"},
    {"MnuViewMulti", "Multiplayer Settings"},
    {"MnuViewProjStats", "Projectile Settings"},
    {"MnuViewRNRefit", "Repair and Refit Settings"},
    {"MnuViewRecharge", "Recharge Times"},
    {"MnuViewSpecWeaps", "Special Weapons"},
    {"MnuViewStructs", "Structure Settings"},
    {"MnuViewVehicles", "Vehicle Settings"},
    {"MnuViewWeapStats", "Weapon Statistics"},
    {"MnuViewWHeads", "Warhead Characterists"},
    {"MnuViewAfterMath", "Aftermath Settings"},
    {"MnuViewQC", "Quick Change Window"},
    {"MnuViewChangeBrow", "Changes Browser"},
};

namespace {

// One menu entry: a window number routes it; otherwise the main window connects it by name.
struct Item
{
    // Object name; nullptr makes addItems add a separator and ignore every other field.
    const char* name;
    const char* caption;
    // Window number; 0 or less leaves the action without the number property, the command icon and
    // the resource hint.
    int number = 0;
    // Key text in QKeySequence's portable form, e.g. "Ctrl+N"; nullptr sets no shortcut.
    const char* shortcut = nullptr;
    const char* hint = nullptr;
};

// The status tip is the item's own hint when given. Otherwise a numbered item reads the string
// resource at 2000 plus its number, e.g. number 17 reads resource 2017. An item with neither gets
// an empty tip.
QAction* addItem(QMenu* menu, const Item& item)
{
    auto* action = menu->addAction(QString::fromLatin1(item.caption));
    action->setObjectName(QString::fromLatin1(item.name));
    if (item.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
    QString hint = item.hint ? QString::fromLatin1(item.hint) : QString();
    // Only positive numbers get the property, icon and resource hint; the default 0 skips all
    // three.
    if (item.number > 0) {
        action->setProperty(kWindowNumberProperty, item.number);
        action->setIcon(commandIcon(item.number));
        if (hint.isEmpty())
            hint = QString::fromStdString(core::stringResourceText(2000 + item.number));
    }
    action->setStatusTip(hint);
    return action;
}

// Adds the items in table order, so menu order follows the table.
void addItems(QMenu* menu, std::initializer_list<Item> items)
{
    for (const auto& item : items) {
        if (!item.name)
            menu->addSeparator();
        else
            addItem(menu, item);
    }
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption)
{
    QMenu* menu = bar->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Menus, actions and submenus are all named the same way, so findChild can reach each one by name
// from the bar.
QMenu* addSubMenu(QMenu* parent, const char* name, const char* caption)
{
    QMenu* menu = parent->addMenu(QString::fromLatin1(caption));
    menu->setObjectName(QString::fromLatin1(name));
    // The submenu's own action gets the name plus "Item", which tells it apart from the QMenu of
    // the same base name; buildMainMenus finds "MnuFileReopenItem" this way.
    menu->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
    return menu;
}

// Both fields are null; addItems reads a null name as a separator.
constexpr Item kSeparator{nullptr, nullptr};

// The File menu is added in parts because the Reopen and Map Files submenus must sit between its
// items.
void buildFileMenu(QMenuBar* bar, MainMenus& m)
{
    m.file = addMenu(bar, "MnuFile", "&File");
    addItems(m.file,
             {{"MnuFileNew", "&New", 17, "Ctrl+N"},
              {"MnuFileNewTemplate",
               "New, &Based on Template...",
               0,
               nullptr,
               "Create new settings based on a template or settings file"},
              {"MnuFileOpen", "&Open...", 18, "Ctrl+O"}});
    m.reopen = addSubMenu(m.file, "MnuFileReopen", "R&eopen");
    // Four fixed entries, MnuFileReopen1 to MnuFileReopen4, start empty and hidden. They show only
    // once text and visibility are set through m.reopenEntries, so a shorter list leaves the later
    // ones hidden.
    for (int i = 0; i < 4; ++i) {
        m.reopenEntries[i] = m.reopen->addAction(QString());
        m.reopenEntries[i]->setObjectName(QStringLiteral("MnuFileReopen%1").arg(i + 1));
        m.reopenEntries[i]->setVisible(false);
    }
    addItems(m.file,
             {{"MnuFileSave", "&Save...", 26, "Ctrl+S"},
              {"MnuFileSaveAs", "Save &As...", 0, nullptr, "Save the settings to a new file"},
              {"MnuFileProperties", "&Properties", 0, nullptr, "Show and change the properties of these settings"},
              kSeparator,
              {"MnuFileImport", "Import...", 0, nullptr, "Import a rules file or a Red Alchemist file"}});
    QMenu* maps = addSubMenu(m.file, "MnuFileMaps", "Map Files (*.MPR)");
    addItems(maps,
             {{"MnuMapManager", "&Map File Manager", 0, nullptr, "Start Map File Manager"},
              {"MnuMapAttach", "&Attach Settings", 0, nullptr, "Attach Current Settings To A Map File"},
              {"MnuMapAttachCopies",
               "Attach Settings to &Copies...",
               0,
               nullptr,
               "Attach the settings to copies of all maps in a folder"},
              {"MnuMapDetach", "&Detach Settings", 0, nullptr, "Read In Settings from a map file"},
              {"MnuMapRemove", "&Remove Settings", 0, nullptr, "Remove Settings from a map file"}});
    addItems(m.file,
             {kSeparator,
              {"MnuFileCompile", "&Compile Settings", 5, "Ctrl+P"},
              {"MnuFileCompileRun", "Compile and Run", 0, nullptr, "Compile the settings, then run Red Alert"},
              {"MnuFileCompileMod",
               "Compile as Remastered Mod...",
               0,
               nullptr,
               "Compile the settings into a mod folder for the Remastered Collection"},
              {"MnuFileCompileOnline",
               "Compile for online play...",
               0,
               nullptr,
               "Compile the settings into SPAWN.XDP and SPAWNAM.XDP, the files CnCNet's online play reads"},
              {"MnuFileRun", "&Run Red Alert", 25},
              kSeparator,
              {"MnuFileExit", "E&xit", 0, nullptr, "Close Quorvane 98"}});
}

void buildEditMenu(QMenuBar* bar, MainMenus& m)
{
    m.edit = addMenu(bar, "MnuEdit", "&Edit");
    m.undo = addItem(m.edit, {"MnuEditUndo", "&Undo", 0, nullptr, "Take back the last change of the settings"});
    // Undo takes the platform's standard key sequences, which differ between systems.
    m.undo->setShortcuts(QKeySequence::Undo);
    m.redo = addItem(m.edit, {"MnuEditRedo", "&Redo", 0, nullptr, "Make the change taken back again"});
    // Ctrl+Shift+Z and Ctrl+Y on every system.
    m.redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    m.edit->addSeparator();
    // An empty, disabled action between the separator and History...; it is kept in MainMenus so
    // its text can be set later.
    m.historyStart = m.edit->addAction(QString());
    m.historyStart->setObjectName(QStringLiteral("MnuEditHistoryStart"));
    m.historyStart->setEnabled(false);
    addItem(m.edit, {"MnuEditHistory", "&History...", 0, nullptr, "Every change made to the settings"});
}

// The Settings menu holds the numbered editor windows in nested submenus. Under Player && Computer
// Settings, the Computer Settings submenu comes first, because it is added before
// addItems(players, ...).
void buildSettingsMenu(QMenuBar* bar, MainMenus& m)
{
    m.settings = addMenu(bar, "MnuSettings", "&Settings");
    addItems(addSubMenu(m.settings, "MnuSetArms", "&Arms"),
             {{"MnuSetProjectiles", "&Projectiles...", 20},
              {"MnuSetWarheads", "&Warheads...", 31},
              {"MnuSetWeapons", "W&eapons...", 30},
              {"MnuSetRecharge", "&Recharge Times...", 24},
              {"MnuSetSpecWeaps", "&Special Weapons...", 27}});
    addItems(addSubMenu(m.settings, "MnuSetGeneral", "&General"),
             {{"MnuSetAV", "Audio / Visual Settings...", 2},
              {"MnuSetChrono", "&Chronoshift Side Effects...", 7},
              {"MnuSetCombat", "C&ombat and Damage...", 4},
              {"MnuSetCrates", "Cr&ates...", 6},
              {"MnuSetIncome", "&Income and Production...", 10},
              {"MnuSetLand", "&Land Characterists...", 13},
              {"MnuSetRepair", "&Repair and Refit Settings...", 23}});
    // "&&" shows one literal ampersand, while a single "&" marks the access key.
    QMenu* players = addSubMenu(m.settings, "MnuSetPlayers", "&Player && Computer Settings");
    addItems(addSubMenu(players, "MnuSetComputer", "&Computer Settings"),
             {{"MnuSetAI", "&Artificial Intelligence...", 1},
              {"MnuSetDifficulty", "&Difficulty...", 8},
              {"MnuSetIQ", "&IQ Settings...", 12},
              {"MnuSetMovement", "&Movement Controls...", 15}});
    addItems(players,
             {{"MnuSetCountries", "C&ountries...", 9},
              {"MnuSetInfantry", "&Infantry...", 11},
              {"MnuSetMulti", "&Multiplayer...", 16},
              {"MnuSetStructures", "&Structures...", 28},
              {"MnuSetVehicles", "&Vehicles...", 29}});
    QMenu* misc = addSubMenu(m.settings, "MnuSetMisc", "&Miscellaneous");
    addItems(
        misc,
        {{"MnuMiscFineDiff", "Additional &Difficulty Settings", 0, nullptr, "Allow 5 difficulty settings instead of 3"},
         {"MnuMiscMCV", "Allow &MCV to Undeploy", 0, nullptr, "Allow the MCV to be undeployed"},
         {"MnuMiscReset", "&Reset Misc. Settings", 0, nullptr, "Reset the miscellaneous settings"}});
    // Made checkable afterwards because Item has no checkable flag. The names must match entries
    // added just above, since findChild's result is used without a check.
    for (const char* name : {"MnuMiscFineDiff", "MnuMiscMCV"})
        misc->findChild<QAction*>(QString::fromLatin1(name))->setCheckable(true);
    QMenu* addons = addSubMenu(m.settings, "MnuSetAddons", "Addon E&nhancements");
    addItems(addSubMenu(addons, "MnuSetAftermath", "&The Aftermath"),
             {{"MnuAftermathSettings", "Aftermath &Settings", 0, nullptr, "Show the Aftermath Settings Window"}});
    addItems(m.settings,
             {kSeparator,
              {"MnuSetReset", "&Reset Settings...", 0, nullptr, "Reset all settings to the Red Alert defaults"},
              {"MnuSetEditRules", "&Edit Rules.ini file...", 0, nullptr, "Edit the game's Rules.ini as text"},
              {"MnuSetEditText", "Edit As &Text...", 0, nullptr, "Show the current settings as rules text"},
              {"MnuSetExtraRules",
               "E&xtra Rules...",
               0,
               nullptr,
               "Sections and keys kept with the settings that no editor holds"}});
}

void buildViewMenu(QMenuBar* bar, MainMenus& m)
{
    m.view = addMenu(bar, "MnuView", "&View");
    // The 24 settings-window entries start hidden, and so does the separator after them. Until
    // those actions are shown, the View menu begins with Stay On Top.
    for (const auto& item : kViewItems) {
        QAction* a = addItem(m.view, {item.name, item.caption});
        a->setVisible(false);
    }
    m.viewSeparator = m.view->addSeparator();
    m.viewSeparator->setObjectName(QStringLiteral("MnuViewSep1"));
    m.viewSeparator->setVisible(false);
    addItems(
        m.view,
        {{"MnuViewStayOnTop", "&Stay On Top", 0, nullptr, "Makes the main form stay ontop of all others"},
         kSeparator,
         {"MnuViewQI", "Quick Index Window", 22},
         {"MnuViewHistory", "History Window", 0, nullptr, "Every change made to the settings"},
         {"MnuViewBalance", "Balance Workbench", 0, nullptr, "Every object side by side, and what it does in a fight"},
         {"MnuViewCurrSel", "Current Selection Window", 50, nullptr, "Show the Current Selection Window"},
         {"MnuViewHints", "Hints Window", 33}});
    // These four toggle; History Window and Balance Workbench stay plain commands.
    for (const char* name : {"MnuViewStayOnTop", "MnuViewQI", "MnuViewCurrSel", "MnuViewHints"})
        m.view->findChild<QAction*>(QString::fromLatin1(name))->setCheckable(true);
}

// Options, Utilities, On Line and Help. Of these only Utilities is kept in MainMenus; the others'
// items are reached by their action names.
void buildOtherMenus(QMenuBar* bar, MainMenus& m)
{
    addItems(
        addMenu(bar, "MnuOptions", "&Options"),
        {{"MnuOptClearRecent", "&Clear recently used files list", 0, nullptr, "Clear the list of recently used files"},
         {"MnuOptPreferences", "&Preferences...", 19},
         {"MnuOptToolbar", "Customise The &Toolbar Layout", 0, nullptr, "Choose the buttons of the toolbar"}});
    m.utilities = addMenu(bar, "MnuUtilities", "&Utilities");
    addItems(m.utilities,
             {{"MnuUtilQuickChange", "&Quick Change Window...", 21},
              {"MnuUtilReview", "Re&view Changes Made...", 3},
              {"MnuUtilBalance",
               "&Balance Workbench...",
               0,
               nullptr,
               "Every object side by side, and what it does in a fight"},
              kSeparator,
              {"MnuUtilTemplates", "&Template Manager...", 0, nullptr, "Manage the templates"},
              kSeparator,
              {"MnuUtilRestore",
               "Restore To RedAlert &Defaults",
               0,
               nullptr,
               "Put back the game's own rules (for multiplayer games)"},
              {"MnuUtilRollback", "R&ollback", 0, nullptr, "Swap the game's rules files with their backups"},
              kSeparator,
              {"MnuUtilShortcuts", "&Setup Windows Shortcuts", 0, nullptr, "Create shortcuts to Quorvane 98"}});
    QMenu* online = addMenu(bar, "MnuOnline", "On &Line");
    addItems(online,
             {{"MnuOnlineFeedback",
               "Send Your Feedback to Pellmoor",
               0,
               nullptr,
               "Send Any Comments or Thoughts You Have About Quorvane 98 to Pellmoor using the built in "
               "E-mailer."}});
    QMenu* links = addSubMenu(online, "MnuOnlineLinks", "&Web Site Links");
    // Tooltips on a menu are hidden unless switched on like this.
    links->setToolTipsVisible(true);  // a link without an address says why it is disabled
    int index = 0;
    // Separators fall before the fifth and sixth links, so the fifth stands alone between them; a
    // table with fewer than five links gets none.
    for (const core::WebLink& link : core::kWebLinks) {
        // Support pages, the download page, the official sites.
        if (index == 4 || index == 5)
            links->addSeparator();
        ++index;
        // Link actions bypass addItem, so they get no icon and no status tip.
        QAction* a = links->addAction(QString::fromLatin1(link.caption.data(), qsizetype(link.caption.size())));
        a->setObjectName(QString::fromLatin1(link.name.data(), qsizetype(link.name.size())));
        // The entry carries the preference key, not an address.
        a->setProperty(kWebLinkKeyProperty, QString::fromLatin1(link.key.data(), qsizetype(link.key.size())));
    }
    links->addSeparator();
    // Get Latest Info is a numbered item, so unlike the link entries it gets an icon and a
    // resource status tip.
    addItems(links, {{"MnuOnlineLatest", "&Get Latest Info", 14}});
    addItems(addMenu(bar, "MnuHelp", "&Help"),
             {{"MnuHelpContents", "&Contents...", 32, "F1"},
              {"MnuHelpIndex", "&Help File Index...", 0, "Shift+F1", "Show the index of the help"},
              {"MnuHelpWhatsNew", "&Whats New", 0, nullptr, "What is new in this version"},
              kSeparator,
              {"MnuHelpDisclaimer", "&Disclaimer", 0, nullptr, "Show the disclaimer"},
              {"MnuHelpAbout", "&About...", 0, nullptr, "About Quorvane 98"}});
}

}  // namespace

// Bar order follows these calls: File, Edit, Settings, View, then Options, Utilities, On Line and
// Help. Each MainMenus field is set by one of them.
MainMenus buildMainMenus(QMenuBar* bar)
{
    MainMenus m;
    buildFileMenu(bar, m);
    buildEditMenu(bar, m);
    buildSettingsMenu(bar, m);
    buildViewMenu(bar, m);
    buildOtherMenus(bar, m);
    // Commands the desktop has pictures for and that no window number names.
    const struct
    {
        const char* name;
        const char* icon;
        QStyle::StandardPixmap fallback;
    } pictures[] = {
        {"MnuFileSaveAs", "document-save-as", QStyle::SP_DialogSaveButton},
        {"MnuFileProperties", "document-properties", QStyle::SP_FileDialogInfoView},
        {"MnuFileReopenItem", "document-open-recent", QStyle::SP_DirOpenIcon},
        {"MnuFileExit", "application-exit", QStyle::SP_DialogCloseButton},
        {"MnuEditUndo", "edit-undo", QStyle::SP_ArrowBack},
        {"MnuEditRedo", "edit-redo", QStyle::SP_ArrowForward},
        {"MnuHelpIndex", "help-contents", QStyle::SP_DialogHelpButton},
        {"MnuHelpAbout", "help-about", QStyle::SP_MessageBoxInformation},
    };
    for (const auto& p : pictures) {
        // findChild searches the whole tree under bar; a name not found is skipped.
        if (auto* a = bar->findChild<QAction*>(QString::fromLatin1(p.name)))
            a->setIcon(themeIcon(p.icon, p.fallback));
    }
    // The pointers refer to objects in bar's object tree, so they stay valid only while bar lives.
    return m;
}

}  // namespace qrvn::ui
