#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <memory>

#include "core/ui/tfrmbaseform.h"

class QAbstractButton;
class QPushButton;
class QWidget;

// A maintenance window: the add, modify, delete, save and close cycle over the
// heir's data, driven by five buttons in the lower right corner.
//
// An heir places its controls in plClient, opens the dialog's dataset in DoRefresh
// (its rows decide whether Modify and Delete are available) and fills in the
// operations: DoRefresh loads the data and calls the base last; DoShowInfo shows the
// current item; DoSetFocusControl prepares the detail controls for adding or
// modifying; DoAdd, DoModify and DoDelete validate and store. An operation that
// refuses shows its message and throws SilentAbort: the window then keeps its state
// and the values typed. A failed statement (QueryError) is shown in the error box
// and leaves the state as it was.
//
// Closing - by the close button, Esc or the title bar - is allowed only while
// browsing; it runs DoAfterClose first. While adding or modifying the close button
// is the cancel button.
class TfrmBaseButtonForm : public TfrmBaseForm {
    Q_OBJECT
public:
    // The edit state. Any state from 3 to 6 counts as browsing.
    enum EditState : quint8 {
        StateAdding = 1,
        StateModifying = 2,
        StateCancelled = 5,  // browsing after a cancel
        StateBrowsing = 6,   // browsing after a save or a refresh
    };
    // The tags of the five buttons, which select their action.
    enum ButtonTag { TagAdd = 1, TagModify = 2, TagSave = 3, TagDelete = 4, TagClose = 5 };

    static bool IsEditing(quint8 state) { return state == StateAdding || state == StateModifying; }
    quint8 State() const { return m_state; }
    bool IsBrowsing() const { return !IsEditing(m_state); }

public slots:
    // The close query of every way of closing: refused while adding or modifying.
    void reject() override;

protected:
    explicit TfrmBaseButtonForm(TSystemController& controller, QWidget* parent = nullptr);

    // --- the dialog's dataset ------------------------------------------------
    // Runs the statement on the dataset (created on first use); a failure throws
    // QueryError.
    void OpenDataset(const QString& sql, const QVariantList& values = {});
    QSqlQuery* Dataset() const { return m_dataset.get(); }
    // True when the dataset is open and has a row; it is left on its first row.
    // An heir that holds its items without a dataset answers from them.
    virtual bool DatasetHasRows() const;

    // --- the operations --------------------------------------------------------
    // The button captions; heirs call it first and then set their own texts.
    void DoLoadLanguage() override;
    // Stores the state and sets the buttons: while editing Save and Cancel only;
    // while browsing Add, Modify and Delete (these two when the dataset has rows),
    // Close, and the focus on Add.
    virtual void DoSetState(quint8 state);
    // Sets the buttons for browsing and enters state 6. Heirs load first, then call it.
    virtual void DoRefresh();
    virtual void DoAdd() = 0;
    virtual void DoModify() = 0;
    virtual void DoSetFocusControl() = 0;
    virtual void DoDelete() = 0;
    // Back to browsing (state 5) with the current item's stored values shown again.
    virtual void DoCancel();
    virtual void DoShowInfo() = 0;
    // With `act` false it only answers whether the window may close (browsing).
    // With `act` true it cancels while editing and closes while browsing.
    virtual bool DoClose(bool act);
    // Runs when the window closes; heirs notify other windows here.
    virtual void DoAfterClose();

    // The action of a button, chosen by the absolute value of its Tag. A refused
    // or failed command leaves the window in the state it had before.
    void EditButtonClick(QAbstractButton* button);

    // Showing the window refreshes it.
    void showEvent(QShowEvent* event) override;

    QWidget* plClient = nullptr;  // the heir's controls go here
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void BuildControls();
    QPushButton* AddButton(const QString& name, ButtonTag tag);
    void RunButtonAction(int tag);
    void Save();
    void Delete();
    bool ConfirmDelete();
    QString ButtonCaption(const QString& element) const;

    std::unique_ptr<QSqlQuery> m_dataset;
    quint8 m_state = 0;
};
