#pragma once

#include <QDate>
#include <QString>

#include "householdnames.h"

class QTextStream;

// A complete data folder for the program, as a household would have it after
// years of use: the installation's files (language files, skins, config.ini,
// ...) copied as on a first start, and a data.dat filled by HouseholdLedger.
// admin logs in by himself (OPTIONS cAutoLogin='0' and config.ini
// [AutoLogin] LastLoginUserName=admin) and has money types and categories, so
// that the program starts straight into the main window: no login window and
// no question waits for an answer.
class HouseholdFolder {
public:
    // The folder must not exist yet or be empty.
    explicit HouseholdFolder(const QString& path);

    // Says on `out` how many records it made and how long that took, or what
    // failed; statements that fail also report on stderr.
    bool Make(int records, const QDate& lastDay, HouseholdNames::Language language,
              QTextStream& out) const;

    QString Path() const { return m_path; }

private:
    bool CopyInstallation(QTextStream& out) const;
    bool FillLedger(int records, const QDate& lastDay, HouseholdNames::Language language,
                    QTextStream& out) const;
    bool RememberAdmin() const;

    QString m_path;
};
