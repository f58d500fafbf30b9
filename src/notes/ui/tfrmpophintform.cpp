#include "notes/ui/tfrmpophintform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "users/tuseroption.h"

namespace {
constexpr int fontPointSize = 9;
constexpr int maxSeconds = 60;
}  // namespace

TfrmPopHintForm::TfrmPopHintForm(TSystemController& controller, const QString& text,
                                 const QColor& colour, const QString& title)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      m_controller(controller)
{
    setObjectName(QStringLiteral("frmPopHintForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowTitle(title);
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls(text, colour);
}

TfrmPopHintForm* TfrmPopHintForm::ShowNotice(TSystemController& controller, const QString& text,
                                             const QColor& colour, const QString& title)
{
    auto* notice = new TfrmPopHintForm(controller, text, colour, title);
    notice->show();
    return notice;
}

void TfrmPopHintForm::BuildControls(const QString& text, const QColor& colour)
{
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = RichEdit1->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    RichEdit1->setPalette(palette);
    QFont font = RichEdit1->font();
    font.setPointSize(fontPointSize);
    if (m_controller.LanguageName() == QLatin1String("Chinese")) {
        font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    }
    RichEdit1->setFont(font);
    RichEdit1->setTextColor(colour);
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    RichEdit1->setPlainText(QString());
    RichEdit1->setTextColor(colour);
    RichEdit1->insertPlainText(lines);
    RichEdit1->moveCursor(QTextCursor::Start);

    lbShowTime = new QLabel(m_controller.Text("PopHintForm", "lbShowTimeCaption"), this);
    lbShowTime->setObjectName(QStringLiteral("lbShowTime"));
    edtShowTime = new QSpinBox(this);
    edtShowTime->setObjectName(QStringLiteral("edtShowTime"));
    edtShowTime->setRange(1, maxSeconds);
    edtShowTime->setValue(OptionSeconds());
    btnClose = new QPushButton(m_controller.Text("BaseManageForm", "btnCloseCaption"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbShowTime);
    bottom->addWidget(edtShowTime);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(bottom);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmPopHintForm::Timer1Timer);
}

int TfrmPopHintForm::OptionSeconds() const
{
    return m_controller.UserOption ? m_controller.UserOption->PopHintShowTime() : 0;
}

QPoint TfrmPopHintForm::RestPosition() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    const QSize frame = frameGeometry().size().expandedTo(size());
    return QPoint(area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height());
}

void TfrmPopHintForm::SlideTo(const QPoint& target, bool closeAfter)
{
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(SlideMs);
    slide->setStartValue(pos());
    slide->setEndValue(target);
    if (closeAfter) {
        connect(slide, &QPropertyAnimation::finished, this, &QWidget::close);
    }
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmPopHintForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QPoint rest = RestPosition();
    move(rest.x(), rest.y() + height());
    SlideTo(rest, false);
    Timer1->start();
    btnClose->setFocus();
}

void TfrmPopHintForm::Timer1Timer()
{
    if (m_elapsed < OptionSeconds() || m_mouseOver) {
        ++m_elapsed;
    } else {
        close();
    }
}

void TfrmPopHintForm::closeEvent(QCloseEvent* event)
{
    Timer1->stop();
    if (m_controller.UserOption && edtShowTime->value() != OptionSeconds()) {
        m_controller.UserOption->SetPopHintShowTime(edtShowTime->value());
    }
    if (!m_leaving && isVisible()) {
        // Slide away first; the animation closes the window for good.
        m_leaving = true;
        event->ignore();
        const QPoint rest = pos();
        SlideTo(QPoint(rest.x(), rest.y() + height()), true);
        return;
    }
    QWidget::closeEvent(event);
}

void TfrmPopHintForm::enterEvent(QEnterEvent* event)
{
    m_mouseOver = true;
    QWidget::enterEvent(event);
}

void TfrmPopHintForm::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    QWidget::leaveEvent(event);
}
