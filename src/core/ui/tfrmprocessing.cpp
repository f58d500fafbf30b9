/*
 * Shows a notice for long tasks that run on the GUI thread. The constructor builds a bold blue
 * label above a thin bar that starts hidden. ShowProgress sets the text and the bar, centres the
 * window on the primary screen when it is not yet visible, and forces a paint and an event pass,
 * so the notice appears while the caller keeps working. Text, ProgressVisible and Percent read the
 * shown state back.
 */
#include "core/ui/tfrmprocessing.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

TfrmProcessing::TfrmProcessing(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmProcessing"));
    // Showing does not activate the notice, so the window behind it keeps the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(397, 60);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("plInfo"));
    m_info->setAlignment(Qt::AlignCenter);
    m_info->setFrameShape(QFrame::StyledPanel);
    QFont font = m_info->font();
    font.setBold(true);
    font.setPixelSize(19);
    m_info->setFont(font);
    QPalette palette = m_info->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    m_info->setPalette(palette);
    layout->addWidget(m_info, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(8);
    m_progress->hide();
    layout->addWidget(m_progress);
}

void TfrmProcessing::ShowProgress(const QString& text, int percent)
{
    m_info->setText(text);
    m_progress->setVisible(percent >= 0);
    // A value of -5 hides the bar and stores 0; 150 is stored as 100.
    m_progress->setValue(std::clamp(percent, 0, 100));
    // Centred only when it becomes visible, so later updates do not move a notice the user already
    // sees.
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), size());
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        show();
    }
    raise();
    repaint();
    // Let the notice paint while the caller keeps the thread busy; the user's
    // input waits, so that no command starts in the middle of the task.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TfrmProcessing::Text() const
{
    return m_info->text();
}

bool TfrmProcessing::ProgressVisible() const
{
    // isHidden reads the bar's own flag, so the answer holds even while the notice window itself
    // is not shown.
    return !m_progress->isHidden();
}

int TfrmProcessing::Percent() const
{
    return m_progress->value();
}
