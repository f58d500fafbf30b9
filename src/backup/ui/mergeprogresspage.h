#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include "backup/mergeprogress.h"

class QLabel;
class QProgressBar;
class TSystemController;

// The progress page of the restore and import wizards: the tables done and the
// rows of the current table, shown only while a merge runs. It keeps the window
// live while the merge works on the user-interface thread, without repainting
// after every row.
class MergeProgressPage : public QWidget {
    Q_OBJECT
public:
    MergeProgressPage(TSystemController& controller, const QString& formSection);

    // The captions of the page, from the language file.
    void LoadLanguage();
    // Both bars back to nothing.
    void ResetBars();
    void ShowProgressControls(bool visible);
    // What the merge reports to this page.
    MergeProgress Progress();
    // Lets the window repaint and take its events.
    void KeepWindowLive();

private:
    void TableStarted(int tableIndex, int tableCount, const QString& table, int rowCount);
    void RowDone(int rowsDone);

    TSystemController& m_controller;
    QString m_formSection;
    QString m_table;
    QElapsedTimer m_sinceRepaint;

    QLabel* lbProcessing = nullptr;
    QLabel* lbTotalProgress = nullptr;
    QProgressBar* pbTotal = nullptr;
    QLabel* lbCurProgress = nullptr;
    QProgressBar* pbCurrent = nullptr;
};
