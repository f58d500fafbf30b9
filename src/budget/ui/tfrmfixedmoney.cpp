/*
 * A dialog that lists one user's fixed amounts and edits them in a detail box, on top of
 * TfrmBaseAddForm's add, modify and delete states. Every rule comes from TFixedMoneyList. The list
 * is read and sorted through it, and the entered values are built by Entry, checked by Validate
 * and stored by Add or Modify together with the spread flag. Picking a kind runs ApplyTypeRule,
 * which switches the number editor between months and years and shows the spread box only for
 * yearly amounts; toggling that box runs ApplySpreadRule. A refused entry moves focus to the
 * editor of the missing field and throws SilentAbort.
 */
#include "budget/ui/tfrmfixedmoney.h"

#include <QCheckBox>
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

const QString formSection = QStringLiteral("FixedMoneyForm");
// Serves both as the object name and as the key under which the window size is kept.
const QString sizeOptionName = QStringLiteral("frmFixedMoney");
// Amounts up to 999999999999.99.
constexpr int amountWholeDigits = 12;
// The width given to a column for which the language file sets no positive width.
constexpr int defaultColumnWidth = 100;

void fillSelector(QComboBox* selector, const QStringList& names)
{
    // Signals are blocked so that refilling the kind selector does not run ApplyTypeRule; index -1
    // leaves the selector unchosen.
    const QSignalBlocker quiet(selector);
    selector->clear();
    selector->addItems(names);
    selector->setCurrentIndex(TFixedMoneyList::NoChoice);
}

}  // namespace

TfrmFixedMoney::TfrmFixedMoney(TSystemController& controller, const QString& userName, bool showAll,
                               QWidget* parent)
    : TfrmBaseAddForm(controller, parent), m_list(controller, userName, showAll)
{
    setObjectName(sizeOptionName);
    BuildControls();
    resize(600, 440);
    KeepSizeInOptions(sizeOptionName);
}

void TfrmFixedMoney::BuildControls()
{
    // The number editor starts with the yearly range so that the current year set on show fits
    // into it; ApplyTypeRule narrows the range for months.
    const TFixedMoneyList::NumberRange years = TFixedMoneyList::RangeFor(TFixedMoneyList::Yearly);
    cbType = named(new QComboBox(gbDetail), "cbType");
    cbExpenseType = named(new QComboBox(gbDetail), "cbExpenseType");
    edtYear = named(new WholeNumberEdit(years.minimum, years.maximum, gbDetail), "edtYear");
    ckbSetToEveryMonth = named(new QCheckBox(gbDetail), "ckbSetToEveryMonth");
    edtMoney = named(new MoneyEdit(gbDetail), "edtMoney");
    edtRemark = named(new QLineEdit(gbDetail), "edtRemark");
    lbType = makeLabel(gbDetail, "lbType", cbType);
    lbExpenseType = makeLabel(gbDetail, "lbExpenseType", cbExpenseType);
    lbYear = makeLabel(gbDetail, "lbYear", edtYear);
    lbMoney = makeLabel(gbDetail, "lbMoney", edtMoney);
    lbRemark = makeLabel(gbDetail, "lbRemark", edtRemark);

    auto* grid = new QGridLayout(gbDetail);
    grid->addWidget(lbType, 0, 0);
    grid->addWidget(cbType, 0, 1);
    grid->addWidget(lbExpenseType, 0, 2);
    grid->addWidget(cbExpenseType, 0, 3);
    grid->addWidget(lbYear, 1, 0);
    grid->addWidget(edtYear, 1, 1);
    grid->addWidget(ckbSetToEveryMonth, 1, 2, 1, 2);
    grid->addWidget(lbMoney, 2, 0);
    grid->addWidget(edtMoney, 2, 1);
    grid->addWidget(lbRemark, 3, 0);
    grid->addWidget(edtRemark, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    setTabOrder(cbType, cbExpenseType);
    setTabOrder(cbExpenseType, edtYear);
    setTabOrder(edtYear, ckbSetToEveryMonth);
    setTabOrder(ckbSetToEveryMonth, edtMoney);
    setTabOrder(edtMoney, edtRemark);

    // Every index change of the kind selector reapplies the kind rule, which is why signals are
    // blocked wherever the index is set without wanting that.
    connect(cbType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ApplyTypeRule(); });
    connect(ckbSetToEveryMonth, &QCheckBox::toggled, this, [this] { ApplySpreadRule(); });
}

void TfrmFixedMoney::DoLoadLanguage()
{
    // The base class loads its texts first. The selectors are refilled afterwards, which clears
    // any choice made in them.
    TfrmBaseAddForm::DoLoadLanguage();
    const TSystemController& controller = Controller();
    const auto text = [&controller](const char* name) {
        return controller.Text(formSection, QString::fromLatin1(name));
    };
    setWindowTitle(text("Caption"));
    gbInfo->setTitle(text("gbInfoCaption"));
    lbType->setText(text("lbTypeCaption"));
    lbExpenseType->setText(text("lbExpenseTypeCaption"));
    lbYear->setText(text("lbYearMonthCaption"));
    ckbSetToEveryMonth->setText(text("ckbSetToEveryMonthCaption"));
    lbMoney->setText(text("lbMoneyCaption"));
    lbRemark->setText(text("edtRemarkCaption"));

    fillSelector(cbType, m_list.TypeNames());
    fillSelector(cbExpenseType, m_list.ExpenseTypeNames());

    // The amount editor follows the main form's display format, e.g. "#,##0.00" gives two decimals
    // with grouping, while the list always shows two decimals.
    const MoneyDisplayFormat format(
        controller.Text(QStringLiteral("MainForm"), QStringLiteral("edtMoneyDisplayFormat")));
    edtMoney->SetLimits(amountWholeDigits, format.Decimals());
    edtMoney->SetDisplayFormat(format.Decimals(), format.Grouped());

    QList<TTreeList::Column> columns;
    for (const LanguageColumn& column : m_list.Columns()) {
        // The amount column stands right-aligned; its rows still sort by SortTexts.
        const auto kind = columns.size() == TFixedMoneyList::ColMoney ? TTreeList::SortKind::Money
                                                                      : TTreeList::SortKind::Text;
        columns.append({column.title, column.width > 0 ? column.width : defaultColumnWidth, true,
                        kind, column.position});
    }
    vtMain->SetColumns(columns);
    // Titles differ in length between the languages: a column never cuts its own,
    // with room for the sort mark that a click on it shows.
    vtMain->header()->setSortIndicatorShown(true);
    // Each column widens to at least its title's size hint but never shrinks below the width the
    // language file gave.
    for (int i = 0; i < vtMain->ColumnCount(); ++i) {
        vtMain->setColumnWidth(i,
                               qMax(vtMain->columnWidth(i), vtMain->header()->sectionSizeHint(i)));
    }
}

void TfrmFixedMoney::showEvent(QShowEvent* event)
{
    // Only a show triggered by the program resets the number to this year and hides the check box;
    // a spontaneous one from the window system keeps both.
    if (!event->spontaneous()) {
        edtYear->SetValue(Clock::current().today().year());
        ckbSetToEveryMonth->hide();
    }
    TfrmBaseAddForm::showEvent(event);
}

void TfrmFixedMoney::DoSetState(quint8 state)
{
    TfrmBaseAddForm::DoSetState(state);
    // The check box is no editor: it follows the editing state by hand.
    ckbSetToEveryMonth->setEnabled(IsEditing(state));
}

void TfrmFixedMoney::DoRefresh()
{
    LoadList();
    TfrmBaseAddForm::DoRefresh();
}

void TfrmFixedMoney::LoadList()
{
    // OpenDataset executes the statement, and ReadLines then walks Dataset() from its first row.
    OpenDataset(m_list.ListStatement(), m_list.ListValues());
    vtMain->Clear();
    for (const TFixedMoneyInfo& line : m_list.ReadLines(*Dataset())) {
        const QModelIndex row =
            vtMain->AddRow(TFixedMoneyList::ColumnTexts(line), QVariant::fromValue(line));
        const QStringList sortTexts = TFixedMoneyList::SortTexts(line);
        // The sort values replace the shown texts for ordering, so numbers and amounts sort by
        // value.
        for (int column = 0; column < sortTexts.size(); ++column) {
            vtMain->SetSortValue(row, column, sortTexts[column]);
        }
    }
    // The rows start out sorted by kind name.
    vtMain->SortRows(TFixedMoneyList::ColType, Qt::AscendingOrder);
    // An empty list has no row to focus, so the detail box is cleared directly.
    if (vtMain->IsEmpty()) {
        DoShowInfo();
    } else {
        vtMain->FocusRow(vtMain->Row(0));
    }
}

void TfrmFixedMoney::DoShowInfo()
{
    const QVariant record = vtMain->FocusedRecord();
    // When no row is focused, or its record is not a fixed amount, the editors are cleared and the
    // combined year-or-month caption comes back.
    if (record.metaType() != QMetaType::fromType<TFixedMoneyInfo>()) {
        const QSignalBlocker quiet(cbType);
        cbType->setCurrentIndex(TFixedMoneyList::NoChoice);
        cbExpenseType->setCurrentIndex(TFixedMoneyList::NoChoice);
        lbYear->setText(Controller().Text(formSection, QStringLiteral("lbYearMonthCaption")));
        ckbSetToEveryMonth->hide();
        edtMoney->clear();
        edtRemark->clear();
        return;
    }
    const auto line = record.value<TFixedMoneyInfo>();
    {
        const QSignalBlocker quiet(cbType);
        // The kind is found by its display name. Signals stay blocked so that the kind rule runs
        // only once, below, after both selectors are set.
        cbType->setCurrentIndex(cbType->findText(line.cTypeName));
    }
    cbExpenseType->setCurrentIndex(cbExpenseType->findText(line.cExpenseTypeName));
    // This runs before the number is set so that the range already fits it; a year such as 2024
    // lies outside the month range.
    ApplyTypeRule();
    edtYear->SetValue(line.Year);
    edtMoney->SetValue(line.fMoney);
    edtRemark->setText(line.cRemark);
}

void TfrmFixedMoney::DoSetFocusControl()
{
    // Adding starts with a monthly kind, income or payout left open and an empty amount;
    // ApplyTypeRule then sets the number to this month.
    if (State() == StateAdding) {
        {
            const QSignalBlocker quiet(cbType);
            cbType->setCurrentIndex(TFixedMoneyList::Monthly);
        }
        cbExpenseType->setCurrentIndex(TFixedMoneyList::NoChoice);
        edtMoney->clear();
    } else if (!vtMain->FocusedRow().isValid()) {
        // A change without a focused row is dropped with no message.
        throw SilentAbort();  // nothing to change
    }
    ApplyTypeRule();
    cbType->setFocus();
}

void TfrmFixedMoney::ApplyTypeRule()
{
    const int type = cbType->currentIndex();
    const TFixedMoneyList::NumberRange range = TFixedMoneyList::RangeFor(type);
    edtYear->SetRange(range.minimum, range.maximum);
    lbYear->setText(Controller().Text(formSection, range.isMonth
                                                       ? QStringLiteral("lbMonthCaption")
                                                       : QStringLiteral("lbYearCaption")));
    // Only while adding does the number jump to today's month or year; a change keeps the line's
    // number.
    if (State() == StateAdding) {
        const QDate today = Clock::current().today();
        edtYear->SetValue(range.isMonth ? today.month() : today.year());
    }
    // Every kind change unchecks the box. When the box was checked, this fires ApplySpreadRule
    // through toggled and the number becomes editable again while editing.
    ckbSetToEveryMonth->setChecked(false);
    ckbSetToEveryMonth->setVisible(type == TFixedMoneyList::Yearly);
}

void TfrmFixedMoney::ApplySpreadRule()
{
    // Spread over the months, the year no longer decides anything; it looks
    // read-only as every editor outside add and modify does.
    const bool readOnly = !IsEditing(State()) || ckbSetToEveryMonth->isChecked();
    WindowHelpers::SetEditState(edtYear, readOnly, false, IsEditing(State()));
}

bool TfrmFixedMoney::Spreading() const
{
    // The box counts only for a yearly kind.
    return cbType->currentIndex() == TFixedMoneyList::Yearly && ckbSetToEveryMonth->isChecked();
}

void TfrmFixedMoney::DoAdd()
{
    const TFixedMoneyInfo entry = EnteredValues();
    // CheckEntry throws SilentAbort on a missing field, so Add runs only for an entry that passed
    // Validate with the same spread flag.
    CheckEntry(entry);
    m_list.Add(entry, Spreading());
    DoRefresh();
}

void TfrmFixedMoney::DoModify()
{
    const TFixedMoneyInfo entry = EnteredValues();
    CheckEntry(entry);
    // FocusedLine supplies the stored line's columns, which together identify it in the store.
    m_list.Modify(FocusedLine(), entry, Spreading());
    DoRefresh();
}

void TfrmFixedMoney::DoDelete()
{
    QList<TFixedMoneyInfo> lines;
    for (const QVariant& record : vtMain->SelectedRecords()) {
        lines.append(record.value<TFixedMoneyInfo>());
    }
    // The list is refreshed only when something was deleted.
    if (m_list.Delete(lines) > 0) {
        DoRefresh();
    }
}

bool TfrmFixedMoney::FormKeyDown(QKeyEvent* event)
{
    QWidget* focused = focusWidget();
    // Enter inside the detail box moves to the next editor instead of going on to the base form's
    // key handling.
    if (WindowHelpers::IsEnter(event) && focused && gbDetail->isAncestorOf(focused)) {
        focusNextChild();
        return true;
    }
    return TfrmBaseAddForm::FormKeyDown(event);
}

TFixedMoneyInfo TfrmFixedMoney::EnteredValues() const
{
    // An empty number, or one outside the kind's range, is a missing one.
    return m_list.Entry(cbType->currentIndex(), cbExpenseType->currentIndex(),
                        edtYear->Value().value_or(0), edtMoney->Amount(), edtRemark->text());
}

TFixedMoneyInfo TfrmFixedMoney::FocusedLine() const
{
    // A record that is not a fixed amount yields a default TFixedMoneyInfo through
    // QVariant::value.
    return vtMain->FocusedRecord().value<TFixedMoneyInfo>();
}

void TfrmFixedMoney::CheckEntry(const TFixedMoneyInfo& entry)
{
    // Validate gets the same spread flag as the save, so the monthly share is what gets checked
    // when spreading.
    const TFixedMoneyList::Field missing = TFixedMoneyList::Validate(entry, Spreading());
    if (missing == TFixedMoneyList::Field::None) {
        return;
    }
    Controller().ShowWarn(Controller().SystemMessage(TFixedMoneyList::MessageName(missing)));
    // The warning comes first, then focus moves to the editor of the missing field, and the throw
    // stops the save.
    ControlOf(missing)->setFocus();
    throw SilentAbort();
}

QWidget* TfrmFixedMoney::ControlOf(TFixedMoneyList::Field field) const
{
    switch (field) {
        case TFixedMoneyList::Field::Type:
            return cbType;
        case TFixedMoneyList::Field::ExpenseType:
            return cbExpenseType;
        case TFixedMoneyList::Field::Year:
        case TFixedMoneyList::Field::Month:
            return edtYear;
        case TFixedMoneyList::Field::Money:
        // Money and None both map to the amount editor; CheckEntry returns before calling this for
        // None.
        case TFixedMoneyList::Field::None:
            break;
    }
    return edtMoney;
}

void ShowFixedMoney(TSystemController& controller, const QString& userName, bool showAll,
                    QWidget* parent)
{
    // exec runs the dialog modally and returns when it closes.
    auto form = TfrmBaseForm::Create<TfrmFixedMoney>(controller, userName, showAll, parent);
    form->exec();
}
