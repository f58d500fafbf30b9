/*
 * Collects a report as bands, each a row of cells or a rule, and fixes each band's height when it
 * is added; only Pages splits the bands onto pages. Heights come from the CellMeasure passed in,
 * which is kept by reference. Pages places every cell as a rectangle in millimetres at its band's
 * top, then adds a footer once the page count is known.
 */
#include "stats/reportlayout.h"

#include <QtGlobal>

#include "stats/cellmeasure.h"

ReportLayout::ReportLayout(const CellMeasure& measure) : m_measure(measure) {}

QString ReportLayout::CellText(const QString& text)
{
    // Most texts have neither; leaving them untouched keeps them shared.
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // CRLF becomes one LF before lone CRs are converted, so "a\r\nb" ends as "a\nb" rather than
    // "a\n\nb".
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

qreal ReportLayout::HeightOf(const QList<Cell>& cells) const
{
    // Every band is at least one line high, even when all its cells are empty and skipped.
    qreal height = LineHeight;
    for (const Cell& cell : cells) {
        if (cell.text.isEmpty()) {
            continue;
        }
        // Padding is taken off the width before measuring and added back above and below, so a
        // text measuring 10 mm needs 12 mm.
        const qreal needed =
            m_measure.TextHeight(cell.text, cell.width - 2 * CellPadding, cell.bold) +
            2 * CellPadding;
        height = qMax(height, needed);
    }
    // The cap is the body height, 297 - 10 - 6.3 - 10 = 270.7 mm, so any band fits one page and a
    // taller text is cut at its cell.
    return qMin(height, BodyBottom() - BodyTop());
}

void ReportLayout::AddLine(QList<Cell> cells, bool keepWithNext)
{
    // Texts are normalised before measuring so the height matches the text the cell shows.
    for (Cell& cell : cells) {
        cell.text = CellText(cell.text);
    }
    const qreal height = HeightOf(cells);
    m_bands.append({height, std::move(cells), keepWithNext});
}

void ReportLayout::AddRule(qreal left, qreal width)
{
    Cell rule;
    rule.left = left;
    rule.width = width;
    rule.frame = Frame::TopLine;
    // A rule is kept with the band after it, so it never ends a page alone.
    m_bands.append({RuleHeight, {rule}, true});
}

qreal ReportLayout::HeightKeptTogether(int first) const
{
    qreal height = 0;
    // This sums from the first band up to and including the first band not kept with its next: two
    // heads of 6.3 kept plus a month line of 6.3 give 18.9.
    for (int at = first; at < m_bands.size(); ++at) {
        height += m_bands.at(at).height;
        if (!m_bands.at(at).keepWithNext) {
            break;
        }
    }
    return qMin(height, BodyBottom() - BodyTop());
}

void ReportLayout::PlaceBand(const Band& band, qreal top, Page& page)
{
    for (const Cell& cell : band.cells) {
        page.cells.append({QRectF(cell.left, top, cell.width, band.height), cell.text,
                           cell.alignment, cell.frame, cell.bold});
    }
}

void ReportLayout::AddFooter(Page& page, const Footer& footer, int number, int count)
{
    const qreal top = BodyBottom();
    const qreal width = PageWidth - 2 * Margin;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    page.cells.append({QRectF(Margin, top, width * 0.55, LineHeight), footer.userText, right,
                       Frame::None, false});
    page.cells.append({QRectF(Margin + width * 0.55, top, width * 0.25, LineHeight), footer.date,
                       Qt::AlignCenter, Frame::None, false});
    page.cells.append({QRectF(Margin + width * 0.80, top, width * 0.20, LineHeight),
                       QStringLiteral("%1 / %2").arg(number).arg(count), right, Frame::None,
                       false});
}

QList<ReportLayout::Page> ReportLayout::Pages(const Footer& footer) const
{
    QList<Page> pages;
    if (m_bands.isEmpty()) {
        return pages;
    }
    pages.append(Page());
    qreal top = BodyTop();
    for (int at = 0; at < m_bands.size(); ++at) {
        const Band& band = m_bands.at(at);
        const qreal needed = band.keepWithNext ? HeightKeptTogether(at) : band.height;
        // A page breaks when the band and its kept chain overflow the body, with a tiny tolerance
        // for rounding in summed heights. A page still empty at its top never breaks, so each band
        // is placed.
        if (top + needed > BodyBottom() + 1e-9 && top > BodyTop()) {
            pages.append(Page());
            top = BodyTop();
        }
        PlaceBand(band, top, pages.last());
        // Only the band's own height advances top; the rest of its chain was only checked for
        // room.
        top += band.height;
    }
    // Footers are added after all bands are placed, so each footer shows the final page count.
    for (int number = 1; number <= pages.size(); ++number) {
        AddFooter(pages[number - 1], footer, number, int(pages.size()));
    }
    return pages;
}
