#pragma once

#include <QString>
#include <QStringList>

// A ledger file examined without changing it: opened read-only, every page and
// index checked by SQLite's integrity check, and the tables and columns the
// program works on looked up.
class LedgerCheck {
public:
    struct Result {
        // The file could not be opened at all.
        QString openError;
        // SQLite's findings, or its message when the file could not be read.
        QStringList damage;
        // "TABLE" or "TABLE.column" the program needs and the file lacks.
        QStringList missingParts;

        bool Sound() const
        {
            return openError.isEmpty() && damage.isEmpty() && missingParts.isEmpty();
        }
    };

    static Result Run(const QString& databasePath);
};
