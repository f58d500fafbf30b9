/*
 * Computes a user's forecast for one kind. It lists the kind's categories that have records,
 * builds each category's series through ForecastSeries, fits that series with GreyModel, and then
 * does the same for the kind as a whole. A statement or fit failure on one line becomes an error
 * code on that line, so the other categories are still computed. GradeText turns a fit's grade, or
 * its code, into the text the window shows.
 */
#include "stats/forecastcomputation.h"

#include <QSqlQuery>

#include "core/queryerror.h"
#include "core/systemcontroller.h"

namespace {

// The kind code for income; every other kind takes the default payout amount for periods without
// records.
const QString incomeKind = QStringLiteral("0");

}  // namespace

Money ForecastComputation::Line::Forecast() const
{
    // Grade None marks every failed fit, so such a line is read as a zero amount.
    return fit.grade == GreyModel::Grade::None ? Money() : Money::fromDouble(fit.forecast);
}

Money ForecastComputation::KindResult::CategorySum() const
{
    Money sum;
    for (const Line& line : categories) {
        sum += line.Forecast();
    }
    return sum;
}

ForecastComputation::ForecastComputation(TSystemController& controller) : m_controller(controller)
{
}

ForecastComputation::KindResult ForecastComputation::Compute(
    const QString& userName, const QString& kind, const ForecastSeries::Range& range,
    const Settings& settings, const QDate& today, const Progress& progress) const
{
    // The categories with records of the kind. Only which they are matters here,
    // not their sums: a probe per category finds that without reading the records.
    const auto query = m_controller.GetQuery(
        QStringLiteral("select b.Id, b.cName from EXPENSETYPE b where b.cUserName=? and "
                       "b.cType=? and exists (select 1 from EXPENSE a where "
                       "a.cExpenseTypeId=b.Id and a.cUserName=b.cUserName and a.cType=b.cType) "
                       "order by b.cCode, b.Id"),
        {userName, kind});
    // All ids and names are read before any series is built, so the count passed to the progress
    // callback is known from the start.
    QList<std::pair<QString, QString>> categories;
    while (query->next()) {
        categories.append({query->value(0).toString(), query->value(1).toString()});
    }

    KindResult result;
    for (int i = 0; i < categories.size(); ++i) {
        const auto& [id, name] = categories.at(i);
        if (progress) {
            // Positions count from 1: with three categories the callback sees 1 of 3, 2 of 3 and 3
            // of 3.
            progress(name, i + 1, int(categories.size()));
        }
        Line line = Forecast(userName, kind, id, range, settings, today);
        line.name = name;
        result.categories.append(line);
    }
    // An empty category id makes Build sum the whole kind, so the overall line has its own series
    // and need not equal CategorySum.
    result.overall = Forecast(userName, kind, QString(), range, settings, today);
    return result;
}

ForecastComputation::Line ForecastComputation::Forecast(
    const QString& userName, const QString& kind, const QString& categoryId,
    const ForecastSeries::Range& range, const Settings& settings, const QDate& today) const
{
    Line line;
    line.categoryId = categoryId;
    const Money defaultAmount =
        kind == incomeKind ? settings.defaultIncome : settings.defaultPayout;
    try {
        line.series =
            ForecastSeries(m_controller)
                .Build(userName, kind, categoryId, range, settings.mode, defaultAmount, today);
    } catch (const QueryError&) {
        // A failing series statement marks only this line as failed with E006 and skips the fit.
        line.fit = GreyModel::Failed(QStringLiteral("E006"));
        return line;
    }
    // An empty series, for example one built from an empty range, gets E001 without calling the
    // model.
    line.fit = line.series.isEmpty()
                   ? GreyModel::Failed(QStringLiteral("E001"))
                   : GreyModel::Fit(ForecastSeries::Amounts(line.series), settings.horizon);
    return line;
}

QString ForecastComputation::GradeText(const TSystemController& controller,
                                       const GreyModel::Result& fit)
{
    const QString section = QStringLiteral("ForecastForm");
    switch (fit.grade) {
        case GreyModel::Grade::High:
            return controller.Text(section, QStringLiteral("HighPrecision"));
        case GreyModel::Grade::Normal:
            return controller.Text(section, QStringLiteral("NormalPrecision"));
        case GreyModel::Grade::Low:
            return controller.Text(section, QStringLiteral("LowPrecision"));
        case GreyModel::Grade::Poor:
            return controller.Text(section, QStringLiteral("PoorPrecision"));
        case GreyModel::Grade::None:
            break;
    }
    // Only grade None reaches here, giving NoPrecision followed by the code, for example "(E003)".
    return controller.Text(section, QStringLiteral("NoPrecision")) + QLatin1Char('(') +
           fit.errorCode + QLatin1Char(')');
}
