#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// Reads back the first worksheet of an .xlsx workbook: the zip is read through
// its central directory and inflated with zlib, the sheet's cells parsed from XML.
class XlsxSheet {
public:
    struct Cell {
        QString text;  // a string cell's text
        double number = 0;
        bool isNumber = false;
        int style = 0;  // the cell's index into the workbook's formats
    };

    bool ReadFile(const QString& fileName);
    // A part of the package ("xl/styles.xml"); empty when there is none.
    QByteArray Part(const QString& name) const { return m_parts.value(name); }

    QMap<QPair<int, int>, Cell> cells;
    int LastRow() const { return cells.isEmpty() ? -1 : cells.lastKey().first; }
    QString Text(int row, int column) const { return cells.value({row, column}).text; }

private:
    bool ReadZip(const QByteArray& zip);
    bool ReadSheet(const QByteArray& xml);

    QMap<QString, QByteArray> m_parts;
};
