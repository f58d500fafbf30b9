#pragma once

#include <QString>
#include <functional>

#include "backup/legacylayout.h"
#include "backup/mergeprogress.h"

class ImportStaging;
class TSystemController;

// The import of an earlier version's ledger, or of the daily-expense program's
// file, into an installation that holds no record yet: the command's guard, the
// checks of the wizard's choice and the import itself. Every outcome is told to
// the user here.
//
// The source is read whole and checked before the live ledger is touched; then,
// after the merge engine's safety copy, the whole import runs in ONE transaction:
// a statement that fails leaves the ledger exactly as it was, never half imported.
class LegacyImport {
public:
    using Kind = LegacyLayout::Kind;
    enum class Outcome {
        Refused,  // a warning said why: nothing happened
        Failed,   // the import failed and said why: the ledger is as it was
        Done      // imported and reported
    };

    LegacyImport(TSystemController& controller, const QString& dataDir);

    // The import menu command's guard: warns and returns false while the ledger holds a record.
    static bool MayImport(TSystemController& controller);
    // Warns and returns false when no kind or no file has been chosen.
    bool CheckChoice(Kind kind, const QString& source) const;
    // Imports `source` as a file of `kind`.
    Outcome Run(Kind kind, const QString& source, const MergeProgress& progress = {});

    // The Jet reader helper; beside the program unless set otherwise.
    QString MdbHelper;
    // Called while the source is read, so that the window stays live.
    std::function<void()> KeepLive;

private:
    // The database password of a source of `kind`, from config.ini [Database].
    QString PasswordOf(Kind kind) const;
    bool Stage(Kind kind, const QString& source, ImportStaging& staging);
    bool ImportInTransaction(Kind kind, ImportStaging& staging, const MergeProgress& progress);
    void MergeVersion(Kind kind, ImportStaging& staging, const MergeProgress& progress);
    void FillCategoryIds(ImportStaging& staging);
    void CopyOptions(Kind kind, ImportStaging& staging);
    void CopySynchronisation(Kind kind, ImportStaging& staging);
    void ImportDailyExpense(ImportStaging& staging, const MergeProgress& progress);
    void Warn(const QString& systemMessage, const QString& detail = QString()) const;

    TSystemController& m_controller;
    QString m_dataDir;
};
