#pragma once

#include <QString>
#include <QVector>

// The grey model GM(1,1): fits x0(k) = a·z(k) + u to a series of past period
// totals and projects the series into the coming periods. Pure arithmetic in
// double precision; it never touches the store.
//
// A series the model cannot describe gives a forecast of 0 and an error code
// instead of a grade, never a value that is not a finite number:
//   E001  an empty series: nothing to fit;
//   E002  fewer than three values, or a series whose least squares are singular;
//   E003  a development coefficient a of exactly 0;
//   E005  a fitted value of 0, so that its relative error does not exist;
//   E006  any other failure: a constant series (no spread to compare with), or a
//         value of the model that overflowed or is not a number.
// (E007, a line that could not be shown,
// are given by the callers that know those conditions.)
class GreyModel {
public:
    enum class Grade { High, Normal, Low, Poor, None };

    struct Result {
        Grade grade = Grade::None;
        QString errorCode;       // "E002" ... when grade is None; empty otherwise
        double a = 0;            // development coefficient
        double u = 0;            // grey input
        double forecast = 0;     // the sum of the fitted values over the horizon
        double c = 0;            // posterior-error ratio S2 / S1
        double p = 0;            // small-error probability
        QVector<double> fitted;  // x̂0(1) ... x̂0(n + H); empty without a fit
    };

    // Fits the series and sums the model's values over the next `horizon`
    // periods (a negative horizon counts as 0).
    static Result Fit(const QVector<double>& series, int horizon);

    // The failed result with its code.
    static Result Failed(const QString& code);

private:
    static Grade GradeOf(double p, double c);
};
