/*
 * Lays out a fixed number of sunken labels in a grid that wraps to fewer sections per row as the
 * strip narrows. Arrange takes the first entry of rowLayouts whose column widths, each that of its
 * widest label, plus spacing fit the width, shares the spare width among the columns and fixes the
 * strip's height to the number of rows. It runs after construction, each SetTexts, each resize and
 * each font or style change, since all of these change the labels' size hints or the room they
 * have.
 */
#include "ui/main/list/summarystrip.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>
#include <numeric>

namespace {

constexpr int spacing = 2;
// Sections per row, tried from the most to one.
constexpr int rowLayouts[] = {6, 3, 2, 1};

}  // namespace

SummaryStrip::SummaryStrip(QWidget* parent) : QWidget(parent)
{
    for (int section = 0; section < SectionCount; ++section) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("plSummarySection%1").arg(section + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        m_sections.append(label);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Arrange();
}

void SummaryStrip::SetTexts(const QStringList& texts)
{
    for (int section = 0; section < SectionCount; ++section) {
        // Sections past the end of texts are blanked; texts beyond SectionCount are ignored.
        const QString text = section < texts.size() ? texts[section] : QString();
        m_sections[section]->setText(text);
        m_sections[section]->setToolTip(text);
    }
    // New texts change the size hints, so the parent layout is told before the sections are placed
    // again.
    updateGeometry();
    Arrange();
}

QStringList SummaryStrip::Texts() const
{
    QStringList texts;
    for (const QLabel* label : m_sections) {
        texts.append(label->text());
    }
    return texts;
}

// The width each column of sections needs when `perRow` sections share a row:
// that of its widest section.
QList<int> SummaryStrip::ColumnWidths(int perRow) const
{
    QList<int> widths(perRow, 0);
    for (int section = 0; section < SectionCount; ++section) {
        // Section s falls in column s % perRow: with 3 per row sections 0 and 3 share column 0,
        // which gets the wider of the two.
        widths[section % perRow] =
            std::max(widths[section % perRow], m_sections[section]->sizeHint().width());
    }
    return widths;
}

int SummaryStrip::PerRowFor(int width) const
{
    for (int perRow : rowLayouts) {
        const QList<int> widths = ColumnWidths(perRow);
        // Widths 100, 120 and 90 at 3 per row need 310 + 2 * 2 = 314, so the layout fits from a
        // width of 314.
        const int needed =
            std::accumulate(widths.cbegin(), widths.cend(), 0) + spacing * (perRow - 1);
        if (needed <= width) {
            return perRow;
        }
    }
    // When no layout fits, one section per row.
    return 1;
}

int SummaryStrip::RowHeight() const
{
    int height = 0;
    for (const QLabel* label : m_sections) {
        height = std::max(height, label->sizeHint().height());
    }
    return height;
}

QSize SummaryStrip::sizeHint() const
{
    const QList<int> widths = ColumnWidths(SectionCount);
    return {std::accumulate(widths.cbegin(), widths.cend(), 0) + spacing * (SectionCount - 1),
            RowHeight()};
}

QSize SummaryStrip::minimumSizeHint() const
{
    // The narrowest strip is one column as wide as the widest label.
    return {ColumnWidths(1).constFirst(), RowHeight()};
}

// Sections fill the rows: the spare width is shared out, so that the columns line
// up and the strip ends flush with the list above it.
void SummaryStrip::Arrange()
{
    m_perRow = PerRowFor(width());
    const QList<int> needed = ColumnWidths(m_perRow);
    const int used = std::accumulate(needed.cbegin(), needed.cend(), 0) + spacing * (m_perRow - 1);
    // Never negative: a strip narrower than needed gives the columns only their needed widths.
    const int spare = std::max(0, width() - used);
    // Rounds up: 6 sections at 4 per row would need 2 rows.
    const int rows = (SectionCount + m_perRow - 1) / m_perRow;
    const int rowHeight = RowHeight();
    for (int section = 0; section < SectionCount; ++section) {
        const int column = section % m_perRow;
        int x = 0;
        for (int left = 0; left < column; ++left) {
            // At width 400 with needed 100, 120 and 90, spare is 86 and each column gets 28 more;
            // column 2 starts at 128 + 2 + 148 + 2 = 280.
            x += needed[left] + spare / m_perRow + spacing;
        }
        int columnWidth = needed[column] + spare / m_perRow;
        if (column == m_perRow - 1) {
            // The last column takes the rest: 400 - 280 = 120 instead of 90 + 28 = 118, so the
            // rounding left over by the division lands here and the row ends flush.
            columnWidth = std::max(needed[column], width() - x);
        }
        m_sections[section]->setGeometry(x, (section / m_perRow) * (rowHeight + spacing),
                                         columnWidth, rowHeight);
    }
    // Three rows of 20 with spacing 2 give 64.
    const int height = rows * rowHeight + (rows - 1) * spacing;
    setMinimumWidth(minimumSizeHint().width());
    // The height is set only when it differs, so a resize that keeps the rows does not fix the
    // height again.
    if (height != this->height() || minimumHeight() != height) {
        setFixedHeight(height);
    }
}

void SummaryStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void SummaryStrip::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        Arrange();
    }
}
