#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

#include "ledger/list/recordlistquery.h"

class TSystemController;

// The summary strip's figures of the last user asked for, kept while his ledger
// and the day stay the same. They sum the user's whole ledger, which a refresh
// of the list on another category or period does not change; recomputing them
// each time would cost a small list more than reading its lines.
class UserSummaryCache {
public:
    RecordListQuery::Summary Summary(TSystemController& controller, const QString& userName);

private:
    struct Key {
        QString userName;
        QDate today;
        std::pair<qint64, qint64> ledgerVersion;
        bool operator==(const Key& other) const
        {
            return userName == other.userName && today == other.today &&
                   ledgerVersion == other.ledgerVersion;
        }
    };

    std::optional<Key> m_key;
    RecordListQuery::Summary m_summary;
};
