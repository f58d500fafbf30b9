#pragma once

#include <QGroupBox>
#include <QString>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TSystemController;

// The group in which a wizard's file is chosen: the path, shown but not typed,
// and Browse, which asks through the prompter's file dialog under the group's
// title. Named gbSelectFile, its Browse button btnSelectFile.
class FileChoiceBox : public QGroupBox {
    Q_OBJECT
public:
    FileChoiceBox(TSystemController& controller, const char* editName, QWidget* parent);

    QLineEdit* Edit() const { return m_edit; }
    QPushButton* BrowseButton() const { return m_browse; }
    // The group's rows, the path first: room for a line about the file below it.
    QVBoxLayout* Rows() const { return m_rows; }
    // The file dialog's types, in Qt's filter form.
    void SetFilter(const QString& filter) { m_filter = filter; }

signals:
    // A file was chosen; the path shows in the edit.
    void chosen(const QString& path);

private:
    void Browse();

    TSystemController& m_controller;
    QLineEdit* m_edit = nullptr;
    QPushButton* m_browse = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QString m_filter;
};
