/*
 * Tells whether a statement line is already booked by comparing keys built from date text, type,
 * amount in cents and trimmed remark. LoadLedger clears the set and fills it from the user's
 * EXPENSE records in a date range; IsDuplicate then looks each line up and adds it, so LoadLedger
 * must come before a file's IsDuplicate calls.
 */
#include "bankimport/duplicatefinder.h"

#include "core/datetext.h"
#include "core/sqlrowreader.h"
#include "core/systemcontroller.h"

DuplicateFinder::DuplicateFinder(TSystemController& controller) : m_controller(controller) {}

QString DuplicateFinder::Key(const QString& dateText, const QString& type, Money amount,
                             const QString& remark)
{
    // Records store amounts with two decimals and remarks trimmed: compare as stored.
    return dateText + QLatin1Char('\x1f') + type + QLatin1Char('\x1f') +
           QString::number(amount.roundedToCents().raw()) + QLatin1Char('\x1f') + remark.trimmed();
}

void DuplicateFinder::LoadLedger(const QString& userName, const QDate& first, const QDate& last)
{
    m_seen.clear();
    // With either bound invalid the set stays empty, so only repeats within the file itself are
    // found.
    if (!first.isValid() || !last.isValid()) {
        return;
    }
    auto rows =
        m_controller.ReadRows(QStringLiteral("select dDate,cType,fMoney,cRemark from EXPENSE "
                                             "where cUserName=? and dDate>=? and dDate<=?"),
                              {userName, DateText::fromDate(first), DateText::fromDate(last)});
    while (rows->Next()) {
        m_seen.insert(
            Key(rows->Text(0), rows->Text(1), Money::fromVariant(rows->Value(2)), rows->Text(3)));
    }
}

bool DuplicateFinder::IsDuplicate(const QDate& date, const QString& type, Money amount,
                                  const QString& remark)
{
    const QString key = Key(DateText::fromDate(date), type, amount, remark);
    if (m_seen.contains(key)) {
        return true;
    }
    m_seen.insert(key);
    return false;
}
