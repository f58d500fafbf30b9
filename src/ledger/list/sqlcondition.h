#pragma once

#include <QString>
#include <QVariantList>

// A piece of a statement together with the values of its "?" placeholders, in
// the order they appear. Pieces are joined with +=, so the values stay in step
// with the text.
struct SqlCondition {
    QString sql;
    QVariantList values;

    SqlCondition& operator+=(const SqlCondition& other)
    {
        sql += other.sql;
        values += other.values;
        return *this;
    }
};
