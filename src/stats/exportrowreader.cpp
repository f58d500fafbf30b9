#include "stats/exportrowreader.h"

#include <QMetaType>
#include <QSqlField>
#include <QSqlRecord>

#include "stats/exporterror.h"

ExportRowReader::ExportRowReader(const QSqlQuery& query, const QList<ExportColumn>& columns)
{
    const QSqlRecord record = query.record();
    for (const ExportColumn& column : columns) {
        const int position = record.indexOf(column.field);
        if (position < 0) {
            throw ExportError(QStringLiteral("no field %1").arg(column.field));
        }
        m_positions.append(position);
        m_kinds.append(KindOfType(record.field(position).metaType().id()));
        m_dates.append(column.isDate);
    }
}

// The kind follows the field's declared type, not the value of one row: SQLite
// stores a whole amount of a NUMERIC column as an integer, and it must still
// become a number cell like every other amount.
ExportRowReader::Kind ExportRowReader::KindOfType(int metaType)
{
    switch (metaType) {
        case QMetaType::Double:
        case QMetaType::Float:
            return Kind::Number;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return Kind::Integer;
        default:
            return Kind::Text;
    }
}

QString ExportRowReader::Text(const QSqlQuery& row, int column) const
{
    return row.value(m_positions.at(column)).toString();
}

qint64 ExportRowReader::Integer(const QSqlQuery& row, int column) const
{
    return row.value(m_positions.at(column)).toLongLong();
}

double ExportRowReader::Number(const QSqlQuery& row, int column) const
{
    return row.value(m_positions.at(column)).toDouble();
}
