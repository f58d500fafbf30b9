#include "stats/ui/contrastchart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <algorithm>

namespace {

// The amount axis's labels take about this many average characters, and a
// category's name gets at least this many.
constexpr int charactersOfAmountAxis = 8;
constexpr int charactersPerCategory = 12;
constexpr int mostCategories = 10;

}  // namespace

ContrastChart::ContrastChart(QWidget* parent) : StatChartView(parent)
{
    setObjectName(QStringLiteral("chtContrast"));
}

void ContrastChart::ShowPairs(const QString& title, const QString& firstPeriod,
                              const QString& secondPeriod,
                              const QList<ContrastStatistics::CategoryPair>& pairs)
{
    m_title = title;
    m_firstPeriod = firstPeriod;
    m_secondPeriod = secondPeriod;
    m_pairs = pairs;
    Draw();
}

int ContrastChart::RoomForCategories() const
{
    // A category's name needs room under its bars, or it is elided.
    const int character = fontMetrics().averageCharWidth();
    const int room =
        (width() - charactersOfAmountAxis * character) / (charactersPerCategory * character);
    return std::clamp(room, 1, std::min(mostCategories, int(m_pairs.size())));
}

void ContrastChart::resizeEvent(QResizeEvent* event)
{
    StatChartView::resizeEvent(event);
    if (m_drawn >= 0 && RoomForCategories() != m_drawn) {
        Draw();
    }
}

void ContrastChart::Draw()
{
    QChart* chart = NewChart(m_title);
    m_drawn = m_pairs.isEmpty() ? 0 : RoomForCategories();
    if (m_drawn == 0) {
        ApplyLook();  // nothing to pair: the title alone, no empty axes
        return;
    }
    const QList<ContrastStatistics::CategoryPair> shown = m_pairs.mid(0, m_drawn);
    auto* first = new QBarSet(m_firstPeriod);
    auto* second = new QBarSet(m_secondPeriod);
    QStringList names;
    double high = 0;
    for (auto pair = shown.cbegin(); pair != shown.cend(); ++pair) {
        names.append(pair->name);
        *first << pair->first.toDouble();
        *second << pair->second.toDouble();
        high = std::max({high, pair->first.toDouble(), pair->second.toDouble()});
    }
    auto* bars = new QBarSeries;
    bars->append(first);
    bars->append(second);
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* amounts = new QValueAxis;
    amounts->setRange(0, high > 0 ? high : 1);
    amounts->applyNiceNumbers();
    // Whole units unless the amounts are too small to tell apart that way.
    amounts->setLabelFormat(amounts->max() >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    chart->addAxis(amounts, Qt::AlignLeft);
    bars->attachAxis(amounts);
    ApplyLook();
}
