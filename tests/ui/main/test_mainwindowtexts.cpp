// The main window's own texts: its title follows the language, and what users
// typed (their names, their remarks) is shown as they typed it, markup included.
#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include "core/systemcontroller.h"
#include "support/fixedclock.h"
#include "support/testledger.h"
#include "ui/main/tfrmmain.h"

namespace {

// A label shows its text literally when it needs the room of every character;
// the same text taken as markup would be drawn shorter, without its tags.
bool showsLiterally(const QLabel* label)
{
    return label->sizeHint().width() >=
           QFontMetrics(label->font()).horizontalAdvance(label->text());
}

}  // namespace

// Each case builds its own ledger and window on the stack, so nothing carries over between cases.
class TestMainWindowTexts : public QObject {
    Q_OBJECT
private slots:
    void titleIsTheLanguagesCaption_data();
    void titleIsTheLanguagesCaption();
    void userTextIsShownAsTyped();
};

void TestMainWindowTexts::titleIsTheLanguagesCaption_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // The language file passed to TestLedger decides the caption, and the window title must equal
    // it exactly.
    QTest::newRow("English") << "English.lan"
                             << "Ledgerwick - household bookkeeping";
    QTest::newRow("Chinese") << "Chinese.lan"
                             << "Ledgerwick 家庭记账";
}

void TestMainWindowTexts::titleIsTheLanguagesCaption()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    FixedClock clock{2008, 3, 15};
    TestLedger ledger(file);
    ledger.logIn("admin");
    TfrmMain window(ledger.controller(), ledger.dataDir(), TestLedger::shareDir());
    window.show();
    QCOMPARE(window.windowTitle(), title);
}

void TestMainWindowTexts::userTextIsShownAsTyped()
{
    FixedClock clock{2008, 3, 15};
    TestLedger ledger;
    // The names contain both tags and "&". Reading them as rich text or as shortcut markers would
    // visibly change what is shown.
    const QString admin = QStringLiteral("<b>Adm</b> & <i>co</i>");
    const QString bob = QStringLiteral("Bob & <u>Ann</u>");
    ledger.exec("update USERS set cName=? where cUserName='admin'", {admin});
    ledger.exec("insert into USERS(cUserName,cName) values('bob',?)", {bob});
    // This row lets admin see bob's ledger, which adds bob's tab next to admin's.
    ledger.exec("insert into CANBESEENBYOTHER(Id,cUserName,cUser) values(?,?,?)",
                {TSystemController::NewId(), "bob", "admin"});
    const QString category = QStringLiteral("<b>Food</b>");
    const QString remark = QStringLiteral("<i>lunch</i> & tea");
    ledger.exec("insert into MONEYTYPE(cCode,cName,cUserName) values('{CASH}','Cash','admin')");
    ledger.exec(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,cUserName) "
        "values('{FOOD}','001','0','1',?,'admin')",
        {category});
    ledger.exec(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,"
        "dDate,cUserName,InputDate,cRemark) values(?,'1','{FOOD}','001','{CASH}',12.5,"
        "'2008-03-14','admin','2008-03-15 10:00:00',?)",
        {TSystemController::NewId(), remark});
    // The one record, dated the day before the fixed clock, must be the list's row 0.
    ledger.exec("update OPTIONS set cDefaultShow='0' where cUserName='admin'");
    ledger.logIn("admin");
    TfrmMain window(ledger.controller(), ledger.dataDir(), TestLedger::shareDir());
    window.show();

    // The record list and the category tree show the texts as plain cell texts.
    auto* list = window.findChild<QAbstractItemView*>("vtMain");
    QVERIFY(list);
    QStringList cells;
    for (int column = 0; column < list->model()->columnCount(); ++column) {
        // Reads every cell of row 0 through the model's display data, so the check does not depend
        // on which column holds the remark or the category.
        cells << list->model()->index(0, column).data().toString();
    }
    QVERIFY2(cells.contains(remark), qPrintable(cells.join('|')));
    QVERIFY2(cells.contains(category), qPrintable(cells.join('|')));

    auto* userPanel = window.findChild<QLabel*>("sbMainPanel1");
    QVERIFY(userPanel);
    // The status label holds the name exactly as typed, tags and "&" included.
    QCOMPARE(userPanel->text(), admin);
    QVERIFY2(showsLiterally(userPanel), qPrintable(userPanel->text()));

    // A tab's "&" would otherwise underline the next letter and vanish itself.
    QTabBar* tabs = nullptr;
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            // Finds the tab bar that shows bob's name; that bar holds the user tabs.
            if (bar->tabText(i).contains("Ann")) {
                tabs = bar;
            }
        }
    }
    QVERIFY(tabs);
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i) {
        // Turning each "&&" back into "&" undoes the escape for shortcut markers, so the result
        // can be compared with the typed names.
        shown << tabs->tabText(i).replace("&&", "&");
    }
    QCOMPARE(shown, (QStringList{admin, bob}));
    for (int i = 0; i < tabs->count(); ++i) {
        // Once the escaped pairs are removed, no single "&" may remain, because it would mark a
        // shortcut.
        QVERIFY2(!tabs->tabText(i).replace("&&", "").contains('&'), qPrintable(tabs->tabText(i)));
    }
}

QTEST_MAIN(TestMainWindowTexts)
#include "test_mainwindowtexts.moc"
