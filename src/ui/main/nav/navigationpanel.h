#pragma once

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "ledger/list/chartdata.h"
#include "ledger/list/chartgrouping.h"
#include "ledger/texpensetypeinfo.h"

class QChart;
class QFont;
class QChartView;
class QPieSlice;
class QGroupBox;
class QSplitter;
class QTabWidget;
class RecordFilter;
class TExpenseType;
class TSystemController;
class TTreeList;

// The left panel of the main window: the category trees that choose what the
// record list shows, and the proportion chart and history curve of that list.
//
// The trees follow the logged-in user's options: one tree of the type filter
// cTreeType when cShowInSameTree is on (page tabs hidden), otherwise a payout and
// an income page ordered by cFirstShow; both limited to TreeLevel and expanded by
// cAutoExpend. The panel decides nothing about the list: it reports the focused
// node and the type of a page the user turns to, and draws the figures ChartData
// computes for the filter it is given.
class NavigationPanel : public QWidget {
    Q_OBJECT
public:
    enum ChartPage { ScalePage = 0, HistoryPage = 1 };
    enum ZoomMode { ZoomProportion = 0, ZoomHistory = 1 };
    // The history curve labels as many of its points as fit under it, at most
    // this many; the zoomed curve at most MostZoomedDateLabels.
    static constexpr int MostDateLabels = 12;
    static constexpr int MostZoomedDateLabels = 6;
    // The curve marks its points while it has no more than this many.
    static constexpr int MostMarkedPoints = 60;
    // The small pie shows this many of its largest slices, the zoomed one this
    // many, each with one more slice for the rest.
    static constexpr int MostSmallSlices = 8;
    static constexpr int MostZoomedSlices = 20;

    explicit NavigationPanel(TSystemController& controller, QWidget* parent = nullptr);
    ~NavigationPanel() override;

    // Rebuilds the trees for the shown user; expansion and focus are lost, the
    // active page stays (the first one when the trees are shown as one). A failing
    // statement throws QueryError with both trees usable again.
    void LoadLeftTrees(const QString& shownUser);
    // Focuses the first node of the active page's tree and reports it, also when
    // it already was the focused one.
    void FocusFirstNode();
    // The focused node of the tree the charts follow (the first tree when the trees
    // are one or the first page is active, else the second); nullptr when none.
    // The pointer stays valid until the next call.
    const TExpenseTypeInfo* FocusedNode() const;
    // The type shown by a page of the trees ("0" income, "1" payout); the first
    // tree's type filter when the trees are one, empty for both types.
    QString PageType(int page) const;
    int ActiveTreePage() const;
    // Turns to the first page of the trees without reporting anything.
    void ShowFirstTreePage();

    // Recomputes both charts for the list's filter. Both figures are read before
    // either chart changes, so a failing statement (QueryError) leaves the charts
    // as they were.
    void RedrawCharts(const RecordFilter& filter);

    void SetChartsVisible(bool visible);
    bool ChartsVisible() const;
    // The height of the chart area under the splitter, while charts are shown.
    void SetChartAreaHeight(int height);
    int ActiveChartPage() const;
    void SetActiveChartPage(int page);  // ScalePage or HistoryPage; others are ignored

    // Expands or collapses the first tree and, when shown, the second; the right
    // mouse button toggles on from there.
    void SetFullyExpanded(bool expanded);

    // Captions and hints from the language file's MainForm section. The page tabs
    // of the trees are captioned by LoadLeftTrees with the types' names.
    void ReloadTexts();

    // Opens the enlarged copy of a chart on a double click: ZoomProportion with a
    // pie of the MostZoomedSlices largest slices and the rest, labelled with the
    // names (the summed slice carries the property "parts", the names and amounts
    // of what it sums), ZoomHistory with a copy of the curve labelled with up to
    // MostZoomedDateLabels dates. The zoom window by default; empty, a double
    // click is only a click.
    std::function<void(int mode, const QChart* chart)> ZoomChart;

signals:
    void nodeFocused(const TExpenseTypeInfo& node);
    // The user turned to a page of the trees: the type position of its tree
    // (0 income, 1 payout). Reported after the page's node.
    void pageTypeChanged(int typePosition);
    // A click on either chart.
    void chartClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    QChartView* BuildProportionChart(QWidget* page);
    QChartView* BuildHistoryChart(QWidget* page);
    QChartView* ChartViewOn(QWidget* page, QChart* chart, const char* name);
    void ShowPageTabs(bool shown);
    TTreeList* TreeOfPage(int page) const;
    TTreeList* ConsultedTree() const;
    void FocusOrReport(TTreeList* tree, const QModelIndex& row);
    void NodeFocusChanged(TTreeList* tree, const QModelIndex& row);
    void PageChanged(int page);
    void SliceHovered(QPieSlice* slice, bool entered);
    void FitPieToArea();
    void DrawSlices(const QList<ChartData::Slice>& slices);
    void FillLegend();
    void DrawPoints(const QList<ChartData::Point>& points);
    void LabelDates();
    int DateLabelsThatFit(const QFont& font, double width, int most) const;
    std::unique_ptr<QChart> DatedHistoryChart() const;
    void FollowSkin();
    QString OtherSlicesLabel() const;
    std::unique_ptr<QChart> NamedProportionChart() const;

    TSystemController& m_controller;
    std::array<std::unique_ptr<TExpenseType>, 2> m_expenseTypes;
    std::array<QString, 2> m_pageTypes;
    bool m_sameTree = true;
    bool m_reportingFocus = false;
    QPointer<TTreeList> m_pendingFocus;
    mutable std::optional<TExpenseTypeInfo> m_focusedNode;
    QList<ChartData::Slice> m_allSlices;   // every slice of the proportion
    ChartGrouping::GroupedSlices m_shown;  // as drawn in ctMain
    QList<ChartData::Point> m_points;      // as drawn in ctHistory
    int m_dateLabels = -1;

    QSplitter* m_splitter = nullptr;
    QGroupBox* gbLeftTop = nullptr;
    QTabWidget* pcTreeType = nullptr;
    QWidget* tabFirst = nullptr;
    QWidget* tabSecond = nullptr;
    TTreeList* vtLeftFirst = nullptr;
    TTreeList* vtLeftSecond = nullptr;
    QTabWidget* pcBottom = nullptr;
    QWidget* tabScale = nullptr;
    QWidget* tabHistory = nullptr;
    QChartView* ctMain = nullptr;
    TTreeList* lvScaleLegend = nullptr;
    QChartView* ctHistory = nullptr;
};
