#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Reads back a CSV file as RFC 4180 defines it: quoted fields may hold commas,
// doubled quotes and line breaks; lines end with CR LF.
class CsvSheet {
public:
    bool ReadFile(const QString& fileName);
    bool Read(const QByteArray& bytes);

    bool hadByteOrderMark = false;
    QList<QStringList> rows;
};
