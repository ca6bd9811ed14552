#pragma once
// The Balance Workbench: every object of a kind side by side with what its weapon does, the
// matchup grid of chosen attackers against chosen defenders, and charts of the columns. Edits in
// the table and relative changes on a selection go through the document's one change path, and
// the table, grid and chart follow every change of the settings at once.

#include "review/balancemodel.h"

#include <QWidget>

class QChartView;
class QComboBox;
class QLineEdit;
class QTabBar;
class QTableView;
class QTableWidget;
class QCheckBox;

namespace qrvn::core {
class PreferencesStore;
}

namespace qrvn::ui {

class FilePicker;
class Prompter;

class BalanceWorkbench final : public QWidget
{
    Q_OBJECT

public:
    BalanceWorkbench(SettingsDocument& document,
                     Prompter& prompter,
                     FilePicker& picker,
                     core::PreferencesStore& store,
                     const PictureSource* pictures,
                     QWidget* parent = nullptr);

    BalanceModel& model() { return *m_model; }
    BalanceFilter& filter() { return *m_filter; }
    QTableView* table() const { return m_table; }
    QTableWidget* matchup() const { return m_matchup; }
    QChartView* chart() const { return m_chart; }

    void setKind(core::balance::Kind kind);
    /// Sorts the table by the column whose key is `key`.
    void sortBy(const QString& key, Qt::SortOrder order);
    /// Selects the rows whose identifiers are `ids` (others deselected).
    void selectIds(const QStringList& ids);
    /// The relative change of the edit box on the selected rows of the current column.
    bool applyToSelection(const QString& text);
    /// The attackers and defenders of the grid.
    void setMatchup(std::vector<core::balance::ObjectRef> attackers, std::vector<core::balance::ObjectRef> defenders);
    /// Shows or hides a column and remembers the kind's column set.
    void setColumnShown(const QString& key, bool shown);
    /// The chart: 0 cost against strength, 1 damage per second against each armour class of the
    /// selected rows, 2 any two columns.
    void setChartKind(int kind);
    /// The table as CSV (the shown columns, in the shown order of rows).
    std::string tableCsv() const;
    bool exportChart(const QString& fileName);

private:
    void buildControls();
    void optionsChanged();
    void rebuildMatchup();
    void rebuildChart();
    void restoreColumns();
    std::vector<int> selectedSourceRows() const;
    void chooseColumns();
    void exportTable();
    void exportChartAsked();

    SettingsDocument& m_document;
    Prompter& m_prompter;
    FilePicker& m_picker;
    core::PreferencesStore& m_store;
    BalanceModel* m_model;
    BalanceFilter* m_filter;
    QTabBar* m_kinds = nullptr;
    QTableView* m_table = nullptr;
    QTableWidget* m_matchup = nullptr;
    QChartView* m_chart = nullptr;
    QComboBox* m_fps = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_difficulty = nullptr;
    QComboBox* m_stance = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_compare = nullptr;
    QComboBox* m_chartKind = nullptr;
    QComboBox* m_chartX = nullptr;
    QComboBox* m_chartY = nullptr;
    QComboBox* m_cellShows = nullptr;
    QLineEdit* m_relative = nullptr;
    std::vector<core::balance::ObjectRef> m_attackers;
    std::vector<core::balance::ObjectRef> m_defenders;
};

}  // namespace qrvn::ui
