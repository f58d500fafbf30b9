/*
 * Keeps the message both as a QString and as the standard what() text.
 */
#include "core/queryerror.h"

QueryError::QueryError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}
