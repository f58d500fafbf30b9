#pragma once

#include <QString>
#include <QVariantList>

// Data files of the earlier versions and of the daily-expense program, built as
// SQLite files with the old tables (nothing on this system writes Jet files),
// filled in the terms of the old programs.
class LegacySource {
public:
    enum class Kind { Version10, Version20, DailyExpense };
    LegacySource(const QString& path, Kind kind);

    QString path() const { return m_path; }
    void exec(const QString& sql, const QVariantList& values = {}) const;

    // --- versions 1.0 and 2.0 ---
    void addUser(const QString& userName, const QString& isAdmin = QStringLiteral("0")) const;
    void addOptions(const QString& userName, const QString& language, const QString& skin,
                    const QString& moneyType) const;
    void addMoneyType(const QString& code, const QString& name, const QString& user) const;
    void addCategory(const QString& id, const QString& code, const QString& type,
                     const QString& name, const QString& user) const;
    void addRecord(const QString& id, const QString& type, const QString& categoryCode,
                   const QString& user, const QVariant& amount, const QString& date) const;

    // --- the daily-expense program ---
    void addDailyCategory(const QString& code, const QString& type, const QString& name) const;
    void addDailyRecord(const QString& categoryCode, const QVariant& amount,
                        const QString& date) const;

private:
    QString m_path;
    Kind m_kind;
};
