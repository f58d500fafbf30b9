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
        // A description that names its patterns names them the language file's way
        // too: the dialog gets the patterns it can read.
        const int named = description.lastIndexOf(QLatin1Char('('));
        const QString label = named < 0 ? description : description.left(named).trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(label, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}
