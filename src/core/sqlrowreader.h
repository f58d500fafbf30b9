#pragma once

#include <QHash>
#include <QLatin1String>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// Reads the rows of one statement front to back, straight from SQLite on the
// program's connection. Long lists (the record list, reports) are read this way:
// the text of a cell goes from SQLite's UTF-8 into a QString once, without the
// per-cell variants and UTF-16 copies of QSqlQuery, which costs several times
// the engine's own work on a list of many thousand rows.
//
// Texts that repeat down a column (names of categories, money types, users) are
// shared: a column remembers the texts it has read and hands out the same
// QString again, so a long list holds each name once instead of once per row. A
// column with too many different texts (ids, remarks) stops remembering.
//
// Values are bound as by the controller's other statements (a null text as an
// empty one). A statement or a step that fails throws QueryError with
// `errorPrefix` in front of the engine's message.
class SqlRowReader {
public:
    SqlRowReader(const QSqlDatabase& connection, const QString& sql, const QVariantList& values,
                 const QString& errorPrefix);
    ~SqlRowReader();
    SqlRowReader(const SqlRowReader&) = delete;
    SqlRowReader& operator=(const SqlRowReader&) = delete;

    // Moves to the next row; false after the last one.
    bool Next();

    int ColumnCount() const { return m_columnCount; }
    // True when the statement only reads.
    bool IsReadOnly() const;
    // The position of a result column by its name (as "as" names it), -1 if none.
    int Position(QLatin1String name) const;
    // A cell as text; NULL reads as an empty text.
    QString Text(int column);
    // A cell as the engine holds it: integer, real, text or an invalid variant for NULL.
    QVariant Value(int column) const;
    // A cell's UTF-8 bytes as the engine holds them, valid until the next step:
    // for looking texts up without making a QString of each.
    std::string_view Utf8(int column);
    qint64 Integer(int column) const;

private:
    static sqlite3* HandleOf(const QSqlDatabase& connection);
    void Bind(const QVariantList& values);
    [[noreturn]] void Fail() const;

    struct ColumnTexts {
        QHash<QByteArray, QString> known;
        bool remembering = true;
        // The text handed out last: a column often holds the same text down many
        // rows (the kind, the owner), which then needs no look-up at all.
        QByteArray lastCell;
        QString lastText;
    };
    static constexpr int MostRemembered = 512;

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    sqlite3* m_db = nullptr;
    // Finalized also when the constructor gives up half-way.
    std::unique_ptr<sqlite3_stmt, Finalizer> m_statementOwner;
    sqlite3_stmt* m_statement = nullptr;
    int m_columnCount = 0;
    QString m_errorPrefix;
    QHash<QString, int> m_positions;
    QList<ColumnTexts> m_texts;
};
