/*
 * Wraps one prepared SQLite statement taken from the Qt connection's raw handle: the constructor
 * prepares and binds, Next() steps, and the cell readers read the current row. The statement is
 * owned by m_statementOwner from the moment it exists, so a throw from Fail() in the constructor
 * or in Bind() still finalizes it. Text() keeps, per column, a table from raw UTF-8 bytes to
 * QString plus the last pair handed out, so a repeated cell costs a byte comparison instead of a
 * decode.
 */
#include "core/sqlrowreader.h"

#include <QSqlDriver>
#include <cstring>
#include <sqlite3.h>

#include "core/queryerror.h"

sqlite3* SqlRowReader::HandleOf(const QSqlDatabase& connection)
{
    // A closed connection gives an invalid variant; another driver's handle has a different type
    // name; both give nullptr.
    const QVariant handle = connection.isOpen() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        return nullptr;
    }
    return *static_cast<sqlite3* const*>(handle.constData());
}

SqlRowReader::SqlRowReader(const QSqlDatabase& connection, const QString& sql,
                           const QVariantList& values, const QString& errorPrefix)
    : m_db(HandleOf(connection)), m_errorPrefix(errorPrefix)
{
    if (!m_db) {
        throw QueryError(m_errorPrefix + QStringLiteral("no open database"));
    }
    const QByteArray text = sql.toUtf8();
    const int prepared =
        sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_statement, nullptr);
    // Taken into ownership before the result is checked, so Fail() below cannot leave the
    // statement unfinalized.
    m_statementOwner.reset(m_statement);
    if (prepared != SQLITE_OK || !m_statement) {
        Fail();
    }
    Bind(values);
    m_columnCount = sqlite3_column_count(m_statement);
    // A name used by two columns keeps the later position, since insert replaces the earlier one.
    for (int column = 0; column < m_columnCount; ++column) {
        m_positions.insert(QString::fromUtf8(sqlite3_column_name(m_statement, column)), column);
    }
    // One text cache per column, indexed like the columns.
    m_texts.resize(m_columnCount);
}

SqlRowReader::~SqlRowReader() = default;

void SqlRowReader::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void SqlRowReader::Bind(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values[i];
        // SQLite numbers its parameters from 1.
        const int slot = i + 1;
        int result = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            result = sqlite3_bind_int64(m_statement, slot, value.toLongLong());
            break;
        case QMetaType::Double:
            result = sqlite3_bind_double(m_statement, slot, value.toDouble());
            break;
        default:
            // Only a non-text variant that is null binds NULL. An invalid variant or a null
            // QString becomes the empty text through toString().
            if (value.isValid() && value.typeId() != QMetaType::QString && value.isNull()) {
                result = sqlite3_bind_null(m_statement, slot);
            } else {
                // A text left unset is an empty text, never NULL, as everywhere else.
                const QByteArray bytes = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, which die with this block.
                result = sqlite3_bind_text(m_statement, slot, bytes.constData(), int(bytes.size()),
                                           SQLITE_TRANSIENT);
            }
        }
        if (result != SQLITE_OK) {
            Fail();
        }
    }
}

void SqlRowReader::Fail() const
{
    throw QueryError(m_errorPrefix + QString::fromUtf8(sqlite3_errmsg(m_db)));
}

bool SqlRowReader::Next()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    // SQLITE_DONE ends the rows quietly; any other code, such as a busy store or a damaged page,
    // throws.
    if (result != SQLITE_DONE) {
        Fail();
    }
    return false;
}

bool SqlRowReader::IsReadOnly() const
{
    return sqlite3_stmt_readonly(m_statement) != 0;
}

int SqlRowReader::Position(QLatin1String name) const
{
    return m_positions.value(QString(name), -1);
}

QString SqlRowReader::Text(int column)
{
    // Out of range reads as a null QString, unlike a NULL cell, which reads as an empty one.
    if (column < 0 || column >= m_columnCount) {
        return QString();
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The byte count is asked after the text, so it counts the UTF-8 form just produced.
    const int size = sqlite3_column_bytes(m_statement, column);
    if (!bytes || size == 0) {
        return QStringLiteral("");
    }
    ColumnTexts& texts = m_texts[column];
    if (!texts.remembering) {
        return QString::fromUtf8(bytes, size);
    }
    // Same bytes as the previous call: the stored QString is returned without a hash look-up.
    if (texts.lastCell.size() == size && std::memcmp(texts.lastCell.constData(), bytes, size) == 0) {
        return texts.lastText;
    }
    // The raw view copies nothing; the key is copied only when it is new.
    const QByteArray cell = QByteArray::fromRawData(bytes, size);
    // The key is kept as its own copy when it is found, because the raw view dies at the next
    // step.
    const auto known = texts.known.constFind(cell);
    if (known != texts.known.constEnd()) {
        texts.lastCell = known.key();
        texts.lastText = *known;
        return *known;
    }
    const QString text = QString::fromUtf8(bytes, size);
    // A column stops remembering on its 513th distinct text: the cache is emptied and every later
    // cell is decoded afresh.
    if (texts.known.size() < MostRemembered) {
        const auto added = texts.known.insert(QByteArray(bytes, size), text);
        texts.lastCell = added.key();
        texts.lastText = text;
    } else {
        texts.remembering = false;
        texts.known.clear();
        texts.lastCell.clear();
        texts.lastText.clear();
    }
    return text;
}

QVariant SqlRowReader::Value(int column) const
{
    if (column < 0 || column >= m_columnCount) {
        return QVariant();
    }
    // Text and blob cells both fall to the default branch and come back as text.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

std::string_view SqlRowReader::Utf8(int column)
{
    if (column < 0 || column >= m_columnCount) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // A NULL cell gives an empty view; an empty text gives an empty view too.
    return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(m_statement, column)))
                 : std::string_view();
}

qint64 SqlRowReader::Integer(int column) const
{
    // Out of range reads as 0, the same as a NULL cell.
    return column >= 0 && column < m_columnCount ? sqlite3_column_int64(m_statement, column) : 0;
}
