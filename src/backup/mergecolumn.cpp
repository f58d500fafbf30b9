/*
 * Builds the three kinds of merge column; Text and Money read the live column's own name from the
 * source row unless another source name is given, and Fixed has no source.
 */
#include "backup/mergecolumn.h"

MergeColumn MergeColumn::Text(const QString& name, const QString& source)
{
    return MergeColumn{name, source.isEmpty() ? name : source, Kind::Text, QVariant()};
}

MergeColumn MergeColumn::Money(const QString& name, const QString& source)
{
    return MergeColumn{name, source.isEmpty() ? name : source, Kind::Money, QVariant()};
}

MergeColumn MergeColumn::Fixed(const QString& name, const QVariant& value)
{
    return MergeColumn{name, QString(), Kind::Fixed, value};
}
