#pragma once

#include <QString>
#include <QStringList>

struct MergeProgress;
class TSystemController;

// What the restore wizard does once the user has chosen: the checks of the
// choice, the full restore (the backup staged beside the live ledger and swapped
// in by a script once this program has ended) and the incremental restore (the
// backup merged into the live ledger in one transaction, after the merge engine's
// safety copy).
// Every outcome is told to the user here; the wizard only decides what it shows
// next.
class RestorePlan {
public:
    enum class Kind { None = -1, Full = 0, Incremental = 1 };
    enum class Outcome {
        Refused,  // the choice was refused with a warning: nothing happened
        Failed,   // the restore failed and said why: the ledger is as it was
        Done      // restored and reported
    };

    // The process the swap script waits for and the program it starts again
    // on the same data folder once the files are swapped.
    struct Restart {
        qint64 pid = 0;
        QString program;
        QStringList arguments;
        static Restart OfThisProgram(const QString& dataDir);
    };

    RestorePlan(TSystemController& controller, const QString& dataDir);

    // Warns and returns false when no kind or no file has been chosen.
    bool CheckChoice(Kind kind, const QString& source) const;

    // Done: the swap is under way and the program must end now.
    Outcome RunFull(const QString& source, const Restart& restart);
    // Done: the backup is merged and the main window told to reload when anything changed.
    Outcome RunIncremental(const QString& source, const MergeProgress& progress);

private:
    // The live ledger itself and files of other kinds are never restored.
    bool AcceptSource(const QString& source) const;
    void ShowFullRestoreFailed();
    void Warn(const char* systemMessage) const;
    QString FormText(const char* name) const;

    TSystemController& m_controller;
    QString m_dataDir;
};
