// Which marks a pie shows: never two that overlap, the largest slices first.
#include <QTest>

#include "ui/main/nav/pielabellayout.h"

namespace {

// Mirrors how a pie lays out its slices: each slice takes its share of 360 degrees, starting where
// the previous one ended, and only the slices VisibleMarks grants get their MarkRect collected, so
// the result holds the rectangles the chart would actually draw.
QList<QRectF> grantedRects(const QList<double>& values, const QSizeF& size, double radius)
{
    const QList<bool> visible =
        PieLabelLayout::VisibleMarks(values, QList<QSizeF>(values.size(), size), radius);
    double total = 0;
    for (double value : values) {
        total += value;
    }
    QList<QRectF> rects;
    double start = 0;
    for (qsizetype slice = 0; slice < values.size(); ++slice) {
        // For values {30, 20, 50} the total is 100, so slice 0 spans 108 degrees and slice 1
        // starts at 108.
        const double span = 360.0 * values[slice] / total;
        if (visible[slice]) {
            rects.append(PieLabelLayout::MarkRect(start, span, size, radius));
        }
        start += span;
    }
    return rects;
}

}  // namespace

class TestPieLabelLayout : public QObject {
    Q_OBJECT
private slots:
    void fewLargeSlicesAreAllMarked();
    void crowdedPieMarksNoTwoThatOverlap_data();
    void crowdedPieMarksNoTwoThatOverlap();
    void marksSitBesideTheirSlice();
};

void TestPieLabelLayout::fewLargeSlicesAreAllMarked()
{
    const QList<bool> visible =
        PieLabelLayout::VisibleMarks({30, 20, 50}, QList<QSizeF>(3, QSizeF(40, 14)), 80);
    // Slices of 30, 20 and 50 percent leave enough room at radius 80 for every mark.
    QCOMPARE(visible, (QList<bool>{true, true, true}));
    // A pie whose values are all zero gets no marks.
    QCOMPARE(PieLabelLayout::VisibleMarks({0, 0}, QList<QSizeF>(2, QSizeF(40, 14)), 80),
             (QList<bool>{false, false}));
}

void TestPieLabelLayout::crowdedPieMarksNoTwoThatOverlap_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<double>("radius");
    QList<double> sixty;
    for (int slice = 1; slice <= 60; ++slice) {
        sixty.append(slice);
    }
    // Values 1 to 60 at two radii, so the many small slices fall on both cramped and roomy rims.
    QTest::newRow("sixty slivers, small pie") << sixty << 40.0;
    QTest::newRow("sixty slivers, large pie") << sixty << 200.0;
    // Households book a few large and many small amounts.
    QTest::newRow("rent and coffee")
        << QList<double>{1, 1, 2, 2, 3, 5, 8, 900, 300, 1, 1, 2, 150, 1} << 60.0;
}

void TestPieLabelLayout::crowdedPieMarksNoTwoThatOverlap()
{
    QFETCH(QList<double>, values);
    QFETCH(double, radius);
    const QList<QRectF> rects = grantedRects(values, QSizeF(48, 14), radius);
    QVERIFY(!rects.isEmpty());
    // Every pair of granted rectangles is checked, not just neighbours, since marks on distant
    // slices can still collide.
    for (qsizetype a = 0; a < rects.size(); ++a) {
        for (qsizetype b = a + 1; b < rects.size(); ++b) {
            QVERIFY2(!rects[a].intersects(rects[b]), "two marks overlap");
        }
    }
    // The largest slice is always marked.
    const auto largest = std::max_element(values.cbegin(), values.cend()) - values.cbegin();
    // VisibleMarks is asked again here because grantedRects returns only rectangles, not which
    // slices they belong to.
    QVERIFY(PieLabelLayout::VisibleMarks(values, QList<QSizeF>(values.size(), QSizeF(48, 14)),
                                         radius)[largest]);
}

void TestPieLabelLayout::marksSitBesideTheirSlice()
{
    const QSizeF size(40, 10);
    // A slice around three o'clock: its mark starts right of the pie.
    const QRectF right = PieLabelLayout::MarkRect(45, 90, size, 100);
    // The left edge lies 15 beyond the radius of 100.
    QCOMPARE(right.left(), 115.0);
    // Checked against a tolerance because the angle maths leaves rounding error where the exact
    // value is zero.
    QVERIFY(std::abs(right.bottom()) < 1e-9);
    // Around nine o'clock: it ends left of the pie.
    const QRectF left = PieLabelLayout::MarkRect(225, 90, size, 100);
    QCOMPARE(left.right(), -115.0);
    // A mark the chart would cut is not shown.
    const QList<double> halves{50, 50};
    const QList<QSizeF> sizes(2, size);
    QCOMPARE(PieLabelLayout::VisibleMarks(halves, sizes, 100, QRectF(-200, -200, 400, 400)),
             (QList<bool>{true, true}));
    // The bounds now end at x = 140, so slice 0, whose mark starts at 115 and is 40 wide, would be
    // cut and is hidden, while slice 1's mark on the left still fits.
    QCOMPARE(PieLabelLayout::VisibleMarks(halves, sizes, 100, QRectF(-200, -200, 340, 400)),
             (QList<bool>{false, true}));
}
QTEST_GUILESS_MAIN(TestPieLabelLayout)
#include "test_pielabellayout.moc"
