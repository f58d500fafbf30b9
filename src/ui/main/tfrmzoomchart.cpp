#include "ui/main/tfrmzoomchart.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplineSeries>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/systemcontroller.h"

namespace {

constexpr int initialWidth = 640;
constexpr int initialHeight = 480;

// A slice's mark: its label over its share of the whole. Chart labels are
// rich text, so the line break is an HTML one.
QString MarkOf(const QString& label, double value, double sum)
{
    const double share = sum != 0 ? 100.0 * value / sum : 0.0;
    return label.toHtmlEscaped() + QStringLiteral("<br>") + QString::number(share, 'f', 2) +
           QLatin1Char('%');
}

QChartView* NewChartView(const QString& name, QWidget* parent)
{
    auto* view = new QChartView(new QChart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

}  // namespace

TfrmZoomChart::TfrmZoomChart(TSystemController& controller, int mode, const QChart* source,
                             QWidget* parent)
    : TfrmBaseForm(controller, parent),
      m_mode(mode == HistoryCurve ? HistoryCurve : ProportionChart)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    resize(initialWidth, initialHeight);
    BuildControls();
    if (source) {
        if (m_mode == HistoryCurve) {
            CopyCurve(source);
        } else {
            CopyProportions(source);
        }
    }
    pcMain->setCurrentIndex(m_mode);
    KeepSizeInOptions(QStringLiteral("frmZoomChart"));
    connect(btnClose, &QPushButton::clicked, this, &TfrmZoomChart::accept);
}

void TfrmZoomChart::ShowZoomChart(TSystemController& controller, int mode, const QChart* source,
                                  QWidget* parent)
{
    auto form = Create<TfrmZoomChart>(controller, mode, source, parent);
    form->exec();
}

void TfrmZoomChart::BuildControls()
{
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->tabBar()->hide();
    pcMain->setDocumentMode(true);
    ctZoomShow = NewChartView(QStringLiteral("ctZoomShow"), pcMain);
    ctZoomShow2 = NewChartView(QStringLiteral("ctZoomShow2"), pcMain);
    pcMain->addTab(ctZoomShow, QString());
    pcMain->addTab(ctZoomShow2, QString());
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(buttons);
}

void TfrmZoomChart::DoLoadLanguage()
{
    setWindowTitle(QString());
    btnClose->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

bool TfrmZoomChart::eventFilter(QObject* watched, QEvent* event)
{
    const auto onChart = [watched](const QChartView* view) {
        return view && watched == view->viewport();
    };
    if (event->type() == QEvent::MouseButtonDblClick &&
        (onChart(ctZoomShow) || onChart(ctZoomShow2))) {
        close();
        return true;
    }
    return TfrmBaseForm::eventFilter(watched, event);
}

void TfrmZoomChart::CopyLook(const QChart* source, QChart* target)
{
    target->setTitle(source->title());
    target->legend()->setVisible(source->legend()->isVisible());
    target->legend()->setAlignment(source->legend()->alignment());
}

void TfrmZoomChart::CopyProportions(const QChart* source)
{
    QChart* target = ctZoomShow->chart();
    CopyLook(source, target);
    for (QAbstractSeries* series : source->series()) {
        const auto* pie = qobject_cast<const QPieSeries*>(series);
        if (!pie) {
            continue;
        }
        auto* copy = new QPieSeries;
        copy->setName(pie->name());
        copy->setPieSize(pie->pieSize());
        const double sum = pie->sum();
        for (QPieSlice* slice : pie->slices()) {
            auto* mark = copy->append(MarkOf(slice->label(), slice->value(), sum), slice->value());
            mark->setLabelVisible(true);
            mark->setColor(slice->color());
        }
        target->addSeries(copy);
        // The legend names the slices; the marks carry the shares.
        const QList<QLegendMarker*> markers = target->legend()->markers(copy);
        for (int i = 0; i < markers.size() && i < pie->count(); ++i) {
            markers.at(i)->setLabel(pie->slices().at(i)->label());
        }
    }
}

void TfrmZoomChart::CopyCurve(const QChart* source)
{
    QChart* target = ctZoomShow2->chart();
    CopyLook(source, target);
    QHash<const QAbstractAxis*, QAbstractAxis*> axes;
    for (QAbstractAxis* axis : source->axes()) {
        if (QAbstractAxis* copy = CopyAxis(axis)) {
            target->addAxis(copy, axis->alignment());
            axes.insert(axis, copy);
        }
    }
    for (QAbstractSeries* series : source->series()) {
        QAbstractSeries* copy = CopyXYSeries(series);
        if (!copy) {
            continue;
        }
        target->addSeries(copy);
        for (const QAbstractAxis* axis : series->attachedAxes()) {
            if (QAbstractAxis* attached = axes.value(axis)) {
                copy->attachAxis(attached);
            }
        }
    }
}

QAbstractSeries* TfrmZoomChart::CopyXYSeries(const QAbstractSeries* series)
{
    const auto* xy = qobject_cast<const QXYSeries*>(series);
    if (!xy) {
        return nullptr;
    }
    QXYSeries* copy = nullptr;
    if (qobject_cast<const QSplineSeries*>(series)) {
        copy = new QSplineSeries;
    } else if (qobject_cast<const QScatterSeries*>(series)) {
        copy = new QScatterSeries;
    } else {
        copy = new QLineSeries;
    }
    copy->setName(xy->name());
    copy->setPen(xy->pen());
    copy->setPointsVisible(xy->pointsVisible());
    copy->append(xy->points());
    return copy;
}

QAbstractAxis* TfrmZoomChart::CopyAxis(QAbstractAxis* axis)
{
    QAbstractAxis* copy = nullptr;
    if (auto* category = qobject_cast<QCategoryAxis*>(axis)) {
        auto* labelled = new QCategoryAxis;
        labelled->setStartValue(category->startValue());
        for (const QString& label : category->categoriesLabels()) {
            labelled->append(label, category->endValue(label));
        }
        labelled->setLabelsPosition(category->labelsPosition());
        labelled->setRange(category->min(), category->max());
        copy = labelled;
    } else if (auto* value = qobject_cast<QValueAxis*>(axis)) {
        auto* values = new QValueAxis;
        values->setRange(value->min(), value->max());
        values->setTickCount(value->tickCount());
        values->setLabelFormat(value->labelFormat());
        copy = values;
    } else if (auto* bars = qobject_cast<QBarCategoryAxis*>(axis)) {
        auto* categories = new QBarCategoryAxis;
        categories->append(bars->categories());
        copy = categories;
    } else if (auto* dates = qobject_cast<QDateTimeAxis*>(axis)) {
        auto* moments = new QDateTimeAxis;
        moments->setFormat(dates->format());
        moments->setTickCount(dates->tickCount());
        moments->setRange(dates->min(), dates->max());
        copy = moments;
    } else {
        return nullptr;
    }
    copy->setTitleText(axis->titleText());
    copy->setLabelsAngle(axis->labelsAngle());
    copy->setVisible(axis->isVisible());
    return copy;
}
