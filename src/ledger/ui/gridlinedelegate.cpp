/*
 * Paints each cell as the standard delegate does and, when switched on, adds a line along its
 * right and bottom edges.
 */
#include "ledger/ui/gridlinedelegate.h"

#include <QPainter>

GridLineDelegate::GridLineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_on) {
        return;
    }
    // Saving and restoring keeps the pen set here from reaching later painting.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect cell = option.rect;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}
