#pragma once

#include <QAbstractTableModel>
#include <QString>

class StatementImport;
class TSystemController;

// The lines of an import as the preview lists them: one row per line of the file,
// the first column's box ticks a duplicate for booking (the other lines' boxes show
// whether they will be booked and cannot be changed). Texts are shown as plain text.
class StatementLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Book, Line, Kind, Date, Amount, Category, MoneyType, Remark, Status, Count };

    StatementLinesModel(TSystemController& controller, StatementImport& import,
                        QObject* parent = nullptr);

    // Everything may have changed: mapping, ticks, marks.
    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    void ticksChanged();

private:
    QString Text(const char* name) const;
    QString CellText(int row, int column) const;
    QString StatusText(int row) const;

    TSystemController& m_controller;
    StatementImport& m_import;
};
