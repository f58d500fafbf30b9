/*
 * Lays out the shared message box and sizes its memo to the message. The constructor builds the
 * picture frame, the memo and the button row, fixes the dialog to what its layout needs and fits
 * the still empty memo. SetMessage normalises line breaks, replaces the text and fits again, and
 * the fixed-size layout resizes the dialog to the new memo. Heirs add buttons with AddButton and
 * name a focus button, which showEvent makes the default and focuses after centring the box on the
 * primary screen.
 */
#include "core/ui/tfrmmsgboxbase.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

namespace {
// The icon is drawn at 48 pixels and centred in a 64-pixel square.
constexpr int pictureSize = 48;
constexpr int pictureFrame = 64;
// A message never takes more of the screen's height than this share.
constexpr double maxScreenShare = 0.6;
// Used only when no primary screen is known.
constexpr int fallbackMaxTextHeight = 400;
}  // namespace

TfrmMsgBoxBase::TfrmMsgBoxBase(QStyle::StandardPixmap picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setModal(true);

    auto* frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("imgPicture"));
    frame->setFixedSize(pictureFrame, pictureFrame);
    frame->setAlignment(Qt::AlignCenter);
    frame->setPixmap(style()->standardIcon(picture).pixmap(pictureSize, pictureSize));
    frame->setStyleSheet(
        QStringLiteral("#imgPicture { border: 1px solid palette(mid); border-radius: 10px;"
                       " background: palette(base); }"));

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mmMessage"));
    m_memo->setReadOnly(true);
    m_memo->setAcceptRichText(false);
    // The text can be selected with the mouse, but the memo takes no focus, so keys go to the
    // buttons.
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFocusPolicy(Qt::NoFocus);
    // Wraps at word boundaries, or anywhere inside a word that is wider than the line.
    m_memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->viewport()->setAutoFillBackground(false);
    // A skin's frame and padding around edit fields would leave the text less room
    // than it was measured for.
    m_memo->setStyleSheet(
        QStringLiteral("#mmMessage { background: transparent; border: none; padding: 0; }"));

    auto* body = new QHBoxLayout;
    body->addWidget(frame, 0, Qt::AlignTop);
    body->addWidget(m_memo, 1, Qt::AlignTop);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(m_buttons);
    // The box takes the size its picture, message and buttons need, no more.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitMemoToMessage();
}

void TfrmMsgBoxBase::SetMessage(const QString& text)
{
    QString lines = text;
    // CR LF must be replaced first: otherwise "a\r\nb" would become "a\n\nb", with an empty line
    // between.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_memo->clear();
    m_memo->setPlainText(lines);
    FitMemoToMessage();
}

QString TfrmMsgBoxBase::Message() const
{
    return m_memo->toPlainText();
}

int TfrmMsgBoxBase::MaxTextHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // For example, 1080 available pixels give a text height of at most 648.
    return screen ? int(screen->availableGeometry().height() * maxScreenShare)
                  : fallbackMaxTextHeight;
}

// Lays the message out once unwrapped to learn its widest line, then at the width
// it gets, and gives the memo exactly that room.
void TfrmMsgBoxBase::FitMemoToMessage()
{
    QTextDocument* document = m_memo->document();
    // A width of -1 turns wrapping off, so idealWidth is the widest line.
    document->setTextWidth(-1);
    // A widest line of 620 pixels gives 480 and wraps; one of 120 gives 200.
    const int width = qBound(MinTextWidth, qCeil(document->idealWidth()), MaxTextWidth);
    document->setTextWidth(width);
    const int needed = qCeil(document->size().height());
    const int maxHeight = MaxTextHeight();
    const bool scrolls = needed > maxHeight;
    m_memo->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The scroll bar's width is added, so that the text keeps the width it was wrapped at.
    const int scrollBar = scrolls ? m_memo->verticalScrollBar()->sizeHint().width() : 0;
    // Polished first, so that frameWidth reflects the style sheet without a border.
    m_memo->ensurePolished();
    const int frame = 2 * m_memo->frameWidth();
    m_memo->setFixedSize(width + scrollBar + frame, (scrolls ? maxHeight : needed) + frame);
}

QPushButton* TfrmMsgBoxBase::AddButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // No button becomes the default by focus; showEvent sets the default explicitly on the focus
    // button.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void TfrmMsgBoxBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        // Centred by the frame geometry, so the title bar is included.
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    if (m_focusButton) {
        m_focusButton->setDefault(true);
        m_focusButton->setFocus(Qt::OtherFocusReason);
    }
}
