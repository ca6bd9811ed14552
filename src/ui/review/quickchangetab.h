#pragma once
// One tab of the Quick Change window: the object list of one group, a tick box and value control
// per property, and the thirteen three-state owner boxes. It turns its controls into a quick change
// and shows the selection step's values; the window applies.

#include "review/quickchangeplan.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QListWidget;

namespace qrvn::ui {

class QuickChangeTab final : public QWidget
{
    Q_OBJECT

public:
    /// `autoShow` decides whether a click in the list shows the clicked object's values.
    QuickChangeTab(core::QuickGroup group, const QCheckBox& autoShow, QWidget* parent = nullptr);

    core::QuickGroup group() const { return m_group; }
    QListWidget* list() const { return m_list; }
    /// Fills the object list and the prerequisite drop-downs with the names in `block`, keeping the
    /// selection and the chosen entries (record numbers and list positions do not move).
    void fillLists(const core::SettingsBlock& block);
    /// A click in the list: with auto show on, the value controls show the selected object, or the
    /// reset values with grey owner boxes for several objects.
    void selectionStep(const core::SettingsBlock& block);
    /// Selects every object, keeping the list scrolled where it was, runs the selection step and
    /// greys the owner boxes, so applying ownership never copies one object's flags to all.
    void selectAll(const core::SettingsBlock& block);
    /// Whether any property box is ticked.
    bool pending() const;
    /// The ticked properties that have a value, for the selected objects.
    core::QuickChange change() const;
    /// Clears every property box (which disables the value controls again).
    void clearTicks();

    /// One property row: its tick box and value controls.
    struct Row;

signals:
    /// "Properties" on a weapon drop-down: weapon number `weapon` (1 to 43).
    void weaponProperties(int weapon);
    void listClicked();

private:
    void addRow(QGridLayout* grid, const Row& row);
    void buildOwners(QGridLayout* grid);
    void enableFor(QCheckBox* tick);
    void show(const core::QuickShown& shown);
    QWidget* control(core::QuickProperty p) const { return m_controls[std::size_t(p)]; }
    QCheckBox* tick(core::QuickProperty p) const { return m_ticks[std::size_t(p)]; }

    core::QuickGroup m_group;
    const QCheckBox& m_autoShow;
    QListWidget* m_list = nullptr;
    std::array<QWidget*, core::kQuickPropertyCount> m_controls{};
    std::array<QCheckBox*, core::kQuickPropertyCount> m_ticks{};
    QCheckBox* m_ownership = nullptr;
    std::array<QCheckBox*, 13> m_owners{};
    bool m_filling = false;
};

}  // namespace qrvn::ui
