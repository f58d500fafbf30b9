#pragma once

#include <QDialog>
#include <QStyle>

class QLabel;
class QPlainTextEdit;
class QHBoxLayout;
class QPushButton;

// The common layout of the four message boxes: a fixed dialog of 370 by 212
// pixels of client area centred on the screen, the box's picture in a rounded
// square at the left, the message in a borderless read-only memo at the right and
// the buttons at the bottom.
class TfrmMsgBoxBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 370;
    static constexpr int ClientHeight = 212;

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
    QPlainTextEdit* m_memo = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QPushButton* m_focusButton = nullptr;
};
