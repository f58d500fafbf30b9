/*
 * Stores the reason as a QString and as the what() text.
 */
#include "stats/exporterror.h"

ExportError::ExportError(const QString& reason)
    : std::runtime_error(reason.toStdString()), m_reason(reason)
{
}
