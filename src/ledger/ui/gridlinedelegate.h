#pragma once

#include <QStyledItemDelegate>

// Paints the cells of a list as the standard delegate does and, while switched
// on, a thin line along the right and the bottom edge of every cell: the
// horizontal and vertical grid lines of the record list.
class GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridLineDelegate(QObject* parent = nullptr);

    bool IsOn() const { return m_on; }
    void SetOn(bool on) { m_on = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool m_on = false;
};
