/*
 * Builds the Balance Workbench window around a BalanceModel seen through a BalanceFilter. Combo
 * boxes set the model's options, target and comparison reference, a sortable table shows the
 * filtered rows, and lower tabs hold a matchup grid and a chart drawn by a separately loaded
 * module. The document's changed signal refreshes the model and rebuilds the matchup and chart.
 * Switching the kind tab swaps the model's kind, reapplies that kind's hidden columns and rebuilds
 * the chart. Selected cells are mapped through the filter to source rows before any edit, matchup
 * or chart uses them, and hidden columns persist per kind in the preferences store.
 */
#include "review/balanceworkbench.h"

#include "files/settingsfile.h"
#include "model/catalogue.h"
#include "model/defaults.h"
#include "platform/modulefile.h"
#include "platform/prompter.h"
#include "platform/textconv.h"
#include "prefs/preferences.h"
#include "shell/settingsdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLibrary>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QSvgGenerator>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <cmath>
#include <map>
#include <memory>

namespace qrvn::ui {

using namespace core::balance;

namespace {

// The chart module's panel, the module loaded once per file for the run (the panels it made live
// in it); nullptr when it cannot be loaded.
ChartPanel* loadChartPanel(QWidget* parent, const QString& programFolder)
{
    // Keyed by full path, so each module file gets one QLibrary, which is never unloaded during
    // the run.
    static std::map<QString, std::unique_ptr<QLibrary>> loaded;
    const QString file = QDir(programFolder).filePath(moduleFileName(QStringLiteral("BalanceChart")));
    auto& library = loaded[file];
    if (!library) {
        // The QLibrary is stored before the existence check, so a later call for the same path
        // skips that check and goes straight to load().
        library = std::make_unique<QLibrary>(file);
        if (!QFile::exists(file))
            return nullptr;
    }
    // A library already loaded for an earlier workbench is reused without loading it again.
    if (!library->isLoaded() && !library->load())
        return nullptr;
    // A module without the factory symbol gives nullptr just as a missing file does; the factory
    // receives kChartPanelVersion and the parent widget.
    const auto create = reinterpret_cast<CreateChartPanelFn>(library->resolve("qrvnCreateChartPanel"));
    return create ? create(kChartPanelVersion, parent) : nullptr;
}

QString columnsKey(Kind kind)
{
    // One preferences key per kind, so each tab remembers its own hidden columns.
    return QStringLiteral("Workbench/HiddenColumns/")
           + QString::fromLatin1(kindKey(kind).data(), qsizetype(kindKey(kind).size()));
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// Green for a quick kill, through yellow, to red for a slow one or none.
QColor heat(double fraction)
{
    // Out-of-range fractions are clamped first. Fraction 0 gives hue 1/3 (green), 0.5 gives 1/6
    // (yellow) and 1 gives 0 (red). Saturation 0.45 keeps the colours pale behind the cell text.
    fraction = std::clamp(fraction, 0.0, 1.0);
    return QColor::fromHsvF(float((1.0 - fraction) / 3.0), 0.45f, 1.0f);
}

}  // namespace

BalanceWorkbench::BalanceWorkbench(SettingsDocument& document,
                                   Prompter& prompter,
                                   FilePicker& picker,
                                   core::PreferencesStore& store,
                                   const PictureSource* pictures,
                                   QWidget* parent,
                                   const QString& programFolder)
    : QWidget(parent, Qt::Window)
    , m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
    , m_document(document)
    , m_prompter(prompter)
    , m_picker(picker)
    , m_store(store)
    , m_model(new BalanceModel(document, pictures, this))
    , m_filter(new BalanceFilter(this))
{
    setObjectName(QStringLiteral("BalanceWorkbench"));
    setWindowTitle(QStringLiteral("Balance Workbench"));
    // The proxy needs its source before buildControls hands it to the table view. SortRole makes
    // it sort by number rather than by display text.
    m_filter->setSourceModel(m_model);
    m_filter->setSortRole(BalanceModel::SortRole);
    // Must run before everything below, since restoreColumns, rebuildMatchup and rebuildChart all
    // use the widgets it creates.
    buildControls();
    // The found object is dereferenced without a check, so 1TNK to 4TNK and E1 must be present in
    // their lists.
    const auto vehicle = [](std::string_view id) {
        return ObjectRef{core::GroupId::Vehicles, *core::findObject(core::vehicleList(), id)};
    };
    const ObjectRef rifleman{core::GroupId::Infantry, *core::findObject(core::infantryList(), "E1")};
    m_attackers = {vehicle("1TNK"), vehicle("2TNK"), vehicle("3TNK"), vehicle("4TNK"), rifleman};
    // The starting matchup is these five against themselves, a 5 by 5 grid.
    m_defenders = m_attackers;
    restoreColumns();
    rebuildMatchup();
    rebuildChart();
    // Every document change, including edits made in this window's table, recomputes the table,
    // matchup and chart from the live settings.
    connect(&m_document, &SettingsDocument::changed, this, [this] {
        m_model->refresh();
        rebuildMatchup();
        rebuildChart();
    });
    // Edits the model refuses are shown as an error box over this window.
    connect(m_model, &BalanceModel::refused, this, [this](const QString& message) { m_prompter.error(this, message); });
    resize(1200, 760);
}

void BalanceWorkbench::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QHBoxLayout;
    // Index 0 means 15 and index 1 means 20 frames a second; optionsChanged maps the index back to
    // the number.
    m_fps = combo(this, "FpsBox", {QStringLiteral("15 frames/s"), QStringLiteral("20 frames/s")});
    // "No country" sits at index 0 so that optionsChanged can subtract one: none becomes -1 and
    // the first country becomes 0.
    QStringList countries{QStringLiteral("No country")};
    for (const auto& c : core::countryList())
        countries << QString::fromLatin1(c.name.data(), qsizetype(c.name.size()));
    m_country = combo(this, "CountryBox", countries);
    m_difficulty =
        combo(this, "DifficultyBox", {QStringLiteral("Easy"), QStringLiteral("Normal"), QStringLiteral("Difficult")});
    // These defaults (Normal, scared stance) are set before the signals are connected below, so
    // they do not call optionsChanged during construction.
    m_difficulty->setCurrentIndex(1);
    m_stance = combo(this,
                     "StanceBox",
                     {QStringLiteral("Infantry standing"),
                      QStringLiteral("Infantry scared (prone after first hit)"),
                      QStringLiteral("Infantry prone")});
    // The item order must follow the Stance values, since optionsChanged casts the index straight
    // to Stance.
    m_stance->setCurrentIndex(1);
    // This first entry carries no data, which optionsChanged reads as no target.
    m_target = combo(this, "TargetBox", {QStringLiteral("Against heavy armour")});
    for (core::GroupId g : {core::GroupId::Vehicles, core::GroupId::Infantry, core::GroupId::Structures}) {
        const int count = int(core::objectList(g).size());
        for (int n = 1; n <= count; ++n) {
            const auto e = core::recordEntry(g, n);
            // Each target packs group and record as group*1000+record. With group value 2 and
            // record 7 that is 2007, which optionsChanged splits back with /1000 and %1000.
            // Records are counted from 1.
            m_target->addItem(
                QStringLiteral("Against %1").arg(QString::fromLatin1(e.id.data(), qsizetype(e.id.size()))),
                QVariant::fromValue(int(g) * 1000 + n));
        }
    }
    m_compare = combo(this,
                      "CompareBox",
                      {QStringLiteral("No comparison"),
                       QStringLiteral("Compare with defaults"),
                       QStringLiteral("Compare with last saved file")});
    // The comparison box shares this handler, so choosing a reference also goes through
    // optionsChanged.
    for (QComboBox* c : {m_fps, m_country, m_difficulty, m_stance, m_target, m_compare}) {
        choices->addWidget(c);
        connect(c, &QComboBox::currentIndexChanged, this, &BalanceWorkbench::optionsChanged);
    }
    choices->addStretch();
    layout->addLayout(choices);

    auto* tools = new QHBoxLayout;
    auto* find = new QLineEdit(this);
    find->setObjectName(QStringLiteral("FilterEdit"));
    find->setPlaceholderText(QStringLiteral("Filter by identifier or name"));
    find->setClearButtonEnabled(true);
    connect(find, &QLineEdit::textChanged, m_filter, &BalanceFilter::setText);
    m_relative = new QLineEdit(this);
    m_relative->setObjectName(QStringLiteral("RelativeEdit"));
    m_relative->setPlaceholderText(QStringLiteral("+10 %, x1.2, -50, = 300"));
    m_relative->setToolTip(QStringLiteral("A change for the current column of every selected row"));
    auto* apply = new QPushButton(QStringLiteral("Apply to Selection"), this);
    apply->setObjectName(QStringLiteral("ApplyRelativeBtn"));
    connect(apply, &QPushButton::clicked, this, [this] { applyToSelection(m_relative->text()); });
    // Return in the change field clicks the button, so both paths end in applyToSelection.
    connect(m_relative, &QLineEdit::returnPressed, apply, &QPushButton::click);
    auto* columnsButton = new QPushButton(QStringLiteral("Columns..."), this);
    columnsButton->setObjectName(QStringLiteral("ColumnsBtn"));
    connect(columnsButton, &QPushButton::clicked, this, &BalanceWorkbench::chooseColumns);
    auto* csv = new QPushButton(QStringLiteral("Export CSV..."), this);
    csv->setObjectName(QStringLiteral("ExportCsvBtn"));
    connect(csv, &QPushButton::clicked, this, &BalanceWorkbench::exportTable);
    tools->addWidget(find, 2);
    tools->addWidget(m_relative, 1);
    tools->addWidget(apply);
    tools->addWidget(columnsButton);
    tools->addWidget(csv);
    layout->addLayout(tools);

    m_kinds = new QTabBar(this);
    m_kinds->setObjectName(QStringLiteral("KindTabs"));
    // Tabs follow kKinds order, so a tab index is cast straight to Kind, both in setKind and in
    // the handler below.
    for (Kind k : kKinds)
        m_kinds->addTab(QString::fromLatin1(kindTitle(k).data(), qsizetype(kindTitle(k).size())));
    m_kinds->setCurrentIndex(int(Kind::Vehicles));
    // The column set differs per kind, so hidden columns are reapplied and the chart's column
    // choices refilled. The matchup keeps its own objects and is left as it is.
    connect(m_kinds, &QTabBar::currentChanged, this, [this](int i) {
        m_model->setKind(Kind(i));
        restoreColumns();
        rebuildChart();
    });
    layout->addWidget(m_kinds);

    auto* split = new QSplitter(Qt::Vertical, this);
    m_table = new QTableView(split);
    m_table->setObjectName(QStringLiteral("BalanceTable"));
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    // Column -1 leaves the rows in the model's order until a header is clicked.
    m_table->sortByColumn(-1, Qt::AscendingOrder);
    // Cells rather than rows are selected, so one row can appear many times in a selection;
    // selectedSourceRows removes the repeats.
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Any typed key starts editing the current cell.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->verticalHeader()->setDefaultSectionSize(26);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Room for the pictures in the row header.
    m_table->verticalHeader()->setIconSize(QSize(32, 24));
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setDefaultSectionSize(78);
    // Only the damage-per-second chart depends on the selection, so the other chart kinds skip the
    // rebuild.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_chartKind && m_chartKind->currentIndex() == 1)
            rebuildChart();
    });

    auto* lower = new QTabWidget(split);
    lower->setObjectName(QStringLiteral("LowerTabs"));
    auto* matchPage = new QWidget(lower);
    auto* matchLayout = new QVBoxLayout(matchPage);
    auto* matchTools = new QHBoxLayout;
    auto* setAttackers = new QPushButton(QStringLiteral("Attackers from Selection"), matchPage);
    setAttackers->setObjectName(QStringLiteral("AttackersBtn"));
    auto* setDefenders = new QPushButton(QStringLiteral("Defenders from Selection"), matchPage);
    setDefenders->setObjectName(QStringLiteral("DefendersBtn"));
    const auto fromSelection = [this](bool attackers) {
        // Weapon and warhead rows are not objects, and objectAt serves objects only, so both
        // buttons do nothing on those tabs.
        if (m_model->kind() == Kind::Weapons || m_model->kind() == Kind::Warheads)
            return;
        std::vector<ObjectRef> objects;
        for (int r : selectedSourceRows())
            objects.push_back(m_model->objectAt(r));
        // An empty selection leaves the current list unchanged rather than clearing it.
        if (objects.empty())
            return;
        (attackers ? m_attackers : m_defenders) = std::move(objects);
        rebuildMatchup();
    };
    connect(setAttackers, &QPushButton::clicked, this, [fromSelection] { fromSelection(true); });
    connect(setDefenders, &QPushButton::clicked, this, [fromSelection] { fromSelection(false); });
    m_cellShows =
        combo(matchPage, "CellShowsBox", {QStringLiteral("Time to kill (s)"), QStringLiteral("Hits to kill")});
    connect(m_cellShows, &QComboBox::currentIndexChanged, this, &BalanceWorkbench::rebuildMatchup);
    matchTools->addWidget(setAttackers);
    matchTools->addWidget(setDefenders);
    matchTools->addWidget(m_cellShows);
    matchTools->addStretch();
    matchLayout->addLayout(matchTools);
    m_matchup = new QTableWidget(matchPage);
    m_matchup->setObjectName(QStringLiteral("MatchupGrid"));
    // Read-only; rebuildMatchup replaces every item from the computed matchup.
    m_matchup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matchup->horizontalHeader()->setDefaultSectionSize(84);
    matchLayout->addWidget(m_matchup);
    lower->addTab(matchPage, QStringLiteral("Matchup"));

    auto* chartPage = new QWidget(lower);
    auto* chartLayout = new QVBoxLayout(chartPage);
    auto* chartTools = new QHBoxLayout;
    // Index 0 is cost against strength, 1 the selection's damage per second, and 2 any two
    // columns. rebuildChart and the selection handler test these indices.
    m_chartKind = combo(chartPage,
                        "ChartKindBox",
                        {QStringLiteral("Cost against strength"),
                         QStringLiteral("DPS of the selection by armour class"),
                         QStringLiteral("Any two columns")});
    m_chartX = combo(chartPage, "ChartXBox", {});
    m_chartY = combo(chartPage, "ChartYBox", {});
    auto* exportChart = new QPushButton(QStringLiteral("Export Chart..."), chartPage);
    exportChart->setObjectName(QStringLiteral("ExportChartBtn"));
    connect(exportChart, &QPushButton::clicked, this, &BalanceWorkbench::exportChartAsked);
    for (QComboBox* c : {m_chartKind, m_chartX, m_chartY}) {
        chartTools->addWidget(c);
        // activated fires only on a user's choice, not on the clear and refill that rebuildChart
        // does to the column boxes, so the rebuild never triggers itself.
        connect(c, &QComboBox::activated, this, &BalanceWorkbench::rebuildChart);
    }
    chartTools->addStretch();
    chartTools->addWidget(exportChart);
    chartLayout->addLayout(chartTools);
    // The module may be missing, in which case the label takes the panel's place; later uses of
    // m_chart test it for null.
    m_chart = loadChartPanel(chartPage, m_programFolder);
    if (m_chart) {
        m_chart->setObjectName(QStringLiteral("BalanceChart"));
        // The hovered point's coordinates go to chartPointHovered, which finds its row.
        m_chart->setHoverHandler([this](QPointF p) { chartPointHovered(p); });
        chartLayout->addWidget(m_chart);
    } else {
        auto* missing = new QLabel(QStringLiteral("The chart module (%1) could not be loaded from %2.")
                                       .arg(moduleFileName(QStringLiteral("BalanceChart")), m_programFolder),
                                   chartPage);
        missing->setObjectName(QStringLiteral("BalanceChartMissing"));
        missing->setWordWrap(true);
        chartLayout->addWidget(missing, 1);
    }
    lower->addTab(chartPage, QStringLiteral("Chart"));
    // The table gets three parts of the height and the lower tabs two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);
}

void BalanceWorkbench::optionsChanged()
{
    // Starting from the model's current options keeps every field these boxes do not set.
    Options o = m_model->options();
    o.fps = m_fps->currentIndex() == 1 ? 20 : 15;
    // Both sides get the same country and difficulty; -1 stands for no country.
    o.attacker.country = o.defender.country = m_country->currentIndex() - 1;
    o.attacker.difficulty = o.defender.difficulty = m_difficulty->currentIndex();
    o.stance = Stance(m_stance->currentIndex());
    m_model->setOptions(o);
    const QVariant t = m_target->currentData();
    // An item with data unpacks to a group and a record, for example 2007 to group 2, record 7.
    // The first item has no data and clears the target.
    m_model->setTarget(t.isValid() ? std::optional(ObjectRef{core::GroupId(t.toInt() / 1000), t.toInt() % 1000})
                                   : std::nullopt);
    std::optional<core::SettingsBlock> reference;
    if (m_compare->currentIndex() == 1) {
        reference = core::defaultBlock();
    } else if (m_compare->currentIndex() == 2) {
        core::SettingsBlock saved;
        // An untitled document, or a true result from readSettingsFile, counts as having no saved
        // file. The file is read afresh on each call, so the reference is the file as it is on
        // disk now.
        if (m_document.isUntitled()
            || core::readSettingsFile(std::filesystem::path(toStd(m_document.currentFile())), saved)) {
            m_prompter.error(this, QStringLiteral("The settings have not been saved to a file yet."));
            // Setting index 0 fires currentIndexChanged, which runs optionsChanged again with no
            // comparison and does the rebuilds. The return skips the rest of this outer call.
            m_compare->setCurrentIndex(0);
            return;
        }
        reference = std::move(saved);
    }
    // An empty optional (index 0) ends compare mode.
    m_model->setReference(std::move(reference));
    rebuildMatchup();
    rebuildChart();
}

void BalanceWorkbench::setKind(Kind kind)
{
    m_kinds->setCurrentIndex(int(kind));
}

void BalanceWorkbench::sortBy(const QString& key, Qt::SortOrder order)
{
    // A column's position in the model's list is also its view column, because the proxy leaves
    // columns as they are. An unknown key does nothing.
    if (const Column* c = findColumn(m_model->table().columns, key.toStdString()))
        m_table->sortByColumn(int(c - m_model->table().columns.data()), order);
}

void BalanceWorkbench::selectIds(const QStringList& ids)
{
    m_table->clearSelection();
    const QModelIndex current = m_table->currentIndex();
    // The current cell's column is kept so the selection lands in the column being worked on; with
    // no current cell it is column 0.
    const int column = current.isValid() ? current.column() : 0;
    QItemSelection selection;
    // Walks the proxy's rows, so rows hidden by the filter are never selected; each match selects
    // one cell.
    for (int r = 0; r < m_filter->rowCount(); ++r) {
        const int source = m_filter->mapToSource(m_filter->index(r, 0)).row();
        if (ids.contains(QString::fromStdString(m_model->table().rows[std::size_t(source)].id)))
            selection.select(m_filter->index(r, column), m_filter->index(r, column));
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::vector<int> BalanceWorkbench::selectedSourceRows() const
{
    std::vector<int> rows;
    // The duplicate check and the sort give each selected row once, in source order, whatever
    // order the cells were picked in.
    for (const QModelIndex& i : m_table->selectionModel()->selectedIndexes()) {
        const int r = m_filter->mapToSource(i).row();
        if (std::find(rows.begin(), rows.end(), r) == rows.end())
            rows.push_back(r);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool BalanceWorkbench::applyToSelection(const QString& text)
{
    const QModelIndexList selected = m_table->selectionModel()->selectedIndexes();
    const QModelIndex current = m_table->currentIndex();
    // The column is the current cell's, else the first selected cell's, else -1, which is passed
    // on to applyRelative as it is.
    const int column = current.isValid()    ? m_filter->mapToSource(current).column()
                       : selected.isEmpty() ? -1
                                            : m_filter->mapToSource(selected.front()).column();
    // All selected rows get the change in one applyRelative call. A non-empty message is shown as
    // an error, and the result is false.
    const QString problem = m_model->applyRelative(selectedSourceRows(), column, text);
    if (!problem.isEmpty()) {
        m_prompter.error(this, problem);
        return false;
    }
    return true;
}

void BalanceWorkbench::setMatchup(std::vector<ObjectRef> attackers, std::vector<ObjectRef> defenders)
{
    m_attackers = std::move(attackers);
    m_defenders = std::move(defenders);
    rebuildMatchup();
}

void BalanceWorkbench::rebuildMatchup()
{
    // Built from the live block with the model's options, so the frame rate, country, difficulty
    // and stance chosen above apply to every cell.
    const Arithmetic math(m_document.block(), m_model->options());
    const Matchup m = computeMatchup(math, m_attackers, m_defenders);
    const bool hits = m_cellShows->currentIndex() == 1;
    // The grid's size and labels come from the computed matchup's own lists.
    m_matchup->setRowCount(int(m.attackers.size()));
    m_matchup->setColumnCount(int(m.defenders.size()));
    QStringList rows;
    QStringList columns;
    for (const ObjectRef& a : m.attackers)
        rows << QString::fromLatin1(objectId(a).data(), qsizetype(objectId(a).size()));
    for (const ObjectRef& d : m.defenders)
        columns << QString::fromLatin1(objectId(d).data(), qsizetype(objectId(d).size()));
    m_matchup->setVerticalHeaderLabels(rows);
    m_matchup->setHorizontalHeaderLabels(columns);
    // slowest starts at 1, so log1p(slowest) is never 0 in the division below. Unarmed and
    // never-killing cells do not raise it.
    double slowest = 1;
    for (const MatchupCell& c : m.cells)
        if (c.armed && c.hits > 0)
            slowest = std::max(slowest, hits ? double(c.hits) : c.seconds);
    for (std::size_t a = 0; a < m.attackers.size(); ++a)
        for (std::size_t d = 0; d < m.defenders.size(); ++d) {
            const MatchupCell& c = m.at(a, d);
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // An unarmed attacker gets a dash and no colour, while one that does no damage gets
            // "never" in full red.
            if (!c.armed) {
                item->setText(QStringLiteral("\u2013"));
                item->setToolTip(QStringLiteral("%1 has no weapon").arg(rows[int(a)]));
            } else if (c.hits == 0) {
                item->setText(QStringLiteral("never"));
                item->setBackground(heat(1));
                item->setToolTip(QStringLiteral("%1 does no damage to %2").arg(rows[int(a)], columns[int(d)]));
            } else {
                const double shown = hits ? double(c.hits) : c.seconds;
                item->setText(hits ? QString::number(c.hits) : QString::number(c.seconds, 'f', 1));
                // Colours use a log scale. With the slowest kill at 20 s, a 3 s kill gives
                // log1p(3)/log1p(20) ≈ 1.39/3.04 ≈ 0.46, near yellow, so short times still spread
                // apart.
                item->setBackground(heat(std::log1p(shown) / std::log1p(slowest)));
                item->setToolTip(QStringLiteral("%1 against %2\n%3 damage a hit, %4 hits to kill\n%5 s to kill at "
                                                "%6 frames/s, %7 damage a second")
                                     .arg(rows[int(a)], columns[int(d)])
                                     .arg(c.damage)
                                     .arg(c.hits)
                                     .arg(c.seconds, 0, 'f', 1)
                                     .arg(m_model->options().fps)
                                     .arg(c.dps, 0, 'f', 1));
            }
            m_matchup->setItem(int(a), int(d), item);
        }
}

void BalanceWorkbench::rebuildChart()
{
    const Table& t = m_model->table();
    // The column choices follow the kind.
    const QString x = m_chartX->currentText();
    const QString y = m_chartY->currentText();
    m_chartX->clear();
    m_chartY->clear();
    for (const Column& c : t.columns) {
        m_chartX->addItem(QString::fromStdString(c.title));
        m_chartY->addItem(QString::fromStdString(c.title));
    }
    // Old choices are found again by title. X falls back to the first column, and Y to the second,
    // or to the first when there is only one.
    m_chartX->setCurrentIndex(std::max(m_chartX->findText(x), 0));
    m_chartY->setCurrentIndex(std::max(m_chartY->findText(y), std::min(1, m_chartY->count() - 1)));
    // The column boxes show only for the any-two-columns chart.
    const bool any = m_chartKind->currentIndex() == 2;
    m_chartX->setVisible(any);
    m_chartY->setVisible(any);

    ChartData chart;
    // The legend shows for the first two chart kinds only.
    chart.legend = m_chartKind->currentIndex() != 2;
    const auto columnIndex = [&t](std::string_view key) {
        const Column* c = findColumn(t.columns, key);
        return c ? int(c - t.columns.data()) : -1;
    };
    if (m_chartKind->currentIndex() == 1) {
        // Damage per second against each armour class, one bar set per selected row.
        std::vector<int> rows = selectedSourceRows();
        // With nothing selected, the first five rows, or fewer if the table is shorter, are
        // charted.
        if (rows.empty())
            for (int r = 0; r < std::min<int>(int(t.rows.size()), 5); ++r)
                rows.push_back(r);
        for (int r : rows) {
            ChartBars set{QString::fromStdString(t.rows[std::size_t(r)].id), {}};
            for (const auto& armour : core::armourList()) {
                // Each armour class reads the column "dps." plus its id. A kind without that
                // column, or a NaN value, draws 0.
                const int c = columnIndex("dps." + std::string(armour.id));
                const double v = c < 0 ? 0 : t.rows[std::size_t(r)].values[std::size_t(c)];
                set.values << (std::isnan(v) ? 0 : v);
            }
            chart.bars << set;
        }
        for (const auto& armour : core::armourList())
            chart.categories << QString::fromLatin1(armour.name.data(), qsizetype(armour.name.size()));
        chart.yTitle = QStringLiteral("Damage per second");
        chart.title = QStringLiteral("Damage per second by armour class");
    } else {
        // The fixed chart looks up Cost and Strength by key; either one missing gives -1 and the
        // message title below.
        const int cx = any ? m_chartX->currentIndex() : columnIndex("Cost");
        const int cy = any ? m_chartY->currentIndex() : columnIndex("Strength");
        if (cx >= 0 && cy >= 0) {
            chart.xTitle = QString::fromStdString(t.columns[std::size_t(cx)].title);
            chart.yTitle = QString::fromStdString(t.columns[std::size_t(cy)].title);
            chart.title = chart.yTitle + QStringLiteral(" against ") + chart.xTitle;
            // One series per side (allied, soviet, both or neither), so the sides show in colour.
            for (const char* side : {"Allies", "Soviets", "Both", "Neither"})
                chart.scatter << ChartPoints{QString::fromLatin1(side), {}};
            // The maxima start at 1 so an all-zero or empty chart still gets an axis. The 5% added
            // later leaves room past the largest point.
            double maxX = 1;
            double maxY = 1;
            const core::ObjectKind* kind = core::objectKind(groupOf(t.kind));
            for (const Row& r : t.rows) {
                const double vx = r.values[std::size_t(cx)];
                const double vy = r.values[std::size_t(cy)];
                // Rows missing either value are left off the chart.
                if (std::isnan(vx) || std::isnan(vy))
                    continue;
                int side = 3;
                // Slots 0 and 1 of the owner field are read as allied and soviet flags for the
                // row's record. Weapons, warheads and kinds without an owner field count as
                // neither.
                if (kind && kind->owner && t.kind != Kind::Weapons && t.kind != Kind::Warheads) {
                    const bool allies = m_document.block().getInt(*kind->owner, r.record, 0) != 0;
                    const bool soviet = m_document.block().getInt(*kind->owner, r.record, 1) != 0;
                    // The index follows the series order above: 0 allied, 1 soviet, 2 both, 3
                    // neither.
                    side = allies && soviet ? 2 : allies ? 0 : soviet ? 1 : 3;
                }
                chart.scatter[side].points << QPointF(vx, vy);
                maxX = std::max(maxX, vx);
                maxY = std::max(maxY, vy);
            }
            chart.xMax = maxX * 1.05;
            chart.yMax = maxY * 1.05;
            // chartPointHovered later matches rows against these two columns.
            m_hoverColumns = {cx, cy};
        } else {
            chart.title = QStringLiteral("This kind has no cost or strength");
        }
    }
    // Kept so that exportChart can give an SVG drawing its title.
    m_chartData = chart;
    if (m_chart)
        m_chart->showChart(chart);
}

void BalanceWorkbench::chartPointHovered(QPointF p)
{
    const auto [cx, cy] = m_hoverColumns;
    if (cx < 0 || cy < 0)
        return;
    // The points were made from these same values, so an exact comparison finds the row. With
    // several rows at one point the first wins, and no match leaves the tooltip as it was.
    for (const Row& r : m_model->table().rows)
        if (r.values[std::size_t(cx)] == p.x() && r.values[std::size_t(cy)] == p.y()) {
            m_chart->setToolTip(QString::fromStdString(r.id) + QStringLiteral("  ") + fromCodePage(r.name));
            return;
        }
}

void BalanceWorkbench::setChartKind(int kind)
{
    // setCurrentIndex does not emit activated, so the chart is rebuilt here by hand.
    m_chartKind->setCurrentIndex(kind);
    rebuildChart();
}

void BalanceWorkbench::restoreColumns()
{
    // The store holds this kind's hidden column keys joined by commas; no entry means every column
    // shows.
    const auto hidden = m_store.read(columnsKey(m_model->kind()).toStdString());
    const QStringList keys =
        hidden ? QString::fromStdString(*hidden).split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
    const auto& cols = m_model->table().columns;
    // Each column wide enough for its title and the sort arrow, none narrower than the default.
    QHeaderView* header = m_table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // For example, a header margin of 4 and a sort mark of 16 give room 4*2+16+8 = 32. A 60-pixel
    // title then makes a 92-pixel column, wider than the default 78.
    const int room = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin)
                     + header->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 8;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        m_table->setColumnHidden(int(i), keys.contains(QString::fromStdString(cols[i].key)));
        const QString title = m_model->headerData(int(i), Qt::Horizontal, Qt::DisplayRole).toString();
        header->resizeSection(int(i), std::max(header->defaultSectionSize(), metrics.horizontalAdvance(title) + room));
    }
}

void BalanceWorkbench::setColumnShown(const QString& key, bool shown)
{
    const auto& cols = m_model->table().columns;
    QStringList hidden;
    // The hidden list is rebuilt from the view, so the stored value lists every hidden column, not
    // just the one toggled.
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const QString k = QString::fromStdString(cols[i].key);
        if (k == key)
            m_table->setColumnHidden(int(i), !shown);
        if (m_table->isColumnHidden(int(i)))
            hidden << k;
    }
    m_store.write(columnsKey(m_model->kind()).toStdString(), hidden.join(QLatin1Char(',')).toStdString());
}

void BalanceWorkbench::chooseColumns()
{
    QMenu menu(this);
    const auto& cols = m_model->table().columns;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        QAction* a = menu.addAction(QString::fromStdString(cols[i].title));
        a->setCheckable(true);
        a->setChecked(!m_table->isColumnHidden(int(i)));
        const QString key = QString::fromStdString(cols[i].key);
        connect(a, &QAction::toggled, this, [this, key](bool on) { setColumnShown(key, on); });
    }
    // Pops up at the cursor, and each toggle is written to the store at once through
    // setColumnShown.
    menu.exec(QCursor::pos());
}

std::string BalanceWorkbench::tableCsv() const
{
    // Works on a copy, so the model's table is untouched while rows and columns are trimmed.
    Table shown = m_model->table();
    // Keys stay in model order, not in the order the headers may have been dragged into.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < shown.columns.size(); ++i)
        if (!m_table->isColumnHidden(int(i)))
            keys.push_back(shown.columns[i].key);
    std::vector<Row> rows;
    // Rows follow the filtering and sorting the view shows.
    for (int r = 0; r < m_filter->rowCount(); ++r)
        rows.push_back(shown.rows[std::size_t(m_filter->mapToSource(m_filter->index(r, 0)).row())]);
    shown.rows = std::move(rows);
    return formatTable(m_document.block(), shown, TableFormat::Csv, keys);
}

void BalanceWorkbench::exportTable()
{
    const auto name = m_picker.saveFile(
        this, {QStringLiteral("Export Table"), QStringLiteral("CSV (*.csv)|*.csv"), {}, QStringLiteral("balance.csv")});
    if (!name)
        return;
    QFile f(*name);
    const std::string csv = tableCsv();
    // An open failure and a short write give the same error; a cancelled dialog has already
    // returned without one.
    if (!f.open(QIODevice::WriteOnly) || f.write(csv.data(), qint64(csv.size())) != qint64(csv.size()))
        m_prompter.error(this, QStringLiteral("Could not write %1.").arg(*name));
}

bool BalanceWorkbench::exportChart(const QString& fileName)
{
    // Without the chart module there is nothing to draw.
    if (!m_chart)
        return false;
    // The extension picks the format, ignoring case. Any name not ending in .svg is written as
    // PNG, whatever its extension.
    if (fileName.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(fileName);
        svg.setSize(m_chart->size());
        // The view box is the panel's own rectangle, so the drawing matches the panel's size in
        // pixels.
        svg.setViewBox(m_chart->rect());
        svg.setTitle(m_chartData.title);
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        m_chart->render(&painter);
        // The result of end() reports whether the drawing was written.
        return painter.end();
    }
    return m_chart->grab().save(fileName, "PNG");
}

void BalanceWorkbench::exportChartAsked()
{
    const auto name = m_picker.saveFile(this,
                                        {QStringLiteral("Export Chart"),
                                         QStringLiteral("PNG picture (*.png)|*.png|SVG drawing (*.svg)|*.svg"),
                                         {},
                                         QStringLiteral("chart.png")});
    // A cancelled dialog gives no name and so no message.
    if (name && !exportChart(*name))
        m_prompter.error(this, QStringLiteral("Could not write %1.").arg(*name));
}

}  // namespace qrvn::ui
