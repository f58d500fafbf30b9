/*
 * Lets the user map each category and account found in the statement to one of ours, or have a
 * category created. Reload rebuilds both tables from the import, counts the lines per source and
 * puts a combo box in each row's last column. A choice goes straight to the import through
 * MapCategory, CreateCategory or MapAccount and is announced by mappingChanged. The create-all
 * button is enabled while some unmapped category has a name that can be created.
 */
#include "bankimport/ui/statementmappingpage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "bankimport/statementimport.h"
#include "core/systemcontroller.h"
#include "core/textformat.h"

namespace {

const QString formSection = QStringLiteral("ImportStatementForm");
// The choice's data for "create the path on confirmation".
const QString createChoice = QStringLiteral("*create*");

// Table cells that can be selected with their row but not edited.
QTableWidgetItem* readOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A read-only table that selects whole rows; its last column, the choice, stretches over the width
// left.
QTableWidget* makeTable(QWidget* parent, const char* name, int columns)
{
    auto* table = new QTableWidget(0, columns, parent);
    table->setObjectName(QString::fromLatin1(name));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

}  // namespace

StatementMappingPage::StatementMappingPage(TSystemController& controller, StatementImport& import,
                                           QWidget* parent)
    : QWidget(parent), m_controller(controller), m_import(import)
{
    setObjectName(QStringLiteral("TabSheet3"));
    gbMapping = new QGroupBox(this);
    gbMapping->setObjectName(QStringLiteral("gbMapping"));
    vtCategories = makeTable(gbMapping, "vtCategories", 4);
    vtAccounts = makeTable(gbMapping, "vtAccounts", 3);
    btnCreateAll = new QPushButton(gbMapping);
    btnCreateAll->setObjectName(QStringLiteral("btnCreateAll"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCreateAll);
    buttons->addStretch();
    auto* inside = new QVBoxLayout(gbMapping);
    // The categories get three parts of the height and the accounts one, with the create-all
    // button between them.
    inside->addWidget(vtCategories, 3);
    inside->addLayout(buttons);
    inside->addWidget(vtAccounts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbMapping);
    connect(btnCreateAll, &QPushButton::clicked, this, &StatementMappingPage::CreateAll);
}

QString StatementMappingPage::Text(const char* name) const
{
    return m_controller.Text(formSection, QString::fromLatin1(name));
}

void StatementMappingPage::LoadLanguage()
{
    gbMapping->setTitle(Text("gbMappingCaption"));
    btnCreateAll->setText(Text("btnCreateAllCaption"));
    vtCategories->setHorizontalHeaderLabels(
        {Text("ColCategorySource"), Text("ColKind"), Text("ColLines"), Text("ColOurCategory")});
    vtAccounts->setHorizontalHeaderLabels(
        {Text("ColAccountSource"), Text("ColLines"), Text("ColMoneyType")});
    // The choice boxes hold language texts too, so they are rebuilt.
    Reload();
}

void StatementMappingPage::Reload()
{
    // The old choices go later (deleteLater); without a name they are never taken
    // for the new ones.
    for (QTableWidget* table : {vtCategories, vtAccounts}) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (QWidget* choice = table->cellWidget(row, table->columnCount() - 1)) {
                choice->setObjectName(QString());
            }
        }
    }
    QList<int> categoryLines(m_import.Categories().size(), 0);
    QList<int> accountLines(m_import.Accounts().size(), 0);
    // Only lines with a category source are counted, each once for its category and once for its
    // account; a line whose category is below 0 appears in neither count.
    for (const StatementImport::Line& line : m_import.Lines()) {
        if (line.category >= 0) {
            ++categoryLines[line.category];
            ++accountLines[line.account];
        }
    }
    vtCategories->setRowCount(int(m_import.Categories().size()));
    for (int row = 0; row < m_import.Categories().size(); ++row) {
        const StatementImport::CategorySource& source = m_import.Categories().at(row);
        vtCategories->setItem(
            row, 0, readOnlyItem(source.name.isEmpty() ? Text("NoCategoryName") : source.name));
        vtCategories->setItem(row, 1,
                              readOnlyItem(source.type == QLatin1String("0") ? Text("KindIncome")
                                                                             : Text("KindPayout")));
        vtCategories->setItem(row, 2, readOnlyItem(QString::number(categoryLines.at(row))));
        vtCategories->setCellWidget(row, 3, CategoryChoice(row));
    }
    vtAccounts->setRowCount(int(m_import.Accounts().size()));
    for (int row = 0; row < m_import.Accounts().size(); ++row) {
        const QString name = m_import.Accounts().at(row).name;
        vtAccounts->setItem(row, 0, readOnlyItem(name.isEmpty() ? Text("NoAccountName") : name));
        vtAccounts->setItem(row, 1, readOnlyItem(QString::number(accountLines.at(row))));
        vtAccounts->setCellWidget(row, 2, AccountChoice(row));
    }
    // The choices keep the rest of the width.
    for (QTableWidget* table : {vtCategories, vtAccounts}) {
        // Every column but the last is fitted to its contents.
        for (int column = 0; column + 1 < table->columnCount(); ++column) {
            table->resizeColumnToContents(column);
        }
    }
    UpdateCreateAll();
}

QComboBox* StatementMappingPage::CategoryChoice(int source)
{
    const StatementImport::CategorySource& category = m_import.Categories().at(source);
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("cbCategory%1").arg(source));
    // Empty data means not mapped, so findData on an empty code selects this entry.
    choice->addItem(Text("NotMapped"), QString());
    // Creating is offered only when the name gives at least one level of a category path.
    if (!CategoryMapping::Levels(category.name).isEmpty()) {
        choice->addItem(TextFormat::format(Text("CreateCategory"), {category.name}), createChoice);
    }
    CategoryMapping& ours = m_import.OurCategories();
    // Only our categories of the source's type are offered, each shown by its full path with its
    // code as data.
    for (const CategoryMapping::Category& each : ours.OfType(category.type)) {
        choice->addItem(ours.PathOf(category.type, each.code), each.code);
    }
    // A source set to be created selects the create entry. A code no longer offered gives -1,
    // which qMax turns into "not mapped".
    const int current =
        category.create ? choice->findData(createChoice) : choice->findData(category.code);
    choice->setCurrentIndex(qMax(0, current));
    // Connected only after the current entry is set, so building the box maps nothing; the row and
    // the box are captured for the handler.
    connect(choice, &QComboBox::currentIndexChanged, this,
            [this, source, choice] { CategoryChosen(source, choice); });
    return choice;
}

void StatementMappingPage::CategoryChosen(int source, QComboBox* choice)
{
    const QString chosen = choice->currentData().toString();
    // Anything but the create entry, including the empty not-mapped data, is handed to MapCategory
    // as a code.
    if (chosen == createChoice) {
        m_import.CreateCategory(source);
    } else {
        m_import.MapCategory(source, chosen);
    }
    // A mapping can change whether anything is left to create.
    UpdateCreateAll();
    emit mappingChanged();
}

QComboBox* StatementMappingPage::AccountChoice(int source)
{
    auto* choice = new QComboBox;
    choice->setObjectName(QStringLiteral("cbMoneyType%1").arg(source));
    choice->addItem(Text("NotMapped"), QString());
    for (const auto& moneyType : m_import.MoneyTypes()) {
        choice->addItem(moneyType.second, moneyType.first);
    }
    // The account's money-type code selects its entry; a code that is not offered shows "not
    // mapped".
    choice->setCurrentIndex(qMax(0, choice->findData(m_import.Accounts().at(source).moneyType)));
    // As with categories, connected after the initial selection, so only the user's changes reach
    // the import.
    connect(choice, &QComboBox::currentIndexChanged, this, [this, source, choice] {
        m_import.MapAccount(source, choice->currentData().toString());
        UpdateCreateAll();
        emit mappingChanged();
    });
    return choice;
}

void StatementMappingPage::UpdateCreateAll()
{
    bool anyToCreate = false;
    for (const StatementImport::CategorySource& source : m_import.Categories()) {
        // The same test that offers the create entry in CategoryChoice, applied to every unmapped
        // source.
        anyToCreate =
            anyToCreate || (!source.IsMapped() && !CategoryMapping::Levels(source.name).isEmpty());
    }
    btnCreateAll->setEnabled(anyToCreate);
}

void StatementMappingPage::CreateAll()
{
    m_import.CreateAllUnmapped();
    // Many sources change at once, so the boxes are rebuilt rather than set one by one. Reload
    // connects them only after selecting, so the change is announced here.
    Reload();
    emit mappingChanged();
}
