// The about window: its texts and the installed version it reads.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "core/systemcontroller.h"
#include "support/testledger.h"
#include "ui/main/tfrmabout.h"

// Each private slot runs as its own test case under QTEST_MAIN, and each builds its own
// TestLedger, so the two cases share no state.
class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void showsTheTextsAndTheInstalledVersion();
    void readsTheStoredVersionBeforeALogin();
};

void TestAbout::showsTheTextsAndTheInstalledVersion()
{
    TestLedger ledger;
    ledger.logIn("admin");
    auto form = TfrmBaseForm::Create<TfrmAbout>(ledger.controller());
    form->show();
    const TSystemController& c = ledger.controller();
    QCOMPARE(form->windowTitle(), c.Text("AboutForm", "Caption"));
    QCOMPARE(form->findChild<QGroupBox*>("gbInfo")->title(), c.Text("AboutForm", "gbInfoCaption"));
    QCOMPARE(form->findChild<QPlainTextEdit*>("mmInfo")->toPlainText(),
             c.Text("AboutForm", "mmInfoString"));
    QVERIFY(form->findChild<QPlainTextEdit*>("mmInfo")->isReadOnly());
    // This case logs in first and expects a fixed version text, while the second case never logs
    // in and expects the caption from the language file.
    QCOMPARE(form->findChild<QLabel*>("lbVersion")->text(), QStringLiteral("Version 2.2"));
    QVERIFY(!form->findChild<QLabel*>("lbHomePage")->text().isEmpty());
    QVERIFY(!form->findChild<QLabel*>("lbBBS")->text().isEmpty());
    QCOMPARE(form->minimumSize(), form->maximumSize());  // not sizeable
    // The program's own picture, drawn large, not a small desktop symbol.
    const QPixmap picture = form->findChild<QLabel*>("picture")->pixmap();
    QVERIFY(!picture.isNull());
    // The failure message carries the measured width, so a failed run shows how small the picture
    // was.
    QVERIFY2(picture.deviceIndependentSize().width() >= 64,
             qPrintable(QString::number(picture.deviceIndependentSize().width())));

    QTest::mouseClick(form->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
    // The close button only hides the form; the form object itself lives on in `form` until the
    // test ends.
    QVERIFY(!form->isVisible());
}

void TestAbout::readsTheStoredVersionBeforeALogin()
{
    TestLedger ledger("Chinese.lan");
    // The stored version changes before the form is created and without any login, so the label
    // can show 2.3 only if the form reads SYSOPTION when it is built.
    ledger.exec("update SYSOPTION set cCurrentVersion='2.3'");
    auto form = TfrmBaseForm::Create<TfrmAbout>(ledger.controller());
    // The expected text is the language's caption, a space and the stored value, for example the
    // caption followed by " 2.3".
    QCOMPARE(form->findChild<QLabel*>("lbVersion")->text(),
             ledger.controller().Text("AboutForm", "lbVersionCaption") + " 2.3");
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
