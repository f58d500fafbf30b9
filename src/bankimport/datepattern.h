#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// A date format of the QDate kind ("yyyy-MM-dd", "d.M.yyyy", "yyyy年M月d日"), read
// quickly enough for files of a hundred thousand lines. "d"/"M" take one or two
// digits, "dd"/"MM" two (or one where a separator follows), "yyyy" four digits and
// "yy" two (2000 to 2069, else 1900s). A time after the date ("2024-01-31 09:15") is
// left out. Formats with other fields (month names...) are read by QDate itself.
class DatePattern {
public:
    explicit DatePattern(const QString& format);

    std::optional<QDate> Parse(QStringView text) const;
    QString Format() const { return m_format; }

private:
    enum class Kind { Day, Month, Year2, Year4, Literal };
    struct Token {
        Kind kind;
        bool twoDigits = false;  // "dd", "MM"
        QChar literal;
    };

    bool Compile();
    // The number at `pos` for `token`; moves `pos` past it.
    std::optional<int> ReadNumber(QStringView text, qsizetype& pos, int index) const;

    QString m_format;
    QList<Token> m_tokens;
    bool m_ownParser = false;
};
