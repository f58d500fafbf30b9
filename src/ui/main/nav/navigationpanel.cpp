#include "ui/main/nav/navigationpanel.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGroupBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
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

QChartView* NavigationPanel::BuildProportionChart(QWidget* page)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    auto* series = new QPieSeries;
    chart->addSeries(series);
    connect(series, &QPieSeries::hovered, this, &NavigationPanel::SliceHovered);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setReverseMarkers(true);
    return ChartViewOn(page, chart, "ctMain");
}

QChartView* NavigationPanel::BuildHistoryChart(QWidget* page)
{
    auto* chart = new QChart;
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    auto* series = new QLineSeries;
    series->setPen(QPen(Qt::red, 2));
    series->setPointsVisible(true);
    series->setMarkerSize(6);
    chart->addSeries(series);
    auto* dates = new QCategoryAxis;
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    dates->setLabelsAngle(-90);
    chart->addAxis(dates, Qt::AlignBottom);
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
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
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
    const QList<ChartData::Point> points = data.HistoryPoints(filter);
    DrawSlices(slices);
    DrawPoints(points);
}

// Each slice's mark shows its share; the legend, under the pie, names the slices
// last to first with their amounts.
void NavigationPanel::DrawSlices(const QList<ChartData::Slice>& slices)
{
    m_slices = slices;
    QChart* chart = ctMain->chart();
    auto* series = static_cast<QPieSeries*>(chart->series().constFirst());
    chart->setTitle(QString());
    series->setName(QString());
    series->clear();
    Money total;
    for (const ChartData::Slice& slice : slices) {
        total += slice.value;
    }
    for (const ChartData::Slice& slice : slices) {
        series->append(percentText(slice.value, total), slice.value.toDouble());
    }
    const QList<QPieSlice*> pies = series->slices();
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        auto* pieMarker = qobject_cast<QPieLegendMarker*>(marker);
        const int position = pieMarker ? int(pies.indexOf(pieMarker->slice())) : -1;
        if (position >= 0) {
            const ChartData::Slice& slice = slices.at(position);
            marker->setLabel(slice.label + QStringLiteral("  ") + slice.value.toText(2));
        }
    }
    FitPieToArea();
}

// The small pie has room for the marks and legend entries of its
// MostMarkedSlices largest slices only (the last ones, as the slices come in
// ascending order), and for none while its area is smaller than
// SmallestMarkedArea: squeezed in, the marks and the legend would take the
// pie's room and still cut every name to nothing. Every slice names itself in
// a tool tip meanwhile, and the zoom window names them all.
void NavigationPanel::FitPieToArea()
{
    QChart* chart = ctMain->chart();
    auto* series = static_cast<QPieSeries*>(chart->series().constFirst());
    const QSize area = ctMain->viewport()->size();
    const bool roomy =
        area.width() >= SmallestMarkedArea.width() && area.height() >= SmallestMarkedArea.height();
    const QList<QPieSlice*> pies = series->slices();
    const qsizetype firstMarked = roomy ? pies.size() - MostMarkedSlices : pies.size();
    for (qsizetype position = 0; position < pies.size(); ++position) {
        pies[position]->setLabelVisible(position >= firstMarked);
    }
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        auto* pieMarker = qobject_cast<QPieLegendMarker*>(marker);
        marker->setVisible(pieMarker && pies.indexOf(pieMarker->slice()) >= firstMarked);
    }
    chart->legend()->setVisible(roomy);
}

// A slice under the mouse names itself, also when it has no mark of its own.
void NavigationPanel::SliceHovered(QPieSlice* slice, bool entered)
{
    const auto* series = static_cast<QPieSeries*>(ctMain->chart()->series().constFirst());
    const qsizetype position = series->slices().indexOf(slice);
    if (!entered || position < 0 || position >= m_slices.size()) {
        QToolTip::hideText();
        return;
    }
    const ChartData::Slice& shown = m_slices.at(position);
    QToolTip::showText(QCursor::pos(),
                       shown.label + QStringLiteral("  ") + shown.value.toText(2) +
                           QStringLiteral("  (") + slice->label() + QLatin1Char(')'),
                       ctMain);
}

// One point per booking day, numbered along the axis, which is labelled with the dates.
// At most MostDateLabels of them are labelled.
void NavigationPanel::DrawPoints(const QList<ChartData::Point>& points)
{
    QChart* chart = ctHistory->chart();
    auto* series = static_cast<QLineSeries*>(chart->series().constFirst());
    auto* dates = static_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).constFirst());
    auto* amounts = static_cast<QValueAxis*>(chart->axes(Qt::Vertical).constFirst());
    chart->setTitle(QString());
    series->setName(QString());
    series->clear();
    series->clearPointsConfiguration();
    for (const QString& label : dates->categoriesLabels()) {
        dates->remove(label);
    }

    // A long curve labels every so many days, evenly spread: thousands of date
    // labels would neither fit under the curve nor be readable, and laying
    // them out would take the chart seconds.
    const qsizetype labelStep =
        std::max<qsizetype>(1, (points.size() + MostDateLabels - 1) / MostDateLabels);
    QList<QPointF> xy;
    xy.reserve(points.size());
    QHash<int, QHash<QXYSeries::PointConfiguration, QVariant>> pointColours;
    double highest = 0;
    for (const ChartData::Point& point : points) {
        const double y = point.y.toDouble();
        pointColours.insert(int(xy.size()),
                            {{QXYSeries::PointConfiguration::Color, QColor(Qt::blue)}});
        if (xy.size() % labelStep == 0) {
            dates->append(point.label, point.x);
        }
        xy.append(QPointF(point.x, y));
        highest = std::max(highest, y);
    }
    series->replace(xy);
    series->setPointsConfiguration(pointColours);
    dates->setStartValue(0);
    dates->setRange(0, points.size() + 1);
    amounts->setRange(0, highest > 0 ? highest : 1);
    amounts->applyNiceNumbers();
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

// The enlarged pie has room to mark each slice with its name: it is drawn from the
// slices themselves, in the colours of the small pie.
std::unique_ptr<QChart> NavigationPanel::NamedProportionChart() const
{
    auto chart = std::make_unique<QChart>();
    auto* named = new QPieSeries;
    const QList<QPieSlice*> shown =
        static_cast<QPieSeries*>(ctMain->chart()->series().constFirst())->slices();
    for (int position = 0; position < m_slices.size(); ++position) {
        const ChartData::Slice& slice = m_slices.at(position);
        QPieSlice* pie = named->append(slice.label, slice.value.toDouble());
        if (position < shown.size()) {
            pie->setColor(shown.at(position)->color());
        }
    }
    chart->addSeries(named);
    chart->legend()->setAlignment(ctMain->chart()->legend()->alignment());
    // Shown even while the small chart has no room for it.
    chart->legend()->setVisible(true);
    return chart;
}

bool NavigationPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool onMain = watched == ctMain->viewport();
    if (!onMain && watched != ctHistory->viewport()) {
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize && onMain) {
        FitPieToArea();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit chartClicked();
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (ZoomChart && onMain) {
            const std::unique_ptr<QChart> named = NamedProportionChart();
            ZoomChart(ZoomProportion, named.get());
        } else if (ZoomChart) {
            ZoomChart(ZoomHistory, ctHistory->chart());
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
