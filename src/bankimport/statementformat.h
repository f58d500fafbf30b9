#pragma once

#include <QByteArray>
#include <QString>

#include "bankimport/statementfile.h"

// The format of a statement file, from its first bytes (a few KiB are enough) and,
// where the content leaves it open, its name. What the content says wins over the
// name: a spreadsheet or a PDF saved as ".csv" is Unknown, not CSV.
StatementFormat DetectStatementFormat(const QByteArray& head, const QString& fileName);
