#pragma once

#include <QList>
#include <QString>

#include "bankimport/statementline.h"

// What a statement reader made of a whole file.
//
// `error` non-empty: the file as a whole is refused (empty, of another format, too
// large, a damaged header...); the text names the line where it can. `lines` may
// then still hold what was read before the fault, for showing only.
// `error` empty: every entry of the file is in `lines`, in file order; the ones that
// cannot be booked carry their own error, so nothing of the file goes unmentioned.
struct StatementFile {
    QList<StatementLine> lines;
    QString error;
};

enum class StatementFormat { Unknown, Csv, Ofx, Qif };
