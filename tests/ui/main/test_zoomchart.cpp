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
#include <QTextDocument>
#include <QValueAxis>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "support/testledger.h"
#include "ui/main/tfrmzoomchart.h"
#include "users/tuseroption.h"

namespace {

// A history curve as the main window draws it: booking days numbered from 1,
// labelled with their dates.
struct HistoryCurve {
    // Builds a three-point line on a category axis and a value axis, so the zoom window has to
    // copy both kinds of axis and the series' attachment to each, not only the points.
    HistoryCurve()
    {
        auto* line = new QLineSeries;
        line->append({{1, 12.5}, {2, 40}, {3, 7.25}});
        chart.addSeries(line);
        auto* days = new QCategoryAxis;
        days->setStartValue(0.5);
        // Each category ends half a day past its point. Day 1 lies in the band from the start
        // value 0.5 to 1.5, and day 2 lies in the band from 1.5 to 2.5, which ends at
        // "2008-03-05". The test later checks that end value on the copy.
        days->append("2008-03-01", 1.5);
        days->append("2008-03-05", 2.5);
        days->append("2008-03-09", 3.5);
        // Places each date label at its band's end value instead of the middle of the band, so the
        // copy must carry this setting as well as the labels.
        days->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        chart.addAxis(days, Qt::AlignBottom);
        line->attachAxis(days);
        auto* amounts = new QValueAxis;
        amounts->setRange(0, 50);
        chart.addAxis(amounts, Qt::AlignLeft);
        line->attachAxis(amounts);
    }

    // The chart takes the series and axes added to it, so they go away with the struct at the end
    // of each test.
    QChart chart;
};

// The form must hold a view of that name. The tests look for the pie in ctZoomShow and for the
// curve in ctZoomShow2.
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
    void crowdedPieMarksNoNamesOverOneAnother();
    void userTextIsShownAsItStands();
    void doubleClickOnTheChartCloses();
    void sizeIsKeptForTheNextZoom();
};

void TestZoomChart::historyCurveShowsTheSamePointsAndLabels()
{
    TestLedger ledger;
    HistoryCurve source;
    // The second argument picks the page. With 1, the checks below expect the curve on
    // ctZoomShow2.
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
    form->show();
    auto* pages = form->findChild<QTabWidget*>("pcMain");
    QCOMPARE(pages->currentIndex(), 1);
    // The tab bar is hidden, so the window shows only the page the mode picked and gives no way to
    // switch.
    QVERIFY(!pages->tabBar()->isVisible());
    QVERIFY(form->windowTitle().isEmpty());
    QCOMPARE(form->findChild<QPushButton*>("btnClose")->text(), QStringLiteral("&Close"));

    QChart* zoomed = chartOf(*form, "ctZoomShow2");
    QCOMPARE(zoomed->series().size(), 1);
    auto* line = qobject_cast<QLineSeries*>(zoomed->series().first());
    QVERIFY(line);
    // A static_cast is enough here because the source chart was built with exactly one line
    // series.
    const auto* original = static_cast<QLineSeries*>(source.chart.series().first());
    QCOMPARE(line->points(), original->points());
    // The points are equal but the object is different, so the zoom chart holds its own series.
    QVERIFY(line != original);

    const QList<QAbstractAxis*> horizontal = line->attachedAxes();
    // The line has two attachments, the horizontal date axis and the vertical amount axis, and the
    // next checks confirm which is which.
    QCOMPARE(horizontal.size(), 2);
    auto* days = qobject_cast<QCategoryAxis*>(zoomed->axes(Qt::Horizontal).value(0));
    QVERIFY(days);
    QVERIFY(horizontal.contains(days));
    QCOMPARE(days->categoriesLabels(), (QStringList{"2008-03-01", "2008-03-05", "2008-03-09"}));
    // The copy keeps the category end values, not only the labels: 2.5 is where "2008-03-05" ends
    // in HistoryCurve.
    QCOMPARE(days->endValue("2008-03-05"), 2.5);
    auto* amounts = qobject_cast<QValueAxis*>(zoomed->axes(Qt::Vertical).value(0));
    QVERIFY(amounts);
    QCOMPARE(amounts->max(), 50.0);

    // A copy: the main window's chart can change or go away.
    original->chart()->removeAllSeries();
    // After every series is removed from the main chart, the zoomed line still has its three
    // points.
    QCOMPARE(line->count(), 3);
    // In curve mode the pie page's chart stays empty.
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
    // Mode 0 picks the pie page.
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source);
    form->show();
    QCOMPARE(form->findChild<QTabWidget*>("pcMain")->currentIndex(), 0);

    // Rent 90 and Food 30 make 120 in all, so their shares are 75.00% and 25.00%, and every mark
    // must be visible.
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
    // Beside the pie, the list names every slice, largest first, with its amount
    // (right-aligned, two decimals) and share.
    auto* data = form->findChild<TTreeList*>("vtZoomData");
    // The list must be present and shown, not only created.
    QVERIFY(data && data->isVisible());
    QStringList lines;
    for (const QModelIndex& line : data->AllRows()) {
        lines.append(data->Text(line, 0) + " " + data->Text(line, 1) + " " + data->Text(line, 2));
    }
    QCOMPARE(lines, (QStringList{"Rent 90.00 75.00%", "Food 30.00 25.00%"}));
    // Column 1 holds the amount. Only the horizontal bits of its alignment are compared, so any
    // vertical flag does not matter.
    QCOMPARE(Qt::Alignment(data->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt()) &
                 Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    // The chart's legend is hidden, and the list beside the pie names the slices instead.
    QVERIFY(!chartOf(*form, "ctZoomShow")->legend()->isVisible());
    // Slice values are carried over unchanged: the second slice still holds 30.
    QCOMPARE(zoomed->slices().at(1)->value(), 30.0);
    // In pie mode the curve page's chart stays empty.
    QVERIFY(chartOf(*form, "ctZoomShow2")->series().isEmpty());
}

// Many slices of a pie: the largest are marked, and no two marks overlap.
void TestZoomChart::crowdedPieMarksNoNamesOverOneAnother()
{
    TestLedger ledger;
    QChart source;
    auto* pie = new QPieSeries;
    // The values are the squares 1, 4, …, 441, which add up to 3311. The smallest slice is about
    // 0.03% of the pie and the largest about 13.3%.
    for (int slice = 1; slice <= 21; ++slice) {
        pie->append(QStringLiteral("Category %1").arg(slice), slice * slice);
    }
    source.addSeries(pie);
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source);
    // A fixed window size keeps the room for marks, and so which marks fit, the same on every run.
    form->resize(800, 520);
    form->show();
    // Waits until the window is on screen before reading which marks are visible.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* zoomed = static_cast<QPieSeries*>(chartOf(*form, "ctZoomShow")->series().at(0));
    QList<bool> marked;
    for (const QPieSlice* slice : zoomed->slices()) {
        marked.append(slice->isLabelVisible());
    }
    QVERIFY(marked.last());    // the largest
    QVERIFY(!marked.first());  // the smallest sliver has no room
    // All 21 slices are listed, including those whose marks are hidden.
    QCOMPARE(form->findChild<TTreeList*>("vtZoomData")->RowCount(), 21);
}

// A slice's label is the user's category name: shown as it stands in the marks
// and the list, never read as markup.
void TestZoomChart::userTextIsShownAsItStands()
{
    TestLedger ledger;
    QChart source;
    auto* pie = new QPieSeries;
    const QString markup = QStringLiteral("<b>R</b><img src=\"x.png\">");
    QPieSlice* slice = pie->append(markup, 10);
    // The slice's "parts" property supplies the text of the list row's tooltip, checked at the
    // end.
    slice->setProperty("parts", QStringList{"<i>Tea</i>  2.00"});
    source.addSeries(pie);
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source);
    form->show();
    auto* zoomed = static_cast<QPieSeries*>(chartOf(*form, "ctZoomShow")->series().at(0));
    QTextDocument mark;
    // The mark is rich text, since it holds a line break, so it is parsed as HTML. Its plain text
    // must begin with the raw name, which holds only if the name was escaped.
    mark.setHtml(zoomed->slices().at(0)->label());
    QVERIFY(mark.toPlainText().startsWith(markup));
    auto* data = form->findChild<TTreeList*>("vtZoomData");
    // The list cell shows the name exactly as given.
    QCOMPARE(data->Text(data->Row(0), 0), markup);
    QTextDocument tip;
    // The tooltip is parsed as HTML too. Its plain text must equal the raw part, tags and both
    // spaces included, although HTML would otherwise fold the two spaces into one.
    tip.setHtml(data->model()->index(0, 0).data(Qt::ToolTipRole).toString());
    QCOMPARE(tip.toPlainText(), QStringLiteral("<i>Tea</i>  2.00"));
}

void TestZoomChart::doubleClickOnTheChartCloses()
{
    TestLedger ledger;
    HistoryCurve source;
    auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
    form->show();
    // The double click is sent only once the window is exposed, so the event reaches a visible
    // view.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseDClick(form->findChild<QChartView*>("ctZoomShow2")->viewport(), Qt::LeftButton);
    // A double click on the curve view's viewport is enough to hide the form.
    QVERIFY(!form->isVisible());
}

void TestZoomChart::sizeIsKeptForTheNextZoom()
{
    TestLedger ledger;
    // Logs in so that a user's options exist for the size to be stored in.
    ledger.logIn("admin");
    HistoryCurve source;
    {
        // The inner block destroys this form before the stored options are read.
        auto form = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 1, &source.chart);
        form->show();
        form->resize(730, 515);
        // Closing through the button stores the width and height under frmZoomChartW and
        // frmZoomChartH.
        QTest::mouseClick(form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    }
    QCOMPARE(ledger.controller().UserOption->GetOptionInt("frmZoomChartW"), 730);
    QCOMPARE(ledger.controller().UserOption->GetOptionInt("frmZoomChartH"), 515);
    // A new form, even in the other mode, already has the stored size before it is shown.
    auto next = TfrmBaseForm::Create<TfrmZoomChart>(ledger.controller(), 0, &source.chart);
    QCOMPARE(next->size(), QSize(730, 515));
}

QTEST_MAIN(TestZoomChart)
#include "test_zoomchart.moc"
