#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableWidget;
class StatementImport;
class TSystemController;

// The wizard's page that says where the file's categories and accounts go: one
// row per source category of a kind with a choice among our categories of that
// kind or "create", one row per source account with a choice of money type.
class StatementMappingPage : public QWidget {
    Q_OBJECT
public:
    StatementMappingPage(TSystemController& controller, StatementImport& import,
                         QWidget* parent = nullptr);

    void LoadLanguage();
    // Fills both lists from the import's sources and their current targets.
    void Reload();

signals:
    void mappingChanged();

private:
    QString Text(const char* name) const;
    QComboBox* CategoryChoice(int source);
    QComboBox* AccountChoice(int source);
    void CategoryChosen(int source, QComboBox* choice);
    void CreateAll();
    // Offered while some source category without a target has a name to create.
    void UpdateCreateAll();

    TSystemController& m_controller;
    StatementImport& m_import;
    QGroupBox* gbMapping = nullptr;
    QTableWidget* vtCategories = nullptr;
    QTableWidget* vtAccounts = nullptr;
    QPushButton* btnCreateAll = nullptr;
};
