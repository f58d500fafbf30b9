/*
 * Shows a StatementImport's lines as a table model without copying them. The data calls read the
 * import each time, so the import must outlive the model, and Reload must follow each change to
 * it. A row's texts come from CellText, which resolves category and money type through the
 * import's mappings, and its colour comes from the line's state. Only the Book box of a readable
 * duplicate can be ticked. A tick goes to the import, and since it can change the over-limit marks
 * of any line, the whole table is reported as changed.
 */
#include "bankimport/ui/statementlinesmodel.h"

#include <QBrush>
#include <QColor>

#include "bankimport/statementimport.h"
#include "core/datetext.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"
#include "core/ui/windowhelpers.h"

namespace {
const QString formSection = QStringLiteral("ImportStatementForm");
}

StatementLinesModel::StatementLinesModel(TSystemController& controller, StatementImport& import,
                                         QObject* parent)
    : QAbstractTableModel(parent), m_controller(controller), m_import(import)
{
}

QString StatementLinesModel::Text(const char* name) const
{
    return m_controller.Text(formSection, QString::fromLatin1(name));
}

// Nothing is held here to update; the reset only makes views ask again for every row and cell.
void StatementLinesModel::Reload()
{
    beginResetModel();
    endResetModel();
}

int StatementLinesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_import.Lines().size());
}

int StatementLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count;
}

QString StatementLinesModel::StatusText(int row) const
{
    const StatementImport::Line& line = m_import.Lines().at(row);
    // The error, unmapped and duplicate texts come first; the over-limit text is shown only on
    // lines that are otherwise ready.
    switch (m_import.StateOf(line)) {
        case StatementImport::State::Error:
            return TextFormat::format(Text("StatusError"), {line.source.error});
        case StatementImport::State::Unmapped:
            return Text("StatusUnmapped");
        case StatementImport::State::Duplicate:
            return Text("StatusDuplicate");
        case StatementImport::State::Ready:
            break;
    }
    return line.overLimit ? Text("StatusOverLimit") : Text("StatusReady");
}

QString StatementLinesModel::CellText(int row, int column) const
{
    const StatementImport::Line& line = m_import.Lines().at(row);
    const bool readable = line.source.error.isEmpty();
    switch (column) {
        // The line number in the source file, not the row in this table.
        case Line:
            return QString::number(line.source.sourceLine);
        case Kind:
            // Type "0" is income and any other type payout, the same rule as the kind column on
            // the mapping page.
            return readable
                       ? (line.type == QLatin1String("0") ? Text("KindIncome") : Text("KindPayout"))
                       : QString();
        case Date:
            return line.source.date.isValid() ? DateText::fromDate(line.source.date) : QString();
        case Amount:
            // AbsoluteAmount gives the magnitude, shown with two decimals; the kind column carries
            // the direction.
            return readable ? StatementImport::AbsoluteAmount(line).toText(2) : QString();
        case Category: {
            // An unreadable line is shown with its category text from the file.
            if (!readable) {
                return line.source.category;
            }
            const StatementImport::CategorySource& source = m_import.Categories().at(line.category);
            if (source.create) {
                return TextFormat::format(Text("CreateCategory"), {source.name});
            }
            // An unmapped source shows its own name; a mapped one shows the full path of our
            // category.
            return source.code.isEmpty()
                       ? source.name
                       : m_import.OurCategories().PathOf(source.type, source.code);
        }
        case MoneyType: {
            if (!readable) {
                return line.source.account;
            }
            // The money types are pairs of code and display name. A code not among them, such as
            // that of an unmapped account, falls back to the account text from the file.
            const QString code = m_import.MoneyTypeOf(line);
            for (const auto& moneyType : m_import.MoneyTypes()) {
                if (moneyType.first == code) {
                    return moneyType.second;
                }
            }
            return line.source.account;
        }
        case Remark:
            return line.source.remark;
        case Status:
            return StatusText(row);
        default:
            return QString();
    }
}

QVariant StatementLinesModel::data(const QModelIndex& index, int role) const
{
    // Checked against the import's current lines, which may have changed since the view last
    // counted rows.
    if (!index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    const StatementImport::Line& line = m_import.Lines().at(index.row());
    const StatementImport::State state = m_import.StateOf(line);
    // Each line's box shows whether the line will be booked; flags alone decides which boxes can
    // be changed.
    if (role == Qt::CheckStateRole && index.column() == Book) {
        return m_import.WillBook(line) ? Qt::Checked : Qt::Unchecked;
    }
    // A long error is cut in its column: the tip shows all of it.
    if (role == Qt::DisplayRole && index.column() != Book) {
        return CellText(index.row(), index.column());
    }
    if (role == Qt::ToolTipRole && index.column() != Book) {
        return WindowHelpers::PlainToolTip(CellText(index.row(), index.column()));
    }
    // Error lines are red and other lines that are not ready are gray. A ready line over the limit
    // is brown-orange (0xB0, 0x50, 0x00); a plain ready line keeps the default colour.
    if (role == Qt::ForegroundRole) {
        if (state == StatementImport::State::Error) {
            return QBrush(QColor(Qt::red));
        }
        if (state != StatementImport::State::Ready) {
            return QBrush(QColor(Qt::gray));
        }
        if (line.overLimit) {
            return QBrush(QColor(0xB0, 0x50, 0x00));
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() == Amount) {
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant StatementLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QVariant();
    }
    // Ordered as the Column enum, whose Count sizes the array.
    static const char* const names[Count] = {"ColBook",      "ColLine",   "ColKind",
                                             "ColDate",      "ColAmount", "ColCategory",
                                             "ColMoneyType", "ColRemark", "ColStatus"};
    return section >= 0 && section < Count ? Text(names[section]) : QVariant();
}

Qt::ItemFlags StatementLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Only a duplicate read without error can be ticked; other lines are booked or skipped by
    // their state alone.
    if (index.isValid() && index.column() == Book && m_import.Lines().at(index.row()).duplicate &&
        m_import.Lines().at(index.row()).source.error.isEmpty()) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

bool StatementLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags limits setData to the boxes the view shows as checkable.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) {
        return false;
    }
    m_import.SetTicked(index.row(), value.toInt() == Qt::Checked);
    // A tick moves the month totals: every later mark may change.
    emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, Count - 1));
    // Tells listeners outside the view, after the table has been marked for redrawing.
    emit ticksChanged();
    return true;
}
