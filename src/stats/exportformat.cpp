/*
 * Resolves the file's format. An extension already present in the name wins; otherwise the
 * dialog's filter index picks the format and its extension is appended to the name.
 */
#include "stats/exportformat.h"

namespace {

// Positions match the dialog's filter indexes, and KindOfName tests the extensions in this same
// order.
constexpr ExportFormat::Kind kindsInDialogOrder[] = {
    ExportFormat::Kind::Xls, ExportFormat::Kind::Xlsx, ExportFormat::Kind::Csv};

}  // namespace

ExportFormat::ExportFormat(const QString& chosenName, int chosenFilter) : m_fileName(chosenName)
{
    if (KindOfName(chosenName, m_kind)) {
        return;
    }
    const int kinds = int(std::size(kindsInDialogOrder));
    // For example, the name "report" with filter 2 becomes report.csv, and with filter -1 or 5 it
    // becomes report.xls.
    m_kind =
        chosenFilter >= 0 && chosenFilter < kinds ? kindsInDialogOrder[chosenFilter] : Kind::Xls;
    m_fileName += Extension(m_kind);
}

QString ExportFormat::Extension(Kind kind)
{
    switch (kind) {
        case Kind::Xlsx:
            return QStringLiteral(".xlsx");
        case Kind::Csv:
            return QStringLiteral(".csv");
        case Kind::Xls:
            break;
    }
    return QStringLiteral(".xls");
}

bool ExportFormat::KindOfName(const QString& name, Kind& kind)
{
    const QString trimmed = name.trimmed();
    for (const Kind candidate : kindsInDialogOrder) {
        if (trimmed.endsWith(Extension(candidate), Qt::CaseInsensitive)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}
