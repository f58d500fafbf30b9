/*
 * Sets two periods side by side for incomes and payouts. BuildControls puts four date pickers in
 * the top panel, splits each of the two tab pages into a left and a right scroll box with header
 * labels, and adds a chart to the main splitter. The first show fills the pickers with default
 * periods from today. DoStat computes both halves for each kind, lays their lines out on that
 * kind's page and keeps them in m_halves. ShowChart draws the current page's chart from m_halves
 * after each run and on every tab change.
 */
#include "stats/ui/tfrmcontrast.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/systemcontroller.h"
#include "stats/ui/contrastchart.h"

namespace {

const QString section = QStringLiteral("ContrastForm");
// Kind codes passed to Compute and used as keys of m_halves; ShowChart looks them up through
// PageKind of the current tab.
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
// Pixel values: the top of the first placed line, the label width handed to LabelWidthFor, and the
// fixed height of each half's header. chartCategories is the count handed to Largest for the
// chart.
constexpr int firstLine = 10;
constexpr int labelWidth = 100;
constexpr int headerHeight = 25;
constexpr int chartCategories = 10;

QDateEdit* makeDatePicker(const QString& name)
{
    auto* picker = new QDateEdit;
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    return picker;
}

// The lines of one half: its total first, then a heading, then one amount for each category in the
// order the half holds them.
QList<StatLine> linesOf(const QString& totalLabel, const QString& heading,
                        const ContrastStatistics::Half& half)
{
    QList<StatLine> lines{StatLine::Amount(totalLabel, half.total), StatLine::Heading(heading)};
    for (const auto& category : half.categories) {
        lines.append(StatLine::Amount(category.name, category.total));
    }
    return lines;
}

}  // namespace

TfrmContrast::TfrmContrast(TSystemController& controller, QWidget* parent)
    : TfrmBaseStat(controller, parent)
{
    setObjectName(QStringLiteral("TfrmContrast"));
    BuildControls();
    resize(760, 600);
    KeepSizeInOptions(QStringLiteral("frmContrast"));
}

void TfrmContrast::ShowContrast(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmContrast>(controller, parent);
    form->exec();
}

void TfrmContrast::BuildControls()
{
    lbStart = new QLabel;
    lbStart->setObjectName(QStringLiteral("lbStart"));
    lbEnd = new QLabel;
    lbEnd->setObjectName(QStringLiteral("lbEnd"));
    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    dtpStart1 = makeDatePicker(QStringLiteral("dtpStart1"));
    dtpEnd1 = makeDatePicker(QStringLiteral("dtpEnd1"));
    dtpStart2 = makeDatePicker(QStringLiteral("dtpStart2"));
    dtpEnd2 = makeDatePicker(QStringLiteral("dtpEnd2"));
    // Row 0 holds the first period and row 1 the second, each as label, start, "and" label, end.
    // Column 4 takes the spare width, so the pickers stay packed to the left.
    auto* periods = new QGridLayout(plTop);
    periods->setContentsMargins(0, 0, 0, 0);
    periods->addWidget(lbStart, 0, 0);
    periods->addWidget(dtpStart1, 0, 1);
    periods->addWidget(Label3, 0, 2);
    periods->addWidget(dtpEnd1, 0, 3);
    periods->addWidget(lbEnd, 1, 0);
    periods->addWidget(dtpStart2, 1, 1);
    periods->addWidget(Label4, 1, 2);
    periods->addWidget(dtpEnd2, 1, 3);
    periods->setColumnStretch(4, 1);
    setTabOrder(dtpStart1, dtpEnd1);
    setTabOrder(dtpEnd1, dtpStart2);
    setTabOrder(dtpStart2, dtpEnd2);

    // Each page gets a second scroll box on its right. Later code finds the splitter by the page's
    // object name plus "Halves" and the header labels by the names given here.
    SplitPage(tabFirst, ScrollBox1, QStringLiteral("ScrollBox3"), QStringLiteral("plStart1"),
              QStringLiteral("plEnd1"));
    SplitPage(tabSecond, ScrollBox2, QStringLiteral("ScrollBox4"), QStringLiteral("plStart2"),
              QStringLiteral("plEnd2"));
    // SplitPage does not return the boxes it creates, so they are fetched back by object name.
    ScrollBox3 = tabFirst->findChild<QScrollArea*>(QStringLiteral("ScrollBox3"));
    ScrollBox4 = tabSecond->findChild<QScrollArea*>(QStringLiteral("ScrollBox4"));

    m_chart = new ContrastChart;
    spMain->addWidget(m_chart);
    // The first splitter child gets three shares of spare space and the chart two.
    spMain->setStretchFactor(0, 3);
    spMain->setStretchFactor(1, 2);
    // Switching pages redraws the chart for the kind of the page now shown from the stored halves,
    // without computing again.
    connect(pcMain, &QTabWidget::currentChanged, this, [this] { ShowChart(); });
}

void TfrmContrast::SplitPage(QWidget* page, QScrollArea* left, const QString& rightName,
                             const QString& leftHeader, const QString& rightHeader)
{
    // The page's existing scroll box leaves the page layout and becomes the left half of the
    // splitter.
    page->layout()->removeWidget(left);
    auto* right = new QScrollArea;
    right->setObjectName(rightName);
    right->setFrameShape(QFrame::NoFrame);
    auto* rightBox = new QWidget;
    rightBox->setObjectName(rightName + QStringLiteral("Lines"));
    right->setWidget(rightBox);

    auto* halves = new QSplitter(Qt::Horizontal);
    halves->setObjectName(page->objectName() + QStringLiteral("Halves"));
    halves->setChildrenCollapsible(false);
    // Both halves are built alike: a centred, fixed-height header label above its scroll box,
    // which takes the remaining height.
    for (const auto& [scroll, header] : {std::pair{left, leftHeader}, {right, rightHeader}}) {
        auto* half = new QWidget;
        auto* column = new QVBoxLayout(half);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* panel = new QLabel;
        panel->setObjectName(header);
        panel->setTextFormat(Qt::PlainText);
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedHeight(headerHeight);
        column->addWidget(panel);
        column->addWidget(scroll, 1);
        halves->addWidget(half);
    }
    page->layout()->addWidget(halves);
}

void TfrmContrast::DoLoadLanguage()
{
    TfrmBaseStat::DoLoadLanguage();
    TSystemController& controller = Controller();
    setWindowTitle(controller.Text(section, QStringLiteral("Caption")));
    btnStat->setText(controller.Text(section, QStringLiteral("btnStatCaption")));
    lbStart->setText(controller.Text(section, QStringLiteral("lbStartCaption")));
    lbEnd->setText(controller.Text(section, QStringLiteral("lbEndCaption")));
    Label3->setText(AndText());
    Label4->setText(AndText());
}

QString TfrmContrast::AndText() const
{
    return Controller().Text(section, QStringLiteral("lbAnd"));
}

void TfrmContrast::showEvent(QShowEvent* event)
{
    // Default periods are set on the first show only, so periods the user picked survive hiding
    // and showing the window again.
    if (!m_periodsSet) {
        m_periodsSet = true;
        const auto [first, second] = ContrastStatistics::DefaultPeriods(Clock::current().today());
        dtpStart1->setDate(first.start);
        dtpEnd1->setDate(first.end);
        dtpStart2->setDate(second.start);
        dtpEnd2->setDate(second.end);
    }
    TfrmBaseStat::showEvent(event);
    // The halves are re-split after the base show and on every resize, so they follow the tab
    // widget's current width.
    SplitHalves();
}

void TfrmContrast::resizeEvent(QResizeEvent* event)
{
    TfrmBaseStat::resizeEvent(event);
    SplitHalves();
}

void TfrmContrast::SplitHalves()
{
    for (QWidget* page : {tabFirst, tabSecond}) {
        auto* halves = page->findChild<QSplitter*>(page->objectName() + QStringLiteral("Halves"));
        const int width = pcMain->width();
        // The left half is slightly smaller. A width of 760 gives left (761 / 2) − 2 = 378 and
        // right 760 − 378 = 382.
        const int left = (width + 1) / 2 - 2;
        halves->setSizes({left, width - left});
    }
}

ContrastStatistics::Period TfrmContrast::FirstPeriod() const
{
    return {dtpStart1->date(), dtpEnd1->date()};
}

ContrastStatistics::Period TfrmContrast::SecondPeriod() const
{
    return {dtpStart2->date(), dtpEnd2->date()};
}

void TfrmContrast::DoStat()
{
    TSystemController& controller = Controller();
    const auto first = FirstPeriod();
    const auto second = SecondPeriod();
    const QString andText = AndText();
    // Both pages show the same period texts: the plStart labels the first period, the plEnd labels
    // the second.
    for (const char* name : {"plStart1", "plStart2"}) {
        findChild<QLabel*>(QString::fromLatin1(name))
            ->setText(ContrastStatistics::PeriodText(first, andText));
    }
    for (const char* name : {"plEnd1", "plEnd2"}) {
        findChild<QLabel*>(QString::fromLatin1(name))
            ->setText(ContrastStatistics::PeriodText(second, andText));
    }
    for (QScrollArea* scroll : {ScrollBox3, ScrollBox4}) {
        ClearBox(scroll->widget());
    }
    // Results and chart are dropped before computing. A kind that does not get computed then has
    // no entry, and ShowChart clears the chart for it.
    m_halves.clear();
    m_chart->Clear();

    // Captions for totals and the category heading come from the custom statistics form's section
    // of the language file.
    const QString statSection = QStringLiteral("CustomStatForm");
    const QString heading = controller.Text(statSection, QStringLiteral("lbOther"));
    ContrastStatistics contrast(controller);
    for (const QString& kind : {incomeKind, payoutKind}) {
        KindHalves halves;
        halves.first = contrast.Compute(UserName(), kind, first);
        halves.second = contrast.Compute(UserName(), kind, second);
        const QString totalLabel =
            controller.Text(statSection, kind == incomeKind ? QStringLiteral("lbTotalIncomeMoney")
                                                            : QStringLiteral("lbTotalPayoutMoney"));
        const QList<StatLine> firstLines = linesOf(totalLabel, heading, halves.first);
        const QList<StatLine> secondLines = linesOf(totalLabel, heading, halves.second);
        QStringList labels;
        for (const StatLine& line : firstLines + secondLines) {
            labels.append(line.label);
        }
        // Both halves of a kind share one label width computed from all their labels, so the
        // amounts of the two periods line up across the splitter.
        LineMetrics metrics;
        metrics.labelWidth = LabelWidthFor(labels, labelWidth);
        int top = firstLine;
        PlaceLines(BoxOfKind(kind), firstLines, metrics, top);
        // The right box belongs to the same page as the kind's left box: ScrollBox1's page pairs
        // with ScrollBox3, and the other page with ScrollBox4.
        QScrollArea* right = ScrollBoxOfKind(kind) == ScrollBox1 ? ScrollBox3 : ScrollBox4;
        // Each half is placed from firstLine down, independently of where the left half ended.
        top = firstLine;
        PlaceLines(right->widget(), secondLines, metrics, top);
        FitBox(right->widget());
        m_halves.insert(kind, halves);
    }
    ShowChart();
}

void TfrmContrast::ShowChart()
{
    const QString kind = PageKind(pcMain->currentIndex());
    // A page whose kind has no stored halves, as before the first run, shows an empty chart.
    if (!m_halves.contains(kind)) {
        m_chart->Clear();
        return;
    }
    const KindHalves& halves = m_halves[kind];
    const QString andText = AndText();
    // Largest is asked for chartCategories (10) categories across both halves. Each series is
    // named by its period text, built from the current pickers rather than from the last run.
    m_chart->ShowPairs(Controller().Text(section, QStringLiteral("ChartCaption")),
                       ContrastStatistics::PeriodText(FirstPeriod(), andText),
                       ContrastStatistics::PeriodText(SecondPeriod(), andText),
                       ContrastStatistics::Largest(halves.first, halves.second, chartCategories));
}
