#pragma once

#include <QDate>
#include <QString>

class TSystemController;

// The reminder of the logged-in user's notes whose alarm starts today or whose
// alarm period contains today, shown when the main window comes up.
class NoteReminder {
public:
    struct Notice {
        QString title;
        QString text;
        int count = 0;
    };

    explicit NoteReminder(TSystemController& controller);

    // The notice for `today`: one numbered, shortened line per note, oldest note
    // first; count 0 when there is nothing to remind.
    Notice Build(const QDate& today);
    // Builds the notice for the clock's today and shows it in red; a failing
    // statement shows nothing. Returns whether a notice was shown.
    bool Show();

private:
    TSystemController& m_controller;
};
