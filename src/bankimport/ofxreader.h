#pragma once

#include <QString>

#include "bankimport/statementfile.h"

// Reads a bank's OFX or QFX download (OFX 1.x SGML or 2.x XML) through libofx:
// every bank or credit card transaction becomes a line with its posting date, its
// signed amount, its name and memo as remark and its account's name.
StatementFile ReadOfx(const QString& path);
