/*
 * Writes report pages as a PDF through a QSaveFile. The writer is set to the font measure's
 * resolution and a margin-free A4 portrait page, and lives in its own block so the PDF is finished
 * before the file's error state is read. Any failure cancels the write; success commits it.
 */
#include "stats/ui/reportpdffile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include "stats/ui/reportfontmeasure.h"
#include "stats/ui/reportpainter.h"

QString ReportPdfFile::Write(const QString& fileName, const QList<ReportLayout::Page>& pages)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(ReportFontMeasure::Resolution);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        painted = ReportPainter::Paint(writer, pages);
    }
    if (!painted || file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        // With no error text from the file, the file name is returned, so a failure never yields
        // the empty success text.
        return error.isEmpty() ? fileName : error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return QString();
}
