// The fund warnings' list shows each column's whole title, in both languages.
#include <QHeaderView>
#include <QTest>

#include "budget/ui/tfrmwarningmoney.h"
#include "core/ui/ttreelist.h"
#include "support/fixedclock.h"
#include "support/testledger.h"

// Opens the fund warnings form for admin under each language file, with the clock fixed, and
// checks that every column of its vtMain list is at least as wide as its header section's size
// hint. A failure names the column's title and both widths, so a cut title can be found in either
// language.
class TestWarningMoneyColumns : public QObject {
    Q_OBJECT
private slots:
    void columnTitlesAreNotCut_data();
    void columnTitlesAreNotCut();
};

void TestWarningMoneyColumns::columnTitlesAreNotCut_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("English") << "English.lan";
    QTest::newRow("Chinese") << "Chinese.lan";
}

void TestWarningMoneyColumns::columnTitlesAreNotCut()
{
    QFETCH(QString, file);
    FixedClock clock{2008, 3, 15};
    TestLedger ledger(file);
    ledger.logIn("admin");
    auto form = TfrmBaseForm::Create<TfrmWarningMoney>(ledger.controller(), "admin", false);
    form->show();
    auto* list = form->findChild<TTreeList*>("vtMain");
    QVERIFY(list);
    // There must be at least five columns, so the loop below cannot pass by checking an empty
    // header.
    QVERIFY(list->ColumnCount() >= 5);
    for (int column = 0; column < list->ColumnCount(); ++column) {
        QVERIFY2(list->columnWidth(column) >= list->header()->sectionSizeHint(column),
                 qPrintable(QString("%1: %2 < %3")
                                .arg(list->ColumnTitle(column))
                                .arg(list->columnWidth(column))
                                .arg(list->header()->sectionSizeHint(column))));
    }
}

QTEST_MAIN(TestWarningMoneyColumns)
#include "test_warningmoneycolumns.moc"
