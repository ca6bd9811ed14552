#pragma once
// What draws the Balance Workbench's chart: Qt Charts, in the chart module ("BalanceChart.so" in
// the program's folder) that the workbench loads when it is first opened, so that the program
// does not load Qt Charts and the OpenGL libraries it links at start. Module and program are built
// together; the version stops a module of another build.

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace qrvn::ui {

inline constexpr int kChartPanelVersion = 1;

/// One named set of points of a scatter chart.
struct ChartPoints
{
    QString name;
    QList<QPointF> points;
};

/// One named set of bars, a value per category.
struct ChartBars
{
    QString name;
    QList<qreal> values;
};

/// A chart as the workbench describes it: a scatter chart when `categories` is empty, else bars.
struct ChartData
{
    QString title;
    bool legend = true;
    QString xTitle;
    QString yTitle;
    qreal xMax = 0;  ///< the axes' ends of a scatter chart; 0: the axes are left out
    qreal yMax = 0;
    QList<ChartPoints> scatter;
    QStringList categories;
    QList<ChartBars> bars;
};

/// The chart widget of the module.
class ChartPanel : public QWidget
{
public:
    using QWidget::QWidget;
    /// Draws `data` in place of what was drawn.
    virtual void showChart(const ChartData& data) = 0;
    /// Called with the point under the mouse of a scatter chart.
    virtual void setHoverHandler(std::function<void(QPointF)> hovered) = 0;
};

}  // namespace qrvn::ui

/// The module's entry point: a new panel owned by `parent`, or nullptr for another `version`.
using CreateChartPanelFn = qrvn::ui::ChartPanel* (*)(int version, QWidget* parent);
