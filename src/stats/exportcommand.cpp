/*
 * Drives an export from a list query. MoveToFirstRow puts the query on its first row, Run asks for
 * a file through the controller's prompter, and Write hands the query and the six record columns
 * to the xlsx, csv or xls writer chosen by the resolved format. Only ExportError is caught and
 * shown; a QueryError from re-running the query reaches the caller.
 */
#include "stats/exportcommand.h"

#include <QDir>
#include <QSqlError>

#include "backup/dialogfilter.h"
#include "core/prompter.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "stats/csvexport.h"
#include "stats/exporterror.h"
#include "stats/exportformat.h"
#include "stats/xlsexport.h"
#include "stats/xlsxexport.h"

ExportCommand::ExportCommand(TSystemController& controller) : m_controller(controller) {}

void ExportCommand::Run(QSqlQuery& query)
{
    // An inactive or empty query returns before any dialog is shown.
    if (!MoveToFirstRow(query)) {
        return;
    }
    Prompter* prompter = m_controller.GetPrompter();
    if (!prompter) {
        return;
    }
    // Stays -1 until the dialog sets it. ExportFormat maps any index outside its list to .xls.
    int chosenFilter = -1;
    const QString chosenName = prompter->getSaveFileNameAndFilter(
        m_controller.SystemMessage(QStringLiteral("Export_DialogCaption")), QDir::homePath(),
        DialogFilter::FromLanguageText(
            m_controller.SystemMessage(QStringLiteral("Export_FileFilter"))),
        chosenFilter);
    // A cancelled or blank name writes nothing.
    if (chosenName.trimmed().isEmpty()) {
        return;
    }
    // Built here only for the error text, so the message names the file with the extension that
    // Write would add.
    const ExportFormat format(chosenName, chosenFilter);
    try {
        Write(query, chosenName, chosenFilter, RecordColumns());
    } catch (const ExportError& error) {
        m_controller.ShowError(
            TextFormat::format(m_controller.SystemMessage(QStringLiteral("Export_WriteError")),
                               {QDir::toNativeSeparators(format.FileName()), error.Reason()}));
    }
}

void ExportCommand::Write(QSqlQuery& query, const QString& chosenName, int chosenFilter,
                          const QList<ExportColumn>& columns)
{
    const ExportFormat format(chosenName, chosenFilter);
    switch (format.FormatKind()) {
        case ExportFormat::Kind::Xlsx:
            XlsxExport::Write(query, format.FileName(), columns);
            return;
        case ExportFormat::Kind::Csv:
            CsvExport::Write(query, format.FileName(), columns);
            return;
        case ExportFormat::Kind::Xls:
            XlsExport::WriteQueryToXLS(query, format.FileName(), columns);
            return;
    }
}

QList<ExportColumn> ExportCommand::RecordColumns() const
{
    static const char* const fields[] = {"cTypeName", "ExpenseTypeName", "MoneyTypeName",
                                         "fMoney",    "dDate",           "cRemark"};
    const auto language = m_controller.LanguageRoot();
    const QList<LanguageColumn> described =
        language ? language->columns(QStringLiteral("MainForm")) : QList<LanguageColumn>();
    QList<ExportColumn> columns;
    // Titles are taken by position. If the language file lists fewer columns, the rest get an
    // empty title: with four described columns, dDate and cRemark have none.
    for (int column = 0; column < int(std::size(fields)); ++column) {
        ExportColumn export_;
        export_.title = column < described.size() ? described.at(column).title : QString();
        export_.field = QString::fromLatin1(fields[column]);
        export_.isDate = export_.field == QLatin1String("dDate");
        columns.append(export_);
    }
    return columns;
}

// The list query may have been read already; a query that only reads forward
// is run again to start from its first row.
bool ExportCommand::MoveToFirstRow(QSqlQuery& query)
{
    if (!query.isActive()) {
        return false;
    }
    if (query.isForwardOnly()) {
        // A forward-only query already past its start is executed again; one still before its
        // first row just advances.
        if (query.at() != QSql::BeforeFirstRow && !query.exec()) {
            throw QueryError(
                m_controller.SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")) +
                query.lastError().text());
        }
        return query.next();
    }
    return query.first();
}
