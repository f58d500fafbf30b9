#pragma once

#include <QDate>
#include <QString>

// What the custom query looks for. Every part may be left unset; an unset part
// narrows nothing. The comparisons are positions in the language file's lists
// cbMoneyCondition and cbDateCondition, whose order is fixed.
struct CustomQueryConditions {
    enum AmountComparison {
        NoAmount = -1,
        Greater,
        Equal,
        Less,
        LessOrEqual,
        NotEqual,
        GreaterOrEqual,
        Between,
        NotBetween
    };
    enum DateComparison { NoDate = -1, On, OnOrBefore, OnOrAfter, NotOn, DateBetween };

    int kind = -1;          // -1 either, 0 income, 1 payout
    QString moneyTypeCode;  // empty: any money type

    // The chosen category; its records and those of every category below it count,
    // of its own kind only. An empty code: no category chosen.
    QString categoryId;
    QString categoryCode;
    QString categoryKind;
    QString categoryName;

    int amountComparison = NoAmount;
    // The amounts as typed: a point and no grouping; an empty text reads as 0.
    QString amount;
    QString amount2;

    // The date condition counts only while ticked and a comparison is chosen.
    bool dateChecked = false;
    int dateComparison = NoDate;
    QDate date;
    QDate date2;

    QString remark;  // trimmed before use; matched anywhere in the remark

    QString shownUser;      // whose records, unless allUsers
    bool allUsers = false;  // the administrator's all-data tab

    bool HasCategory() const { return !categoryCode.isEmpty(); }
    bool HasAmount() const { return amountComparison >= Greater && amountComparison <= NotBetween; }
    bool HasDate() const
    {
        return dateChecked && dateComparison >= On && dateComparison <= DateBetween;
    }
    static bool IsAmountRange(int comparison)
    {
        return comparison == Between || comparison == NotBetween;
    }
    static bool IsDateRange(int comparison) { return comparison == DateBetween; }
    // Only one kind can match: a kind or a category is chosen.
    bool SingleKind() const { return kind == 0 || kind == 1 || HasCategory(); }
};
