#pragma once

#include <QString>
#include <QVariant>

// One column that the merge writes into the live table, and where its value comes
// from: a text or an amount of the source row, or a fixed value.
struct MergeColumn {
    enum class Kind { Text, Money, Fixed };

    QString name;    // the live table's column
    QString source;  // the source row's column (Text, Money)
    Kind kind = Kind::Text;
    QVariant fixed;  // the value written (Fixed)

    // A text copied from the source column of the same name, or of `source`.
    static MergeColumn Text(const QString& name, const QString& source = QString());
    // An amount read with four decimals and written with two.
    static MergeColumn Money(const QString& name, const QString& source = QString());
    // A value that does not come from the source row.
    static MergeColumn Fixed(const QString& name, const QVariant& value);
};
