/*
 * Runs the fund warning dialog on top of TfrmBaseAddForm. The base form drives the states and
 * calls the Do* hooks, while this class fills the tree list from m_list and moves values between
 * the editor controls and TWarningMoneyInfo records. LoadList runs m_list's statement, adds one
 * row per line with its record and sort texts, and focuses the first row; DoShowInfo copies the
 * focused record into the editor. Saving goes EnteredValues, CheckEntry, then m_list's Add or
 * Modify and a refresh, and CheckEntry and DoSetFocusControl abandon a step by throwing
 * SilentAbort. The type selector's index signal reapplies the operation rule, so code that sets
 * the type without meaning a change blocks that signal.
 */
#include "budget/ui/tfrmwarningmoney.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include "budget/moneydisplayformat.h"
#include "core/clock.h"
#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/makecontrol.h"
#include "core/ui/moneyedit.h"
#include "core/ui/ttreelist.h"
#include "core/ui/wholenumberedit.h"
#include "core/ui/windowhelpers.h"

namespace {

// Section of the language texts from which DoLoadLanguage reads the dialog's captions.
const QString formSection = QStringLiteral("WarningMoneyForm");
// Used both as the object name and as the key under which the base form keeps the dialog's size.
const QString sizeOptionName = QStringLiteral("frmWarningMoney");
// Range the year editor accepts; the month editor takes 1 to 12.
constexpr int firstYear = 1900;
constexpr int lastYear = 2900;
// Amounts up to 999999999999.99.
constexpr int amountWholeDigits = 12;
// Width for a column whose language entry gives a width of 0 or less.
constexpr int defaultColumnWidth = 100;

// Refills a selector with its signals blocked, so reloading the names never runs ApplyTypeRule,
// and leaves it on NoChoice rather than on the first name.
void fillSelector(QComboBox* selector, const QStringList& names)
{
    const QSignalBlocker quiet(selector);
    selector->clear();
    selector->addItems(names);
    selector->setCurrentIndex(TFundWarningList::NoChoice);
}

}  // namespace

TfrmWarningMoney::TfrmWarningMoney(TSystemController& controller, const QString& userName,
                                   bool showAll, QWidget* parent)
    : TfrmBaseAddForm(controller, parent), m_list(controller, userName, showAll)
{
    setObjectName(sizeOptionName);
    BuildControls();
    resize(600, 440);
    KeepSizeInOptions(sizeOptionName);
}

// Creates the editor's controls inside gbDetail, each label bound to its control, and lays them
// out in three rows of a six-column grid: money spans three columns, the remark five, and only
// column 1 stretches.
void TfrmWarningMoney::BuildControls()
{
    cbType = makeControl<QComboBox>(gbDetail, QStringLiteral("cbType"));
    edtYear =
        makeControl<WholeNumberEdit>(gbDetail, QStringLiteral("edtYear"), firstYear, lastYear);
    edtMonth = makeControl<WholeNumberEdit>(gbDetail, QStringLiteral("edtMonth"), 1, 12);
    cbOperation = makeControl<QComboBox>(gbDetail, QStringLiteral("cbOperation"));
    edtMoney = makeControl<MoneyEdit>(gbDetail, QStringLiteral("edtMoney"));
    edtRemark = makeControl<QLineEdit>(gbDetail, QStringLiteral("edtRemark"));
    lbType = makeLabel(gbDetail, QStringLiteral("lbType"), cbType);
    lbYear = makeLabel(gbDetail, QStringLiteral("lbYear"), edtYear);
    lbMonth = makeLabel(gbDetail, QStringLiteral("lbMonth"), edtMonth);
    lbOperation = makeLabel(gbDetail, QStringLiteral("lbOperation"), cbOperation);
    lbMoney = makeLabel(gbDetail, QStringLiteral("lbMoney"), edtMoney);
    lbRemark = makeLabel(gbDetail, QStringLiteral("lbRemark"), edtRemark);

    auto* grid = new QGridLayout(gbDetail);
    grid->addWidget(lbType, 0, 0);
    grid->addWidget(cbType, 0, 1);
    grid->addWidget(lbYear, 0, 2);
    grid->addWidget(edtYear, 0, 3);
    grid->addWidget(lbMonth, 0, 4);
    grid->addWidget(edtMonth, 0, 5);
    grid->addWidget(lbOperation, 1, 0);
    grid->addWidget(cbOperation, 1, 1);
    grid->addWidget(lbMoney, 1, 2);
    grid->addWidget(edtMoney, 1, 3, 1, 3);
    grid->addWidget(lbRemark, 2, 0);
    grid->addWidget(edtRemark, 2, 1, 1, 5);
    grid->setColumnStretch(1, 1);

    // Tab order runs type, year, month, operation, money, remark, the order in which the grid's
    // rows read.
    setTabOrder(cbType, edtYear);
    setTabOrder(edtYear, edtMonth);
    setTabOrder(edtMonth, cbOperation);
    setTabOrder(cbOperation, edtMoney);
    setTabOrder(edtMoney, edtRemark);

    // Every change of type, by the user or by code that leaves the signal unblocked, reapplies the
    // operation rule.
    connect(cbType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ApplyTypeRule(); });
}

// Reapplies every language-dependent part: captions, selector names, money format and columns.
// Refilling the selectors leaves both on no choice.
void TfrmWarningMoney::DoLoadLanguage()
{
    TfrmBaseAddForm::DoLoadLanguage();
    const TSystemController& controller = Controller();
    setWindowTitle(controller.Text(formSection, QStringLiteral("Caption")));
    gbInfo->setTitle(controller.Text(formSection, QStringLiteral("gbInfoCaption")));
    lbType->setText(controller.Text(formSection, QStringLiteral("lbTypeCaption")));
    lbOperation->setText(controller.Text(formSection, QStringLiteral("lbOperationCaption")));
    lbYear->setText(controller.Text(formSection, QStringLiteral("lbYearCaption")));
    lbMonth->setText(controller.Text(formSection, QStringLiteral("lbMonthCaption")));
    lbMoney->setText(controller.Text(formSection, QStringLiteral("lbMoneyCaption")));
    lbRemark->setText(controller.Text(formSection, QStringLiteral("edtRemarkCaption")));

    fillSelector(cbType, m_list.TypeNames());
    fillSelector(cbOperation, m_list.OperationNames());

    // The money format is read from the main form's section, so amounts here use the main window's
    // format.
    const MoneyDisplayFormat format(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    // Input allows twelve whole digits plus the format's decimals; the display uses the same
    // decimals, grouped or not as the format says.
    edtMoney->SetLimits(amountWholeDigits, format.Decimals());
    edtMoney->SetDisplayFormat(format.Decimals(), format.Grouped());

    QList<TTreeList::Column> columns;
    // columns.size() before the append is the index the column being built will get, so the kind
    // is chosen by position against ColMoney.
    for (const LanguageColumn& column : m_list.Columns()) {
        // The amount column is a money column: it stands right-aligned. Its rows
        // still sort by the texts SortTexts gives them.
        const auto kind = columns.size() == TFundWarningList::ColMoney ? TTreeList::SortKind::Money
                                                                       : TTreeList::SortKind::Text;
        columns.append({column.title, column.width > 0 ? column.width : defaultColumnWidth, true,
                        kind, column.position});
    }
    vtMain->SetColumns(columns);
    // Titles differ in length between the languages: a column never cuts its own,
    // with room for the sort mark that a click on it shows.
    vtMain->header()->setSortIndicatorShown(true);
    // Only widens: a column whose width already fits its header's size hint keeps that width.
    for (int i = 0; i < vtMain->ColumnCount(); ++i) {
        vtMain->setColumnWidth(i,
                               qMax(vtMain->columnWidth(i), vtMain->header()->sectionSizeHint(i)));
    }
}

// A show that is not spontaneous, meaning the dialog is opened by code and not re-exposed by the
// window system, resets year and month to today before the base form handles the show.
void TfrmWarningMoney::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        SetToday();
    }
    TfrmBaseAddForm::showEvent(event);
}

// The list is reloaded first, then the base form's own refresh runs.
void TfrmWarningMoney::DoRefresh()
{
    LoadList();
    TfrmBaseAddForm::DoRefresh();
}

// Each row carries its TWarningMoneyInfo as its record, which DoShowInfo, FocusedLine and DoDelete
// read back. Each column's sort value is the text SortTexts gives it, so ordering follows those
// texts and not the shown ones.
void TfrmWarningMoney::LoadList()
{
    OpenDataset(m_list.ListStatement(), m_list.ListValues());
    vtMain->Clear();
    for (const TWarningMoneyInfo& line : m_list.ReadLines(*Dataset())) {
        const QModelIndex row =
            vtMain->AddRow(TFundWarningList::ColumnTexts(line), QVariant::fromValue(line));
        const QStringList sortTexts = TFundWarningList::SortTexts(line);
        for (int column = 0; column < sortTexts.size(); ++column) {
            vtMain->SetSortValue(row, column, sortTexts[column]);
        }
    }
    // Rows are sorted by type, ascending, once all are added, so the focused row 0 is the first
    // after sorting.
    vtMain->SortRows(TFundWarningList::ColType, Qt::AscendingOrder);
    // With no rows nothing gets the focus, so the editor is cleared by calling DoShowInfo
    // directly.
    if (vtMain->IsEmpty()) {
        DoShowInfo();
    } else {
        vtMain->FocusRow(vtMain->Row(0));
    }
}

// Fills the editor from the focused record, or clears it when the focused record holds no
// TWarningMoneyInfo, as with an empty list.
void TfrmWarningMoney::DoShowInfo()
{
    // Showing a line is no change of kind: the kind rule stays out of it.
    const QSignalBlocker quiet(cbType);
    const QVariant record = vtMain->FocusedRecord();
    // On this path year and month keep their values; only the selectors, the money and the remark
    // are reset.
    if (record.metaType() != QMetaType::fromType<TWarningMoneyInfo>()) {
        cbType->setCurrentIndex(TFundWarningList::NoChoice);
        cbOperation->setCurrentIndex(TFundWarningList::NoChoice);
        edtMoney->clear();
        edtRemark->clear();
        return;
    }
    const auto line = record.value<TWarningMoneyInfo>();
    // findText gives -1 for a name that is not among the current language's names, which leaves
    // the selector with no current item.
    cbType->setCurrentIndex(cbType->findText(line.cTypeName));
    cbOperation->setCurrentIndex(cbOperation->findText(line.cOperationName));
    edtYear->SetValue(line.Year);
    edtMonth->SetValue(line.Month);
    edtMoney->SetValue(line.fMoney);
    edtRemark->setText(line.cRemark);
}

// When adding, resets the editor with the type signal blocked and then applies the type rule once
// explicitly. When changing, a missing focused row abandons the step. Both paths end with the
// focus on the type selector.
void TfrmWarningMoney::DoSetFocusControl()
{
    if (State() == StateAdding) {
        const QSignalBlocker quiet(cbType);
        cbType->setCurrentIndex(TFundWarningList::NoChoice);
        cbOperation->setCurrentIndex(TFundWarningList::NoChoice);
        SetToday();
        edtMoney->clear();
    } else if (!vtMain->FocusedRow().isValid()) {
        throw SilentAbort();  // nothing to change
    }
    ApplyTypeRule();
    cbType->setFocus();
}

// Outside adding and changing it does nothing, so a type shown while browsing leaves the operation
// as it is. OperationFor picks the operation's position from the type, whether a line is being
// added and the current operation, and says whether it is locked; a locked choice disables the
// selector.
void TfrmWarningMoney::ApplyTypeRule()
{
    if (!IsEditing(State())) {
        return;
    }
    const TFundWarningList::OperationChoice choice = TFundWarningList::OperationFor(
        cbType->currentIndex(), State() == StateAdding, cbOperation->currentIndex());
    cbOperation->setCurrentIndex(choice.position);
    cbOperation->setEnabled(!choice.locked);
}

// CheckEntry throws on a missing value, so Add and the refresh run only for a complete entry.
void TfrmWarningMoney::DoAdd()
{
    const TWarningMoneyInfo entry = EnteredValues();
    CheckEntry(entry);
    m_list.Add(entry);
    DoRefresh();
}

void TfrmWarningMoney::DoModify()
{
    const TWarningMoneyInfo entry = EnteredValues();
    CheckEntry(entry);
    // The focused record names the line being replaced; it is read before the refresh moves the
    // focus.
    m_list.Modify(FocusedLine(), entry);
    DoRefresh();
}

// Collects the records of all selected rows; the list is reloaded only when m_list reports more
// than zero deletions.
void TfrmWarningMoney::DoDelete()
{
    QList<TWarningMoneyInfo> lines;
    for (const QVariant& record : vtMain->SelectedRecords()) {
        lines.append(record.value<TWarningMoneyInfo>());
    }
    if (m_list.Delete(lines) > 0) {
        DoRefresh();
    }
}

// Enter inside the editor group moves the focus to the next control and is consumed; Enter
// elsewhere and every other key go to the base form.
bool TfrmWarningMoney::FormKeyDown(QKeyEvent* event)
{
    const bool enter = WindowHelpers::IsEnter(event);
    QWidget* focused = focusWidget();
    if (enter && focused && gbDetail->isAncestorOf(focused)) {
        focusNextChild();
        return true;
    }
    return TfrmBaseAddForm::FormKeyDown(event);
}

// Reads the date from Clock::current, so an installed test clock gives a fixed year and month.
void TfrmWarningMoney::SetToday()
{
    const QDate today = Clock::current().today();
    edtYear->SetValue(today.year());
    edtMonth->SetValue(today.month());
}

// Builds the record through m_list.Entry from the raw selector indexes and editor values; the
// check for missing values is left to CheckEntry.
TWarningMoneyInfo TfrmWarningMoney::EnteredValues() const
{
    // An empty year or month, or one outside its range, is a missing one.
    return m_list.Entry(cbType->currentIndex(), cbOperation->currentIndex(),
                        edtYear->Value().value_or(0), edtMonth->Value().value_or(0),
                        edtMoney->Amount(), edtRemark->text());
}

// Meant for a focused row: an empty QVariant yields a default-constructed record.
TWarningMoneyInfo TfrmWarningMoney::FocusedLine() const
{
    return vtMain->FocusedRecord().value<TWarningMoneyInfo>();
}

void TfrmWarningMoney::CheckEntry(const TWarningMoneyInfo& entry)
{
    const TFundWarningList::Field missing = TFundWarningList::Validate(entry);
    if (missing == TFundWarningList::Field::None) {
        return;
    }
    // The message name comes from the missing field, and its text from the system messages.
    Controller().ShowWarn(Controller().SystemMessage(TFundWarningList::MessageName(missing)));
    ControlOf(missing)->setFocus();
    throw SilentAbort();
}

// Money, None and any value outside the listed cases fall through to edtMoney, so a control is
// always returned.
QWidget* TfrmWarningMoney::ControlOf(TFundWarningList::Field field) const
{
    switch (field) {
        case TFundWarningList::Field::Type:
            return cbType;
        case TFundWarningList::Field::Operation:
            return cbOperation;
        case TFundWarningList::Field::Year:
            return edtYear;
        case TFundWarningList::Field::Month:
            return edtMonth;
        case TFundWarningList::Field::Money:
        case TFundWarningList::Field::None:
            break;
    }
    return edtMoney;
}

void ShowWarningMoney(TSystemController& controller, const QString& userName, bool showAll,
                      QWidget* parent)
{
    // The base form's Create builds the dialog, and exec blocks until it closes.
    auto form = TfrmBaseForm::Create<TfrmWarningMoney>(controller, userName, showAll, parent);
    form->exec();
}
