// The base window family, driven headless through small heirs: a maintenance
// cycle over the administrator's money types on both variants, and a plain window
// for the font, key and size rules.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>

#include "core/silentabort.h"
#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "support/testledger.h"
#include "core/ui/tfrmbaseaddform.h"
#include "core/ui/tfrmbasemaintainform.h"
#include "users/tuser.h"
#include "users/tuseroption.h"

namespace {

const QString admin = QStringLiteral("admin");

// Makes the seeded administrator both the current user and the owner of the user options. Load
// reads the user's row. Tests that touch options or confirmations call this before building a
// form.
void logInAdmin(TSystemController& controller)
{
    controller.CurrentUser = std::make_unique<TUser>(controller, admin);
    controller.CurrentUser->Load();
    controller.UserOption = std::make_unique<TUserOption>(controller, admin);
}

void addMoneyType(TestLedger& ledger, const QString& name, const QString& remark = {})
{
    // Writes the row straight into the table with a fresh code from NewId, bypassing any form.
    // Columns other than code, name, remark and user stay unset.
    ledger.exec("insert into MONEYTYPE(cCode,cName,cRemark,cUserName) values(?,?,?,?)",
                {TSystemController::NewId(), name, remark, admin});
}

int moneyTypeCount(TestLedger& ledger)
{
    return ledger.controller().GetIntValue("select count(*) from MONEYTYPE where cUserName=?",
                                           {admin});
}

// The add-modify-delete cycle over the administrator's money types, on either
// variant of the family: `listName` and `detailName` name the variant's list and
// detail group. Its list shows name and remark and carries each row's code.
template <typename Base>
class MoneyTypeForm : public Base {
public:
    // The list and detail group are found by the object names the base gives them, so the names
    // passed in must match the variant. this->template is needed because Base is a dependent type.
    MoneyTypeForm(TSystemController& controller, const QString& listName, const QString& detailName)
        : Base(controller)
    {
        list = this->template findChild<TTreeList*>(listName);
        auto* detail = this->template findChild<QGroupBox*>(detailName);
        edtName = new QLineEdit(detail);
        edtName->setObjectName(QStringLiteral("edtName"));
        edtRemark = new QLineEdit(detail);
        edtRemark->setObjectName(QStringLiteral("edtRemark"));
        auto* layout = new QFormLayout(detail);
        layout->addRow(edtName);
        layout->addRow(edtRemark);
        // Two columns of 120 pixels each, holding the name and the remark.
        list->SetColumns({{QStringLiteral("Name"), 120}, {QStringLiteral("Remark"), 120}});
    }

    TTreeList* list = nullptr;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtRemark = nullptr;
    // Counters read by the tests: calls to DoLoadLanguage and calls to DoAfterClose.
    int languageLoads = 0;
    int afterCloses = 0;
    // When set, the next Execute runs a statement on a table that does not exist, so the
    // controller reports an error. The flag then resets itself.
    bool failNextStatement = false;

protected:
    void DoLoadLanguage() override
    {
        Base::DoLoadLanguage();
        ++languageLoads;
    }

    void DoRefresh() override
    {
        // Rows are ordered by name, so with Cash and Bank stored, Bank comes first and gets focus.
        this->OpenDataset(
            "select cCode,cName,cRemark from MONEYTYPE where cUserName=? order by cName", {admin});
        list->Clear();
        QSqlQuery* rows = this->Dataset();
        while (rows->next()) {
            // Each list row shows the name and remark and carries its cCode as the record value.
            // Modify and Delete later use that value to find the row.
            list->AddRow({rows->value(1).toString(), rows->value(2).toString()}, rows->value(0));
        }
        if (!list->IsEmpty()) {
            list->FocusRow(list->Row(0));
        }
        // The base refresh runs last. The tests show it then leaves Modify and Delete disabled
        // when the list is empty.
        Base::DoRefresh();
    }

    void DoShowInfo() override
    {
        // The edits are filled from the focused row's two text columns, not from the dataset.
        edtName->setText(list->Text(list->FocusedRow(), 0));
        edtRemark->setText(list->Text(list->FocusedRow(), 1));
    }

    void DoSetFocusControl() override
    {
        // Entering Modify with no focused row warns and throws SilentAbort. The tests show the
        // form then stays in browse mode with its buttons unchanged.
        if (this->State() == Base::StateModifying && !list->FocusedRow().isValid()) {
            this->Controller().ShowWarn(QStringLiteral("Nothing to modify."));
            throw SilentAbort();
        }
        edtName->setFocus();
    }

    void DoAdd() override
    {
        // If CheckInput throws, nothing is written. The tests show the form stays in Adding with
        // the typed values kept.
        CheckInput();
        Execute("insert into MONEYTYPE(cCode,cName,cRemark,cUserName) values(?,?,?,?)",
                {TSystemController::NewId(), edtName->text().trimmed(), edtRemark->text(), admin});
        DoRefresh();
    }

    void DoModify() override
    {
        CheckInput();
        // Updates the row whose code is carried by the focused list row.
        Execute("update MONEYTYPE set cName=?, cRemark=? where cCode=?",
                {edtName->text().trimmed(), edtRemark->text(), list->FocusedRecord()});
        DoRefresh();
    }

    void DoDelete() override
    {
        // No question is asked here. The delete confirmation the tests check comes from the base,
        // following the user option.
        Execute("delete from MONEYTYPE where cCode=?", {list->FocusedRecord()});
        DoRefresh();
    }

    void DoAfterClose() override { ++afterCloses; }

private:
    void CheckInput()
    {
        // A name that is empty or only spaces is refused with the system message. Focus returns to
        // the name edit, and SilentAbort stops the save.
        if (edtName->text().trimmed().isEmpty()) {
            this->Controller().ShowWarn(
                this->Controller().SystemMessage(QStringLiteral("MoneyTypeManage_NameIsNull")));
            edtName->setFocus();
            throw SilentAbort();
        }
    }

    void Execute(const QString& sql, const QVariantList& values)
    {
        // std::exchange reads the flag and clears it in one step, so exactly one statement fails.
        // For the failing statement, the bound values are dropped.
        const bool fail = std::exchange(failNextStatement, false);
        this->Controller().ExecuteSQL(fail ? QStringLiteral("update NO_SUCH_TABLE set x=1") : sql,
                                      fail ? QVariantList() : values);
    }
};

using MaintainForm = MoneyTypeForm<TfrmBaseMaintainForm>;
using AddForm = MoneyTypeForm<TfrmBaseAddForm>;

std::unique_ptr<MaintainForm> showMaintainForm(TestLedger& ledger)
{
    // Builds the maintain variant with its list and detail names, then shows it without waiting
    // for it to be exposed.
    auto form = TfrmBaseForm::Create<MaintainForm>(ledger.controller(), "vtLeft", "gbInfo");
    form->show();
    return form;
}

// A plain window of the family with one edit; it records the keys it sees first
// and consumes X.
class KeyForm : public TfrmBaseForm {
public:
    explicit KeyForm(TSystemController& controller, const QString& sizeName = {})
        : TfrmBaseForm(controller)
    {
        edit = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(edit);
        if (!sizeName.isEmpty()) {
            // The size is kept under the option names formed from sizeName plus H and W, such as
            // frmWarningMoneyH and frmWarningMoneyW.
            KeepSizeInOptions(sizeName);
        }
    }

    QLineEdit* edit = nullptr;
    QList<int> keys;

protected:
    void DoLoadLanguage() override {}
    bool FormKeyDown(QKeyEvent* event) override
    {
        // Every key that reaches the window is recorded. Returning true for X consumes it, so the
        // edit never receives that key.
        keys << event->key();
        return event->key() == Qt::Key_X;
    }
};

QPushButton* button(QWidget& form, const char* name)
{
    auto* found = form.findChild<QPushButton*>(name);
    if (!found) {
        // qFatal ends the whole test run, not just the current slot.
        qFatal("no button %s", name);
    }
    return found;
}

void click(QWidget& form, const char* name)
{
    QTest::mouseClick(button(form, name), Qt::LeftButton);
}

QString caption(TestLedger& ledger, const char* element)
{
    // Captions are read from the BaseManageForm section of the language texts.
    return ledger.controller().Text(QStringLiteral("BaseManageForm"), element);
}

// Which of Add, Modify, Delete, Save are enabled, as "AMDS" with "-" for disabled.
QString enabledButtons(QWidget& form)
{
    QString flags;
    const char* names[] = {"btnAdd", "btnModify", "btnDelete", "btnSave"};
    const char letters[] = "AMDS";
    for (int i = 0; i < 4; ++i) {
        // For example, with only Add enabled the result is "A---".
        flags += button(form, names[i])->isEnabled() ? QChar(letters[i]) : QChar('-');
    }
    return flags;
}

int shownCount(RecordingPrompter& prompter, RecordingPrompter::Kind kind)
{
    // Counts the prompts of one kind that the prompter has recorded.
    return int(std::count_if(prompter.shown().begin(), prompter.shown().end(),
                             [kind](const auto& shown) { return shown.kind == kind; }));
}

}  // namespace

class TestBaseForms : public QObject {
    Q_OBJECT
private slots:
    void creationLoadsTheLanguageOnceAndCentres();
    void chineseWindowsTakeACjkFontOfNinePoints();
    void keysReachTheWindowFirstAndOnce();
    void sizeIsKeptInTheUserOptions_data();
    void sizeIsKeptInTheUserOptions();
    void emptyDatasetDisablesModifyAndDeleteAfterEveryRefresh();
    void cancelReturnsToTheStoredValues();
    void closingIsRefusedWhileEditing_data();
    void closingIsRefusedWhileEditing();
    void deleteAsksOnlyWhenTheOptionSaysSo_data();
    void deleteAsksOnlyWhenTheOptionSaysSo();
    void refusedSaveKeepsTheTypedValues();
    void failedStatementIsShownAndTheStateKept();
    void refusedEntryStaysInBrowseMode();
    void addFormLocksTheListAndSortsOnHeaderClicks();
};

void TestBaseForms::creationLoadsTheLanguageOnceAndCentres()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    auto form = TfrmBaseForm::Create<MaintainForm>(ledger.controller(), "vtLeft", "gbInfo");
    // Create has already loaded the texts once, and showing the window must not load them again.
    QCOMPARE(form->languageLoads, 1);
    for (const char* name : {"btnAdd", "btnModify", "btnDelete", "btnSave", "btnClose"}) {
        QCOMPARE(button(*form, name)->text(),
                 caption(ledger, (QByteArray(name) + "Caption").data()));
    }
    form->resize(500, 300);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->languageLoads, 1);
    // The frame's centre may sit at most 2 pixels, counted as Manhattan distance, from the
    // screen's centre.
    const QPoint offCentre = form->frameGeometry().center() - form->screen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QString::number(offCentre.manhattanLength())));
    QVERIFY(form->findChild<TTreeList*>("vtLeft")->header()->isHidden());  // the tree look

    // A window built without Create gets its texts when it is first shown.
    MaintainForm direct(ledger.controller(), "vtLeft", "gbInfo");
    // A window built directly loads no texts when constructed, and loads them once when first
    // shown.
    QCOMPARE(direct.languageLoads, 0);
    direct.show();
    QCOMPARE(direct.languageLoads, 1);
    QCOMPARE(button(direct, "btnAdd")->text(), caption(ledger, "btnAddCaption"));
}

void TestBaseForms::chineseWindowsTakeACjkFontOfNinePoints()
{
    {
        // The block destroys the Chinese ledger and its window before the English ones are built.
        TestLedger chinese(QStringLiteral("Chinese.lan"));
        auto form = TfrmBaseForm::Create<KeyForm>(chinese.controller());
        QCOMPARE(form->font().pointSize(), 9);
        const QString family = QFontInfo(form->font()).family();
        // The family actually resolved, not merely the one requested, must support Simplified
        // Chinese.
        QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese),
                 qPrintable(family));
    }
    TestLedger english;
    auto form = TfrmBaseForm::Create<KeyForm>(english.controller());
    // Under the English ledger, the window keeps the application font unchanged.
    QCOMPARE(form->font(), QApplication::font());
}

void TestBaseForms::keysReachTheWindowFirstAndOnce()
{
    TestLedger ledger;
    auto form = TfrmBaseForm::Create<KeyForm>(ledger.controller());
    form->show();
    QTest::keyClick(form->edit, Qt::Key_X);  // consumed by the window
    QTest::keyClick(form->edit, Qt::Key_A);
    QCOMPARE(form->edit->text(), QStringLiteral("a"));
    // F3 means nothing to the edit and travels up to the window: still seen once.
    QTest::keyClick(form->edit, Qt::Key_F3);
    // F3 sent to the edit travels up and F3 sent to the window is direct. Each is recorded exactly
    // once, giving the four entries below.
    QTest::keyClick(form.get(), Qt::Key_F3);
    QCOMPARE(form->keys, (QList<int>{Qt::Key_X, Qt::Key_A, Qt::Key_F3, Qt::Key_F3}));
}

void TestBaseForms::sizeIsKeptInTheUserOptions_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QSize>("stored");
    // A normal window writes back its new 640×480 size. A maximised one writes nothing, so the
    // seeded 500×300 remains.
    QTest::newRow("normal window stores its size") << false << QSize(640, 480);
    QTest::newRow("maximised window stores nothing") << true << QSize(500, 300);
}

void TestBaseForms::sizeIsKeptInTheUserOptions()
{
    QFETCH(bool, maximised);
    QFETCH(QSize, stored);
    TestLedger ledger;
    logInAdmin(ledger.controller());
    TUserOption& options = *ledger.controller().UserOption;
    // The stored size is seeded before the window is created, so Create applies a width of 500 and
    // a height of 300.
    options.SetOptionInt("frmWarningMoneyH", 300);
    options.SetOptionInt("frmWarningMoneyW", 500);

    auto form =
        TfrmBaseForm::Create<KeyForm>(ledger.controller(), QStringLiteral("frmWarningMoney"));
    QCOMPARE(form->size(), QSize(500, 300));
    form->resize(640, 480);
    if (maximised) {
        form->setWindowState(Qt::WindowMaximized);
    }
    // The options are read only after the window is destroyed, so the size must have been written
    // by then at the latest.
    form.reset();
    QCOMPARE(
        QSize(options.GetOptionInt("frmWarningMoneyW"), options.GetOptionInt("frmWarningMoneyH")),
        stored);
}

void TestBaseForms::emptyDatasetDisablesModifyAndDeleteAfterEveryRefresh()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    // With confirmation off, the Delete click below needs no answer.
    ledger.controller().UserOption->SetDeleteConfirm(false);
    // Removes every money type, including any seeded ones, so the list starts empty.
    ledger.exec("delete from MONEYTYPE");
    auto form = showMaintainForm(ledger);
    // With an empty list only Add is enabled.
    QCOMPARE(enabledButtons(*form), QStringLiteral("A---"));

    click(*form, "btnAdd");
    QTest::keyClicks(form->edtName, "Cash");
    click(*form, "btnSave");
    QCOMPARE(moneyTypeCount(ledger), 1);
    // Once a row exists, Add, Modify and Delete are enabled and Save is not.
    QCOMPARE(enabledButtons(*form), QStringLiteral("AMD-"));

    click(*form, "btnDelete");
    QCOMPARE(moneyTypeCount(ledger), 0);
    // Deleting the only row brings the buttons back to Add alone.
    QCOMPARE(enabledButtons(*form), QStringLiteral("A---"));
    QVERIFY(form->list->IsEmpty());
}

void TestBaseForms::cancelReturnsToTheStoredValues()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    addMoneyType(ledger, "Cash", "wallet");
    addMoneyType(ledger, "Bank", "current account");
    auto form = showMaintainForm(ledger);
    // Bank sorts first, so it is the row shown after the first refresh.
    QCOMPARE(form->edtName->text(), QStringLiteral("Bank"));
    QVERIFY(form->edtName->isReadOnly());
    form->list->FocusRow(form->list->Row(1));  // a focus change shows the item
    QCOMPARE(form->edtRemark->text(), QStringLiteral("wallet"));

    click(*form, "btnAdd");
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(button(*form, "btnClose")->text(), caption(ledger, "btnCancelCaption"));
    // While adding, only Save is enabled and the close button reads Cancel.
    QCOMPARE(enabledButtons(*form), QStringLiteral("---S"));
    QVERIFY(!form->list->isEnabled());
    QVERIFY(!form->edtName->isReadOnly());
    QCOMPARE(form->edtName->text(), QString());
    QTest::keyClicks(form->edtName, "Card");

    click(*form, "btnClose");  // reads Cancel now
    QVERIFY(form->isVisible());
    // Cancel keeps the window open. It shows Cash again, the row focused before Add, and the edits
    // become read-only once more.
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateCancelled));
    QCOMPARE(form->edtName->text(), QStringLiteral("Cash"));
    QCOMPARE(form->edtRemark->text(), QStringLiteral("wallet"));
    QVERIFY(form->edtName->isReadOnly());
    QVERIFY(form->list->isEnabled());
    QCOMPARE(button(*form, "btnClose")->text(), caption(ledger, "btnCloseCaption"));
    QCOMPARE(enabledButtons(*form), QStringLiteral("AMD-"));
    QCOMPARE(moneyTypeCount(ledger), 2);
    // Cancelling is not a close, so DoAfterClose has not run.
    QCOMPARE(form->afterCloses, 0);
}

void TestBaseForms::closingIsRefusedWhileEditing_data()
{
    QTest::addColumn<bool>("byEsc");
    QTest::newRow("title bar") << false;
    QTest::newRow("Esc") << true;
}

void TestBaseForms::closingIsRefusedWhileEditing()
{
    QFETCH(bool, byEsc);
    TestLedger ledger;
    logInAdmin(ledger.controller());
    addMoneyType(ledger, "Cash");
    auto form = showMaintainForm(ledger);
    const auto closeWindow = [&] {
        if (byEsc) {
            QWidget* focused = form->focusWidget();
            // Esc goes to the focused widget when there is one, so it travels the way a real key
            // press would.
            QTest::keyClick(focused ? focused : form.get(), Qt::Key_Escape);
        } else {
            form->close();
        }
    };

    click(*form, "btnModify");
    closeWindow();
    // While modifying, closing is refused and the state is kept.
    QVERIFY(form->isVisible());
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateModifying));
    QCOMPARE(form->afterCloses, 0);

    click(*form, "btnClose");  // cancel
    closeWindow();
    QVERIFY(!form->isVisible());
    // After the cancel, closing goes ahead and DoAfterClose runs once.
    QCOMPARE(form->afterCloses, 1);
}

void TestBaseForms::deleteAsksOnlyWhenTheOptionSaysSo_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    // With the option on, a No answer keeps the single row and a Yes answer removes it.
    QTest::newRow("option off: no question") << false << false << 0;
    QTest::newRow("option on, answered No") << true << false << 1;
    QTest::newRow("option on, answered Yes") << true << true << 0;
}

void TestBaseForms::deleteAsksOnlyWhenTheOptionSaysSo()
{
    QFETCH(bool, confirm);
    QFETCH(bool, answer);
    QFETCH(int, left);
    TestLedger ledger;
    logInAdmin(ledger.controller());
    ledger.controller().UserOption->SetDeleteConfirm(confirm);
    addMoneyType(ledger, "Cash");
    auto form = showMaintainForm(ledger);
    // Queues the answer for the next question. It goes unused when no question is asked.
    ledger.prompter().answerNext(answer);

    click(*form, "btnDelete");
    const QStringList questions = confirm ? QStringList{ledger.controller().SystemMessage(
                                                "BaseButtonForm_EditButtonClick_ConfirmDelete")}
                                          : QStringList{};
    // The recorded prompts are exactly the delete confirmation, or nothing at all.
    QCOMPARE(ledger.prompter().texts(), questions);
    QCOMPARE(moneyTypeCount(ledger), left);
    QVERIFY(form->IsBrowsing());
}

void TestBaseForms::refusedSaveKeepsTheTypedValues()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    addMoneyType(ledger, "Cash");
    auto form = showMaintainForm(ledger);

    click(*form, "btnAdd");
    // The remark is filled in but the name is left empty.
    QTest::keyClicks(form->edtRemark, "kept");
    click(*form, "btnSave");
    QCOMPARE(ledger.prompter().texts(),
             QStringList{ledger.controller().SystemMessage("MoneyTypeManage_NameIsNull")});
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateAdding));
    QCOMPARE(form->edtRemark->text(), QStringLiteral("kept"));
    QCOMPARE(enabledButtons(*form), QStringLiteral("---S"));
    QCOMPARE(button(*form, "btnClose")->text(), caption(ledger, "btnCancelCaption"));
    // The refused save inserted nothing, so only the one stored row remains.
    QCOMPARE(moneyTypeCount(ledger), 1);

    QTest::keyClicks(form->edtName, "Card");
    click(*form, "btnSave");
    // Once a name is typed, the same Save succeeds and the form returns to browsing.
    QCOMPARE(moneyTypeCount(ledger), 2);
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateBrowsing));
    QCOMPARE(form->list->RowCount(), 2);
}

void TestBaseForms::failedStatementIsShownAndTheStateKept()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    addMoneyType(ledger, "Cash");
    auto form = showMaintainForm(ledger);

    click(*form, "btnModify");
    form->edtName->setText("Purse");
    // Makes the next Execute fail on a table that does not exist.
    form->failNextStatement = true;
    click(*form, "btnSave");
    // One error prompt is shown, and its text begins with the controller's query error message.
    QCOMPARE(shownCount(ledger.prompter(), RecordingPrompter::Kind::Error), 1);
    QVERIFY(ledger.prompter().texts().constFirst().startsWith(
        ledger.controller().SystemMessage("SystemControllerClass_GetQuery_Error")));
    // The state, the typed name and an enabled Save are all kept. Because the flag has cleared
    // itself, the second save runs the real update.
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateModifying));
    QCOMPARE(form->edtName->text(), QStringLiteral("Purse"));
    QVERIFY(button(*form, "btnSave")->isEnabled());

    click(*form, "btnSave");
    QCOMPARE(form->State(), quint8(TfrmBaseButtonForm::StateBrowsing));
    QCOMPARE(ledger.controller().GetTextValue("select cName from MONEYTYPE"),
             QStringLiteral("Purse"));
}

void TestBaseForms::refusedEntryStaysInBrowseMode()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    addMoneyType(ledger, "Cash");
    auto form = showMaintainForm(ledger);
    // An invalid index removes the focus, so DoSetFocusControl finds no row.
    form->list->FocusRow(QModelIndex());

    click(*form, "btnModify");
    // One warning is shown, and the SilentAbort leaves the buttons, the close caption, the edits
    // and the list as they were while browsing.
    QCOMPARE(shownCount(ledger.prompter(), RecordingPrompter::Kind::Warn), 1);
    QVERIFY(form->IsBrowsing());
    QCOMPARE(enabledButtons(*form), QStringLiteral("AMD-"));
    QCOMPARE(button(*form, "btnClose")->text(), caption(ledger, "btnCloseCaption"));
    QVERIFY(form->edtName->isReadOnly());
    QVERIFY(form->list->isEnabled());
}

void TestBaseForms::addFormLocksTheListAndSortsOnHeaderClicks()
{
    TestLedger ledger;
    logInAdmin(ledger.controller());
    for (const char* name : {"Cash", "Bank", "Card"}) {
        addMoneyType(ledger, name);
    }
    // The add variant names its list vtMain and its detail group gbDetail.
    auto form = TfrmBaseForm::Create<AddForm>(ledger.controller(), "vtMain", "gbDetail");
    form->resize(500, 400);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    TTreeList* list = form->list;
    // The list's parent is the group named gbInfo.
    QCOMPARE(list->parentWidget()->objectName(), QStringLiteral("gbInfo"));
    QVERIFY(!list->header()->isHidden());  // the list look

    QHeaderView* header = list->header();
    // A point 10 pixels into the first header section, at half the header's height.
    const QPoint nameHead(header->sectionViewportPosition(0) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHead);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHead);
    // After two clicks on the Name header the sort is descending, so among Cash, Card and Bank,
    // Cash comes first.
    QCOMPARE(list->SortDirection(), Qt::DescendingOrder);
    QCOMPARE(list->Text(list->Row(0), 0), QStringLiteral("Cash"));

    list->FocusRow(list->Row(1));
    // Row 1 in descending order is Card.
    QCOMPARE(form->edtName->text(), QStringLiteral("Card"));
    QVERIFY(form->edtName->isReadOnly());

    click(*form, "btnAdd");
    // Adding locks the list and clears the editable name.
    QVERIFY(!list->isEnabled());
    QVERIFY(!form->edtName->isReadOnly());
    QCOMPARE(form->edtName->text(), QString());
    click(*form, "btnClose");
    QVERIFY(list->isEnabled());
    // Cancel unlocks the list and shows Card again, the row focused before Add.
    QCOMPARE(form->edtName->text(), QStringLiteral("Card"));
}

QTEST_MAIN(TestBaseForms)
#include "test_baseforms.moc"
