#include "backup/dialogfilter.h"

#include <QStringList>

QString DialogFilter::FromLanguageText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        // The dialogs separate several patterns with blanks, the language files with ";".
        const QString patterns =
            parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.contains(QLatin1Char('('))) {
            filters.append(description);
        } else {
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
        }
    }
    return filters.join(QStringLiteral(";;"));
}
