#pragma once

#include <QString>

// Which writer an export uses and under which name the file is saved.
//
// The name's own extension (.xls, .xlsx or .csv, in any case) decides. A name
// without one of them takes the format of the file type chosen in the dialog
// (its position in the dialog's list: 0 .xls, 1 .xlsx, 2 .csv) and that
// extension is appended; without a choice it is .xls.
class ExportFormat {
public:
    enum class Kind { Xls, Xlsx, Csv };

    ExportFormat(const QString& chosenName, int chosenFilter);

    Kind FormatKind() const { return m_kind; }
    QString FileName() const { return m_fileName; }

    static QString Extension(Kind kind);

private:
    static bool KindOfName(const QString& name, Kind& kind);

    Kind m_kind = Kind::Xls;
    QString m_fileName;
};
