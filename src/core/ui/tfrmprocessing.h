#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The processing notice: a small borderless window that stays above the others,
// centred on the screen, saying what a long task is doing. It does not take the
// focus, so the window behind it keeps the keyboard.
class TfrmProcessing : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProcessing(QWidget* parent = nullptr);

    // Shows the text, with the progress bar at the percent (kept within 0 ... 100)
    // or without a bar for a negative percent, and paints at once: the caller
    // usually keeps the event loop busy until it hides the notice.
    void ShowProgress(const QString& text, int percent);

    QString Text() const;
    bool ProgressVisible() const;
    int Percent() const;

private:
    QLabel* m_info = nullptr;
    QProgressBar* m_progress = nullptr;
};
