/*
 * Builds the import options dialog. On the left are one checkbox per import group plus All. On the
 * right is a sub-section page for each ticked group that has one, picked from a side list because
 * the tab bar is hidden. The Options popup menu holds the mode, logging and not-found choices, and
 * options() gathers these and the ticks into core::ImportOptions. runImport converts a copy of the
 * document's settings under a progress window. On success it applies that copy as one change,
 * shows the log and closes the dialog.
 */
#include "shell/importwindow.h"

#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "platform/helpprovider.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "shell/appinfo.h"
#include "shell/logview.h"
#include "shell/settingsdocument.h"
#include "shell/statusform.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qrvn::ui {

namespace {

using core::ImportGroup;

// Object name of a group's checkbox and its label text. The label's object name is derived from
// the box name.
struct GroupControl
{
    const char* box;
    const char* label;
};
// In the window's order, which is ImportGroup's order.
constexpr std::array<GroupControl, core::kImportGroupCount> kGroups{{
    {"KB_Gen", "General"},
    {"KB_Multiplayer", "Multiplayer"},
    {"KB_SWCT", "Special Weap Charge Times"},
    {"KB_AI", "AI Controls"},
    {"KB_IQ", "IQ Settings"},
    {"KB_CountryStats", "Country Statistics"},
    {"KB_Diffs", "Difficulty Settings"},
    {"KB_Infantry", "Infantry"},
    {"KB_Vehicles", "Vehicles"},
    {"KB_Structures", "Structures"},
    {"KB_WeapStats", "Weapon Statistics"},
    {"KB_ProjStats", "Projectile Stats"},
    {"KB_WHeadStats", "Warhead Chars"},
    {"KB_Lands", "Land Characteristics"},
    {"KB_RCP", "Random Crate Powerups"},
    {"KB_AfterMath", "Aftermath Settings"},
}};

// Object name and text of each General part's checkbox. The array position is the part index
// passed to setGeneralPart.
constexpr std::array<std::pair<const char*, const char*>, core::kGeneralPartCount> kGeneralParts{{
    {"KB_GenCrates", "Crates"},
    {"KB_GenSpecialWeapons", "Special Weapons"},
    {"KB_GenChrono", "ChronoShift Side Effects"},
    {"KB_GenRepair", "Repair and Refit"},
    {"KB_GenCombat", "Combat and Damage"},
    {"KB_GenIncome", "Income and Production"},
    {"KB_GenAudioVisual", "Audio / Visual Map Controls"},
    {"KB_GenComputer", "Computer and Movement Controls"},
    {"KB_GenMisc", "Miscellaneous Controls"},
}};

struct ListTabInfo
{
    ImportGroup group;
    const char* page;
    const char* caption;
    const char* list;
    const char* what;  ///< for the explanation
};
// The list tabs in page order (the General tab comes first).
constexpr std::array<ListTabInfo, 9> kListTabs{{
    {ImportGroup::Countries, "TS_Country", "Country Statistics", "LB_Country", "countries"},
    {ImportGroup::Difficulty, "TS_Diffs", "Difficulty Settings", "LB_Diffs", "difficulty settings"},
    {ImportGroup::Infantry, "TS_Infs", "Infantry", "LB_Infs", "infantry"},
    {ImportGroup::Vehicles, "TS_Vehics", "Vehicles", "LB_Vehics", "vehicles"},
    {ImportGroup::Structures, "TS_Strucs", "Structures", "LB_Strucs", "structures"},
    {ImportGroup::Weapons, "TS_Weaps", "Weapon Statistics", "LB_Weaps", "weapons"},
    {ImportGroup::Projectiles, "TS_Projs", "Projectile Statistics", "LB_Projs", "projectiles"},
    {ImportGroup::Warheads, "TS_WHead", "Warhead Characteristics", "LB_WHead", "warheads"},
    {ImportGroup::Lands, "TS_Lands", "Land Characteristics", "LB_Lands", "land types"},
}};

// Collects each entry's name in catalogue order, so list row i holds the catalogue's i-th entry.
template <typename Entry> QStringList namesOf(std::span<const Entry> list)
{
    QStringList names;
    for (const Entry& e : list)
        names << qs(e.name);
    return names;
}

// The catalogue names shown in a group's list page. Groups without a list page fall to the default
// and get an empty list.
QStringList itemsFor(ImportGroup g)
{
    switch (g) {
    case ImportGroup::Countries:
        return namesOf(core::countryList());
    case ImportGroup::Difficulty:
        return namesOf(core::difficultyList());
    case ImportGroup::Infantry:
        return namesOf(core::infantryList());
    case ImportGroup::Vehicles:
        return namesOf(core::vehicleList());
    case ImportGroup::Structures:
        return namesOf(core::structureList());
    case ImportGroup::Weapons:
        return namesOf(core::weaponList());
    case ImportGroup::Projectiles:
        return namesOf(core::projectileList());
    case ImportGroup::Warheads:
        return namesOf(core::warheadList());
    case ImportGroup::Lands:
        return namesOf(core::landList());
    default:
        return {};
    }
}

std::size_t index(ImportGroup g)
{
    return static_cast<std::size_t>(g);
}

// Every option is checkable. A null hint leaves the status tip and tooltip unset.
QAction* addOption(QMenu* menu, const char* name, const char* text, const char* hint, bool checked)
{
    QAction* a = menu->addAction(QString::fromLatin1(text));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(true);
    a->setChecked(checked);
    if (hint) {
        a->setStatusTip(QString::fromLatin1(hint));
        a->setToolTip(QString::fromLatin1(hint));
    }
    return a;
}

}  // namespace

// By default the log viewer is run modally; setLogPresenter can replace this.
TF_Import::TF_Import(const QString& importFile, const Context& context, QWidget* parent)
    : QDialog(parent)
    , m_file(importFile)
    , m_context(context)
    , m_presentLog([](TF_Logview& viewer) { viewer.exec(); })
{
    setObjectName(QStringLiteral("TF_Import"));
    setWindowTitle(QStringLiteral("Import File Options for \"") + m_file + QLatin1Char('"'));
    auto* layout = new QVBoxLayout(this);
    // Starts on the Normal line, which matches Normal being the checked type in buildOptionsMenu.
    m_mode = new QLabel(QString::fromLatin1(kNormalModeLine), this);
    m_mode->setObjectName(QStringLiteral("L_ImportMode"));
    m_mode->setToolTip(QStringLiteral("This is the import mode (Change it via the options button)"));
    layout->addWidget(m_mode);

    auto* middle = new QHBoxLayout;
    auto* sections = new QGroupBox(QStringLiteral("Sections to import"), this);
    buildGroups(sections);
    middle->addWidget(sections);
    // Alt+O belongs to OK.
    auto* optional = new QGroupBox(QStringLiteral("Optional &Sub-sections"), this);
    auto* optionalLayout = new QHBoxLayout(optional);
    m_tabs = new QTabWidget(optional);
    m_tabs->setObjectName(QStringLiteral("PC_Opts"));
    m_tabs->setTabPosition(QTabWidget::South);
    // Ten tabs do not fit a tab row: the pages are chosen from a list that shows all of them.
    m_tabs->tabBar()->hide();
    m_pageList = new QListWidget(optional);
    m_pageList->setObjectName(QStringLiteral("LB_SubSections"));
    optionalLayout->addWidget(m_pageList);
    // The pages take the spare width; the side list keeps the fixed width set in buildTabs.
    optionalLayout->addWidget(m_tabs, 1);
    // Must come after m_tabs and m_pageList exist, since it fills both.
    buildTabs();
    // The window keeps the room of the sub-sections while none is shown, so it does not jump
    // wider when the first one appears.
    for (QWidget* w : {static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_pageList)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    middle->addWidget(optional, 1);
    layout->addLayout(middle, 1);

    // Creates m_merge and the other option actions that options() and runImport read.
    buildOptionsMenu();
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("B_Help"));
    help->setToolTip(QStringLiteral("Get help for this window"));
    auto* opts = new QPushButton(QStringLiteral("Op&tions"), this);
    opts->setObjectName(QStringLiteral("B_Options"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("B_OK"));
    ok->setToolTip(QStringLiteral("Accept selections and import settings"));
    // Enter in the dialog presses OK and so runs the import.
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("B_Cancel"));
    cancel->setToolTip(QStringLiteral("Close and don't import settings"));
    for (QPushButton* b : {help, opts})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { m_context.help.showContext(55); });
    connect(opts, &QPushButton::clicked, this, [this, opts] {
        // Opens the menu just below the Options button.
        m_options->popup(opts->mapToGlobal(QPoint(0, opts->height())));
    });
    // The returned status is dropped here; after a successful conversion runImport closes the
    // dialog itself.
    connect(ok, &QPushButton::clicked, this, [this] { runImport(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Import::~TF_Import() = default;

void TF_Import::buildGroups(QWidget* box)
{
    auto* grid = new QGridLayout(box);
    // Each label gets this dialog as its event filter, so a click on the text toggles its buddy
    // box.
    const auto addRow = [this, grid](int row, const char* boxName, const char* text) {
        auto* check = new QCheckBox(this);
        check->setObjectName(QString::fromLatin1(boxName));
        auto* label = new QLabel(QString::fromLatin1(text), this);
        // Drops the "KB_" prefix, so "KB_Gen" gives the label "L_Gen".
        label->setObjectName(QStringLiteral("L_") + QString::fromLatin1(boxName).mid(3));
        label->setBuddy(check);
        label->installEventFilter(this);
        grid->addWidget(check, row, 0);
        grid->addWidget(label, row, 1);
        return check;
    };
    // The row index doubles as the ImportGroup value, which depends on kGroups being in
    // ImportGroup's order.
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
        m_groups[g] = addRow(int(g), kGroups[g].box, kGroups[g].label);
        // Each group box shows or hides its sub-section page through groupToggled.
        connect(m_groups[g], &QCheckBox::toggled, this, [this, g](bool on) { groupToggled(g, on); });
    }
    m_all = addRow(int(kGroups.size()), "KB_All", "All Sections");
    // Sets every group box to All's state. Each change emits toggled, so the matching pages appear
    // or disappear one by one.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* b : m_groups)
            b->setChecked(on);
    });
}

void TF_Import::buildTabs()
{
    auto* general = new QWidget(m_tabs);
    general->setObjectName(QStringLiteral("TS_General"));
    auto* generalLayout = new QVBoxLayout(general);
    for (std::size_t i = 0; i < kGeneralParts.size(); ++i) {
        m_generalParts[i] = new QCheckBox(QString::fromLatin1(kGeneralParts[i].second), general);
        m_generalParts[i]->setObjectName(QString::fromLatin1(kGeneralParts[i].first));
        // All General parts start ticked, so ticking General alone imports every part.
        m_generalParts[i]->setChecked(true);
        generalLayout->addWidget(m_generalParts[i]);
    }
    m_tabs->addTab(general, QStringLiteral("General"));
    m_tabPages[index(ImportGroup::General)] = general;

    for (const ListTabInfo& info : kListTabs) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QString::fromLatin1(info.page));
        auto* pageLayout = new QVBoxLayout(page);
        auto* explanation = new QLabel(QStringLiteral("Select the %1 you want to convert (select more than one unit by "
                                                      "holding shift or control)")
                                           .arg(QString::fromLatin1(info.what)),
                                       page);
        explanation->setAlignment(Qt::AlignCenter);
        explanation->setWordWrap(true);
        auto* list = new QListWidget(page);
        list->setObjectName(QString::fromLatin1(info.list));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->addItems(itemsFor(info.group));
        // Every item starts selected, so ticking a group imports all of its records unless the
        // user narrows the list.
        list->selectAll();
        list->scrollToTop();
        auto* selectAll = new QPushButton(QStringLiteral("Select All"), page);
        // "TS_Country" gives "B_SelectAll_Country".
        selectAll->setObjectName(QStringLiteral("B_SelectAll_") + QString::fromLatin1(info.page).mid(3));
        connect(selectAll, &QPushButton::clicked, list, &QListWidget::selectAll);
        pageLayout->addWidget(explanation);
        pageLayout->addWidget(list, 1);
        pageLayout->addWidget(selectAll, 0, Qt::AlignRight);
        m_tabs->addTab(page, QString::fromLatin1(info.caption));
        m_tabPages[index(info.group)] = page;
        m_lists[index(info.group)] = list;
    }
    // Rows are added in tab order, so list row i always names tab i. The two connections below and
    // groupToggled rely on this. Every page starts hidden.
    for (int i = 0; i < m_tabs->count(); ++i) {
        m_pageList->addItem(m_tabs->tabText(i));
        m_tabs->setTabVisible(i, false);
        m_pageList->item(i)->setHidden(true);
    }
    m_pageList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Fixed to the widest caption, plus both frame edges and 8 pixels.
    m_pageList->setFixedWidth(m_pageList->sizeHintForColumn(0) + 2 * m_pageList->frameWidth() + 8);
    connect(m_pageList, &QListWidget::currentRowChanged, m_tabs, [this](int row) {
        // A row of -1 means the list has no current row; it is ignored so the shown page stays.
        if (row >= 0)
            m_tabs->setCurrentIndex(row);
    });
    // Keeps the list's highlight on the shown page. Setting an unchanged index or row emits
    // nothing, so the two connections do not loop.
    connect(m_tabs, &QTabWidget::currentChanged, m_pageList, [this](int tab) { m_pageList->setCurrentRow(tab); });
    m_tabs->setVisible(false);
    m_pageList->setVisible(false);
}

void TF_Import::buildOptionsMenu()
{
    m_options = new QMenu(this);
    m_options->setObjectName(QStringLiteral("PM_Options"));
    QMenu* type = m_options->addMenu(QStringLiteral("&Import Type"));
    // QActionGroup is exclusive by default, so Normal and Merge exclude each other. Only m_merge
    // is kept, and Normal is read as Merge being unchecked.
    auto* types = new QActionGroup(this);
    types->addAction(
        addOption(type, "MnuNormal", "&Normal", "Import all settings from file, resetting current settings", true));
    m_merge =
        addOption(type, "MnuMerge", "&Merge", "Merge the current settings with those selected to be imported", false);
    types->addAction(m_merge);
    // Rewrites the mode line whenever either type is chosen.
    connect(types, &QActionGroup::triggered, this, [this] {
        m_mode->setText(QString::fromLatin1(m_merge->isChecked() ? kMergeModeLine : kNormalModeLine));
    });

    QMenu* logging = m_options->addMenu(QStringLiteral("&Logging"));
    m_logIncorrect = addOption(logging,
                               "MnuLogIncorrectKeys",
                               "Log &Incorrect Keys",
                               "With this enabled, all incorrect formatted keys will be logged",
                               true);
    m_logMissingKeys =
        addOption(logging,
                  "MnuLogMissingKeys",
                  "Log Missing &Keys",
                  "With this enabled, all the section keys in the rules.ini or RAP file that are missing "
                  "will be logged",
                  false);
    m_logMissingSections =
        addOption(logging,
                  "MnuLogMissingSections",
                  "Log Missing &Sections",
                  "With this enabled, any sections of the settings file that isn't found will be logged",
                  true);
    m_logSuccesses = addOption(logging,
                               "MnuLogSuccesses",
                               "Log S&ucesses",
                               "Create a line in the log file for each error-free, sucessful section section.",
                               true);

    QMenu* notFound = m_options->addMenu(QStringLiteral("Properties Not &Found Action"));
    // An exclusive pair, like the import types. Only m_weaponNone is kept, and Default is read as
    // None being unchecked.
    auto* weapons = new QActionGroup(this);
    weapons->addAction(addOption(notFound,
                                 "MnuWeaponDefault",
                                 "Set Secondary Weapon to &Default",
                                 "If a secondary weapon property is not found, use the unit's default",
                                 true));
    m_weaponNone = addOption(notFound,
                             "MnuWeaponNone",
                             "Set Secondary Weapon to N&one",
                             "If a Secondary Weapon property is not found, set it to none",
                             false);
    weapons->addAction(m_weaponNone);
}

void TF_Import::groupToggled(std::size_t group, bool on)
{
    QWidget* page = m_tabPages[group];
    // Groups without a page, such as Multiplayer, have a null entry here and change nothing on the
    // right.
    if (!page)
        return;
    // The tab index is also the side-list row, because buildTabs added both in the same order.
    const int tab = m_tabs->indexOf(page);
    m_tabs->setTabVisible(tab, on);
    m_pageList->item(tab)->setHidden(!on);
    if (on) {
        m_tabs->setVisible(true);
        m_pageList->setVisible(true);
        // A newly ticked group's page becomes the one shown.
        m_tabs->setCurrentIndex(tab);
        return;
    }
    // On untick, the highest-numbered page still shown becomes current. Example: tick Infantry,
    // then Vehicles, then untick Vehicles, and Infantry is shown. With none left, both widgets
    // hide but keep their room.
    for (int i = m_tabs->count() - 1; i >= 0; --i) {
        if (m_tabs->isTabVisible(i)) {
            m_tabs->setCurrentIndex(i);
            return;
        }
    }
    m_tabs->setVisible(false);
    m_pageList->setVisible(false);
}

bool TF_Import::eventFilter(QObject* watched, QEvent* event)
{
    // A click on a group's label toggles its box; a double click is two clicks.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Returning true consumes the release, so the label does nothing else with it.
        if (auto* label = qobject_cast<QLabel*>(watched))
            if (auto* box = qobject_cast<QCheckBox*>(label->buddy())) {
                box->toggle();
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

QString TF_Import::modeLine() const
{
    return m_mode->text();
}

core::ImportOptions TF_Import::options() const
{
    core::ImportOptions o;
    o.mode = m_merge->isChecked() ? core::ImportMode::Merge : core::ImportMode::Normal;
    o.logIncorrectKeys = m_logIncorrect->isChecked();
    o.logMissingKeys = m_logMissingKeys->isChecked();
    o.logMissingSections = m_logMissingSections->isChecked();
    o.logSuccesses = m_logSuccesses->isChecked();
    // Warnings are always logged; the menu has no choice for them.
    o.logWarnings = true;
    o.weaponNoneIfNotFound = m_weaponNone->isChecked();
    const bool narrowed = std::any_of(m_groups.begin(), m_groups.end(), [](QCheckBox* b) { return b->isChecked(); });
    // With no group ticked, the default selection in o is left as it is, which converts the whole
    // file.
    if (!narrowed)
        return o;  // nothing ticked: the whole file
    // The loop index is cast back to ImportGroup, which depends on m_groups being in ImportGroup's
    // order.
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        o.selection.setGroup(static_cast<ImportGroup>(g), m_groups[g]->isChecked());
    for (std::size_t p = 0; p < m_generalParts.size(); ++p)
        o.selection.setGeneralPart(p, m_generalParts[p]->isChecked());
    for (std::size_t g = 0; g < m_lists.size(); ++g) {
        // Groups without a list page have no records to select.
        if (!m_lists[g])
            continue;
        for (int i = 0; i < m_lists[g]->count(); ++i)
            o.selection.setRecord(static_cast<ImportGroup>(g), i + 1, m_lists[g]->item(i)->isSelected());
    }
    return o;
}

core::ImportStatus TF_Import::runImport()
{
    core::ImportRequest request;
    request.file = toStd(m_file);
    request.options = options();
    // Asked during the import about the add-on file. Yes and No map across; any other answer, such
    // as Cancel, maps to Cancel.
    request.askAftermath = [this](const std::filesystem::path&) {
        Question q;
        q.kind = Question::Kind::Confirmation;
        q.text = qs(core::kAftermathQuestion);
        q.buttons = Buttons::YesNoCancel;
        q.defaultAnswer = Answer::Yes;
        q.helpContext = 61;
        switch (m_context.prompter.ask(this, q)) {
        case Answer::Yes:
            return core::AftermathAnswer::Yes;
        case Answer::No:
            return core::AftermathAnswer::No;
        default:
            return core::AftermathAnswer::Cancel;
        }
    };
    request.appTitle = std::string(core::kApplicationTitle);
    request.versionText = toStd(m_context.versionText);
    const QString point = QLocale().decimalPoint();
    // Uses the locale's decimal point only when it is a single ASCII character, and '.' otherwise.
    // A comma locale gives ','.
    request.decimalSeparator = point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
    request.now = nowAsOleDate();

    core::ImportResult result;
    core::SettingsBlock converted;
    {
        // The scope ends the progress window before any message or log appears. progress is
        // declared after form, so it is destroyed first.
        TStatusForm form;
        emit statusFormCreated(&form);
        ImportProgress progress(form);
        request.progress = &progress;
        // The import works on a copy: a cancelled or failed import leaves the settings as they were.
        converted = m_context.document.block();
        result = core::importRulesFile(request, converted);
    }
    // Every status except Converted returns before the document is touched. Cancelled and Empty
    // return without any message.
    switch (result.status) {
    case core::ImportStatus::Unreadable:
        m_context.prompter.error(this, qs(core::readErrorMessage(*result.error, result.error->path.string())), 7);
        return result.status;
    case core::ImportStatus::NotText:
        m_context.prompter.error(this, qs(result.message));
        return result.status;
    case core::ImportStatus::Cancelled:
    case core::ImportStatus::Empty:
        return result.status;
    case core::ImportStatus::Converted:
        break;
    }
    const bool merge = request.options.mode == core::ImportMode::Merge;
    // The whole settings block is replaced by the converted copy as one change. Its caption is
    // "Import " or "Merge " followed by the upper-cased file name; "rules.ini" gives "Import
    // RULES.INI".
    m_context.document.apply(core::ChangeKind::Import,
                             (merge ? QStringLiteral("Merge ") : QStringLiteral("Import "))
                                 + QFileInfo(m_file).fileName().toUpper(),
                             [&converted](core::SettingsBlock& b) { b = converted; });
    // A failure message is shown after the converted settings are already applied.
    if (!result.failure.empty())
        m_context.prompter.error(this, qs(result.failure));
    // Save Log to File may replace neither the imported files nor the open settings file.
    std::vector<std::filesystem::path> inputs{request.file};
    // The add-on file read beside the rules file is protected as well.
    if (result.aftermathAppended)
        if (const auto beside = core::findAftermathBeside(request.file))
            inputs.push_back(*beside);
    // An untitled document has no file to protect.
    if (!m_context.document.isUntitled())
        inputs.emplace_back(toStd(m_context.document.currentFile()));
    // The log is presented while this dialog is still open; it closes only afterwards.
    showLog(std::move(result.log), std::move(inputs));
    accept();
    return result.status;
}

void TF_Import::showLog(std::vector<std::string> log, std::vector<std::filesystem::path> inputs)
{
    // The viewer lives on this stack frame, so the presenter must finish with it before returning.
    TF_Logview viewer(
        std::move(log), m_context.prompter, m_context.picker, m_context.printSetup, this, std::move(inputs));
    m_presentLog(viewer);
}

}  // namespace qrvn::ui
