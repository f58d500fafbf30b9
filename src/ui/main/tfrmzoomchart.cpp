/*
 * Shows one of the main window's charts enlarged in a modal dialog. It draws copies of the given
 * chart's pie or XY series, so the source chart is never changed. The constructor builds two pages
 * behind a hidden tab bar, copies the source into the page of the chosen mode and shows that page.
 * For the pie, CopyProportions adds labelled slices and fills the list through FillData, and
 * FitMarks picks the visible marks whenever the plot area changes. For the curve, CopyCurve copies
 * the supported axes first, then the XY series, attaching each series to the copies of its axes.
 */
#include "ui/main/tfrmzoomchart.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLegend>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <numeric>

#include "core/money.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "ui/main/nav/chartskin.h"
#include "ui/main/nav/pielabellayout.h"

namespace {

constexpr int initialWidth = 800;
constexpr int initialHeight = 520;

// A zero sum gives 0 rather than a division by zero. Example: 25 of 200 gives 12.50%.
QString shareText(double value, double sum)
{
    const double share = sum != 0 ? 100.0 * value / sum : 0.0;
    return QString::number(share, 'f', 2) + QLatin1Char('%');
}

// A slice's mark: its label over its share of the whole. Chart labels are
// rich text, so the label is escaped and the line break is an HTML one.
QString MarkOf(const QString& label, double value, double sum)
{
    // Example: label A&B with 25 of 200 gives A&amp;B<br>12.50%, drawn as two lines.
    return label.toHtmlEscaped() + QStringLiteral("<br>") + shareText(value, sum);
}

QChartView* NewChartView(const QString& name, QWidget* parent)
{
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}  // namespace

// Any mode other than HistoryCurve falls back to ProportionChart, so m_mode is always a valid page
// index for pcMain.
TfrmZoomChart::TfrmZoomChart(TSystemController& controller, int mode, const QChart* source,
                             QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_mode(mode == HistoryCurve ? HistoryCurve : ProportionChart)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(initialWidth, initialHeight);
    BuildControls();
    // With a null source both charts stay empty, but the page of the mode is still shown.
    if (source) {
        if (m_mode == HistoryCurve) {
            CopyCurve(source);
        } else {
            CopyProportions(source);
        }
    }
    // The page index equals the mode value because BuildControls adds the pie and list page first
    // and the curve page second.
    pcMain->setCurrentIndex(m_mode);
    FollowSkin();
    KeepSizeInOptions(QStringLiteral("frmZoomChart"));
    // Closing through accept makes exec in ShowZoomChart return Accepted.
    connect(btnClose, &QPushButton::clicked, this, &TfrmZoomChart::accept);
}

void TfrmZoomChart::ShowZoomChart(TSystemController& controller, int mode, const QChart* source,
                                  QWidget* parent)
{
    // exec blocks until the dialog is closed by btnClose, by a double click on a chart or by the
    // window's own close button.
    auto form = Create<TfrmZoomChart>(controller, mode, source, parent);
    form->exec();
}

void TfrmZoomChart::BuildControls()
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    // With the tab bar hidden the user cannot switch pages; only the constructor picks the page.
    pcMain->tabBar()->hide();
    pcMain->setDocumentMode(true);
    auto* proportions = new QWidget(pcMain);
    ctZoomShow = NewChartView(QStringLiteral("ctZoomShow"), proportions);
    // The filter sits on the viewport, where the view's mouse events arrive, so eventFilter sees
    // the double clicks.
    ctZoomShow->viewport()->installEventFilter(this);
    // Each change of the plot area, as on resizing, makes FitMarks choose the visible marks again
    // for the new size.
    connect(ctZoomShow->chart(), &QChart::plotAreaChanged, this, &TfrmZoomChart::FitMarks);
    vtZoomData = new TTreeList(proportions);
    vtZoomData->setObjectName(QStringLiteral("vtZoomData"));
    vtZoomData->setRootIsDecorated(false);
    // Header clicks do not sort, so the rows keep the order that FillData gives them.
    vtZoomData->SetHeaderClickSorting(false);
    vtZoomData->SetColumns({{QString(), 160, true, TTreeList::SortKind::Text},
                            {QString(), 100, true, TTreeList::SortKind::Money},
                            {QStringLiteral("%"), 70, true, TTreeList::SortKind::Money}});
    // The name column takes the spare width, while amount and share shrink to their text.
    vtZoomData->header()->setStretchLastSection(false);
    vtZoomData->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    vtZoomData->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    vtZoomData->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    auto* proportionLayout = new QHBoxLayout(proportions);
    proportionLayout->setContentsMargins(0, 0, 0, 0);
    // The chart gets three fifths of the width and the list two fifths.
    proportionLayout->addWidget(ctZoomShow, 3);
    proportionLayout->addWidget(vtZoomData, 2);
    ctZoomShow2 = NewChartView(QStringLiteral("ctZoomShow2"), pcMain);
    ctZoomShow2->viewport()->installEventFilter(this);
    pcMain->addTab(proportions, QString());
    pcMain->addTab(ctZoomShow2, QString());
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
}

void TfrmZoomChart::DoLoadLanguage()
{
    setWindowTitle(QString());
    btnClose->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
    // The list's columns are titled as the record list's category and amount.
    const auto language = Controller().LanguageRoot();
    // Without a language root, or with fewer than four MainForm columns, the missing titles are
    // empty. The share column keeps the % title set in BuildControls.
    const QList<LanguageColumn> listColumns =
        language ? language->columns(QStringLiteral("MainForm")) : QList<LanguageColumn>();
    const auto title = [&listColumns](int column) {
        return column < listColumns.size() ? listColumns[column].title : QString();
    };
    vtZoomData->model()->setHeaderData(0, Qt::Horizontal, title(1));
    vtZoomData->model()->setHeaderData(1, Qt::Horizontal, title(3));
}

bool TfrmZoomChart::eventFilter(QObject* watched, QEvent* event)
{
    const auto onChart = [watched](const QChartView* view) {
        return view && watched == view->viewport();
    };
    if (event->type() == QEvent::MouseButtonDblClick &&
        (onChart(ctZoomShow) || onChart(ctZoomShow2))) {
        // Returning true consumes the double click so the view does not handle it as well; close
        // ends the modal exec.
        close();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmZoomChart::changeEvent(QEvent* event)
{
    // The base class handles the event first; a palette or style change then restyles both charts
    // with the new palette.
    TfrmBaseForm::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        FollowSkin();
    }
}

void TfrmZoomChart::FollowSkin()
{
    // Nothing is applied while either view is still null, as before BuildControls has run.
    if (ctZoomShow && ctZoomShow2) {
        ChartSkin::Apply(ctZoomShow, palette());
        ChartSkin::Apply(ctZoomShow2, palette());
    }
}

// Only the title and the legend's visibility and alignment are copied; the callers copy series and
// axes.
void TfrmZoomChart::CopyLook(const QChart* source, QChart* target)
{
    target->setTitle(source->title());
    target->legend()->setVisible(source->legend()->isVisible());
    target->legend()->setAlignment(source->legend()->alignment());
}

// The chart's own legend would squeeze the names of many slices to nothing: the
// list beside the pie names them all.
void TfrmZoomChart::CopyProportions(const QChart* source)
{
    QChart* target = ctZoomShow->chart();
    CopyLook(source, target);
    // This overrides the legend visibility that CopyLook just copied.
    target->legend()->hide();
    // Series that are not pies are skipped and only the first pie is copied. With no pie the chart
    // stays empty, and FitMarks returns at once.
    for (QAbstractSeries* series : source->series()) {
        const auto* pie = qobject_cast<const QPieSeries*>(series);
        if (!pie) {
            continue;
        }
        auto* copy = new QPieSeries;
        copy->setName(pie->name());
        // The pie is drawn at no more than 0.6 of the plot, which leaves room around it for the
        // marks; a smaller source size is kept.
        copy->setPieSize(std::min(pie->pieSize(), 0.6));
        const double sum = pie->sum();
        QList<QStringList> marks;
        for (QPieSlice* slice : pie->slices()) {
            auto* mark = copy->append(MarkOf(slice->label(), slice->value(), sum), slice->value());
            mark->setColor(slice->color());
            // At each slice's position, marks holds the plain label and the share text, which the
            // list shows instead of the HTML mark.
            marks.append({slice->label(), shareText(slice->value(), sum)});
        }
        target->addSeries(copy);
        // The source slices are passed rather than the copies, because they carry the parts
        // property and the plain label.
        FillData(pie->slices(), marks);
        break;  // one pie is shown
    }
    FollowSkin();
    // Marks are fitted now as well as on every later plotAreaChanged.
    FitMarks();
}

// Largest first, as a legend reads, and the summed rest (the slice that names
// its parts) last: name, amount with two decimals, share.
void TfrmZoomChart::FillData(const QList<QPieSlice*>& slices, const QList<QStringList>& marks)
{
    // The positions 0 to n-1 are sorted instead of the slices themselves, so marks.at(position)
    // still pairs with its slice.
    QList<qsizetype> order(slices.size());
    std::iota(order.begin(), order.end(), 0);
    const auto isRest = [&slices](qsizetype position) {
        // Any valid parts property marks the rest slice, even an empty list.
        return slices.at(position)->property("parts").isValid();
    };
    // The rest slice goes after every other slice, and the others are ordered largest first.
    // stable_sort keeps the source order for equal values. Example: values 10 (rest), 30 and 20
    // give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (isRest(a) != isRest(b)) {
            return isRest(b);
        }
        return slices.at(a)->value() > slices.at(b)->value();
    });
    vtZoomData->Clear();
    for (qsizetype position : order) {
        QPieSlice* slice = slices.at(position);
        const QModelIndex row = vtZoomData->AddRow({marks.at(position).at(0),
                                                    Money::fromDouble(slice->value()).toText(2),
                                                    marks.at(position).at(1)});
        // The row's icon carries the slice's colour, which ties the line to its slice in the pie.
        vtZoomData->model()->setData(row, slice->color(), Qt::DecorationRole);
        const QStringList parts = slice->property("parts").toStringList();
        // Without parts, including an empty list, the tip is the slice's label.
        const QString tip =
            parts.isEmpty() ? marks.at(position).at(0) : parts.join(QLatin1Char('\n'));
        // convertFromPlainText escapes the text, and WhiteSpacePre keeps the line breaks between
        // the parts.
        vtZoomData->model()->setData(row, Qt::convertFromPlainText(tip, Qt::WhiteSpacePre),
                                     Qt::ToolTipRole);
    }
}

// Marks show where they fit beside their slice without touching another.
void TfrmZoomChart::FitMarks()
{
    const QList<QAbstractSeries*> series = ctZoomShow->chart()->series();
    // Only the first series is read, which is the one pie that CopyProportions adds.
    auto* pie = series.isEmpty() ? nullptr : qobject_cast<QPieSeries*>(series.first());
    if (!pie || pie->count() == 0) {
        return;
    }
    const QRectF plot = ctZoomShow->chart()->plotArea();
    // An empty plot area, as before the chart is laid out, leaves no room to fit marks in.
    if (plot.isEmpty()) {
        return;
    }
    // Example: a 600 by 400 plot with pie size 0.6 gives a radius of 0.6 * 400 / 2 = 120.
    const double radius = pie->pieSize() * std::min(plot.width(), plot.height()) / 2;
    // The plot area is centred on the origin, which is the pie's centre.
    const QRectF room(-plot.width() / 2, -plot.height() / 2, plot.width(), plot.height());
    QList<double> values;
    QList<QSizeF> sizes;
    for (const QPieSlice* slice : pie->slices()) {
        values.append(slice->value());
        const QFontMetricsF metrics(slice->labelFont());
        // Each line of the HTML mark is converted to plain text before it is measured, so &amp;
        // counts as one character. The width is that of the widest line, and the height is one
        // font line per line.
        const QStringList lines = slice->label().split(QStringLiteral("<br>"));
        double width = 0;
        for (const QString& line : lines) {
            QTextDocumentFragment plain = QTextDocumentFragment::fromHtml(line);
            width = std::max(width, metrics.horizontalAdvance(plain.toPlainText()));
        }
        sizes.append(PieLabelLayout::MarkSize(QSizeF(width, metrics.height() * lines.size())));
    }
    const QList<bool> visible = PieLabelLayout::VisibleMarks(values, sizes, radius, room);
    for (qsizetype position = 0; position < pie->count(); ++position) {
        pie->slices().at(position)->setLabelVisible(visible.at(position));
    }
}

void TfrmZoomChart::CopyCurve(const QChart* source)
{
    QChart* target = ctZoomShow2->chart();
    CopyLook(source, target);
    // Each source axis maps to its copy, so the copied series can be attached to the matching
    // copies.
    QHash<const QAbstractAxis*, QAbstractAxis*> axes;
    for (QAbstractAxis* axis : source->axes()) {
        // Axes of types that CopyAxis does not handle are left out, and series attached to them
        // lose that axis.
        if (QAbstractAxis* copy = CopyAxis(axis)) {
            target->addAxis(copy, axis->alignment());
            axes.insert(axis, copy);
        }
    }
    for (QAbstractSeries* series : source->series()) {
        QAbstractSeries* copy = CopyXYSeries(series);
        if (!copy) {
            continue;
        }
        // The series is added before attachAxis, because Qt Charts needs a series to be in the
        // chart before axes are attached to it.
        target->addSeries(copy);
        for (const QAbstractAxis* axis : series->attachedAxes()) {
            // value gives null for axes that were not copied, and these are skipped.
            if (QAbstractAxis* attached = axes.value(axis)) {
                copy->attachAxis(attached);
            }
        }
    }
}

QAbstractSeries* TfrmZoomChart::CopyXYSeries(const QAbstractSeries* series)
{
    const auto* xy = qobject_cast<const QXYSeries*>(series);
    if (!xy) {
        return nullptr;
    }
    QXYSeries* copy = nullptr;
    // Spline and scatter are tested first; any other XY series, plain lines included, becomes a
    // line series.
    if (qobject_cast<const QSplineSeries*>(series)) {
        copy = new QSplineSeries;
    } else if (qobject_cast<const QScatterSeries*>(series)) {
        copy = new QScatterSeries;
    } else {
        copy = new QLineSeries;
    }
    copy->setName(xy->name());
    copy->setPen(xy->pen());
    copy->setPointsVisible(xy->pointsVisible());
    // The copy has no parent; the chart takes ownership when CopyCurve adds it.
    copy->append(xy->points());
    return copy;
}

QAbstractAxis* TfrmZoomChart::CopyAxis(QAbstractAxis* axis)
{
    QAbstractAxis* copy = nullptr;
    // QCategoryAxis derives from QValueAxis, so it is tested first; otherwise it would be copied
    // as a plain value axis without its labels.
    if (auto* category = qobject_cast<QCategoryAxis*>(axis)) {
        auto* labelled = new QCategoryAxis;
        labelled->setStartValue(category->startValue());
        for (const QString& label : category->categoriesLabels()) {
            // Each label keeps its end value, so its band runs from the previous end, or from the
            // start value, to its own end.
            labelled->append(label, category->endValue(label));
        }
        labelled->setLabelsPosition(category->labelsPosition());
        labelled->setRange(category->min(), category->max());
        copy = labelled;
    } else if (auto* value = qobject_cast<QValueAxis*>(axis)) {
        auto* values = new QValueAxis;
        values->setRange(value->min(), value->max());
        values->setTickCount(value->tickCount());
        values->setLabelFormat(value->labelFormat());
        copy = values;
    } else if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis)) {
        auto* categories = new QBarCategoryAxis;
        categories->append(bars->categories());
        copy = categories;
    } else if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
        auto* moments = new QDateTimeAxis;
        moments->setFormat(dates->format());
        moments->setTickCount(dates->tickCount());
        moments->setRange(dates->min(), dates->max());
        copy = moments;
    } else {
        return nullptr;
    }
    // Title, label angle and visibility are copied for every supported axis type.
    copy->setTitleText(axis->titleText());
    copy->setLabelsAngle(axis->labelsAngle());
    copy->setVisible(axis->isVisible());
    return copy;
}
