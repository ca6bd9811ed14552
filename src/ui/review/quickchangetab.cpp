/*
 * Builds one tab of the Quick Change window: the group's record list on the left, and on the right
 * the property rows from a table plus the ownership boxes. Each row has a tick box that enables
 * its value controls, except the weapon drop-downs, and choosing a weapon ticks its box. fillLists
 * loads record and structure names from the settings. selectionStep asks the core for the values
 * of the selected records, and show puts them into the controls. change turns the selection,
 * ticked values and ownership boxes into a QuickChange, and clearTicks resets the tab after an
 * apply. m_filling keeps list changes made by the code from being reported as clicks.
 */
#include "review/quickchangetab.h"

#include "model/catalogue.h"
#include "platform/textconv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace qrvn::ui {

using core::QuickGroup;
using P = core::QuickProperty;

// One property row: its tick box and one or two value controls (a caption beside each of a pair).
struct QuickChangeTab::Row
{
    // Object name of the row's tick box; caption is that box's label.
    const char* box;
    const char* caption;
    struct Control
    {
        P property;
        const char* name;
        // Caption shown above the control when a row has two controls; null for a single control.
        const char* caption;
    };
    // One or two controls sharing the row's tick box. Ticks and controls are stored by property,
    // so each property appears in at most one row of a group.
    std::vector<Control> controls;
};

namespace {

// clang-format off
std::vector<QuickChangeTab::Row> rowsOf(QuickGroup g)
{
    using R = QuickChangeTab::Row;
    // Only structures have a bib row and only infantry a crushable row. The infantry table has a
    // single prerequisite, so that tab has no second prerequisite control.
    switch (g) {
    case QuickGroup::Structures:
        return {R{"KB_SBibs", "Bib Attached", {{P::Bib, "CB_SBib", nullptr}}},
                R{"KB_SSale", "Structure Cost", {{P::Cost, "SE_SCost", nullptr}}},
                R{"KB_SArmour", "Armor Type", {{P::Armor, "CB_SArmour", nullptr}}},
                R{"KB_SStrength", "Strength", {{P::Strength, "SE_SStrength", nullptr}}},
                R{"KB_STL", "Tech Level", {{P::TechLevel, "SE_STL", nullptr}}},
                R{"KB_SWeapons", "Weapons", {{P::Primary, "CB_SPri", "Primary"}, {P::Secondary, "CB_SSec", "Secondary"}}},
                R{"KB_SPrerequistes", "Prerequistes", {{P::Prerequisite1, "CB_SPreA", "First"}, {P::Prerequisite2, "CB_SPreB", "Second"}}}};
    case QuickGroup::Vehicles:
        return {R{"KB_VSpeed", "Speed", {{P::Speed, "SE_VSpeed", nullptr}}},
                R{"KB_VCost", "Vehicle Cost", {{P::Cost, "SE_VCost", nullptr}}},
                R{"KB_VArmour", "Armor Type", {{P::Armor, "CB_VArmour", nullptr}}},
                R{"KB_VStrength", "Strength", {{P::Strength, "SE_VStrength", nullptr}}},
                R{"KB_VTL", "Tech Level", {{P::TechLevel, "SE_VTL", nullptr}}},
                R{"KB_VWeaps", "Weapons", {{P::Primary, "CB_VPri", "Primary"}, {P::Secondary, "CB_VSec", "Secondary"}}},
                R{"KB_VPrereq", "Prerequistes", {{P::Prerequisite1, "CB_VPreA", "First"}, {P::Prerequisite2, "CB_VPreB", "Second"}}}};
    case QuickGroup::Infantry:
        return {R{"KB_ISpeed", "Speed", {{P::Speed, "SE_ISpeed", nullptr}}},
                R{"KB_ICrush", "Crushable", {{P::Crushable, "CB_ICrush", nullptr}}},
                R{"KB_ICost", "Unit Cost", {{P::Cost, "SE_ICost", nullptr}}},
                R{"KB_IArmour", "Armor Type", {{P::Armor, "CB_IArmour", nullptr}}},
                R{"KB_IStrength", "Strength", {{P::Strength, "SE_IStrength", nullptr}}},
                R{"KB_ITL", "Tech Level", {{P::TechLevel, "SE_ITL", nullptr}}},
                R{"KB_IWeaps", "Weapons", {{P::Primary, "CB_IPri", "Primary"}, {P::Secondary, "CB_ISec", "Secondary"}}},
                R{"KB_IPrereq", "Prerequiste", {{P::Prerequisite1, "CB_IPreA", nullptr}}}};
    }
    return {};
}
// clang-format on

// The owner boxes in the records' storage order; Neutral takes part but is never shown.
constexpr std::array<const char*, 13> kOwnerCaptions{"Allies",
                                                     "Soviets",
                                                     "Spain",
                                                     "Greece",
                                                     "USSR",
                                                     "Bad Guys",
                                                     "Good Guys",
                                                     "Germany",
                                                     "France",
                                                     "England",
                                                     "Turkey",
                                                     "Ukraine",
                                                     "Neutral"};

// The letter used in object names, such as "LB_SObjects" or "KB_VOwnership".
QString prefixOf(QuickGroup g)
{
    return g == QuickGroup::Structures ? QStringLiteral("S")
           : g == QuickGroup::Vehicles ? QStringLiteral("V")
                                       : QStringLiteral("I");
}

bool isWeapon(P p)
{
    return p == P::Primary || p == P::Secondary;
}

const core::Field& nameField(QuickGroup g)
{
    // The field read for each record's name in the list.
    return *core::objectKind(core::groupOf(g))->name;
}

// Items for a drop-down: the stored number is the list position.
void fillCombo(QComboBox* box, P p)
{
    QStringList items;
    switch (p) {
    case P::Bib:
    case P::Crushable:
        items << QStringLiteral("No") << QStringLiteral("Yes");
        break;
    case P::Armor:
        for (const core::ListEntry& e : core::armourList())
            items << qs(e.name);
        break;
    case P::Primary:
    case P::Secondary:
        items << QStringLiteral("None");
        for (const core::ListEntry& e : core::weaponList())
            items << qs(e.name);
        break;
    default:  // prerequisites: the names follow the settings, see fillLists
        break;
    }
    // Each item's data is its position. Bib and Crushable give No 0 and Yes 1; weapons give None
    // 0, and weapon list entry k sits at position k + 1. Nothing is selected until values are
    // shown.
    for (int i = 0; i < items.size(); ++i)
        box->addItem(items[i], i);
    box->setCurrentIndex(-1);
}

void setComboItems(QComboBox* box, const QStringList& names)
{
    // A different count rebuilds the items. The old position is kept only if it is still inside
    // the list, so position 5 in a list shrinking to 4 items becomes -1, which shows blank.
    if (box->count() != names.size()) {
        const int at = box->currentIndex();
        box->clear();
        for (int i = 0; i < names.size(); ++i)
            box->addItem(names[i], i);
        box->setCurrentIndex(at < box->count() ? at : -1);
        return;
    }
    // With the same count only the texts change, so a rename keeps the chosen position.
    for (int i = 0; i < names.size(); ++i)
        box->setItemText(i, names[i]);
}

}  // namespace

QuickChangeTab::QuickChangeTab(QuickGroup group, const QCheckBox& autoShow, QWidget* parent)
    : QWidget(parent)
    , m_group(group)
    , m_autoShow(autoShow)
{
    const QString prefix = prefixOf(group);
    auto* columns = new QHBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LB_%1Objects").arg(prefix));
    // Extended selection lets several records be changed at once; the list is at least 16 text
    // lines tall.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMinimumHeight(m_list->fontMetrics().height() * 16);
    columns->addWidget(m_list, 1);
    // The guard drops selection changes made by fillLists and selectAll, which do their own
    // updates.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling)
            emit listClicked();
    });

    auto* properties = new QGridLayout;
    for (const Row& row : rowsOf(group))
        addRow(properties, row);
    buildOwners(properties);
    // A stretch row below the last one keeps the rows at the top.
    properties->setRowStretch(properties->rowCount(), 1);
    columns->addLayout(properties, 2);
    // The second prerequisite has no meaning without a first one.
    if (auto* first = qobject_cast<QComboBox*>(control(P::Prerequisite1)),
        *second = qobject_cast<QComboBox*>(control(P::Prerequisite2));
        first && second)
        connect(first, &QComboBox::currentIndexChanged, second, [second](int at) {
            // Position 0 is "None", so clearing the first prerequisite clears the second. This
            // link exists only on tabs that have both controls, so not on infantry.
            if (at == 0)
                second->setCurrentIndex(0);
        });
}

void QuickChangeTab::addRow(QGridLayout* grid, const Row& row)
{
    // rowCount is the next free row. A prerequisite pair takes two rows, so the following row
    // starts below both.
    const int at = grid->rowCount();
    auto* box = new QCheckBox(QString::fromLatin1(row.caption), this);
    box->setObjectName(QString::fromLatin1(row.box));
    grid->addWidget(box, at, 0);
    int column = 1;
    for (const Row::Control& c : row.controls) {
        // Both controls of a pair point to the same tick box.
        m_ticks[std::size_t(c.property)] = box;
        QWidget* w = nullptr;
        const core::QuickRange range = core::quickRange(m_group, c.property);
        // Numeric properties get a spin box limited to the core's range for this group and
        // property; every other property gets a drop-down.
        if (c.property == P::Speed || c.property == P::Cost || c.property == P::Strength
            || c.property == P::TechLevel) {
            auto* spin = new QSpinBox(this);
            spin->setRange(int(range.min), int(range.max));
            w = spin;
        } else {
            auto* combo = new QComboBox(this);
            fillCombo(combo, c.property);
            // Long names would make the window wider than a small screen; the list shows them whole.
            combo->setSizeAdjustPolicy(c.caption ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                 : QComboBox::AdjustToContents);
            // Paired drop-downs keep a width of about 14 characters, while single ones grow to
            // their longest item; the tooltip shows the whole current text.
            combo->setMinimumContentsLength(14);
            connect(
                combo, &QComboBox::currentIndexChanged, combo, [combo] { combo->setToolTip(combo->currentText()); });
            w = combo;
        }
        w->setObjectName(QString::fromLatin1(c.name));
        m_controls[std::size_t(c.property)] = w;
        // Paired controls stand under their captions. Prerequisites go in rows at and at + 1, each
        // spanning columns 1 and 2; other pairs sit side by side in columns 1 and 2 of row at.
        if (c.caption) {
            auto* pair = new QVBoxLayout;
            pair->setSpacing(0);
            pair->addWidget(new QLabel(QString::fromLatin1(c.caption), this));
            pair->addWidget(w);
            // Structure names are long: the two prerequisites stand one above the other, each as
            // wide as both columns, so a name such as "Soviet Technology Centre" shows whole.
            if (c.property == P::Prerequisite1 || c.property == P::Prerequisite2)
                grid->addLayout(pair, at + (column++ - 1), 1, 1, 2);
            else
                grid->addLayout(pair, at, column++);
        } else {
            // A single control spans columns 1 and 2, aligned left.
            grid->addWidget(w, at, column++, 1, 2, Qt::AlignLeft);
        }
        if (isWeapon(c.property)) {
            // activated is emitted only for a user choice, so show setting the position never
            // ticks the box.
            auto* combo = static_cast<QComboBox*>(w);
            // Choosing a weapon ticks the box; the weapon lists are never disabled.
            connect(combo, &QComboBox::activated, box, [box] { box->setChecked(true); });
            if (m_group != QuickGroup::Structures) {
                combo->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(combo, &QWidget::customContextMenuRequested, this, [this, combo](const QPoint& point) {
                    // Position 0 is None, and positions above 43 get no menu. Otherwise the chosen
                    // position is emitted as the weapon record to open.
                    const int weapon = combo->currentIndex();
                    if (weapon < 1 || weapon > 43)
                        return;
                    QMenu menu(this);
                    QAction* a = menu.addAction(QStringLiteral("&Properties"));
                    a->setObjectName(QStringLiteral("MnuWeaponProperties"));
                    a->setToolTip(QStringLiteral("Show properties for this weapon"));
                    menu.setToolTipsVisible(true);
                    // The menu runs modally at the click point, and only choosing its Properties
                    // item emits.
                    if (menu.exec(combo->mapToGlobal(point)) == a)
                        emit weaponProperties(weapon);
                });
            }
        }
    }
    // Toggling the tick enables or disables the row's controls. The call after it disables them
    // from the start, since the boxes begin unticked.
    connect(box, &QCheckBox::toggled, this, [this, box] { enableFor(box); });
    enableFor(box);
}

void QuickChangeTab::buildOwners(QGridLayout* grid)
{
    const int at = grid->rowCount();
    m_ownership = new QCheckBox(QStringLiteral("Ownership"), this);
    m_ownership->setObjectName(QStringLiteral("KB_%1Ownership").arg(prefixOf(m_group)));
    grid->addWidget(m_ownership, at, 0, Qt::AlignTop);
    auto* frame = new QGroupBox(this);
    auto* boxes = new QGridLayout(frame);
    // Visible owners are laid out four per column: position i goes to row i % 4 and column i / 4,
    // so "Bad Guys" at 5 lands in row 1, column 1.
    for (std::size_t i = 0; i < m_owners.size(); ++i) {
        QString caption = QString::fromLatin1(kOwnerCaptions[i]);
        auto* box = new QCheckBox(caption, frame);
        // Spaces are removed for the object name: "Bad Guys" on the structures tab becomes
        // "KB_SOwnBadGuys".
        box->setObjectName(QStringLiteral("KB_%1Own%2").arg(prefixOf(m_group), caption.remove(QLatin1Char(' '))));
        // Owner boxes are tristate, and disabled until Ownership is ticked.
        box->setTristate(true);
        box->setEnabled(false);
        m_owners[i] = box;
        // The last box, Neutral, is built and hidden, yet it still takes part in show and change.
        if (i + 1 == m_owners.size()) {
            box->hide();  // Neutral
            continue;
        }
        boxes->addWidget(box, int(i % 4), int(i / 4));
    }
    grid->addWidget(frame, at, 1, 1, 2);
    connect(m_ownership, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* b : m_owners)
            b->setEnabled(on);
    });
}

void QuickChangeTab::enableFor(QCheckBox* tick)
{
    // Every control whose tick is this box follows the box's state, except the weapon drop-downs.
    for (std::size_t i = 0; i < m_ticks.size(); ++i)
        if (m_ticks[i] == tick && !isWeapon(P(i)))
            m_controls[i]->setEnabled(tick->isChecked());
}

void QuickChangeTab::fillLists(const core::SettingsBlock& block)
{
    m_filling = true;
    const core::Group& g = core::group(core::groupOf(m_group));
    const core::Field& name = nameField(m_group);
    // Record numbers start at 1, so record r is row r - 1. Existing items are renamed in place,
    // which keeps the selection, and missing ones are added.
    for (int r = 1; r <= g.records; ++r) {
        const QString text = fromCodePage(block.getString(name, r));
        if (r > m_list->count())
            m_list->addItem(text);
        else
            m_list->item(r - 1)->setText(text);
    }
    // Wide enough for the longest name (a rename may make it longer).
    m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth()
                            + m_list->verticalScrollBar()->sizeHint().width() + 4);
    // Position 0 is None and structure record r sits at position r, which is the number a
    // prerequisite stores.
    QStringList structures{QStringLiteral("None")};
    for (int r = 1; r <= core::group(core::GroupId::Structures).records; ++r)
        structures << fromCodePage(block.getString(core::fields::structures::Name, r));
    for (P p : {P::Prerequisite1, P::Prerequisite2})
        if (auto* combo = qobject_cast<QComboBox*>(control(p)))
            setComboItems(combo, structures);
    m_filling = false;
}

void QuickChangeTab::selectionStep(const core::SettingsBlock& block)
{
    // With Auto Show unticked, selecting records leaves the controls as they are.
    if (!m_autoShow.isChecked())
        return;
    std::vector<int> selected;
    // Rows become 1-based record numbers for the core.
    for (const QModelIndex& i : m_list->selectionModel()->selectedRows())
        selected.push_back(i.row() + 1);
    show(core::quickSelectionStep(block, m_group, selected));
}

void QuickChangeTab::selectAll(const core::SettingsBlock& block)
{
    // Selecting all would move the list, so the scroll position is put back afterwards. The guard
    // turns the many selection changes into the single selectionStep that follows.
    const int scrolled = m_list->verticalScrollBar()->value();
    m_filling = true;
    m_list->selectAll();
    m_filling = false;
    m_list->verticalScrollBar()->setValue(scrolled);
    selectionStep(block);
    // All owner boxes become partly checked after the values are shown, which change reports as
    // Grey.
    for (QCheckBox* b : m_owners)
        b->setCheckState(Qt::PartiallyChecked);
}

void QuickChangeTab::show(const core::QuickShown& shown)
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        const auto& value = shown.values[i];
        // A value the core leaves empty shows as the spin box minimum, or as a blank drop-down.
        if (auto* spin = qobject_cast<QSpinBox*>(m_controls[i]))
            spin->setValue(int(value.value_or(spin->minimum())));
        else if (auto* combo = qobject_cast<QComboBox*>(m_controls[i]))
            combo->setCurrentIndex(value ? int(*value) : -1);
    }
    for (std::size_t i = 0; i < m_owners.size(); ++i) {
        const core::OwnerBox box = shown.owners[i];
        m_owners[i]->setCheckState(box == core::OwnerBox::Checked     ? Qt::Checked
                                   : box == core::OwnerBox::Unchecked ? Qt::Unchecked
                                                                      : Qt::PartiallyChecked);
    }
}

bool QuickChangeTab::pending() const
{
    // A ticked Ownership counts as pending even with no property ticked.
    if (m_ownership->isChecked())
        return true;
    for (QCheckBox* b : m_ticks)
        if (b && b->isChecked())
            return true;
    return false;
}

core::QuickChange QuickChangeTab::change() const
{
    core::QuickChange c;
    c.group = m_group;
    // Records go in as 1-based numbers, in the order the selection model gives them.
    for (const QModelIndex& i : m_list->selectionModel()->selectedRows())
        c.records.push_back(i.row() + 1);
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        // Only ticked properties get a value. A property without a control on this tab is skipped
        // before its tick is read, and a ticked drop-down at position -1 is left out.
        if (!m_controls[i] || !m_ticks[i]->isChecked())
            continue;
        if (auto* spin = qobject_cast<QSpinBox*>(m_controls[i]))
            c.values[i] = spin->value();
        else if (auto* combo = qobject_cast<QComboBox*>(m_controls[i]); combo->currentIndex() >= 0)
            c.values[i] = combo->currentIndex();  // the list position is the stored number
    }
    // Owners go in only while Ownership is ticked. Each box maps to Checked or Unchecked, or to
    // Grey when it is partly checked.
    if (m_ownership->isChecked()) {
        core::OwnerBoxes boxes{};
        for (std::size_t i = 0; i < m_owners.size(); ++i) {
            const Qt::CheckState s = m_owners[i]->checkState();
            boxes[i] = s == Qt::Checked     ? core::OwnerBox::Checked
                       : s == Qt::Unchecked ? core::OwnerBox::Unchecked
                                            : core::OwnerBox::Grey;
        }
        c.owners = boxes;
    }
    return c;
}

void QuickChangeTab::clearTicks()
{
    // Unticking emits toggled, which disables the rows' controls again; the values themselves
    // stay.
    for (QCheckBox* b : m_ticks)
        if (b)
            b->setChecked(false);
    m_ownership->setChecked(false);
}

}  // namespace qrvn::ui
