#include "ui/main/nav/navigationpanel.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieSeries>
#include <QPieSlice>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "core/ui/windowhelpers.h"
#include "ledger/list/recordfilter.h"
#include "ledger/texpensetype.h"
#include "ledger/ui/expensetypetree.h"
#include "ui/main/nav/chartskin.h"
#include "ui/main/nav/pielabellayout.h"
#include "ui/main/tfrmzoomchart.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("MainForm");
const QString incomeFirst = QStringLiteral("0");
constexpr int narrowestPanel = 80;
constexpr int widestPanel = 500;

// The trees are read-only and grey while they are rebuilt, and usable again
// afterwards whatever happened.
class EditLock {
public:
    explicit EditLock(QList<QWidget*> widgets) : m_widgets(std::move(widgets))
    {
        for (QWidget* widget : m_widgets) {
            WindowHelpers::SetEditState(widget, true, false, true);
        }
    }
    ~EditLock()
    {
        for (QWidget* widget : m_widgets) {
            WindowHelpers::SetEditState(widget, false, false, true);
        }
    }
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

private:
    QList<QWidget*> m_widgets;
};

TExpenseType::TypeFilter sharedTreeFilter(const QString& treeType)
{
    switch (treeType.trimmed().toInt()) {
        case 1:
            return TExpenseType::TypeFilter::IncomeOnly;
        case 2:
            return TExpenseType::TypeFilter::PayoutOnly;
        default:
            return TExpenseType::TypeFilter::BothTypes;
    }
}

// A tree of one type has a single top node, which carries the type.
QString typeOfTree(const QList<ExpenseTypeNode>& nodes)
{
    return nodes.size() == 1 ? nodes.first().Info.cType : QString();
}

QString typeNameOfTree(const QList<ExpenseTypeNode>& nodes)
{
    return nodes.isEmpty() ? QString() : nodes.first().Info.cTypeName;
}

QString percentText(Money value, Money total)
{
    const double percent = total.isZero() ? 0.0 : 100.0 * double(value.raw()) / double(total.raw());
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

Money totalOf(const QList<ChartData::Slice>& slices)
{
    Money total;
    for (const ChartData::Slice& slice : slices) {
        total += slice.value;
    }
    return total;
}

// Distinct colours that read on a light and on a dark background; the largest
// slice gets the first. The summed rest is grey: it is no category of its own.
const QColor sliceColours[] = {
    QColor(0x4e79a7), QColor(0xf28e2b), QColor(0xe15759), QColor(0x76b7b2), QColor(0x59a14f),
    QColor(0xedc948), QColor(0xb07aa1), QColor(0xff9da7), QColor(0x9c755f), QColor(0x1f77b4),
    QColor(0xd62728), QColor(0x2ca02c), QColor(0x9467bd), QColor(0x8c564b), QColor(0xe377c2),
    QColor(0x17becf), QColor(0xbcbd22), QColor(0xaec7e8), QColor(0xffbb78), QColor(0x98df8a)};
const QColor otherColour(0x9e9e9e);

QList<QColor> coloursOf(const ChartGrouping::GroupedSlices& grouped)
{
    QList<QColor> colours;
    const qsizetype count = grouped.slices.size();
    for (qsizetype position = 0; position < count; ++position) {
        if (position == 0 && grouped.HasOther()) {
            colours.append(otherColour);
        } else {
            const qsizetype rank = count - 1 - position;
            colours.append(sliceColours[rank % qsizetype(std::size(sliceColours))]);
        }
    }
    return colours;
}

// Room between two date labels.
constexpr double dateLabelGap = 10;

// The axis is cut into at most `most` equal stretches of points, each labelled in
// its middle with the date of its middle point: the chart gives a label the width
// of its stretch, so equal stretches wide enough for a date show every date whole.
void labelDates(QCategoryAxis* dates, const QList<ChartData::Point>& points, int most)
{
    for (const QString& label : dates->categoriesLabels()) {
        dates->remove(label);
    }
    const qsizetype count = points.size();
    const qsizetype stretches = std::min<qsizetype>(count, std::max(1, most));
    dates->setStartValue(0.5);
    for (qsizetype stretch = 1; stretch <= stretches; ++stretch) {
        const double start = 0.5 + double(count) * double(stretch - 1) / double(stretches);
        const double end = 0.5 + double(count) * double(stretch) / double(stretches);
        const qsizetype middle = std::clamp<qsizetype>(qsizetype((start + end) / 2), 1, count);
        dates->append(points.at(middle - 1).label, end);
    }
    dates->setRange(0.5, double(count) + 0.5);
}

// "name  amount" lines of what the summed slice holds.
QStringList partLines(const QList<ChartData::Slice>& parts)
{
    QStringList lines;
    for (const ChartData::Slice& part : parts) {
        lines.append(part.label + QStringLiteral("  ") + part.value.toText(2));
    }
    return lines;
}

QPieSeries* pieOf(const QChartView* view)
{
    return static_cast<QPieSeries*>(view->chart()->series().constFirst());
}

QWidget* pageWith(QWidget* content, const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(page);
    layout->addWidget(content);
    return page;
}

}  // namespace

NavigationPanel::NavigationPanel(TSystemController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    for (auto& expenseType : m_expenseTypes) {
        expenseType = std::make_unique<TExpenseType>(controller);
    }
    BuildControls();
    ReloadTexts();
    FollowSkin();
    ZoomChart = [this](int mode, const QChart* chart) {
        TfrmZoomChart::ShowZoomChart(m_controller, mode, chart, this);
    };
}

NavigationPanel::~NavigationPanel() = default;

void NavigationPanel::BuildControls()
{
    setObjectName(QStringLiteral("plLeft"));
    setMinimumWidth(narrowestPanel);
    setMaximumWidth(widestPanel);

    vtLeftFirst = new TTreeList;
    vtLeftFirst->setObjectName(QStringLiteral("vtLeftFirst"));
    vtLeftSecond = new TTreeList;
    vtLeftSecond->setObjectName(QStringLiteral("vtLeftSecond"));
    tabFirst = pageWith(vtLeftFirst, "tabFirst");
    tabSecond = pageWith(vtLeftSecond, "tabSecond");

    gbLeftTop = new QGroupBox;
    gbLeftTop->setObjectName(QStringLiteral("gbLeftTop"));
    pcTreeType = new QTabWidget(gbLeftTop);
    pcTreeType->setObjectName(QStringLiteral("pcTreeType"));
    pcTreeType->setTabPosition(QTabWidget::South);
    pcTreeType->addTab(tabFirst, QString());
    pcTreeType->addTab(tabSecond, QString());
    auto* groupLayout = new QVBoxLayout(gbLeftTop);
    groupLayout->setContentsMargins(2, 2, 2, 2);
    groupLayout->addWidget(pcTreeType);

    pcBottom = new QTabWidget;
    pcBottom->setObjectName(QStringLiteral("pcBottom"));
    pcBottom->setTabPosition(QTabWidget::South);
    tabScale = new QWidget;
    tabScale->setObjectName(QStringLiteral("tabScale"));
    tabHistory = new QWidget;
    tabHistory->setObjectName(QStringLiteral("tabHistory"));
    ctMain = BuildProportionChart(tabScale);
    ctHistory = BuildHistoryChart(tabHistory);
    pcBottom->addTab(tabScale, QString());
    pcBottom->addTab(tabHistory, QString());

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("spLeftBottom"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(gbLeftTop);
    m_splitter->addWidget(pcBottom);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    for (int page = 0; page < 2; ++page) {
        TTreeList* tree = TreeOfPage(page);
        WindowHelpers::SetTreeStyle(tree, false, true, true, true);
        tree->SetHeaderClickSorting(false);
        ExpenseTypeTree::ToggleOnRightButton(tree, *m_expenseTypes[page]);
        connect(tree, &TTreeList::focusChanged, this,
                [this, tree](const QModelIndex& row) { NodeFocusChanged(tree, row); });
    }
    connect(pcTreeType, &QTabWidget::currentChanged, this, &NavigationPanel::PageChanged);
    ShowPageTabs(false);
}

// The pie over its legend: a list of the slices, largest first, each with its
// colour, amount and share. A list names every slice in full, where the chart's
// own legend would cut the names of a narrow panel to nothing.
QChartView* NavigationPanel::BuildProportionChart(QWidget* page)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    auto* series = new QPieSeries;
    // Room beside the pie for the marks of the large slices.
    series->setPieSize(0.5);
    chart->addSeries(series);
    connect(series, &QPieSeries::hovered, this, &NavigationPanel::SliceHovered);
    connect(chart, &QChart::plotAreaChanged, this, &NavigationPanel::FitPieToArea);
    chart->legend()->hide();
    QChartView* view = ChartViewOn(page, chart, "ctMain");

    lvScaleLegend = new TTreeList(page);
    lvScaleLegend->setObjectName(QStringLiteral("lvScaleLegend"));
    lvScaleLegend->SetColumns({{QString(), 100, true, TTreeList::SortKind::Text},
                               {QString(), 70, true, TTreeList::SortKind::Money}});
    lvScaleLegend->SetHeaderClickSorting(false);
    lvScaleLegend->setHeaderHidden(true);
    lvScaleLegend->setRootIsDecorated(false);
    lvScaleLegend->setSelectionMode(QAbstractItemView::NoSelection);
    lvScaleLegend->setFocusPolicy(Qt::NoFocus);
    lvScaleLegend->header()->setStretchLastSection(false);
    lvScaleLegend->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvScaleLegend->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->setStretchFactor(view, 1);
    layout->addWidget(lvScaleLegend, 0);
    return view;
}

QChartView* NavigationPanel::BuildHistoryChart(QWidget* page)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    auto* series = new QLineSeries;
    series->setPen(QPen(Qt::red, 1.5));
    series->setPointsVisible(true);
    series->setMarkerSize(6);
    chart->addSeries(series);
    auto* dates = new QCategoryAxis;
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    chart->addAxis(dates, Qt::AlignBottom);
    connect(chart, &QChart::plotAreaChanged, this, &NavigationPanel::LabelDates);
    series->attachAxis(dates);
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(amounts);
    return ChartViewOn(page, chart, "ctHistory");
}

// The chart fills the page; its clicks reach eventFilter.
QChartView* NavigationPanel::ChartViewOn(QWidget* page, QChart* chart, const char* name)
{
    auto* view = new QChartView(chart, page);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->viewport()->installEventFilter(this);
    view->setMinimumHeight(60);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    return view;
}

void NavigationPanel::ReloadTexts()
{
    gbLeftTop->setTitle(m_controller.Text(section, QStringLiteral("gbLeftTopCaption")));
    pcBottom->setTabText(ScalePage, m_controller.Text(section, QStringLiteral("tabScaleCaption")));
    pcBottom->setTabText(HistoryPage,
                         m_controller.Text(section, QStringLiteral("tabHistoryCaption")));
    const QString hint = m_controller.Text(section, QStringLiteral("ctMainHint"));
    ctMain->setToolTip(hint);
    ctHistory->setToolTip(hint);
}

// --- trees -----------------------------------------------------------------------------

void NavigationPanel::LoadLeftTrees(const QString& shownUser)
{
    TUserOption* options = m_controller.UserOption.get();
    const bool sameTree = !options || options->ShowInSameTree();
    const bool expanded = options && options->AutoExpend();
    EditLock lock({vtLeftFirst, vtLeftSecond});
    const QSignalBlocker pagesQuiet(pcTreeType);
    m_focusedNode.reset();

    if (sameTree) {
        const QList<ExpenseTypeNode> nodes = m_expenseTypes[0]->LoadExpenseTypeTree(
            shownUser, true, expanded, sharedTreeFilter(options ? options->cTreeType : QString()));
        ExpenseTypeTree::Fill(vtLeftFirst, nodes, expanded);
        ExpenseTypeTree::Fill(vtLeftSecond, {}, false);
        m_pageTypes = {typeOfTree(nodes), QString()};
    } else {
        const bool payoutFirst = options->cFirstShow != incomeFirst;
        const TExpenseType::TypeFilter filters[2] = {
            payoutFirst ? TExpenseType::TypeFilter::PayoutOnly
                        : TExpenseType::TypeFilter::IncomeOnly,
            payoutFirst ? TExpenseType::TypeFilter::IncomeOnly
                        : TExpenseType::TypeFilter::PayoutOnly};
        for (int page = 0; page < 2; ++page) {
            const QList<ExpenseTypeNode> nodes =
                m_expenseTypes[page]->LoadExpenseTypeTree(shownUser, true, expanded, filters[page]);
            ExpenseTypeTree::Fill(TreeOfPage(page), nodes, expanded);
            pcTreeType->setTabText(page, typeNameOfTree(nodes));
            m_pageTypes[page] = typeOfTree(nodes);
        }
    }
    m_sameTree = sameTree;
    ShowPageTabs(!sameTree);
}

void NavigationPanel::ShowPageTabs(bool shown)
{
    // One tree lives on the first page; without tabs no other page can be reached.
    pcTreeType->setTabVisible(1, shown);
    pcTreeType->tabBar()->setVisible(shown);
    if (!shown) {
        pcTreeType->setCurrentIndex(0);
    }
}

void NavigationPanel::ShowFirstTreePage()
{
    const QSignalBlocker quiet(pcTreeType);
    pcTreeType->setCurrentIndex(0);
}

TTreeList* NavigationPanel::TreeOfPage(int page) const
{
    return page == 1 ? vtLeftSecond : vtLeftFirst;
}

int NavigationPanel::ActiveTreePage() const
{
    return m_sameTree ? 0 : pcTreeType->currentIndex();
}

TTreeList* NavigationPanel::ConsultedTree() const
{
    return TreeOfPage(ActiveTreePage());
}

QString NavigationPanel::PageType(int page) const
{
    return page == 0 || page == 1 ? m_pageTypes[page] : QString();
}

const TExpenseTypeInfo* NavigationPanel::FocusedNode() const
{
    m_focusedNode = ExpenseTypeTree::FocusedInfo(ConsultedTree());
    return m_focusedNode ? &*m_focusedNode : nullptr;
}

void NavigationPanel::FocusFirstNode()
{
    TTreeList* tree = ConsultedTree();
    FocusOrReport(tree, tree->Row(0));
}

// Focusing a row reports it through the tree's focus change; a row that already
// has the focus changes nothing, so it is reported here.
void NavigationPanel::FocusOrReport(TTreeList* tree, const QModelIndex& row)
{
    if (!row.isValid()) {
        return;
    }
    if (tree->FocusedRow() == row) {
        NodeFocusChanged(tree, row);
    } else {
        tree->FocusRow(row);
    }
}

// The list is refreshed by whoever hears of the node. A focus change that comes
// while that refresh still runs is reported once it ended, for the node focused then.
void NavigationPanel::NodeFocusChanged(TTreeList* tree, const QModelIndex& row)
{
    if (!row.isValid()) {
        return;
    }
    if (m_reportingFocus) {
        m_pendingFocus = tree;
        return;
    }
    const QScopedValueRollback<bool> reporting(m_reportingFocus, true);
    QPointer<TTreeList> next = tree;
    while (next) {
        m_pendingFocus = nullptr;
        if (const std::optional<TExpenseTypeInfo> node = ExpenseTypeTree::FocusedInfo(next)) {
            emit nodeFocused(*node);
        }
        next = m_pendingFocus;
    }
}

void NavigationPanel::PageChanged(int page)
{
    if (page < 0) {
        return;
    }
    TTreeList* tree = TreeOfPage(page);
    const QModelIndex focused = tree->FocusedRow();
    FocusOrReport(tree, focused.isValid() ? focused : tree->Row(0));
    bool isNumber = false;
    const int type = m_pageTypes[page].toInt(&isNumber);
    emit pageTypeChanged(isNumber ? type : 0);
}

void NavigationPanel::SetFullyExpanded(bool expanded)
{
    const int trees = m_sameTree ? 1 : 2;
    for (int page = 0; page < trees; ++page) {
        TExpenseType& expenseType = *m_expenseTypes[page];
        if (expenseType.IsFullyExpanded() != expanded) {
            expenseType.ToggleExpanded();
        }
        if (expanded) {
            TreeOfPage(page)->expandAll();
        } else {
            TreeOfPage(page)->collapseAll();
        }
    }
}

// --- charts ----------------------------------------------------------------------------

void NavigationPanel::RedrawCharts(const RecordFilter& filter)
{
    ChartData data(m_controller);
    const QList<ChartData::Slice> slices = data.ProportionSlices(filter, FocusedNode());
    const QList<ChartData::Point> points = ChartGrouping::SummedCurve(data.HistoryPoints(filter));
    DrawSlices(slices);
    DrawPoints(points);
}

QString NavigationPanel::OtherSlicesLabel() const
{
    return m_controller.Text(section, QStringLiteral("ctMainOtherSlices"));
}

// The largest slices and one for the rest; each slice's mark shows its share
// where there is room for it, the legend under the pie names them all.
void NavigationPanel::DrawSlices(const QList<ChartData::Slice>& slices)
{
    m_allSlices = slices;
    m_shown = ChartGrouping::LargestSlices(slices, MostSmallSlices, OtherSlicesLabel());
    QChart* chart = ctMain->chart();
    QPieSeries* series = pieOf(ctMain);
    chart->setTitle(QString());
    series->setName(QString());
    series->clear();
    const Money total = totalOf(m_shown.slices);
    const QList<QColor> colours = coloursOf(m_shown);
    for (qsizetype position = 0; position < m_shown.slices.size(); ++position) {
        const ChartData::Slice& slice = m_shown.slices.at(position);
        QPieSlice* pie = series->append(percentText(slice.value, total), slice.value.toDouble());
        pie->setColor(colours.at(position));
    }
    ChartSkin::Apply(ctMain, palette());
    FillLegend();
    FitPieToArea();
}

// One line per slice, largest first: colour, name and amount; the share and,
// for the summed rest, its parts in the line's tool tip. The legend is as high as
// its lines, so that the pie gets the rest of the page.
void NavigationPanel::FillLegend()
{
    const Money total = totalOf(m_shown.slices);
    const QList<QPieSlice*> pies = pieOf(ctMain)->slices();
    lvScaleLegend->Clear();
    for (qsizetype position = m_shown.slices.size() - 1; position >= 0; --position) {
        const ChartData::Slice& slice = m_shown.slices.at(position);
        const QModelIndex row = lvScaleLegend->AddRow({slice.label, slice.value.toText(2)});
        if (position < pies.size()) {
            lvScaleLegend->model()->setData(row, pies.at(position)->color(), Qt::DecorationRole);
        }
        QStringList tip{slice.label + QStringLiteral("  ") + slice.value.toText(2) +
                        QStringLiteral("  (") + percentText(slice.value, total) + QLatin1Char(')')};
        if (position == 0 && m_shown.HasOther()) {
            tip.append(partLines(m_shown.otherParts));
        }
        lvScaleLegend->model()->setData(
            row, Qt::convertFromPlainText(tip.join(QLatin1Char('\n')), Qt::WhiteSpacePre),
            Qt::ToolTipRole);
    }
    const int rows = lvScaleLegend->RowCount();
    const int rowHeight = rows > 0 ? lvScaleLegend->sizeHintForRow(0) : 0;
    lvScaleLegend->setFixedHeight(rows * rowHeight + 2 * lvScaleLegend->frameWidth());
}

// Marks go where they fit beside their slice, within the chart's plot area,
// without touching one another; the largest slices are marked first.
void NavigationPanel::FitPieToArea()
{
    QPieSeries* series = pieOf(ctMain);
    const QList<QPieSlice*> pies = series->slices();
    const QRectF plot = ctMain->chart()->plotArea();
    if (pies.isEmpty() || plot.isEmpty()) {
        return;
    }
    const double radius = series->pieSize() * std::min(plot.width(), plot.height()) / 2;
    const QRectF room(-plot.width() / 2, -plot.height() / 2, plot.width(), plot.height());
    QList<double> values;
    QList<QSizeF> sizes;
    for (const QPieSlice* pie : pies) {
        values.append(pie->value());
        sizes.append(PieLabelLayout::MarkSize(QFontMetricsF(pie->labelFont()).size(0, pie->label())));
    }
    const QList<bool> visible = PieLabelLayout::VisibleMarks(values, sizes, radius, room);
    for (qsizetype position = 0; position < pies.size(); ++position) {
        pies[position]->setLabelVisible(visible[position]);
    }
}

// A slice under the mouse names itself, and the summed slice what it sums; the
// names are the user's text, shown as such.
void NavigationPanel::SliceHovered(QPieSlice* slice, bool entered)
{
    const qsizetype position = pieOf(ctMain)->slices().indexOf(slice);
    if (!entered || position < 0 || position >= m_shown.slices.size()) {
        QToolTip::hideText();
        return;
    }
    const ChartData::Slice& shown = m_shown.slices.at(position);
    QStringList lines{shown.label + QStringLiteral("  ") + shown.value.toText(2) +
                      QStringLiteral("  (") + slice->label() + QLatin1Char(')')};
    if (position == 0 && m_shown.HasOther()) {
        lines.append(partLines(m_shown.otherParts));
    }
    QToolTip::showText(QCursor::pos(),
                       Qt::convertFromPlainText(lines.join(QLatin1Char('\n')), Qt::WhiteSpacePre),
                       ctMain);
}

// One point per booking day, week or month (as ChartGrouping summed them),
// numbered along the axis, which is labelled with the dates as far as they fit;
// the points are marked while few enough to be told apart.
void NavigationPanel::DrawPoints(const QList<ChartData::Point>& points)
{
    m_points = points;
    QChart* chart = ctHistory->chart();
    auto* series = static_cast<QLineSeries*>(chart->series().constFirst());
    auto* amounts = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).constFirst());
    chart->setTitle(QString());
    series->setName(QString());
    series->clear();
    series->clearPointsConfiguration();

    QList<QPointF> xy;
    xy.reserve(points.size());
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> pointColours;
    const bool marked = points.size() <= MostMarkedPoints;
    double highest = 0;
    for (const ChartData::Point& point : points) {
        const double y = point.y.toDouble();
        if (marked) {
            pointColours.insert(int(xy.size()),
                                {{QXYSeries::PointConfiguration::Color, QColor(Qt::blue)}});
        }
        xy.append(QPointF(point.x, y));
        highest = std::max(highest, y);
    }
    series->replace(xy);
    series->setPointsVisible(marked);
    series->setPointsConfiguration(pointColours);
    m_dateLabels = -1;
    LabelDates();
    amounts->setRange(0, highest > 0 ? highest : 1);
    amounts->applyNiceNumbers();
}

// As many date labels as fit side by side under the curve, evenly spread: a
// label squeezed into less room would be cut to nothing, and thousands of them
// would take the chart seconds to lay out.
void NavigationPanel::LabelDates()
{
    QChart* chart = ctHistory->chart();
    auto* dates = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).constFirst());
    // A curve on a page not shown yet has no plot area of its own: the page
    // control's width tells what it will get, and the first showing corrects it.
    const QRectF plot = chart->plotArea();
    const double width =
        ctHistory->isVisible() && !plot.isEmpty() ? plot.width() : pcBottom->width() * 0.8;
    const int labels = DateLabelsThatFit(dates->labelsFont(), width, MostDateLabels);
    if (labels != m_dateLabels) {
        m_dateLabels = labels;
        labelDates(dates, m_points, labels);
    }
}

int NavigationPanel::DateLabelsThatFit(const QFont& font, double width, int most) const
{
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const ChartData::Point& point : m_points) {
        widest = std::max(widest, metrics.horizontalAdvance(point.label));
    }
    // The chart keeps a margin of its own around each label: a stretch needs
    // clearly more than the bare text.
    const int fitting = widest > 0 ? int(width / (widest * 1.4 + dateLabelGap)) : most;
    return std::clamp(fitting, 1, most);
}

// The curve with its date labels for the zoom window, which has room for more of them.
std::unique_ptr<QChart> NavigationPanel::DatedHistoryChart() const
{
    QChart* small = ctHistory->chart();
    const auto* source = static_cast<QLineSeries*>(small->series().constFirst());
    const auto* sourceAmounts = static_cast<QValueAxis*>(small->axes(Qt::Vertical).constFirst());
    auto chart = std::make_unique<QChart>();
    chart->legend()->hide();
    auto* line = new QLineSeries;
    line->setPen(source->pen());
    line->setPointsVisible(source->pointsVisible());
    line->append(source->points());
    chart->addSeries(line);
    auto* dates = new QCategoryAxis;
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    labelDates(dates, m_points, MostZoomedDateLabels);
    chart->addAxis(dates, Qt::AlignBottom);
    line->attachAxis(dates);
    auto* amounts = new QValueAxis;
    amounts->setLabelFormat(sourceAmounts->labelFormat());
    amounts->setRange(sourceAmounts->min(), sourceAmounts->max());
    amounts->setTickCount(sourceAmounts->tickCount());
    chart->addAxis(amounts, Qt::AlignLeft);
    line->attachAxis(amounts);
    return chart;
}

void NavigationPanel::SetChartsVisible(bool visible)
{
    // The splitter would hide the handle of a hidden chart area only at its next
    // layout; it goes at once with the charts.
    pcBottom->setVisible(visible);
    m_splitter->handle(1)->setVisible(visible);
}

bool NavigationPanel::ChartsVisible() const
{
    return !pcBottom->isHidden();
}

void NavigationPanel::SetChartAreaHeight(int height)
{
    const QList<int> sizes = m_splitter->sizes();
    int total = 0;
    for (int size : sizes) {
        total += size;
    }
    if (total <= 0) {
        total = std::max(m_splitter->height(), this->height());
    }
    m_splitter->setSizes({std::max(1, total - height), height});
}

int NavigationPanel::ActiveChartPage() const
{
    return pcBottom->currentIndex();
}

void NavigationPanel::SetActiveChartPage(int page)
{
    if (page == ScalePage || page == HistoryPage) {
        pcBottom->setCurrentIndex(page);
    }
}

// The enlarged pie has room for more slices, each marked with its name; the
// summed slice tells its parts through the property "parts".
std::unique_ptr<QChart> NavigationPanel::NamedProportionChart() const
{
    auto chart = std::make_unique<QChart>();
    auto* named = new QPieSeries;
    const ChartGrouping::GroupedSlices grouped =
        ChartGrouping::LargestSlices(m_allSlices, MostZoomedSlices, OtherSlicesLabel());
    const QList<QColor> colours = coloursOf(grouped);
    for (qsizetype position = 0; position < grouped.slices.size(); ++position) {
        const ChartData::Slice& slice = grouped.slices.at(position);
        QPieSlice* pie = named->append(slice.label, slice.value.toDouble());
        pie->setColor(colours.at(position));
        if (position == 0 && grouped.HasOther()) {
            pie->setProperty("parts", partLines(grouped.otherParts));
        }
    }
    chart->addSeries(named);
    return chart;
}

void NavigationPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        FollowSkin();
    }
}

void NavigationPanel::FollowSkin()
{
    ChartSkin::Apply(ctMain, palette());
    ChartSkin::Apply(ctHistory, palette());
}

bool NavigationPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool onMain = watched == ctMain->viewport();
    if (!onMain && watched != ctHistory->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit chartClicked();
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (ZoomChart && onMain) {
            const std::unique_ptr<QChart> named = NamedProportionChart();
            ZoomChart(ZoomProportion, named.get());
        } else if (ZoomChart) {
            const std::unique_ptr<QChart> dated = DatedHistoryChart();
            ZoomChart(ZoomHistory, dated.get());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
