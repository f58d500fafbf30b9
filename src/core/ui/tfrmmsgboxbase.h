#pragma once

#include <QDialog>
#include <QStyle>

class QHBoxLayout;
class QPushButton;
class QTextEdit;

// The common layout of the four message boxes: a fixed dialog centred on the
// screen, the box's picture in a rounded square at the left, the message in a
// borderless read-only memo at the right and the buttons at the bottom.
//
// The box is as large as its message needs: the memo is as wide as the longest
// line between MinTextWidth and MaxTextWidth, longer lines wrap (inside a word
// too, for a long path), and it is as high as the wrapped text up to a share of
// the screen, beyond which it scrolls. The message is plain text: what a user
// typed into a name or a remark is shown as typed, markup included.
class TfrmMsgBoxBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int MinTextWidth = 200;
    static constexpr int MaxTextWidth = 480;

    // Clears the memo and shows the text; CR LF and CR start new lines.
    void SetMessage(const QString& text);
    QString Message() const;

protected:
    TfrmMsgBoxBase(QStyle::StandardPixmap picture, QWidget* parent);
    // Adds a button at the bottom right, in call order.
    QPushButton* AddButton(const QString& objectName, const QString& caption);
    // The control that takes the focus when the box is shown.
    void SetFocusButton(QPushButton* button) { m_focusButton = button; }
    void showEvent(QShowEvent* event) override;

private:
    void FitMemoToMessage();
    int MaxTextHeight() const;

    QTextEdit* m_memo = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QPushButton* m_focusButton = nullptr;
};
