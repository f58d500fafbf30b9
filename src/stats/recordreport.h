#pragma once

#include <QList>
#include <QString>

#include "core/money.h"
#include "ledger/list/sqlcondition.h"
#include "stats/reportmoneyformat.h"

class ReportLayout;
class TSystemController;

// The record report: the rows of a record statement (fields cType, cTypeName,
// ExpenseTypeName, MoneyTypeName, fMoney, dDate, cRemark) in groups by kind,
// each with its column heads and the sum of its amounts. The statement is run
// again on its own, with its bound values; a failure throws QueryError.
class RecordReport {
public:
    static constexpr qreal CategoryWidth = 40.0;
    static constexpr qreal MoneyTypeWidth = 30.0;
    static constexpr qreal AmountWidth = 35.0;
    static constexpr qreal DateWidth = 25.0;
    static constexpr qreal RemarkWidth = 60.0;

    struct Line {
        QString type;
        QString typeName;
        QString category;
        QString moneyType;
        Money amount;
        QString date;
        QString remark;
    };

    explicit RecordReport(TSystemController& controller);

    QList<Line> Load(const SqlCondition& statement) const;
    void Build(const QList<Line>& lines, const QString& title, ReportLayout& layout) const;
    // The column heads in print order; the main window's list titles where a list
    // column names the head's field.
    QStringList Heads() const;

private:
    void AddGroupHeader(const QString& typeName, const QStringList& heads,
                        ReportLayout& layout) const;
    void AddLine(const Line& line, const ReportMoneyFormat& format, ReportLayout& layout) const;
    void AddGroupFooter(Money sum, const ReportMoneyFormat& format, ReportLayout& layout) const;

    TSystemController& m_controller;
};
