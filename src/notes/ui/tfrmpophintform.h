#pragma once

#include <QColor>
#include <QPointer>

#include "core/ui/tfrmbaseform.h"

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTimer;

// The pop-up notice: a small tool window that slides up in the lower right corner
// of the screen, above the panel, shows a coloured text for the set number of
// seconds (longer while the mouse rests on it) and slides away. It does not block
// anything; several may be open at once. It frees itself when it closes.
class TfrmPopHintForm : public TfrmBaseForm {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 238;
    static constexpr int ClientHeight = 170;
    static constexpr int SlideMs = 200;

    // Build notices with ShowNotice (or TfrmBaseForm::Create).
    TfrmPopHintForm(TSystemController& controller, const QString& text, const QColor& colour,
                    const QString& title);

    // Opens a notice and returns at once.
    static TfrmPopHintForm* ShowNotice(TSystemController& controller, const QString& text,
                                       const QColor& colour, const QString& title);

    // One second passed: count it while the time is not up or the mouse is over
    // the window, otherwise close.
    void Timer1Timer();
    int ElapsedSeconds() const { return m_elapsed; }
    // The place the window comes to rest: the lower right corner of the screen's
    // available area.
    QPoint RestPosition() const;

public slots:
    // Escape closes the notice the same way as its close button.
    void reject() override;

protected:
    void DoLoadLanguage() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void BuildControls(const QString& text, const QColor& colour);
    int OptionSeconds() const;
    void StoreShowTime();
    void SlideTo(const QPoint& target, bool closeAfter);

    QTextEdit* RichEdit1 = nullptr;
    QLabel* lbShowTime = nullptr;
    QSpinBox* edtShowTime = nullptr;
    QPushButton* btnClose = nullptr;
    QTimer* Timer1 = nullptr;
    QPointer<QPropertyAnimation> m_slide;
    int m_shownSeconds = 0;  // what edtShowTime showed when the notice opened
    int m_elapsed = 0;
    bool m_mouseOver = false;
    bool m_leaving = false;
};
