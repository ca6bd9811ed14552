// The Balance Workbench over a document: sorting by a computed column, a relative change on the
// selection and an edit in place as one undoable change each, the matchup grid and the chart
// following at once, refusals, compare mode, remembered columns and the CSV export.
#include "model/catalogue.h"
#include "review/balancewindows.h"
#include "review/balanceworkbench.h"
#include "shell/maintoolbar.h"
#include "shell/mainwindow.h"
#include "shell/settingsdocument.h"
#include "testpaths.h"
#include "windowtest.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScatterSeries>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

using namespace qrvn;
using namespace qrvn::ui;
using core::balance::Kind;

namespace {

int vehicleRecord(std::string_view id)
{
    return *core::findObject(core::vehicleList(), id);
}

// The displayed text of row `id`, column `key` of the workbench's table.
QString cell(BalanceWorkbench& w, const char* id, const char* key)
{
    const auto& t = w.model().table();
    const auto* c = core::balance::findColumn(t.columns, key);
    for (std::size_t r = 0; r < t.rows.size(); ++r)
        if (t.rows[r].id == id)
            return w.model().data(w.model().index(int(r), int(c - t.columns.data()))).toString();
    return {};
}

// The folder of the built chart module.
QString chartFolder()
{
    return QFileInfo(QString::fromUtf8(qrvn::test::built::balanceChartModule)).absolutePath();
}

// Whether the chart the module drew has point `p`.
bool chartHasPoint(BalanceWorkbench& w, QPointF p)
{
    if (!w.chart())
        return false;
    for (QAbstractSeries* s : w.chart()->findChild<QChartView*>()->chart()->series())
        if (auto* scatter = qobject_cast<QScatterSeries*>(s))
            if (scatter->points().contains(p))
                return true;
    return false;
}

}  // namespace

class TestBalanceWorkbench : public QObject
{
    Q_OBJECT

private slots:
    void init() { testing::failOnQtWarnings(); }
    void sortChangeAndFollow();
    void editInPlaceAndRefusal();
    void compareAndColumns();
    void mainToolbarButton();
    void chartWithoutItsModule();
};

void TestBalanceWorkbench::sortChangeAndFollow()
{
    testing::WindowTestDoubles d;
    SettingsDocument document;
    BalanceWorkbench w(document, d.m_prompter, d.m_picker, d.m_store, nullptr, nullptr, chartFolder());
    w.show();
    w.setKind(Kind::Vehicles);
    // Sorted by damage per second per 1 000 credits, best first.
    w.sortBy(QStringLiteral("dps_per_1000"), Qt::DescendingOrder);
    const auto& t = w.model().table();
    const auto* col = core::balance::findColumn(t.columns, "dps_per_1000");
    const int column = int(col - t.columns.data());
    // Unarmed vehicles (no value) come last, whichever the order.
    double previous = 1e9;
    bool blank = false;
    for (int r = 0; r < w.filter().rowCount(); ++r) {
        const QVariant v = w.filter().data(w.filter().index(r, column), BalanceModel::SortRole);
        if (!v.isValid()) {
            blank = true;
            continue;
        }
        QVERIFY(!blank);
        QVERIFY(v.toDouble() <= previous);
        previous = v.toDouble();
    }
    QVERIFY(blank);
    QVERIFY(chartHasPoint(w, QPointF(800, 400)));

    // The Medium Tank's cost up 10 % from the table: one change, and everything follows.
    const QString before = cell(w, "2TNK", "dps_per_1000");
    w.table()->setCurrentIndex(
        w.filter().index(0, int(core::balance::findColumn(t.columns, "Cost") - t.columns.data())));
    w.selectIds({QStringLiteral("2TNK")});
    QVERIFY(w.applyToSelection(QStringLiteral("+10 %")));
    QCOMPARE(document.block().getInt(core::fields::vehicles::Cost, vehicleRecord("2TNK")), 880);
    QCOMPARE(document.undoStack().count(), 1);
    QCOMPARE(document.undoStack().text(0), QStringLiteral("Balance Workbench: 2TNK"));
    QCOMPARE(cell(w, "2TNK", "Cost"), QStringLiteral("880"));
    QVERIFY(cell(w, "2TNK", "dps_per_1000") != before);
    QVERIFY(chartHasPoint(w, QPointF(880, 400)));
    document.undoStack().undo();
    QCOMPARE(cell(w, "2TNK", "Cost"), QStringLiteral("800"));
    QVERIFY(chartHasPoint(w, QPointF(800, 400)));
}

void TestBalanceWorkbench::editInPlaceAndRefusal()
{
    testing::WindowTestDoubles d;
    SettingsDocument document;
    BalanceWorkbench w(document, d.m_prompter, d.m_picker, d.m_store, nullptr, nullptr, chartFolder());
    const core::balance::ObjectRef medium{core::GroupId::Vehicles, vehicleRecord("2TNK")};
    const core::balance::ObjectRef heavy{core::GroupId::Vehicles, vehicleRecord("3TNK")};
    w.setMatchup({medium}, {heavy});
    QCOMPARE(w.matchup()->item(0, 0)->text(), QStringLiteral("43.3"));
    QVERIFY(w.matchup()->item(0, 0)->toolTip().contains(QStringLiteral("30 damage a hit, 14 hits to kill")));

    // 3TNK's strength typed into the table: 450 takes 15 hits, 45 shots' worth of frames more.
    const auto& t = w.model().table();
    int row = 0;
    while (t.rows[std::size_t(row)].id != "3TNK")
        ++row;
    const int strength = int(core::balance::findColumn(t.columns, "Strength") - t.columns.data());
    QVERIFY(w.model().setData(w.model().index(row, strength), QStringLiteral("450")));
    QCOMPARE(document.block().getInt(core::fields::vehicles::Strength, heavy.record), 450);
    QVERIFY(w.matchup()->item(0, 0)->toolTip().contains(QStringLiteral("15 hits to kill")));
    QCOMPARE(w.matchup()->item(0, 0)->text(), QStringLiteral("46.7"));

    // Out of range: refused with the reason, nothing written.
    d.m_prompter.expect(Answer::Ok);
    QVERIFY(!w.model().setData(w.model().index(row, strength), QStringLiteral("100000")));
    QCOMPARE(d.m_prompter.texts().size(), 1);
    QVERIFY2(d.m_prompter.texts()[0].startsWith(QStringLiteral("3TNK: Strength would be 100000, outside ")),
             qPrintable(d.m_prompter.texts()[0]));
    QCOMPARE(document.block().getInt(core::fields::vehicles::Strength, heavy.record), 450);
    QCOMPARE(document.undoStack().count(), 1);
    // A list choice is not scaled.
    const int armour = int(core::balance::findColumn(t.columns, "Armor") - t.columns.data());
    QVERIFY(!(w.model().flags(w.model().index(row, armour)) & Qt::ItemIsEditable));
}

void TestBalanceWorkbench::compareAndColumns()
{
    testing::WindowTestDoubles d;
    SettingsDocument document;
    {
        BalanceWorkbench w(document, d.m_prompter, d.m_picker, d.m_store, nullptr, nullptr, chartFolder());
        document.apply(core::ChangeKind::Workbench, QStringLiteral("test"), [](core::SettingsBlock& b) {
            b.setInt(core::fields::vehicles::Cost, 880, vehicleRecord("2TNK"));
        });
        w.findChild<QComboBox*>(QStringLiteral("CompareBox"))->setCurrentIndex(1);
        QCOMPARE(cell(w, "2TNK", "Cost"), QStringLiteral("800 \u2192 880 (+10.0 %)"));
        QCOMPARE(cell(w, "3TNK", "Cost"), QStringLiteral("950"));
        w.setColumnShown(QStringLiteral("Points"), false);
        QCOMPARE(d.m_store.values["Workbench/HiddenColumns/vehicles"], std::string("Points"));
        const std::string csv = w.tableCsv();
        QVERIFY(csv.starts_with("Id,Name,Cost,Strength,"));
        QVERIFY(csv.find(",Points,") == std::string::npos);
        QVERIFY(csv.find("\r\n2TNK,Medium Tank,880,400,") != std::string::npos);
    }
    // A new workbench keeps the column set.
    BalanceWorkbench again(document, d.m_prompter, d.m_picker, d.m_store, nullptr);
    const auto& t = again.model().table();
    QVERIFY(again.table()->isColumnHidden(int(core::balance::findColumn(t.columns, "Points") - t.columns.data())));
    QVERIFY(!again.table()->isColumnHidden(int(core::balance::findColumn(t.columns, "Cost") - t.columns.data())));
}

// The workbench's button closes the main toolbar, in sight at the first start, and stays there
// whatever layout the toolbar's configuration builds; the Undo bar holds Undo and Redo only.
void TestBalanceWorkbench::mainToolbarButton()
{
    testing::WindowTestDoubles d;
    QTemporaryDir dir;
    TMain main(d.services(dir.path()));
    auto* windows = new BalanceWindows(main, d.services(dir.path()), nullptr);
    const auto button = [&main] {
        const QList<QAction*> actions = main.toolbar()->actions();
        return actions.isEmpty() || actions.back()->objectName() != QStringLiteral("BalanceWorkbenchBtn")
                   ? nullptr
                   : actions.back();
    };
    QVERIFY(button());
    QCOMPARE(main.undoToolbar()->actions().size(), 2);
    // At the first start the window is wide enough for it too, not only for the configured buttons.
    main.setCommandLine({QStringLiteral("SKIPSPLASH")});
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.toolbar()->widgetForAction(button())->isVisible());
    main.preferences().toolbarConfig = "18,0,5";
    main.applyPreferenceChanges();
    QVERIFY(button());
    QCOMPARE(main.toolbar()->layout(), (QList<int>{18, 0, 5}));
    button()->trigger();
    QVERIFY(windows->workbench() && windows->workbench()->isVisible());
    windows->workbench()->close();
}

void TestBalanceWorkbench::chartWithoutItsModule()
{
    // Without the chart module the workbench works and says why there is no chart.
    testing::WindowTestDoubles d;
    SettingsDocument document;
    QTemporaryDir empty;
    BalanceWorkbench w(document, d.m_prompter, d.m_picker, d.m_store, nullptr, nullptr, empty.path());
    w.setKind(Kind::Vehicles);
    QVERIFY(!w.chart());
    auto* missing = w.findChild<QLabel*>(QStringLiteral("BalanceChartMissing"));
    QVERIFY(missing);
    QCOMPARE(missing->text(),
             QStringLiteral("The chart module (BalanceChart.so) could not be loaded from %1.").arg(empty.path()));
    QVERIFY(!w.exportChart(QDir(empty.path()).filePath(QStringLiteral("chart.png"))));
    QCOMPARE(w.chartData().title, QStringLiteral("Strength against Cost"));
}

QTEST_MAIN(TestBalanceWorkbench)
#include "test_balanceworkbench.moc"
