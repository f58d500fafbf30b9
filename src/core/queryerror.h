#pragma once

#include <QString>
#include <stdexcept>

// A statement that failed. The message is the language file's query error text
// followed by the engine's own message; the top-level handler shows it.
class QueryError : public std::runtime_error {
public:
    explicit QueryError(const QString& message);
    QString message() const { return m_message; }

private:
    QString m_message;
};
