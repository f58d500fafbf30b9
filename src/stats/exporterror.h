#pragma once

#include <QString>
#include <stdexcept>

// An export that could not be completed: the folder is missing or read-only, the
// disk is full, the query lacks a field. The text says why, for the user; the
// chosen file name then holds nothing new.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& reason);
    QString Reason() const { return m_reason; }

private:
    QString m_reason;
};
