#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QSqlQuery;

#include "bankimport/categorymapping.h"
#include "bankimport/statementline.h"

class TSystemController;

// The import of a statement file's lines into one user's ledger, from the lines a
// reader gave to the records stored.
//
// Each line's kind follows its sign (above 0 income, below 0 payout). Its source
// category is mapped to one of the user's categories of that kind (as remembered,
// else the one its path or its name alone finds), or created on confirmation; its
// source account to a money type (as remembered, else the one of that name, else
// the user's default). A line equal to a record of the ledger or to an
// earlier line of the file is a duplicate: skipped unless the user ticks it. A
// payout that would carry its month above a limit is marked, not refused: the
// records are history. Lines with a reader's error are never booked.
//
// Booking is one transaction after a safety copy of the ledger: either every
// chosen line is stored, its categories created and the mapping remembered for the
// next import, or nothing is.
class StatementImport {
public:
    enum class State {
        Error,      // the reader or the import found the line unusable
        Unmapped,   // its category or account has no target yet
        Duplicate,  // already booked: skipped unless ticked
        Ready,
    };

    struct Line {
        StatementLine source;
        QString type;       // "0" income, "1" payout
        int category = -1;  // position in Categories()
        int account = -1;   // position in Accounts()
        bool duplicate = false;
        bool ticked = false;  // a duplicate the user chose to book all the same
        bool overLimit = false;
    };

    // A source category of one kind and where it goes: an existing category's code,
    // or a new path created on confirmation, or nothing yet.
    struct CategorySource {
        QString type;
        QString name;
        QString code;
        bool create = false;
        bool IsMapped() const { return create || !code.isEmpty(); }
    };

    struct AccountSource {
        QString name;
        QString moneyType;
    };

    struct Summary {
        int booked = 0;
        int skipped = 0;
        int duplicates = 0;
        int categoriesCreated = 0;
        QString safetyCopy;
    };

    StatementImport(TSystemController& controller, const QString& dataDir);
    ~StatementImport();
    StatementImport(StatementImport&&) noexcept;

    // Takes the file's lines for the ledger of `ledgerUser`: kinds, remembered and
    // found mappings, duplicates against the ledger and the earlier lines, marks.
    void Load(const QString& ledgerUser, const QList<StatementLine>& lines);

    QString LedgerUser() const { return m_ledgerUser; }
    const QList<Line>& Lines() const { return m_lines; }
    const QList<CategorySource>& Categories() const { return m_categories; }
    const QList<AccountSource>& Accounts() const { return m_accounts; }
    CategoryMapping& OurCategories() { return *m_ourCategories; }
    // The user's money types: code and name, by name.
    QList<QPair<QString, QString>> MoneyTypes() const { return m_moneyTypes; }

    State StateOf(const Line& line) const;
    // The money type the line is booked on: its category's own, else its account's.
    QString MoneyTypeOf(const Line& line) const;
    bool WillBook(const Line& line) const { return StateOf(line) == State::Ready; }

    void MapCategory(int category, const QString& code);
    void CreateCategory(int category);
    // Every source category without a target is created on confirmation.
    void CreateAllUnmapped();
    void MapAccount(int account, const QString& moneyType);
    void SetTicked(int line, bool ticked);

    int CountInState(State state) const;
    int CountToBook() const;

    // Books the lines that are ready, in one transaction after the safety copy.
    // Another user's ledger is booked only after the owner's question was answered
    // Yes (else SilentAbort). A failure rolls everything back and throws QueryError.
    Summary Book();

    // The line's amount as a record stores it: positive, to the cent.
    static Money AbsoluteAmount(const Line& line);

private:
    void LoadMoneyTypes();
    bool HasMoneyType(const QString& code) const;
    QString MoneyTypeNamed(const QString& name) const;
    void LoadLimits();
    void AskForOtherLedger();
    Summary BookInTransaction(Summary summary);
    // The positions of the lines to book, in the order they are inserted.
    QList<int> BookingOrder() const;
    [[noreturn]] void Fail(const QSqlQuery& query) const;
    void MapSources();
    void FindDuplicates();
    void MarkLimits();
    int CategorySourceOf(const QString& type, const QString& name);
    int AccountSourceOf(const QString& name);

    TSystemController& m_controller;
    QString m_dataDir;
    QString m_ledgerUser;
    QList<Line> m_lines;
    QList<CategorySource> m_categories;
    QList<AccountSource> m_accounts;
    QHash<QString, int> m_categoryIndex;
    QHash<QString, int> m_accountIndex;
    QList<QPair<QString, QString>> m_moneyTypes;
    QString m_defaultMoneyType;
    bool m_booked = false;
    // Per month "yyyy-MM": the ledger's payouts, the effective quota and warning line.
    QHash<QString, Money> m_monthPayouts;
    QHash<QString, Money> m_monthQuota;
    QHash<QString, Money> m_monthWarning;
    std::unique_ptr<CategoryMapping> m_ourCategories;
};
