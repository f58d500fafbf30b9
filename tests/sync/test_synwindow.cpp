/*
 * Drives the network synchronisation window against a local sync server process, with a fresh
 * fixture for each test. init fixes the clock, starts a server with one registered account, fills
 * a ledger with one money type and one payout category, and points the controller's service URL at
 * the server. Each test stores an account in the user options, opens the window and waits until it
 * is idle. It then clicks buttons, triggers menu actions and picks upload dates by keyboard, and
 * checks the texts the ledger's prompter recorded, the upload date box and the ledger's tables.
 * uploadRawPayload puts arbitrary bytes on the server without going through the window, and
 * cleanup tears everything down in reverse order of creation.
 */
#include <zlib.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/systemcontroller.h"
#include "core/ui/ttreelist.h"
#include "support/fixedclock.h"
#include "support/syncserverprocess.h"
#include "support/testledger.h"
#include "sync/synsoapclient.h"
#include "sync/ui/tfrmsynwithnetwork.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

// The synchronisation window against our own server on loopback, used as a user
// does: buttons clicked, menu items chosen, messages answered through the prompter.
class TestSynWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void anEmptyAccountNameIsReportedAndTheWindowIsIdle();
    void downloadAndDeletingOneUploadNeedADate();
    void anUploadComesBackThroughDownloadAndMerge();
    void newerServerDataIsOfferedBeforeAnUpload();
    void badDownloadsMergeNothing_data();
    void badDownloadsMergeNothing();
    void aDownloadArrivingAfterTheWindowClosedIsNotMerged();
    void aMergedRecordCanBeModifiedAndDeletedFromTheList();

private:
    void useAccount(const QString& name);
    // Shows a new window and waits until its first listing of the uploads ended.
    void open();
    void waitIdle();
    void click(const char* button);
    void chooseDelete(const char* item);
    QStringList uploadDates() const;
    void chooseDate(int index);
    QVariant value(const QString& sql) const;
    void uploadRawPayload(const QByteArray& payload);
    QStringList shownTexts() const { return m_ledger->prompter().texts(); }
    QString message(const char* name) const
    {
        return m_ledger->controller().SystemMessage(QString::fromLatin1(name));
    }

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<SyncServerProcess> m_server;
    std::unique_ptr<TestLedger> m_ledger;
    std::unique_ptr<TfrmSynWithNetwork> m_form;
    QString m_digest;
};

void TestSynWindow::init()
{
    // Created first and reset last, so this fixed time holds for the whole life of the server, the
    // ledger and any window.
    m_clock = std::make_unique<FixedClock>(2026, 3, 5, 21, 30, 0);
    m_server = std::make_unique<SyncServerProcess>();
    // Only this account and password exist on the server; tests that log in use this name, and the
    // first test leaves the name empty instead.
    QVERIFY(m_server->registerAccount(QStringLiteral("kitchen"), QStringLiteral("s3cret")));
    m_ledger = std::make_unique<TestLedger>();
    // The money type CASH and the category {CAT} with code 001 are what the EXPENSE rows inserted
    // by later tests refer to through cMoneyType, cExpenseTypeId and cExpenseTypeCode.
    m_ledger->exec(QStringLiteral(
        "insert into MONEYTYPE(cCode,cName,cType,cFundType,fMoney,cUserName,cRemark) "
        "values('CASH','Cash','0','0',0,'admin','')"));
    m_ledger->exec(QStringLiteral(
        "insert into EXPENSETYPE(Id,cCode,cParentCode,cType,cName,PY,cMoneyType,fMoney,cUserName)"
        " values('{CAT}','001','','1','Food','F','CASH',0,'admin')"));
    m_ledger->logIn(QStringLiteral("admin"));
    // Set before any window is opened, so the window's requests reach the local process.
    m_ledger->controller().ServiceURL = m_server->url();
    // Digest of the same password, for the direct SOAP calls that bypass the window in
    // uploadRawPayload and badDownloadsMergeNothing.
    m_digest = PasswordDigest::of(QStringLiteral("s3cret"));
}

void TestSynWindow::cleanup()
{
    // The window goes first because it was created over the ledger's controller, then the ledger,
    // the server and, last, the clock.
    m_form.reset();
    m_ledger.reset();
    m_server.reset();
    m_clock.reset();
}

void TestSynWindow::useAccount(const QString& name)
{
    // Tests call this before open(); the empty-name test skips it and expects the missing-name
    // message instead.
    TUserOption& options = *m_ledger->controller().UserOption;
    options.cSynUserName = name;
    options.SetSynPassword(QStringLiteral("s3cret"));
    options.SaveOptions();
}

void TestSynWindow::open()
{
    // The previous window is destroyed before the new one is made, so only one synchronisation
    // window exists at a time.
    m_form.reset();
    m_form = TfrmBaseForm::Create<TfrmSynWithNetwork>(m_ledger->controller(), m_ledger->dataDir());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Opening starts a listing of the uploads; waiting here keeps a test's first click from
    // finding the window busy.
    waitIdle();
}

void TestSynWindow::waitIdle()
{
    // Polls IsBusy for up to 20 seconds while the event loop runs, so server replies and worker
    // results can arrive; the enabled sync button then confirms that the idle state reached the
    // controls.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->IsBusy(), 20000);
    QVERIFY(m_form->findChild<QPushButton*>("btnSyn")->isEnabled());
}

void TestSynWindow::click(const char* button)
{
    auto* control = m_form->findChild<QPushButton*>(button);
    // A missing or disabled button fails the test here, instead of a click that does nothing.
    QVERIFY(control && control->isEnabled());
    QTest::mouseClick(control, Qt::LeftButton);
}

void TestSynWindow::chooseDelete(const char* item)
{
    // Menu items are found as QAction children by object name and triggered directly, so no menu
    // has to be popped up.
    auto* action = m_form->findChild<QAction*>(item);
    QVERIFY(action);
    action->trigger();
}

QStringList TestSynWindow::uploadDates() const
{
    auto* dates = m_form->findChild<QComboBox*>("cbbUploadDate");
    QStringList texts;
    for (int i = 0; i < dates->count(); ++i) {
        texts << dates->itemText(i);
    }
    return texts;
}

void TestSynWindow::chooseDate(int index)
{
    auto* dates = m_form->findChild<QComboBox*>("cbbUploadDate");
    dates->setFocus();
    // The list starts with nothing chosen: Down moves to the first date.
    for (int i = 0; i <= index; ++i) {
        QTest::keyClick(dates, Qt::Key_Down);
    }
    QCOMPARE(dates->currentIndex(), index);
}

QVariant TestSynWindow::value(const QString& sql) const
{
    return m_ledger->controller().GetTextValue(sql);
}

void TestSynWindow::uploadRawPayload(const QByteArray& payload)
{
    // Uses the same account and digest as the window, so the server stores the payload byte for
    // byte; the size argument is the payload's length in bytes.
    SynSoapClient client(m_server->url());
    const SynTextReply reply =
        client.UploadUserData(QStringLiteral("kitchen"), m_digest, QStringLiteral("127.0.0.1"),
                              QString(), QStringLiteral("2.2"), QString(), payload.size(), payload);
    QVERIFY(reply.ok);
}

void TestSynWindow::anEmptyAccountNameIsReportedAndTheWindowIsIdle()
{
    // With no account name the window shows exactly one message and lists no dates, yet refresh
    // stays enabled.
    open();
    QCOMPARE(shownTexts(), QStringList{message("SynWithNetwork_SynUserNameIsNULL")});
    QVERIFY(uploadDates().isEmpty());
    QVERIFY(m_form->findChild<QPushButton*>("btnRefresh")->isEnabled());
}

void TestSynWindow::downloadAndDeletingOneUploadNeedADate()
{
    // The name is padded with spaces; the empty message list below shows that the listing still
    // worked.
    useAccount(QStringLiteral("  kitchen "));
    open();
    // No upload yet: an empty list and no message.
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(uploadDates().isEmpty());

    // Without a chosen date, download and delete-selected return at once without going busy, and
    // each shows ChooseDate.
    click("btnDownload");
    QVERIFY(!m_form->IsBusy());
    chooseDelete("mmDeleteSelectedData");
    QVERIFY(!m_form->IsBusy());
    QCOMPARE(shownTexts(), (QStringList{message("SynWithNetwork_ChooseDate"),
                                        message("SynWithNetwork_ChooseDate")}));

    // Deleting every upload needs no date, only the user's word.
    m_ledger->prompter().clear();
    chooseDelete("mmDeleteAllData");
    QCOMPARE(shownTexts(), QStringList{message("SynWithNetwork_DeleteConfirm")});
    QVERIFY(!m_form->IsBusy());
    // The first delete-all got no yes, so nothing was deleted and the window stayed idle; the
    // second one is answered yes.
    m_ledger->prompter().answerNext(true);
    chooseDelete("mmDeleteAllData");
    waitIdle();
    // mid(1) skips the refused confirmation; the accepted one is followed by DeleteInfo_0.
    QCOMPARE(shownTexts().mid(1), (QStringList{message("SynWithNetwork_DeleteConfirm"),
                                               message("SynWithNetwork_DeleteInfo_0")}));
}

void TestSynWindow::anUploadComesBackThroughDownloadAndMerge()
{
    useAccount(QStringLiteral("kitchen"));
    m_ledger->exec(QStringLiteral(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cRemark,cUserName,InputDate,IsCanBeSeenByOther,cFlag) values('{BREAD}','1','{CAT}',"
        "'001','CASH',3.5,'2026-03-05','bread','admin','2026-03-05 10:00:00','1','0')"));
    open();
    // Synchronising uploads the ledger, including the BREAD record inserted above.
    click("btnSyn");
    waitIdle();
    // The server had nothing newer: no question, only the success.
    QCOMPARE(shownTexts(), QStringList{message("SynWithNetwork_UploadOK")});
    QCOMPARE(uploadDates().size(), 1);
    // The stored last sync time equals the only upload date, both in the options and in SYSOPTION.
    QCOMPARE(m_ledger->controller().UserOption->LastSynTime(), uploadDates().first());
    QCOMPARE(value("select LastSynTime from SYSOPTION").toString(), uploadDates().first());

    // Here the record is changed and lost; the download brings the uploaded one back.
    m_ledger->exec(QStringLiteral("delete from EXPENSE where Id='{BREAD}'"));
    m_ledger->prompter().clear();
    chooseDate(0);
    click("btnDownload");
    waitIdle();
    // Joining gives an empty string when nothing was shown, and puts every text into the failure
    // output otherwise.
    QCOMPARE(shownTexts().join("|"), QString());
    QCOMPARE(value("select cRemark from EXPENSE where Id='{BREAD}'").toString(), "bread");
    // The list shows the merged records; column 5 holds the remark.
    auto* list = m_form->findChild<TTreeList*>("vtMain");
    QCOMPARE(list->RowCount(), 1);
    QCOMPARE(list->Text(list->Row(0), 5), QStringLiteral("bread"));
    // The temporary file that held the downloaded copy is gone once the merge is done.
    QVERIFY(!QFile::exists(m_ledger->dataDir() + "/LWTemp.dat"));

    // The same copy again changes nothing: the list stays empty.
    chooseDate(0);
    click("btnDownload");
    waitIdle();
    // The ledger now matches the upload, so the second merge lists no rows.
    QCOMPARE(list->RowCount(), 0);
}

void TestSynWindow::newerServerDataIsOfferedBeforeAnUpload()
{
    useAccount(QStringLiteral("kitchen"));
    open();
    click("btnSyn");
    waitIdle();
    // The first sync time must exist before it is overwritten below.
    const QString first = m_ledger->controller().UserOption->LastSynTime();
    QVERIFY(!first.isEmpty());

    // Another installation uploaded since: this one still holds an older date.
    m_ledger->controller().UserOption->SetLastSynTime(QStringLiteral("older"));
    m_ledger->prompter().clear();
    // Answered no: the offered download is skipped and the upload goes ahead, which adds a second
    // upload date.
    m_ledger->prompter().answerNext(false);
    click("btnSyn");
    waitIdle();
    QCOMPARE(shownTexts(), (QStringList{message("Main_SynWithNetwork_NewDataOnServer"),
                                        message("SynWithNetwork_UploadOK")}));
    QCOMPARE(uploadDates().size(), 2);
    // The newest upload is listed first, and the stored sync time follows it.
    QCOMPARE(m_ledger->controller().UserOption->LastSynTime(), uploadDates().first());
}

void TestSynWindow::badDownloadsMergeNothing_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("expected");
    // Bytes that are not zlib data at all.
    QTest::newRow("not zlib") << QByteArray("no database at all")
                              << "SynWithNetwork_ConnectTempDBError";
    // 160 MiB of zeros compressed at level 9 become a small payload. compressBound sizes the
    // buffer, compress2 writes the real length back into size, and truncate drops the unused tail.
    // It is expected to be refused with the same message as the other bad payloads.
    QByteArray zeros(160 * 1024 * 1024, '\0');
    uLongf size = compressBound(uLong(zeros.size()));
    QByteArray bomb(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(bomb.data()), &size,
              reinterpret_cast<const Bytef*>(zeros.constData()), uLong(zeros.size()), 9);
    bomb.truncate(int(size));
    QTest::newRow("zlib bomb") << bomb << "SynWithNetwork_ConnectTempDBError";
    // Valid zlib data at the fastest level, whose content is plain text rather than a ledger
    // database.
    QByteArray text("plain text, not a ledger");
    size = compressBound(uLong(text.size()));
    QByteArray notLedger(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(notLedger.data()), &size,
              reinterpret_cast<const Bytef*>(text.constData()), uLong(text.size()), 1);
    notLedger.truncate(int(size));
    QTest::newRow("no ledger inside") << notLedger << "SynWithNetwork_ConnectTempDBError";
    // An empty payload stands for a real upload that is deleted on the server before the download
    // runs.
    QTest::newRow("deleted meanwhile") << QByteArray() << "SynWithNetwork_NoData";
}

void TestSynWindow::badDownloadsMergeNothing()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, expected);
    useAccount(QStringLiteral("kitchen"));
    // An empty payload means a real upload made through the window; otherwise the raw bytes are
    // uploaded directly and the window is opened only to list them.
    if (payload.isEmpty()) {
        open();
        click("btnSyn");
        waitIdle();
    } else {
        uploadRawPayload(payload);
        open();
    }
    QCOMPARE(uploadDates().size(), 1);
    // The upload is deleted on the server after the window listed it, so its date is still offered
    // but the download finds nothing.
    if (payload.isEmpty()) {
        SynSoapClient client(m_server->url());
        QVERIFY(
            client.DeleteData(QStringLiteral("kitchen"), m_digest, uploadDates().first(), 1).ok);
    }
    // The joined ids are read before and after the download; any merged, changed or removed row
    // would make the two strings differ.
    const QString before = value("select group_concat(Id) from EXPENSE").toString();
    m_ledger->prompter().clear();
    chooseDate(0);
    click("btnDownload");
    waitIdle();
    QCOMPARE(shownTexts(), QStringList{message(qPrintable(expected))});
    QCOMPARE(value("select group_concat(Id) from EXPENSE").toString(), before);
    QVERIFY(!QFile::exists(m_ledger->dataDir() + "/LWTemp.dat"));
}

void TestSynWindow::aDownloadArrivingAfterTheWindowClosedIsNotMerged()
{
    useAccount(QStringLiteral("kitchen"));
    m_ledger->exec(QStringLiteral(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cRemark,cUserName,InputDate,IsCanBeSeenByOther,cFlag) values('{TEA}','1','{CAT}',"
        "'001','CASH',2,'2026-03-05','tea','admin','2026-03-05 10:00:00','1','0')"));
    open();
    click("btnSyn");
    waitIdle();
    // Deleted locally so that a merge, had it happened, would bring TEA back.
    m_ledger->exec(QStringLiteral("delete from EXPENSE where Id='{TEA}'"));
    chooseDate(0);
    click("btnDownload");
    // Closed before the worker could hand anything back.
    m_form->close();
    // Destroying the window straight after the click leaves the download running with no window to
    // receive it.
    m_form.reset();
    // Gives a late result 1.5 seconds to arrive; TEA staying absent shows that nothing was merged.
    QTest::qWait(1500);
    QCOMPARE(value("select count(*) from EXPENSE where Id='{TEA}'").toInt(), 0);
    QVERIFY(!QFile::exists(m_ledger->dataDir() + "/LWTemp.dat"));
}

void TestSynWindow::aMergedRecordCanBeModifiedAndDeletedFromTheList()
{
    useAccount(QStringLiteral("kitchen"));
    // The placeholders are, in order, the id, the amount and the remark.
    const QString insert = QStringLiteral(
        "insert into EXPENSE(Id,cType,cExpenseTypeId,cExpenseTypeCode,cMoneyType,fMoney,dDate,"
        "cRemark,cUserName,InputDate,IsCanBeSeenByOther,cFlag) values(?,'1','{CAT}',"
        "'001','CASH',?,'2026-03-05',?,'admin','2026-03-05 10:00:00','1','0')");
    m_ledger->exec(insert, {"{A}", 1.0, "apples"});
    m_ledger->exec(insert, {"{B}", 900.0, "bike"});
    // The threshold lies between the two amounts: the bike's 900 is above it and the apples' 1 is
    // below.
    m_ledger->controller().UserOption->HighLightValue = Money::fromRaw(5000000);  // 500.00
    open();
    click("btnSyn");
    waitIdle();
    // Changing both amounts locally makes both uploaded records differ, so the download lists
    // both.
    m_ledger->exec(QStringLiteral("update EXPENSE set fMoney=0.5"));
    chooseDate(0);
    click("btnDownload");
    waitIdle();
    auto* list = m_form->findChild<TTreeList*>("vtMain");
    QCOMPARE(list->RowCount(), 2);
    // The amount over the threshold is red.
    const QModelIndex bike = list->FindRow([](const QVariant& record) {
        return record.value<TExpenseInfo>().Id == QLatin1String("{B}");
    });
    QCOMPARE(list->RowTextColor(bike), QColor(Qt::red));

    // A double click opens the record for a change; the list shows it changed.
    QSignalSpy reloads(&m_ledger->controller(), &TSystemController::mainReloadRequested);
    const QModelIndex apples = list->FindRow([](const QVariant& record) {
        return record.value<TExpenseInfo>().Id == QLatin1String("{A}");
    });
    // The zero-delay timer runs inside the dialog's own event loop while mouseDClick is still
    // blocked. It types 2.75 over the selected amount and saves, and rejects the dialog if it is
    // still open so the test cannot hang.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* amount = dialog->findChild<QLineEdit*>("edtMoney");
        QVERIFY(amount);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, "2.75");
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnSave"), Qt::LeftButton);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(apples).center());
    // The change reached the ledger, a reload was requested, and the list still holds both rows.
    QCOMPARE(value("select fMoney from EXPENSE where Id='{A}'").toDouble(), 2.75);
    QVERIFY(reloads.count() > 0);
    QCOMPARE(list->RowCount(), 2);

    const QModelIndex bikeAgain = list->FindRow([](const QVariant& record) {
        return record.value<TExpenseInfo>().Id == QLatin1String("{B}");
    });
    // The popup delete acts on the focused row, so the bike row is focused first.
    list->FocusRow(bikeAgain);
    m_ledger->prompter().clear();
    // Yes to the confirmation: the row leaves both the ledger and the list, and only apples
    // remains.
    m_ledger->prompter().answerNext(true);
    chooseDelete("mmPopDelete");
    QCOMPARE(shownTexts(), QStringList{message("Main_mmDeleteClick_ConfirmDelete")});
    QCOMPARE(value("select count(*) from EXPENSE where Id='{B}'").toInt(), 0);
    QCOMPARE(list->RowCount(), 1);
    QCOMPARE(list->Text(list->Row(0), 5), QStringLiteral("apples"));
}

QTEST_MAIN(TestSynWindow)
#include "test_synwindow.moc"
