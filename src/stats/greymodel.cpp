/*
 * Fits the GM(1,1) grey model to a series of amounts. It accumulates the series, solves the least
 * squares for the coefficients a and u over the background values, rebuilds the fitted values plus
 * the horizon beyond them, and grades the fit by the posterior-error ratio C and the small-error
 * probability P. Every failure returns through Failed with a code, so a caller sees either a
 * graded result with finite values or grade None.
 */
#include "stats/greymodel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

double sampleStandardDeviation(const QVector<double>& values)
{
    const double count = values.size();
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / count;
    double squares = 0;
    for (double value : values) {
        squares += (value - mean) * (value - mean);
    }
    // Divides by count - 1; Fit only gets here with n of three or more, which gives at least two
    // residuals.
    return std::sqrt(squares / (count - 1));
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

GreyModel::Result GreyModel::Failed(const QString& code)
{
    Result result;
    result.errorCode = code;
    return result;
}

GreyModel::Grade GreyModel::GradeOf(double p, double c)
{
    // The bands are tried from best to worst, and both limits must hold: p 0.9 with c 0.4 fails
    // High on p and becomes Normal.
    if (p > 0.95 && c < 0.35) {
        return Grade::High;
    }
    if (p > 0.8 && c < 0.5) {
        return Grade::Normal;
    }
    if (p > 0.7 && c < 0.65) {
        return Grade::Low;
    }
    return Grade::Poor;
}

GreyModel::Result GreyModel::Fit(const QVector<double>& x0, int horizon)
{
    const int n = x0.size();
    horizon = std::max(horizon, 0);
    if (n < 1) {
        return Failed(QStringLiteral("E001"));
    }
    if (!std::all_of(x0.begin(), x0.end(), [](double v) { return std::isfinite(v); })) {
        return Failed(QStringLiteral("E006"));
    }

    // The accumulated series and its background values z(k), k = 2 ... n.
    QVector<double> x1(n);
    std::partial_sum(x0.begin(), x0.end(), x1.begin());
    // m is the number of background values; with one or two values d works out to 0, so such
    // series end in E002.
    const double m = n - 1;
    double sz = 0, szz = 0, sx = 0, szx = 0;
    for (int k = 1; k < n; ++k) {
        const double z = -0.5 * (x1[k - 1] + x1[k]);
        sz += z;
        szz += z * z;
        sx += x0[k];
        szx += z * x0[k];
    }
    const double d = m * szz - sz * sz;
    if (d == 0) {
        return Failed(QStringLiteral("E002"));
    }
    Result result;
    result.a = (m * szx - sz * sx) / d;
    result.u = (szz * sx - sz * szx) / d;
    if (!allFinite({d, result.a, result.u})) {
        return Failed(QStringLiteral("E006"));
    }
    if (result.a == 0) {
        return Failed(QStringLiteral("E003"));
    }

    const double a = result.a;
    const double steady = result.u / a;
    const double start = x0[0] - steady;
    // The time response of the accumulated series. Each fitted value is the difference of two
    // neighbours, and beyond n that same difference is written as (1 - e^a)·start·e^(-a(k-1)).
    const auto accumulated = [&](int k) { return start * std::exp(-a * (k - 1)) + steady; };
    result.fitted.resize(n + horizon);
    // The first fitted value is the first observation itself.
    result.fitted[0] = x0[0];
    for (int k = 2; k <= n + horizon; ++k) {
        result.fitted[k - 1] = k <= n ? accumulated(k) - accumulated(k - 1)
                                      : (1 - std::exp(a)) * start * std::exp(-a * (k - 1));
    }

    QVector<double> residuals;
    QVector<double> relative;
    for (int k = 2; k <= n; ++k) {
        const double fitted = result.fitted[k - 1];
        if (fitted == 0) {
            return Failed(QStringLiteral("E005"));
        }
        residuals.append(x0[k - 1] - fitted);
        relative.append(residuals.last() / fitted);
    }
    const double s1 = sampleStandardDeviation(x0);
    const double s2 = sampleStandardDeviation(residuals);
    // A series without spread leaves C undefined, so the fit fails here instead of dividing by 0.
    if (s1 == 0) {
        return Failed(QStringLiteral("E006"));
    }
    result.c = s2 / s1;
    const double meanRelative =
        std::accumulate(relative.begin(), relative.end(), 0.0) / relative.size();
    result.p = 1 - std::fabs(meanRelative);
    // Only the values after index n - 1, which belong to the horizon, make up the forecast; with a
    // horizon of 0 the forecast is 0.
    result.forecast = std::accumulate(result.fitted.begin() + n, result.fitted.end(), 0.0);

    bool finite = allFinite({result.c, result.p, result.forecast});
    for (double value : result.fitted) {
        finite = finite && std::isfinite(value);
    }
    if (!finite) {
        return Failed(QStringLiteral("E006"));
    }
    result.grade = GradeOf(result.p, result.c);
    return result;
}
