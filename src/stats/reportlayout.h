#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <Qt>

class CellMeasure;

// The paged layout shared by the printed reports: an A4 portrait page with
// margins of 10 mm, bands of cells stacked from the top, a page footer with the
// user, the date and "page / pages". Everything is in millimetres from the
// paper's top left corner; painting is left to the window layer.
//
// A band is as high as its tallest cell needs (at least one line), but never
// higher than a page's body: an overlong text is cut at its cell, it never
// runs into another cell or off the page.
class ReportLayout {
public:
    static constexpr qreal PageWidth = 210.0;
    static constexpr qreal PageHeight = 297.0;
    static constexpr qreal Margin = 10.0;
    static constexpr qreal LineHeight = 6.3;
    static constexpr qreal CellPadding = 1.0;
    static constexpr qreal RuleHeight = 1.5;

    enum class Frame { None, Box, TopLine };

    struct Cell {
        qreal left = 0;  // from the paper's left edge
        qreal width = 0;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Frame frame = Frame::None;
        bool bold = false;
    };
    struct PlacedCell {
        QRectF rect;
        QString text;
        Qt::Alignment alignment;
        Frame frame;
        bool bold;
    };
    struct Page {
        QList<PlacedCell> cells;
    };
    struct Footer {
        QString userText;  // the label and the user's name
        QString date;
    };

    explicit ReportLayout(const CellMeasure& measure);

    // A band of cells side by side. A band kept with the next one moves to a new
    // page together with it (a group's heads never end a page alone).
    void AddLine(QList<Cell> cells, bool keepWithNext = false);
    // A horizontal rule across [left, left + width].
    void AddRule(qreal left, qreal width);

    bool IsEmpty() const { return m_bands.isEmpty(); }
    QList<Page> Pages(const Footer& footer) const;

    // The text as a cell shows it: tabs become spaces, line breaks stay.
    static QString CellText(const QString& text);
    static qreal BodyTop() { return Margin; }
    static qreal BodyBottom() { return PageHeight - Margin - LineHeight; }

private:
    struct Band {
        qreal height;
        QList<Cell> cells;
        bool keepWithNext;
    };

    qreal HeightOf(const QList<Cell>& cells) const;
    qreal HeightKeptTogether(int first) const;
    static void PlaceBand(const Band& band, qreal top, Page& page);
    static void AddFooter(Page& page, const Footer& footer, int number, int count);

    const CellMeasure& m_measure;
    QList<Band> m_bands;
};
