#pragma once

#include <QList>

#include "stats/reportlayout.h"

class QPagedPaintDevice;

// Paints laid-out report pages onto a printer or a PDF writer whose page is
// A4 portrait with its origin at the paper's corner (no device margins).
class ReportPainter {
public:
    // False when the device could not be painted on.
    static bool Paint(QPagedPaintDevice& device, const QList<ReportLayout::Page>& pages);
};
