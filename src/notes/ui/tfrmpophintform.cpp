/*
 * Builds and runs a pop-up notice: the constructor lays out a read-only coloured text, a seconds
 * field and a close button. The program's own show places the window just below the lower right
 * corner of the screen's available area, slides it up and starts a one-second timer that counts
 * toward the stored show time. A close from the button, Escape or the timer first slides a visible
 * window down and ignores the event. The end of that slide closes it again for real, and the
 * seconds field is written to the user's options when the user changed it.
 */
#include "notes/ui/tfrmpophintform.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/systemcontroller.h"
#include "users/tuseroption.h"

namespace {
constexpr int fontPointSize = 9;
// The seconds field's range: a stored show time outside it is clamped by the spin box when shown.
constexpr int minSeconds = 1;
constexpr int maxSeconds = 60;
constexpr int tickMs = 1000;
}  // namespace

// A tool window that stays on top; WA_DeleteOnClose makes the accepted close at the end of the
// slide-away free the notice, so nothing else has to own it.
TfrmPopHintForm::TfrmPopHintForm(TSystemController& controller, const QString& text,
                                 const QColor& colour, const QString& title)
    : TfrmBaseForm(controller)
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("frmPopHintForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setFixedSize(ClientWidth, ClientHeight);
    BuildControls(text, colour);
}

TfrmPopHintForm* TfrmPopHintForm::ShowNotice(TSystemController& controller, const QString& text,
                                             const QColor& colour, const QString& title)
{
    // release() gives up the owning pointer: from here the window frees itself on close, and the
    // returned pointer is good only until then.
    TfrmPopHintForm* notice = Create<TfrmPopHintForm>(controller, text, colour, title).release();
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
    // The text field's background takes the palette's tool-tip colour.
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    RichEdit1->setPalette(palette);
    QFont font = RichEdit1->font();
    font.setPointSize(fontPointSize);
    if (Controller().LanguageName() == QLatin1String("Chinese")) {
        font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), font.family()});
    }
    RichEdit1->setFont(font);
    QString lines = text;
    // CR LF pairs are replaced first, then lone CRs, so "a\r\nb" gives one line break and not two.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The colour is set before inserting so that the inserted text takes it.
    RichEdit1->setTextColor(colour);
    RichEdit1->insertPlainText(lines);
    // The view starts at the top of a long text.
    RichEdit1->moveCursor(QTextCursor::Start);

    lbShowTime = new QLabel(this);
    lbShowTime->setObjectName(QStringLiteral("lbShowTime"));
    edtShowTime = new QSpinBox(this);
    edtShowTime->setObjectName(QStringLiteral("edtShowTime"));
    edtShowTime->setRange(minSeconds, maxSeconds);
    // A typed 0 or an emptied field counts as the nearest allowed value, 1.
    edtShowTime->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // With no user options the option reads 0 and the range turns it into 1; m_shownSeconds keeps
    // that shown value so StoreShowTime can tell a user change from this clamp.
    edtShowTime->setValue(OptionSeconds());
    m_shownSeconds = edtShowTime->value();
    btnClose = new QPushButton(this);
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
    Timer1->setInterval(tickMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmPopHintForm::Timer1Timer);
}

void TfrmPopHintForm::DoLoadLanguage()
{
    lbShowTime->setText(
        Controller().Text(QStringLiteral("PopHintForm"), QStringLiteral("lbShowTimeCaption")));
    btnClose->setText(
        Controller().Text(QStringLiteral("BaseManageForm"), QStringLiteral("btnCloseCaption")));
}

int TfrmPopHintForm::OptionSeconds() const
{
    // 0 when there are no user options; Timer1Timer then closes on its first tick unless the mouse
    // is over the notice.
    return Controller().UserOption ? Controller().UserOption->PopHintShowTime() : 0;
}

QPoint TfrmPopHintForm::RestPosition() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen an 800 by 600 area is assumed.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The decorated frame can be larger than the client size; taking the larger of each dimension
    // keeps the whole window inside the area. Example: area right edge 1919, frame width 250 gives
    // x 1670.
    const QSize frame = frameGeometry().size().expandedTo(size());
    return QPoint(area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height());
}

void TfrmPopHintForm::SlideTo(const QPoint& target, bool closeAfter)
{
    if (m_slide) {
        m_slide->stop();  // a notice closed while still coming in turns back at once
    }
    // Parented to the window; DeleteWhenStopped deletes it when it finishes or is stopped, and the
    // QPointer then reads null.
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(SlideMs);
    m_slide->setStartValue(pos());
    m_slide->setEndValue(target);
    if (closeAfter) {
        connect(m_slide, &QPropertyAnimation::finished, this, &QWidget::close);
    }
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void TfrmPopHintForm::showEvent(QShowEvent* event)
{
    TfrmBaseForm::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring; only the
    // program's own show places and slides the notice.
    if (event->spontaneous()) {
        return;
    }
    const QPoint rest = RestPosition();
    // Starts one window height below the rest place, so the slide moves straight up.
    move(rest.x(), rest.y() + height());
    SlideTo(rest, false);
    Timer1->start();
    btnClose->setFocus();
}

void TfrmPopHintForm::Timer1Timer()
{
    // With a show time of 5, ticks one to five raise the count to 5 and the sixth closes, about
    // six seconds after showing. While the mouse is over the window the count keeps rising, and
    // once it has reached the time the first tick after the mouse leaves closes.
    if (m_elapsed < OptionSeconds() || m_mouseOver) {
        ++m_elapsed;
    } else {
        close();
    }
}

void TfrmPopHintForm::reject()
{
    close();
}

void TfrmPopHintForm::closeEvent(QCloseEvent* event)
{
    // Stopped on both passes so that no tick calls close during the slide away.
    Timer1->stop();
    StoreShowTime();
    if (!m_leaving && isVisible()) {
        // Slide away first; the end of the slide closes the window for good.
        m_leaving = true;
        event->ignore();
        const QPoint rest = pos();
        SlideTo(QPoint(rest.x(), rest.y() + height()), true);
        return;
    }
    // Not the dialog's own close handling: that would only reject and hide.
    event->accept();
}

void TfrmPopHintForm::StoreShowTime()
{
    TUserOption* options = Controller().UserOption.get();
    edtShowTime->interpretText();  // takes a value still being typed
    // Only a time the user set is stored: the field may show another value than
    // the stored one (1 for a user who never set one), and an untouched notice
    // must leave the options as they were.
    const int seconds = edtShowTime->value();
    // Example: stored 0, the field shows 1; left at 1, nothing is stored; changed to 8, 8 is
    // stored through RunCommand.
    if (options && seconds != m_shownSeconds && seconds != options->PopHintShowTime()) {
        RunCommand([&] { options->SetPopHintShowTime(seconds); });
    }
}

void TfrmPopHintForm::enterEvent(QEnterEvent* event)
{
    // Read by Timer1Timer to keep the notice up while the pointer rests on it.
    m_mouseOver = true;
    TfrmBaseForm::enterEvent(event);
}

void TfrmPopHintForm::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    TfrmBaseForm::leaveEvent(event);
}
