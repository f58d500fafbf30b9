/*
 * Recomputes the user's summary only when the user name, today's date or the controller's ledger
 * version differs from the key of the last computation.
 */
#include "ledger/list/usersummarycache.h"

#include "core/clock.h"
#include "core/systemcontroller.h"

RecordListQuery::Summary UserSummaryCache::Summary(TSystemController& controller,
                                                   const QString& userName)
{
    const Key key{userName, Clock::current().today(), controller.LedgerVersion()};
    // With no key yet the first call computes; afterwards any change in one of the three key parts
    // recomputes and replaces the stored key.
    if (!m_key || !(*m_key == key)) {
        m_summary = RecordListQuery(controller).UserSummary(userName);
        m_key = key;
    }
    return m_summary;
}
