#pragma once

#include <QLabel>
#include <QList>
#include <QMainWindow>

class TSystemController;

// The main window. It is created once after the login and lives until the
// program ends; it shows one user's ledger at a time.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int StatusPanelCount = 5;

    explicit TfrmMain(TSystemController& controller, QWidget* parent = nullptr);

    // The text of a status-bar panel: 0 period, 1 logged-in user, 2 total,
    // 3 record count, 4 balance.
    QString StatusPanelText(int panel) const;
    void SetStatusPanelText(int panel, const QString& text);

    // Brings the window to the front, restored when it was minimised.
    void ShowAndRaise();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildStatusBar();

    TSystemController& m_controller;
    QList<QLabel*> m_panels;
    bool m_remindedSinceLogin = false;
};
