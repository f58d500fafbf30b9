#pragma once

#include <QSqlQuery>
#include <memory>

#include "notes/notesearch.h"
#include "notes/ui/tfrmnoteinfo.h"
#include "core/ui/tfrmbaseform.h"

class QAction;
class QMenu;
class QPushButton;
class QStatusBar;
class TTreeList;

// The notebook of the logged-in user: his notes, newest first, those with an
// alarm in red. It lists the notes of its current statement: all of them when it
// opens and after every change or refresh, a search's result after a search.
// The size and the column widths are kept in the user's options.
class TfrmNoteBook : public TfrmBaseForm {
    Q_OBJECT
public:
    explicit TfrmNoteBook(TSystemController& controller, QWidget* parent = nullptr);
    ~TfrmNoteBook() override;

    // Makes the statement of all notes the current one and lists them.
    void LoadDefault();
    // Makes the search the current statement and lists what it finds.
    void ShowSearch(const NoteSearch& search);

protected:
    void DoLoadLanguage() override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    QAction* NewAction(const QString& name, void (TfrmNoteBook::*command)());
    QPushButton* NewButton(const QString& name, QAction* action);
    QList<int> StoredColumnWidths();
    void StoreColumnWidths();

    void LoadList();
    void FillList();
    void ShowResult(int count);

    void OpenNote(TfrmNoteInfo::Mode mode, int noteId);
    void AddNote();
    void ModifyNote();
    void DeleteNotes();
    void DeleteAlarms();
    void FindNotes();

    std::unique_ptr<QSqlQuery> m_query;
    NoteSearch m_current;
    TTreeList* vtMain = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenu* pmMain = nullptr;
    QAction* actRefresh = nullptr;
    QAction* actAdd = nullptr;
    QAction* actModify = nullptr;
    QAction* actDelete = nullptr;
    QAction* actFind = nullptr;
    QAction* actDeleteAlarms = nullptr;
    QAction* actClose = nullptr;
};

// Opens the logged-in user's notebook over `parent` and returns when it is closed.
void ShowNoteBook(TSystemController& controller, QWidget* parent);
