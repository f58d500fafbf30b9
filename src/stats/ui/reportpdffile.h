#pragma once

#include <QList>
#include <QString>

#include "stats/reportlayout.h"

// Writes report pages as a PDF file. The file is written under a temporary name
// in the target folder and takes the chosen name only when it is complete: a
// missing or read-only folder or a full disk leave nothing under that name.
class ReportPdfFile {
public:
    // An empty text on success, else what went wrong.
    static QString Write(const QString& fileName, const QList<ReportLayout::Page>& pages);
};
