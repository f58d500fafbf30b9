#include "core/ui/tfrmmsgboxbase.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int pictureSize = 48;
constexpr int pictureFrame = 64;
}  // namespace

TfrmMsgBoxBase::TfrmMsgBoxBase(QStyle::StandardPixmap picture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);

    auto* frame = new QLabel(this);
    frame->setObjectName(QStringLiteral("imgPicture"));
    frame->setFixedSize(pictureFrame, pictureFrame);
    frame->setAlignment(Qt::AlignCenter);
    frame->setPixmap(style()->standardIcon(picture).pixmap(pictureSize, pictureSize));
    frame->setStyleSheet(QStringLiteral(
        "#imgPicture { border: 1px solid palette(mid); border-radius: 10px;"
        " background: palette(base); }"));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("mmMessage"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->viewport()->setAutoFillBackground(false);
    m_memo->setStyleSheet(QStringLiteral("background: transparent;"));

    auto* body = new QHBoxLayout;
    body->addWidget(frame, 0, Qt::AlignTop);
    body->addWidget(m_memo, 1);

    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(m_buttons);
}

void TfrmMsgBoxBase::SetMessage(const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_memo->clear();
    m_memo->setPlainText(lines);
}

QString TfrmMsgBoxBase::Message() const
{
    return m_memo->toPlainText();
}

QPushButton* TfrmMsgBoxBase::AddButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void TfrmMsgBoxBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect box = frameGeometry();
        box.moveCenter(screen->availableGeometry().center());
        move(box.topLeft());
    }
    if (m_focusButton) {
        m_focusButton->setDefault(true);
        m_focusButton->setFocus(Qt::OtherFocusReason);
    }
}
