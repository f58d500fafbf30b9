#pragma once

#include <QByteArray>

#include "bankimport/statementfile.h"

// Reads a Quicken interchange file of another household ledger: the bank, cash and
// credit card sections (!Type:Bank, !Type:Cash, !Type:CCard, also after !Account
// blocks, which name the account of the entries that follow). A split entry gives
// one line per split. Sections of other kinds are skipped, each with a line saying so.
StatementFile ReadQif(const QByteArray& bytes);
