#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "stats/exportcolumn.h"

// Reads the export's columns from the current row of a query, each as the kind of
// cell its field calls for: a number for the floating point and decimal fields
// (the money columns), an integer for the integer fields, a text for everything
// else. The field positions and kinds are resolved once, not per row.
class ExportRowReader {
public:
    enum class Kind { Text, Integer, Number };

    // Throws ExportError when the query lacks one of the columns' fields.
    ExportRowReader(const QSqlQuery& query, const QList<ExportColumn>& columns);

    int ColumnCount() const { return m_positions.size(); }
    Kind KindOf(int column) const { return m_kinds.at(column); }
    bool IsDate(int column) const { return m_dates.at(column); }
    // A missing value (NULL) reads as an empty text, 0 or 0.0.
    QString Text(const QSqlQuery& row, int column) const;
    qint64 Integer(const QSqlQuery& row, int column) const;
    double Number(const QSqlQuery& row, int column) const;

private:
    static Kind KindOfType(int metaType);

    QList<int> m_positions;
    QList<Kind> m_kinds;
    QList<bool> m_dates;
};
