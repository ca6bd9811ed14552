#pragma once
// The Balance Workbench: every object of a kind side by side with what its weapon does, the
// matchup grid of chosen attackers against chosen defenders, and charts of the columns. Edits in
// the table and relative changes on a selection go through the document's one change path, and
// the table, grid and chart follow every change of the settings at once.

#include "review/balancemodel.h"
#include "review/chartpanel.h"

#include <QWidget>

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
                     QWidget* parent = nullptr,
                     const QString& programFolder = {});

    BalanceModel& model() { return *m_model; }
    BalanceFilter& filter() { return *m_filter; }
    QTableView* table() const { return m_table; }
    QTableWidget* matchup() const { return m_matchup; }
    /// The chart module's panel; nullptr when the module could not be loaded (the chart page says so).
    ChartPanel* chart() const { return m_chart; }
    /// What the chart shows.
    const ChartData& chartData() const { return m_chartData; }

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
    void chartPointHovered(QPointF p);
    void restoreColumns();
    std::vector<int> selectedSourceRows() const;
    void chooseColumns();
    void exportTable();
    void exportChartAsked();

    QString m_programFolder;
    SettingsDocument& m_document;
    Prompter& m_prompter;
    FilePicker& m_picker;
    core::PreferencesStore& m_store;
    BalanceModel* m_model;
    BalanceFilter* m_filter;
    QTabBar* m_kinds = nullptr;
    QTableView* m_table = nullptr;
    QTableWidget* m_matchup = nullptr;
    ChartPanel* m_chart = nullptr;
    ChartData m_chartData;
    std::pair<int, int> m_hoverColumns{-1, -1};  // the scatter chart's columns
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
