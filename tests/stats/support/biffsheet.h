#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Reads back a BIFF2 worksheet as the export writes it: every record in order,
// and the cells by row and column. Unknown records are kept as records only.
class BiffSheet {
public:
    struct Record {
        quint16 type;
        QByteArray data;
    };
    struct Cell {
        quint16 type = 0;  // 0x0002 INTEGER, 0x0003 NUMBER, 0x0004 LABEL
        QByteArray label;  // the LABEL's bytes
        double number = 0;
        quint16 integer = 0;
    };

    // False when the bytes do not split into whole records.
    bool Read(const QByteArray& bytes);
    bool ReadFile(const QString& fileName);

    QList<Record> records;
    QMap<QPair<int, int>, Cell> cells;

    const Cell* At(int row, int column) const;
    // The label of a cell decoded from GBK; empty when the cell is no label.
    QString Text(int row, int column) const;
    int LastRow() const;
    int RowCount() const;
};
