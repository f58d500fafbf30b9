/*
 * Forecasts each category's income and payout for the shown user, by week or by month, and shows
 * the result on the income and payout pages of the base statistics window with a chart beside
 * them. Options are read once, on the first show. The records' date range is read then and again
 * whenever the shown user changes. DoStat runs ForecastComputation for both kinds, places the
 * kind's totals plus one line per category, and saves the settings it ran with. Each forecast
 * field carries its kind and line index as properties, so focusing it charts that line; switching
 * pages charts the page's overall series.
 */
#include "stats/ui/tfrmforecast.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "budget/moneydisplayformat.h"
#include "core/clock.h"
#include "core/constclass.h"
#include "core/systemcontroller.h"
#include "core/ui/moneyedit.h"
#include "core/ui/wholenumberedit.h"
#include "stats/ui/forecastchart.h"
#include "users/tuseroption.h"

namespace {

const QString section = QStringLiteral("ForecastForm");
const QString incomeKind = QStringLiteral("0");
const QString payoutKind = QStringLiteral("1");
constexpr int firstLine = 5;
// Lines are lineStep apart and lineHeight tall, leaving 2 pixels between rows.
constexpr int lineStep = 22;
constexpr int lineHeight = 20;
constexpr int minimumLabelWidth = 180;
constexpr int fieldWidth = 120;
constexpr int gap = 5;
constexpr int overallLabelWidth = 60;
constexpr int gradeWidth = 200;
// Highest horizon the days field accepts and the largest value LoadOptions takes from the options.
constexpr int maximumHorizon = 99;
// Dynamic properties set on each forecast field so FocusChanged knows which series to chart.
const char* kindProperty = "ForecastKind";
const char* lineProperty = "ForecastLine";
// Line index marking the kind's own overall series rather than a category. Category indexes start
// at 0, so -1 never clashes with them.
constexpr int overallLine = -1;

// The processing notice goes when the computation ends, also when it fails.
class ProcessingNotice {
public:
    explicit ProcessingNotice(TSystemController& controller) : m_controller(controller) {}
    ~ProcessingNotice() { m_controller.HideProcessing(); }

private:
    TSystemController& m_controller;
};

}  // namespace

TfrmForecast::TfrmForecast(TSystemController& controller, QWidget* parent)
    : TfrmBaseStat(controller, parent)
{
    setObjectName(QStringLiteral("TfrmForecast"));
    BuildControls();
    resize(760, 640);
    KeepSizeInOptions(QStringLiteral("frmForecast"));
}

// exec blocks until the window closes.
void TfrmForecast::ShowForecast(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmForecast>(controller, parent);
    form->exec();
}

// Looks up a caption under this form's section of the language texts.
QString TfrmForecast::Text(const char* element) const
{
    return Controller().Text(section, QString::fromLatin1(element));
}

void TfrmForecast::BuildControls()
{
    gbOther = new QGroupBox(plTop);
    gbOther->setObjectName(QStringLiteral("gbOther"));
    rbByWeek = new QRadioButton;
    rbByWeek->setObjectName(QStringLiteral("rbByWeek"));
    rbByMonth = new QRadioButton;
    rbByMonth->setObjectName(QStringLiteral("rbByMonth"));
    lbForecastType = new QLabel;
    lbForecastType->setObjectName(QStringLiteral("lbForecastType"));
    edtDays = new WholeNumberEdit(0, maximumHorizon);
    edtDays->setObjectName(QStringLiteral("edtDays"));
    edtDays->setMaximumWidth(60);
    lbDefault = new QLabel;
    lbDefault->setObjectName(QStringLiteral("lbDefault"));
    lbIncome = new QLabel;
    lbIncome->setObjectName(QStringLiteral("lbIncome"));
    lbPayout = new QLabel;
    lbPayout->setObjectName(QStringLiteral("lbPayout"));
    // The income and payout fields take their decimals and grouping from the main window's money
    // display format.
    const MoneyDisplayFormat format(
        Controller().Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    for (MoneyEdit** edit : {&edtIncome, &edtPayout}) {
        *edit = new MoneyEdit;
        (*edit)->SetLimits(11, format.Decimals());
        (*edit)->SetDisplayFormat(format.Decimals(), format.Grouped());
        (*edit)->setMaximumWidth(fieldWidth);
    }
    edtIncome->setObjectName(QStringLiteral("edtIncome"));
    edtPayout->setObjectName(QStringLiteral("edtPayout"));
    lbIncome->setBuddy(edtIncome);
    lbPayout->setBuddy(edtPayout);

    // The date range follows the records; it is kept, not edited.
    lbDateRange = new QLabel(gbOther);
    lbDateRange->setObjectName(QStringLiteral("lbDateRange"));
    lbFrom = new QLabel(gbOther);
    lbFrom->setObjectName(QStringLiteral("lbFrom"));
    lbTo = new QLabel(gbOther);
    lbTo->setObjectName(QStringLiteral("lbTo"));
    dtpFrom = new QDateEdit(gbOther);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new QDateEdit(gbOther);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{lbDateRange, lbFrom, lbTo, dtpFrom, dtpTo}) {
        hidden->hide();
    }

    // Row 0 holds the week/month choice and the horizon, row 1 the default text, and row 2 the
    // default income and payout. Column 4 stretches, so the fields stay packed at the left.
    auto* grid = new QGridLayout(gbOther);
    grid->addWidget(rbByWeek, 0, 0);
    grid->addWidget(rbByMonth, 0, 1);
    grid->addWidget(lbForecastType, 0, 2, Qt::AlignRight);
    grid->addWidget(edtDays, 0, 3);
    grid->addWidget(lbDefault, 1, 0, 1, 4);
    grid->addWidget(lbIncome, 2, 0, Qt::AlignRight);
    grid->addWidget(edtIncome, 2, 1);
    grid->addWidget(lbPayout, 2, 2, Qt::AlignRight);
    grid->addWidget(edtPayout, 2, 3);
    grid->setColumnStretch(4, 1);
    auto* top = new QVBoxLayout(plTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(gbOther);
    // Tab moves from the mode through the horizon and the amounts to the Stat button.
    setTabOrder(rbByWeek, rbByMonth);
    setTabOrder(rbByMonth, edtDays);
    setTabOrder(edtDays, edtIncome);
    setTabOrder(edtIncome, edtPayout);
    setTabOrder(edtPayout, btnStat);

    m_chart = new ForecastChart;
    spMain->addWidget(m_chart);
    // The splitter's first and second widgets share its space 3 to 2.
    spMain->setStretchFactor(0, 3);
    spMain->setStretchFactor(1, 2);

    // Auto-exclusive radio buttons in one group box switch together. Checking either one toggles
    // rbByWeek, so this one connection covers both.
    connect(rbByWeek, &QRadioButton::toggled, this, &TfrmForecast::ModeChanged);
    // A page change charts that page's overall series.
    connect(pcMain, &QTabWidget::currentChanged, this,
            [this](int page) { ShowChart(PageKind(page), overallLine); });
    // Focus changes anywhere in the application arrive here; FocusChanged ignores widgets of other
    // windows.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TfrmForecast::DoLoadLanguage()
{
    TfrmBaseStat::DoLoadLanguage();
    setWindowTitle(Text("Caption"));
    btnStat->setText(Text("btnStatCaption"));
    gbOther->setTitle(Text("lbOtherCaption"));
    rbByWeek->setText(Text("rbByWeekCaption"));
    rbByMonth->setText(Text("rbByMonthCaption"));
    lbIncome->setText(Text("lbIncomeCaption"));
    lbPayout->setText(Text("lbPayoutCaption"));
    lbDateRange->setText(Text("lbDateRangeCaption"));
    lbFrom->setText(Text("lbFromCaption"));
    lbTo->setText(Text("lbToCaption"));
    // The mode-dependent captions are set through ModeChanged, so they follow the current language
    // too.
    ModeChanged();
}

void TfrmForecast::ModeChanged()
{
    const bool byWeek = rbByWeek->isChecked();
    lbForecastType->setText(Text(byWeek ? "lbForecastByWeekCaption" : "lbForecastByMonthCaption"));
    lbDefault->setText(Text(byWeek ? "lbWeekDefaultCaption" : "lbMonthDefaultCaption"));
}

void TfrmForecast::showEvent(QShowEvent* event)
{
    // Options and the range are loaded on the first show only, so later shows keep what the user
    // has set since.
    if (!m_optionsLoaded) {
        m_optionsLoaded = true;
        LoadOptions();
        ReadRange();
    }
    TfrmBaseStat::showEvent(event);
}

void TfrmForecast::LoadOptions()
{
    TUserOption* options = Controller().UserOption.get();
    // Used when there are no user options: one week and no default amounts.
    int horizon = 1;
    bool byMonth = false;
    Money income;
    Money payout;
    if (options) {
        RunCommand([&] {
            // A horizon never chosen (0) would forecast nothing: one period is asked then.
            horizon = std::clamp(options->GetOptionInt(QStringLiteral("ForecastDays")), 0,
                                 maximumHorizon);
            // For example, a stored 150 clamps to 99, and a stored 0 or negative value becomes 0
            // and then 1.
            horizon = horizon > 0 ? horizon : 1;
            byMonth = options->GetOptionInt(QStringLiteral("cDefaultForecastType")) == 1;
            income = options->GetOptionMoney(QStringLiteral("ForecastDefaultIncome"));
            payout = options->GetOptionMoney(QStringLiteral("ForecastDefaultPayout"));
        });
    }
    edtDays->SetValue(horizon);
    (byMonth ? rbByMonth : rbByWeek)->setChecked(true);
    edtIncome->SetValue(income);
    edtPayout->SetValue(payout);
    ModeChanged();
}

ForecastComputation::Settings TfrmForecast::Settings() const
{
    ForecastComputation::Settings settings;
    settings.mode =
        rbByMonth->isChecked() ? ForecastSeries::Mode::ByMonth : ForecastSeries::Mode::ByWeek;
    // An empty days field gives horizon 0.
    settings.horizon = edtDays->Value().value_or(0);
    settings.defaultIncome = edtIncome->Amount();
    settings.defaultPayout = edtPayout->Amount();
    return settings;
}

// Writes the same keys LoadOptions reads; by month is stored as 1 and by week as 0. Without user
// options nothing is saved.
void TfrmForecast::SaveOptions(const ForecastComputation::Settings& settings)
{
    TUserOption* options = Controller().UserOption.get();
    if (!options) {
        return;
    }
    options->SetOptionInt(QStringLiteral("ForecastDays"), settings.horizon);
    options->SetOptionInt(QStringLiteral("cDefaultForecastType"),
                          settings.mode == ForecastSeries::Mode::ByMonth ? 1 : 0);
    options->SetOptionMoney(QStringLiteral("ForecastDefaultIncome"), settings.defaultIncome);
    options->SetOptionMoney(QStringLiteral("ForecastDefaultPayout"), settings.defaultPayout);
}

void TfrmForecast::ReadRange()
{
    // m_range is handed to every Compute in DoStat; the hidden date edits only mirror it.
    RunCommand([this] {
        m_range = ForecastSeries(Controller()).LoadRange(UserName());
        dtpFrom->setDate(m_range.first);
        dtpTo->setDate(m_range.last);
    });
}

// The new user's own date range is read before the forecast is redone.
void TfrmForecast::ShownUserChanged()
{
    ReadRange();
    Stat();
}

void TfrmForecast::DoStat()
{
    TSystemController& controller = Controller();
    const ForecastComputation::Settings settings = Settings();
    // Old results and the chart are cleared first, so a failing computation leaves neither showing
    // stale data.
    m_results.clear();
    m_chart->Clear();
    {
        ProcessingNotice notice(controller);
        const QString predicting = Text("Predicting");
        const auto progress = [&](const QString& name, int position, int count) {
            // The name replaces %s in the caption, and the percentage is position*100/count: for
            // example, 3 of 12 gives 25.
            controller.ShowProcessing(QString(predicting).replace(QStringLiteral("%s"), name),
                                      position * 100 / count);
        };
        const ForecastComputation computation(controller);
        // One date serves both kinds, so income and payout are forecast from the same day.
        const QDate today = Clock::current().today();
        for (const QString& kind : {incomeKind, payoutKind}) {
            m_results.insert(
                kind, computation.Compute(UserName(), kind, m_range, settings, today, progress));
        }
    }
    // The label column must fit both total captions and every category name of both kinds.
    QStringList names{Text("lbTotalIncomeMoney"), Text("lbTotalPayoutMoney")};
    for (const auto& result : m_results) {
        for (const auto& line : result.categories) {
            names.append(line.name);
        }
    }
    m_labelWidth = LabelWidthFor(names, minimumLabelWidth);
    for (auto result = m_results.cbegin(); result != m_results.cend(); ++result) {
        PlaceKind(result.key(), result.value());
    }
    // Settings are saved only after both kinds have been computed; a throw above skips saving
    // them.
    SaveOptions(settings);
    ShowChart(PageKind(pcMain->currentIndex()), overallLine);
}

// With m_labelWidth 180, for example, the fields start at 185, the grades at 310 (185+120+5), the
// overall amount at 375 (310+60+5) and its grade at 500.
void TfrmForecast::PlaceKind(const QString& kind, const ForecastComputation::KindResult& result)
{
    TSystemController& controller = Controller();
    QWidget* box = BoxOfKind(kind);
    const int fieldLeft = m_labelWidth + gap;
    const int gradeLeft = fieldLeft + fieldWidth + gap;

    // The totals: the categories' forecasts added up, then the kind's own series.
    int top = firstLine;
    PlaceLabel(box, Text(kind == incomeKind ? "lbTotalIncomeMoney" : "lbTotalPayoutMoney"),
               QRect(0, top, m_labelWidth, lineHeight), Qt::AlignRight);
    // The left amount is the sum of the categories' forecasts. The right one is the forecast of
    // the kind's own series, tagged with overallLine so focusing it charts that series.
    PlaceAmount(box, result.CategorySum(), QRect(fieldLeft, top, fieldWidth, lineHeight));
    PlaceLabel(box, Text("PreditionAllResultCaption"),
               QRect(gradeLeft, top, overallLabelWidth, lineHeight), Qt::AlignRight);
    const int overallLeft = gradeLeft + overallLabelWidth + gap;
    MoneyEdit* overall = PlaceAmount(box, result.overall.Forecast(),
                                     QRect(overallLeft, top, fieldWidth, lineHeight));
    overall->setProperty(kindProperty, kind);
    overall->setProperty(lineProperty, overallLine);
    PlaceLabel(box,
               Text("PrecisionCaption") + QLatin1Char(':') +
                   ForecastComputation::GradeText(controller, result.overall.fit) +
                   QLatin1Char(')'),
               QRect(overallLeft + fieldWidth + gap, top, gradeWidth, lineHeight), Qt::AlignLeft);

    top += lineStep;
    // A heading row follows: the category caption taken from the custom statistics texts, centred,
    // and the precision column's caption.
    PlaceLabel(box, controller.Text(QStringLiteral("CustomStatForm"), QStringLiteral("lbOther")),
               QRect(0, top, m_labelWidth, lineHeight), Qt::AlignHCenter);
    PlaceLabel(box, Text("PrecisionCaption"), QRect(gradeLeft, top, fieldWidth, lineHeight),
               Qt::AlignLeft);

    // Category lines follow the heading, one lineStep apart, each tagged with its index into
    // result.categories.
    for (int i = 0; i < result.categories.size(); ++i) {
        top += lineStep;
        PlaceLine(box, top, kind, i, result.categories.at(i));
    }
}

void TfrmForecast::PlaceLine(QWidget* box, int top, const QString& kind, int index,
                             const ForecastComputation::Line& line)
{
    const int fieldLeft = m_labelWidth + gap;
    Money forecast;
    QString grade;
    // A line whose forecast throws a std::exception still gets its row, with a default Money
    // amount and the grade text of a failed fit.
    try {
        forecast = line.Forecast();
        grade = ForecastComputation::GradeText(Controller(), line.fit);
    } catch (const std::exception&) {
        forecast = Money();
        grade =
            ForecastComputation::GradeText(Controller(), GreyModel::Failed(QStringLiteral("E007")));
    }
    PlaceLabel(box, line.name, QRect(0, top, m_labelWidth, lineHeight), Qt::AlignRight);
    MoneyEdit* field = PlaceAmount(box, forecast, QRect(fieldLeft, top, fieldWidth, lineHeight));
    field->setProperty(kindProperty, kind);
    field->setProperty(lineProperty, index);
    PlaceLabel(box, grade, QRect(fieldLeft + fieldWidth + gap, top, gradeWidth, lineHeight),
               Qt::AlignLeft);
}

void TfrmForecast::FocusChanged(QWidget* now)
{
    // Widgets of other windows, and widgets without the line property, leave the chart as it is.
    if (!now || now->window() != this || !now->property(lineProperty).isValid()) {
        return;
    }
    ShowChart(now->property(kindProperty).toString(), now->property(lineProperty).toInt());
}

void TfrmForecast::ShowChart(const QString& kind, int index)
{
    const auto result = m_results.constFind(kind);
    // An unknown kind, or an index past the categories, clears the chart. The overallLine index
    // (-1) passes this test and picks the kind's own series.
    if (result == m_results.cend() || index >= int(result->categories.size())) {
        m_chart->Clear();
        return;
    }
    const bool overall = index == overallLine;
    const ForecastComputation::Line& line =
        overall ? result->overall : result->categories.at(index);
    const QString language = Controller().CurrentUserLanguage();
    // An overall chart is titled with the kind's name in the user's language; a category chart is
    // titled with the category's name.
    QString title = overall ? (kind == incomeKind ? TConstClass::incomeName(language)
                                                  : TConstClass::payoutName(language))
                            : line.name;
    // A fit graded None gets its grade text added to the title.
    if (line.fit.grade == GreyModel::Grade::None) {
        title += QStringLiteral(": ") + ForecastComputation::GradeText(Controller(), line.fit);
    }
    m_chart->ShowLine(
        title, line.series, line.fit,
        {Text("ChartPastCaption"), Text("ChartFittedCaption"), Text("ChartForecastCaption")});
}
