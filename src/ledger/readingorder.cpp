/*
 * Builds a collator from the program's language name and compares names with it, ignoring case and
 * reading digit runs by their numeric value.
 */
#include "ledger/readingorder.h"

#include <QLocale>

namespace {

// Any language name other than the two Chinese ones falls back to US English collation.
QLocale localeOf(const QString& languageName)
{
    if (languageName == QLatin1String("Chinese")) {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
    if (languageName == QLatin1String("tw")) {
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    }
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

}  // namespace

ReadingOrder::ReadingOrder(const QString& languageName) : m_collator(localeOf(languageName))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true);
}

bool ReadingOrder::Precedes(const QString& first, const QString& second) const
{
    return m_collator.compare(first, second) < 0;
}
