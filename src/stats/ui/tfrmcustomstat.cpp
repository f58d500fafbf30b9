/*
 * Fills the base statistics window's income and payout pages with the lines CustomStatistics
 * computes for the shown user. DoStat lets Compute fill one Pages value, then places each page's
 * lines in the box of its kind. Both pages share one label width, so their amount columns line up.
 */
#include "stats/ui/tfrmcustomstat.h"

#include <QPushButton>

#include "core/systemcontroller.h"
#include "stats/customstatistics.h"

namespace {

const QString section = QStringLiteral("CustomStatForm");
constexpr int firstLine = 10;
constexpr int labelWidth = 180;

// Collects the labels that set the label column's width. Heading lines are left out, so only
// ordinary lines decide how wide the column is.
QStringList labelsOf(const QList<StatLine>& lines)
{
    QStringList labels;
    for (const StatLine& line : lines) {
        if (line.kind != StatLine::Kind::Heading) {
            labels.append(line.label);
        }
    }
    return labels;
}

}  // namespace

TfrmCustomStat::TfrmCustomStat(TSystemController& controller, QWidget* parent)
    : TfrmBaseStat(controller, parent)
{
    setObjectName(QStringLiteral("TfrmCustomStat"));
    resize(560, 520);
    KeepSizeInOptions(QStringLiteral("frmCustomStat"));
}

void TfrmCustomStat::ShowCustomStat(TSystemController& controller, QWidget* parent)
{
    auto form = Create<TfrmCustomStat>(controller, parent);
    form->exec();
}

void TfrmCustomStat::DoLoadLanguage()
{
    TfrmBaseStat::DoLoadLanguage();
    setWindowTitle(Controller().Text(section, QStringLiteral("Caption")));
    btnStat->setText(Controller().Text(section, QStringLiteral("btnStatCaption")));
}

void TfrmCustomStat::DoStat()
{
    CustomStatistics::Pages pages;
    // Whatever was computed is placed, also when a statement fails half-way.
    const auto place = [&] {
        LineMetrics metrics;
        metrics.labelWidth =
            LabelWidthFor(labelsOf(pages.income) + labelsOf(pages.payout), labelWidth);
        // Kind "0" is the income page and "1" the payout page. Each page starts again at
        // firstLine.
        for (const auto& [kind, lines] :
             {std::pair{QStringLiteral("0"), pages.income}, {QStringLiteral("1"), pages.payout}}) {
            int top = firstLine;
            PlaceLines(BoxOfKind(kind), lines, metrics, top);
        }
    };
    try {
        CustomStatistics(Controller()).Compute(UserName(), pages);
    } catch (...) {
        place();
        // The caller still gets the exception, after the partial result is on screen.
        throw;
    }
    place();
}
