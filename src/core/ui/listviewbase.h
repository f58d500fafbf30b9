#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QTreeView>

// What the program's lists share, whatever model holds their rows: the column
// description, the focused and selected rows, and the mouse signals the windows
// react to. A row is handed out as the index of its first column.
class ListViewBase : public QTreeView {
    Q_OBJECT
public:
    enum class SortKind { Text, Money, Number };

    struct Column {
        QString title;
        int width = 100;
        bool visible = true;
        SortKind sortKind = SortKind::Text;
        int position = -1;  // display position; -1 keeps the column in list order
    };

    explicit ListViewBase(QWidget* parent = nullptr);

    // The focused row is the current one; it need not be selected.
    QModelIndex FocusedRow() const;
    // Focuses the row (expanding its parents and scrolling it into view) and,
    // with `select`, makes it the only selected row. An invalid row clears the focus.
    void FocusRow(const QModelIndex& row, bool select = true);
    // The selected rows in the order shown.
    QList<QModelIndex> SelectedRows() const;

signals:
    // The focused row changed; invalid when no row is focused any more.
    void focusChanged(const QModelIndex& row);
    // The right mouse button was released over the list; `row` is the row under
    // the mouse, invalid over empty space.
    void rightButtonReleased(const QModelIndex& row);
    // A left double click; `row` is the row under the mouse, invalid over empty space.
    void rowDoubleClicked(const QModelIndex& row);

protected:
    // Row numbers from the top down: comparing them orders rows as a tree shows them.
    static QList<int> RowPath(QModelIndex row);
    // Takes the model and reports focus changes from its selection.
    void UseModel(QAbstractItemModel* model);
    // Widths, visibility and display places of the model's columns.
    void PlaceColumns(const QList<Column>& columns);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
