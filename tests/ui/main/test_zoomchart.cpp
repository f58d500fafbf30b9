// The chart zoom window: copies of the main window's charts on the page of the
// mode, the pie's marks, closing by a double click, and the size it keeps.
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QValueAxis>

#include "core/systemcontroller.h"
#include "support/testledger.h"
#include "ui/main/tfrmzoomchart.h"
#include "users/tuseroption.h"

namespace {

// A history curve as the main window draws it: booking days numbered from 1,
// labelled with their dates.
struct HistoryCurve {
    HistoryCurve()
    {
        auto* line = new QLineSeries;
        line->append({{1, 12.5}, {2, 40}, {3, 7.25}});
        chart.addSeries(line);
        auto* days = new QCategoryAxis;
        days->setStartValue(0.5);
        days->append("2008-03-01", 1.5);
        days->append("2008-03-05", 2.5);
        days->append("2008-03-09", 3.5);
        days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        chart.addAxis(days, Qt::AlignBottom);
        line->attachAxis(days);
        auto* amounts = new QValueAxis;
        amounts->setRange(0, 50);
        chart.addAxis(amounts, Qt::AlignLeft);
        line->attachAxis(amounts);
    }

    QChart chart;
};

QChart* chartOf(TfrmZoomChart& form, const char* name)
{
    return form.findChild<QChartView*>(name)->chart();
}

}  // namespace

class TestZoomChart : public QObject {
    Q_OBJECT
private slots:
    void historyCurveShowsTheSamePointsAndLabels();
    void pieMarksShowLabelAndPercentage();
    void doubleClickOnTheChartCloses();
    void sizeIsKeptForTheNextZoom();
};

void TestZoomChart::historyCurveShowsTheSamePointsAndLabels()
{
    TestLedger ledger;
    HistoryCurve source;
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
    form->show();
    auto* pages = form->findChild<QTabWidget*>("pcMain");
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(!pages->tabBar()->isVisible());
    QVERIFY(form->windowTitle().isEmpty());
    QCOMPARE(form->findChild<QPushButton*>("btnClose")->text(), QStringLiteral("&Close"));

    QChart* zoomed = chartOf(*form, "ctZoomShow2");
    QCOMPARE(zoomed->series().size(), 1);
    auto* line = qobject_cast<QLineSeries*>(zoomed->series().first());
    QVERIFY(line);
    const auto* original = static_cast<QLineSeries*>(source.chart.series().first());
    QCOMPARE(line->points(), original->points());
    QVERIFY(line != original);

    const QList<QAbstractAxis*> horizontal = line->attachedAxes();
    QCOMPARE(horizontal.size(), 2);
    auto* days = qobject_cast<QCategoryAxis*>(zoomed->axes(Qt::Horizontal).value(0));
    QVERIFY(days);
    QVERIFY(horizontal.contains(days));
    QCOMPARE(days->categoriesLabels(), (QStringList{"2008-03-01", "2008-03-05", "2008-03-09"}));
    QCOMPARE(days->endValue("2008-03-05"), 2.5);
    auto* amounts = qobject_cast<QValueAxis*>(zoomed->axes(Qt::Vertical).value(0));
    QVERIFY(amounts);
    QCOMPARE(amounts->max(), 50.0);

    // A copy: the main window's chart can change or go away.
    original->chart()->removeAllSeries();
    QCOMPARE(line->count(), 3);
    QVERIFY(chartOf(*form, "ctZoomShow")->series().isEmpty());
}

void TestZoomChart::pieMarksShowLabelAndPercentage()
{
    TestLedger ledger;
    QChart source;
    auto* pie = new QPieSeries;
    pie->append("Rent", 90);
    pie->append("Food", 30);
    source.addSeries(pie);
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source);
    form->show();
    QCOMPARE(form->findChild<QTabWidget*>("pcMain")->currentIndex(), 0);

    const QList<QAbstractSeries*> series = chartOf(*form, "ctZoomShow")->series();
    QCOMPARE(series.size(), 1);
    auto* zoomed = qobject_cast<QPieSeries*>(series.first());
    QVERIFY(zoomed);
    QStringList marks;
    for (const QPieSlice* slice : zoomed->slices()) {
        QVERIFY(slice->isLabelVisible());
        marks.append(slice->label());
    }
    // Two lines each: chart labels are rich text.
    QCOMPARE(marks, (QStringList{"Rent<br>75.00%", "Food<br>25.00%"}));
    QStringList legend;
    for (const QLegendMarker* marker : chartOf(*form, "ctZoomShow")->legend()->markers(zoomed)) {
        legend.append(marker->label());
    }
    QCOMPARE(legend, (QStringList{"Rent", "Food"}));
    QCOMPARE(zoomed->slices().at(1)->value(), 30.0);
    QVERIFY(chartOf(*form, "ctZoomShow2")->series().isEmpty());
}

void TestZoomChart::doubleClickOnTheChartCloses()
{
    TestLedger ledger;
    HistoryCurve source;
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseDClick(form->findChild<QChartView*>("ctZoomShow2")->viewport(), Qt::LeftButton);
    QVERIFY(!form->isVisible());
}

void TestZoomChart::sizeIsKeptForTheNextZoom()
{
    TestLedger ledger;
    ledger.logIn("admin");
    HistoryCurve source;
    {
        auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
        form->show();
        form->resize(730, 515);
        QTest::mouseClick(form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    }
    QCOMPARE(ledger.controller().UserOption->GetOptionInt("frmZoomChartW"), 730);
    QCOMPARE(ledger.controller().UserOption->GetOptionInt("frmZoomChartH"), 515);
    auto next = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source.chart);
    QCOMPARE(next->size(), QSize(730, 515));
}

QTEST_MAIN(TestZoomChart)
#include "test_zoomchart.moc"
