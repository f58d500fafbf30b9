#pragma once

#include <QList>

class QPushButton;
class QTabWidget;
class QWidget;

// The frame of the program's wizards: their pages, of which only the active one
// shows (the wizard moves between them itself), above Back, Next (the default
// button) and Close at the right.
struct WizardFrame {
    QTabWidget* pcMain = nullptr;
    QPushButton* btnPrev = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

    // Lays the frame out as the whole of `form`, with these pages in order.
    static WizardFrame Build(QWidget* form, const QList<QWidget*>& pages);
};
