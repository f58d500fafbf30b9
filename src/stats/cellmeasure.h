#pragma once

#include <QString>
#include <QtGlobal>

// How much height a cell's text needs: the window layer measures with the
// report's font, the layout itself knows no fonts.
class CellMeasure {
public:
    virtual ~CellMeasure() = default;
    // Height in millimetres of `text` wrapped into `widthMm`, line breaks kept.
    virtual qreal TextHeight(const QString& text, qreal widthMm, bool bold) const = 0;
};
