/*
 * Merges one table by its rule. The constructor works out which source columns to read and where
 * each one sits in a row. It then reads every live key, with an exact byte form of its compared
 * columns, into memory and prepares the insert statement, plus the update statement unless present
 * rows are kept. Run streams the source rows into MergeRow, which inserts a row whose key is
 * unknown or writes over the matched live row. MergeRow keeps the in-memory rows current, so later
 * source rows see earlier writes. Keys match in their exact spelling first, then without regard to
 * letter case.
 */
#include "backup/tablemerge.h"

#include <QtEndian>

#include "backup/sqlitehandle.h"
#include "core/money.h"
#include "core/queryerror.h"
#include "core/sqlrowreader.h"

namespace {

// A statement of the merge that reads; its failure names the statement too.
std::unique_ptr<SqlRowReader> readRows(const QSqlDatabase& connection, const QString& sql)
{
    try {
        return std::make_unique<SqlRowReader>(connection, sql, QVariantList(), QString());
    } catch (const QueryError& error) {
        throw QueryError(error.message() + QStringLiteral("\r\n") + sql);
    }
}

QStringList namesOf(const std::vector<MergeColumn>& columns)
{
    QStringList names;
    for (const MergeColumn& column : columns) {
        names << column.name;
    }
    return names;
}

// The T tag and the four-byte little-endian UTF-8 length keep values apart: "ab" followed by "c"
// gives different bytes from "a" followed by "bc".
void appendCompared(QByteArray& out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    out.append(char('T'));
    const quint32 size = qToLittleEndian(quint32(bytes.size()));
    out.append(reinterpret_cast<const char*>(&size), sizeof size);
    out.append(bytes);
}

void appendCompared(QByteArray& out, Money amount)
{
    // An amount is tagged M and followed by its eight raw fixed-point bytes, so its bytes never
    // equal a text's.
    out.append(char('M'));
    const qint64 raw = qToLittleEndian(amount.raw());
    out.append(reinterpret_cast<const char*>(&raw), sizeof raw);
}

void bindColumns(MergeStatement& statement, const std::vector<MergeColumn>& columns,
                 const QVariantList& values)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        const int slot = int(i) + 1;
        if (columns[i].kind == MergeColumn::Kind::Money) {
            // Amounts are read with four decimals and stored with two.
            statement.BindDouble(
                slot, Money::fromRaw(values[int(i)].toLongLong()).roundedToCents().toDouble());
        } else {
            statement.Bind(slot, values[int(i)]);
        }
    }
}

}  // namespace

TableMerge::TableMerge(const TableMergeRule& rule, const QSqlDatabase& live,
                       const QSqlDatabase& source)
    : m_rule(rule), m_live(live), m_source(source)
{
    // A compared name that is not among updateColumns adds nothing. Both vectors get one entry per
    // match, so they stay the same length.
    for (const QString& compared : m_rule.comparedColumns) {
        for (size_t i = 0; i < m_rule.updateColumns.size(); ++i) {
            if (m_rule.updateColumns[i].name == compared) {
                m_comparedUpdateIndexes.push_back(int(i));
                m_comparedIsMoney.push_back(m_rule.updateColumns[i].kind ==
                                            MergeColumn::Kind::Money);
            }
        }
    }
    // The key is read first, so MergeRow finds it at position 0. A source column named by several
    // rule columns is read only once, and Fixed columns are never read.
    m_sourceColumns << m_rule.SourceKey();
    for (const auto* columns : {&m_rule.insertColumns, &m_rule.updateColumns}) {
        for (const MergeColumn& column : *columns) {
            if (column.kind != MergeColumn::Kind::Fixed &&
                !m_sourceColumns.contains(column.source)) {
                m_sourceColumns << column.source;
            }
        }
    }
    for (int i = 0; i < m_sourceColumns.size(); ++i) {
        // Positions follow m_sourceColumns, the same list SourceSelect joins into the select, so
        // they match the reader's columns.
        m_sourcePositions.insert(m_sourceColumns[i], i);
    }
    ReadLiveRows();
    PrepareStatements();
}

TableMerge::~TableMerge() = default;

int TableMerge::SourceRowCount() const
{
    auto reader =
        readRows(m_source, QStringLiteral("select count(*) from ") + m_rule.SourceTable());
    // An empty result counts as 0 rows.
    return reader->Next() ? reader->Value(0).toInt() : 0;
}

void TableMerge::ReadLiveRows()
{
    // The key comes first, then the compared columns in the order of m_comparedUpdateIndexes, so
    // the bytes built below line up with ComparedOf's for a source row.
    QStringList columns{m_rule.key};
    for (int index : m_comparedUpdateIndexes) {
        columns << m_rule.updateColumns[size_t(index)].name;
    }
    auto reader = readRows(
        m_live,
        QStringLiteral("select %1 from %2").arg(columns.join(QLatin1Char(',')), m_rule.table));
    while (reader->Next()) {
        LiveRow row{reader->Text(0), QByteArray()};
        for (size_t i = 0; i < m_comparedIsMoney.size(); ++i) {
            const int column = int(i) + 1;
            if (m_comparedIsMoney[i]) {
                // Live amounts go through Money, so they are compared in the same fixed-point form
                // as the source values.
                appendCompared(row.compared, Money::fromVariant(reader->Value(column)));
            } else {
                appendCompared(row.compared, reader->Text(column));
            }
        }
        AddLiveRow(row);
    }
}

void TableMerge::AddLiveRow(const LiveRow& row)
{
    // QHash::insert replaces, so a key read twice in one spelling keeps only the row read last.
    m_liveRows.insert(row.key, row);
    // Of live keys that differ only in letter case, the first one read stands for all.
    const QString folded = row.key.toCaseFolded();
    if (!m_keysByFolded.contains(folded)) {
        m_keysByFolded.insert(folded, row.key);
    }
}

QHash<QString, TableMerge::LiveRow>::iterator TableMerge::FindLiveRow(const QString& key)
{
    // The exact spelling wins first. With live keys Ab and AB, source key AB finds AB, while
    // source key ab finds whichever of the two was read first.
    const auto exact = m_liveRows.find(key);
    if (exact != m_liveRows.end()) {
        return exact;
    }
    const auto folded = m_keysByFolded.constFind(key.toCaseFolded());
    return folded == m_keysByFolded.cend() ? m_liveRows.end() : m_liveRows.find(folded.value());
}

void TableMerge::PrepareStatements()
{
    sqlite3* database = SqliteHandle::Of(m_live);
    m_insert = std::make_unique<MergeStatement>(
        database, MergeStatement::InsertText(m_rule.table, namesOf(m_rule.insertColumns)));
    // With Keep no update statement exists, and MergeRow returns before it would use m_update.
    if (m_rule.presentRow != TableMergeRule::PresentRow::Keep) {
        m_update = std::make_unique<MergeStatement>(
            database,
            MergeStatement::UpdateText(m_rule.table, namesOf(m_rule.updateColumns), m_rule.key));
    }
}

QString TableMerge::SourceSelect() const
{
    return QStringLiteral("select %1 from %2")
        .arg(m_sourceColumns.join(QLatin1Char(',')), m_rule.SourceTable());
}

int TableMerge::Run(const MergeProgress& progress)
{
    auto reader = readRows(m_source, SourceSelect());
    int changed = 0;
    int done = 0;
    while (reader->Next()) {
        if (MergeRow(*reader)) {
            ++changed;
        }
        if (progress.rowDone) {
            progress.rowDone(++done);
        }
    }
    return changed;
}

QVariant TableMerge::ValueOf(const MergeColumn& column, SqlRowReader& reader) const
{
    switch (column.kind) {
        case MergeColumn::Kind::Fixed:
            return column.fixed;
        case MergeColumn::Kind::Money:
            return QVariant(qint64(
                Money::fromVariant(reader.Value(m_sourcePositions.value(column.source))).raw()));
        case MergeColumn::Kind::Text:
            break;
    }
    return reader.Text(m_sourcePositions.value(column.source));
}

QByteArray TableMerge::ComparedOf(const QVariantList& values) const
{
    QByteArray compared;
    for (size_t i = 0; i < m_comparedUpdateIndexes.size(); ++i) {
        // values is laid out like updateColumns, so the stored indexes pick out the compared ones
        // in order.
        const QVariant& value = values[m_comparedUpdateIndexes[i]];
        if (m_comparedIsMoney[i]) {
            appendCompared(compared, Money::fromRaw(value.toLongLong()));
        } else {
            appendCompared(compared, value.toString());
        }
    }
    return compared;
}

bool TableMerge::MergeRow(SqlRowReader& reader)
{
    // Position 0 is always the source key.
    const QString key = reader.Text(0);
    const auto present = FindLiveRow(key);
    if (present == m_liveRows.end()) {
        QVariantList values;
        for (const MergeColumn& column : m_rule.insertColumns) {
            values << ValueOf(column, reader);
        }
        bindColumns(*m_insert, m_rule.insertColumns, values);
        m_insert->Run();
        if (m_rule.rowWritten) {
            m_rule.rowWritten(key);
        }
        // A later source row whose key differs only in letter case is this row.
        LiveRow row{key, QByteArray()};
        // Storing the inserted row's compared bytes lets a later source row with the same key be
        // compared against what was just inserted.
        if (!m_comparedUpdateIndexes.empty()) {
            QVariantList updateValues;
            for (const MergeColumn& column : m_rule.updateColumns) {
                updateValues << ValueOf(column, reader);
            }
            row.compared = ComparedOf(updateValues);
        }
        AddLiveRow(row);
        return true;
    }
    if (m_rule.presentRow == TableMergeRule::PresentRow::Keep) {
        return false;
    }
    QVariantList values;
    for (const MergeColumn& column : m_rule.updateColumns) {
        values << ValueOf(column, reader);
    }
    if (m_rule.presentRow == TableMergeRule::PresentRow::UpdateWhenDifferent) {
        QByteArray compared = ComparedOf(values);
        // Equal bytes mean every compared column matches, so the live row is left and not counted.
        if (compared == present->compared) {
            return false;
        }
        // The new bytes are stored before writing, so a later source row with the same key is
        // compared against this update.
        present->compared = std::move(compared);
    }
    bindColumns(*m_update, m_rule.updateColumns, values);
    // The live row keeps its own spelling of the key.
    m_update->BindText(int(m_rule.updateColumns.size()) + 1, present->key);
    m_update->Run();
    if (m_rule.rowWritten) {
        // rowWritten gets the live spelling, which may differ in letter case from the source key.
        m_rule.rowWritten(present->key);
    }
    return true;
}
