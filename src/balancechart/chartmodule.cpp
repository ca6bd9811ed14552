// The module's one entry point: a new chart panel over Qt Charts' chart view, or nullptr for a
// program built against another version of the interface.

#include "review/chartpanel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPainter>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>

#if defined(_WIN32)
#define QRVN_CHART_EXPORT __declspec(dllexport)
#else
#define QRVN_CHART_EXPORT __attribute__((visibility("default")))
#endif

namespace {

// Holds one QChartView whose chart is rebuilt from scratch on every showChart call. The hover
// handler is stored apart from the chart, so it survives those rebuilds.
class ChartsPanel final : public qrvn::ui::ChartPanel
{
public:
    explicit ChartsPanel(QWidget* parent)
        : ChartPanel(parent)
        , m_view(new QChartView(this))
    {
        auto* layout = new QVBoxLayout(this);
        // With no margins, the view fills all the space the layout gives the panel.
        layout->setContentsMargins(0, 0, 0, 0);
        m_view->setObjectName(QStringLiteral("BalanceChartView"));
        m_view->setRenderHint(QPainter::Antialiasing);
        layout->addWidget(m_view);
    }

    void showChart(const qrvn::ui::ChartData& shown) override
    {
        // A fresh chart each time, so series and axes from the previous data never linger.
        auto* chart = new QChart;
        chart->setTitle(shown.title);
        chart->legend()->setVisible(shown.legend);
        // Beside the plot, which keeps the pane's height.
        chart->legend()->setAlignment(Qt::AlignRight);
        // Category names select a bar chart. Each ChartBars becomes one set whose nth value is
        // drawn at the nth category. All sets share the bottom category axis and the left value
        // axis.
        if (!shown.categories.isEmpty()) {
            auto* series = new QBarSeries;
            for (const qrvn::ui::ChartBars& bars : shown.bars) {
                auto* set = new QBarSet(bars.name);
                set->append(bars.values);
                series->append(set);
            }
            chart->addSeries(series);
            auto* axisX = new QBarCategoryAxis;
            axisX->append(shown.categories);
            chart->addAxis(axisX, Qt::AlignBottom);
            series->attachAxis(axisX);
            auto* axisY = new QValueAxis;
            axisY->setTitleText(shown.yTitle);
            chart->addAxis(axisY, Qt::AlignLeft);
            series->attachAxis(axisY);
        } else if (shown.xMax > 0 && shown.yMax > 0) {
            auto* axisX = new QValueAxis;
            auto* axisY = new QValueAxis;
            axisX->setTitleText(shown.xTitle);
            axisY->setTitleText(shown.yTitle);
            axisX->setRange(0, shown.xMax);
            axisY->setRange(0, shown.yMax);
            // Round steps (0, 500, 1000 ...), not fifths of the largest value.
            axisX->applyNiceNumbers();
            axisY->applyNiceNumbers();
            chart->addAxis(axisX, Qt::AlignBottom);
            chart->addAxis(axisY, Qt::AlignLeft);
            for (const qrvn::ui::ChartPoints& points : shown.scatter) {
                auto* series = new QScatterSeries;
                series->setName(points.name);
                series->setMarkerSize(9);
                series->append(points.points);
                // hovered fires both on entering and on leaving a point. Only entering (state
                // true) calls the handler, and an unset handler is skipped.
                QObject::connect(series, &QScatterSeries::hovered, this, [this](const QPointF& p, bool state) {
                    if (state && m_hovered)
                        m_hovered(p);
                });
                chart->addSeries(series);
                series->attachAxis(axisX);
                series->attachAxis(axisY);
            }
        }
        // setChart gives the new chart to the view and releases the old one without deleting it.
        // So the old chart is deleted here, once the view no longer points at it; the first call
        // deletes the view's initial chart.
        QChart* old = m_view->chart();
        m_view->setChart(chart);
        delete old;
    }

    void setHoverHandler(std::function<void(QPointF)> hovered) override { m_hovered = std::move(hovered); }

private:
    QChartView* m_view;
    std::function<void(QPointF)> m_hovered;
};

}  // namespace

extern "C" QRVN_CHART_EXPORT qrvn::ui::ChartPanel* qrvnCreateChartPanel(int version, QWidget* parent)
{
    // A caller passing any other version gets nullptr, not a panel built for a different
    // interface.
    return version == qrvn::ui::kChartPanelVersion ? new ChartsPanel(parent) : nullptr;
}
