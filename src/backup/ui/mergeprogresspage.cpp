/*
 * Builds the progress page's labels and two bars, and turns the merge's table and row reports into
 * bar values and captions. Progress gives the merge two callbacks that capture this page, so the
 * page must outlive the merge that uses them. The row caption is rewritten and events are
 * processed at most about every 50 ms. The start of each table always repaints, and so does row
 * zero.
 */
#include "backup/ui/mergeprogresspage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"

namespace {

// The bar captions come from this shared section, not from the section the wizard passes in.
const QString progressSection = QStringLiteral("SynWithNetworkForm");
// Often enough for a live window, seldom enough not to slow a long merge down.
constexpr int repaintIntervalMs = 50;

QString progressText(const QString& caption, const QString& detail)
{
    // An empty caption leaves only the detail, with no leading space.
    return caption.isEmpty() ? detail : caption + QLatin1Char(' ') + detail;
}

}  // namespace

MergeProgressPage::MergeProgressPage(TSystemController& controller, const QString& formSection)
    : m_controller(controller), m_formSection(formSection)
{
    setObjectName(QStringLiteral("TabSheet2"));
    lbProcessing = makeControl<QLabel>(this, "lbProcessing");
    lbTotalProgress = makeControl<QLabel>(this, "lbTotalProgress");
    pbTotal = makeControl<QProgressBar>(this, "pbTotal");
    lbCurProgress = makeControl<QLabel>(this, "lbCurProgress");
    pbCurrent = makeControl<QProgressBar>(this, "pbCurrent");
    for (QLabel* label : {lbProcessing, lbTotalProgress, lbCurProgress}) {
        // Plain text, so a table name or caption is never read as markup.
        label->setTextFormat(Qt::PlainText);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbProcessing);
    layout->addSpacing(12);
    layout->addWidget(lbTotalProgress);
    layout->addWidget(pbTotal);
    layout->addWidget(lbCurProgress);
    layout->addWidget(pbCurrent);
    layout->addStretch();
    // The controls stay hidden until ShowProgressControls(true) is called.
    ShowProgressControls(false);
}

void MergeProgressPage::LoadLanguage()
{
    lbProcessing->setText(m_controller.Text(m_formSection, QStringLiteral("lbProcessingCaption")));
    lbTotalProgress->setText(
        m_controller.Text(progressSection, QStringLiteral("lbTotalProgressCaption")));
    lbCurProgress->setText(
        m_controller.Text(progressSection, QStringLiteral("lbCurProgressCaption")));
}

void MergeProgressPage::ResetBars()
{
    for (QProgressBar* bar : {pbTotal, pbCurrent}) {
        // In Qt a bar whose range is 0 to 0 shows a busy indicator instead of a fill.
        bar->setMaximum(0);
        bar->setValue(0);
    }
}

void MergeProgressPage::ShowProgressControls(bool visible)
{
    for (QWidget* control : std::initializer_list<QWidget*>{lbProcessing, lbTotalProgress, pbTotal,
                                                            lbCurProgress, pbCurrent}) {
        control->setVisible(visible);
    }
}

MergeProgress MergeProgressPage::Progress()
{
    // Without this start the timer is invalid, and every row would repaint until KeepWindowLive
    // first runs.
    m_sinceRepaint.start();
    MergeProgress progress;
    progress.tableStarted = [this](int tableIndex, int tableCount, const QString& table,
                                   int rowCount) {
        TableStarted(tableIndex, tableCount, table, rowCount);
    };
    progress.rowDone = [this](int rowsDone) { RowDone(rowsDone); };
    return progress;
}

void MergeProgressPage::TableStarted(int tableIndex, int tableCount, const QString& table,
                                     int rowCount)
{
    const QString totalCaption =
        m_controller.Text(progressSection, QStringLiteral("lbTotalProgressCaption"));
    m_table = table;
    pbTotal->setMaximum(tableCount);
    // tableIndex counts from 0, so the third of five tables shows 3/5 and fills the bar to 3. qMin
    // holds an index past the end at the maximum.
    pbTotal->setValue(qMin(tableIndex + 1, tableCount));
    lbTotalProgress->setText(progressText(
        totalCaption, QStringLiteral("%1/%2 %3").arg(tableIndex + 1).arg(tableCount).arg(table)));
    pbCurrent->setMaximum(rowCount);
    pbCurrent->setValue(0);
    RowDone(0);
    KeepWindowLive();
}

void MergeProgressPage::RowDone(int rowsDone)
{
    // The bar value is set for every row, clamped to the counted rows in case the source yields
    // more.
    pbCurrent->setValue(qMin(rowsDone, pbCurrent->maximum()));
    // Row 0 always repaints. Later rows within 50 ms of the last repaint only set the bar value
    // and process no events; rows 1 to 199 done in 40 ms, for example, update no caption.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < repaintIntervalMs && rowsDone > 0) {
        return;
    }
    const QString currentCaption =
        m_controller.Text(progressSection, QStringLiteral("lbCurProgressCaption"));
    lbCurProgress->setText(progressText(
        currentCaption,
        QStringLiteral("%1 %2/%3").arg(m_table).arg(rowsDone).arg(pbCurrent->maximum())));
    KeepWindowLive();
}

void MergeProgressPage::KeepWindowLive()
{
    m_sinceRepaint.restart();
    // processEvents lets the window repaint and take input while the merge runs on this thread, so
    // any slot it triggers runs in the middle of the merge.
    QCoreApplication::processEvents();
}
