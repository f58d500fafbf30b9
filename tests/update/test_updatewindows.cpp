// The windows of the online update: the login window's logo, and the main
// window's new-version check at showing and its update command.
#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "core/systemcontroller.h"
#include "ui/main/tfrmmain.h"
#include "updatesitefixture.h"
#include "users/loginsession.h"
#include "users/tuseroption.h"
#include "users/ui/tfrmlogin.h"

using Kind = RecordingPrompter::Kind;

// Each private slot is one Qt Test case; a slot whose name ends in _data supplies the rows that
// its same-named case then runs once per row.
class TestUpdateWindows : public QObject {
    Q_OBJECT
private slots:
    void loginWindowShowsOnlyAUsableLogo_data();
    void loginWindowShowsOnlyAUsableLogo();
    void mainWindowChecksAtShowingAndRunsTheUpdateCommand();
    void mainWindowRunsNothingWithoutNetworkOrWithTheCheckOff();
};

namespace {

// Gathers the texts of every recorded prompt of one kind, in the order the prompter recorded them,
// so a test can compare a whole sequence at once; the list is empty when no prompt of that kind
// was shown.
QStringList shownOf(const RecordingPrompter& prompter, Kind kind)
{
    QStringList texts;
    for (const RecordingPrompter::Shown& shown : prompter.shown()) {
        if (shown.kind == kind) {
            texts << shown.text;
        }
    }
    return texts;
}

// True only when the label plays a movie loaded from exactly this file; a label with no movie
// counts as not showing the logo.
bool showsLogo(const QLabel* banner, const QString& logo)
{
    return banner->movie() ? banner->movie()->fileName() == logo : false;
}

}  // namespace

// All three rows are written to disk as the downloaded logo; the 2000 x 1 row comes from the same
// helper as the first row and differs only in the width it declares, so only that size separates a
// shown logo from a refused one.
void TestUpdateWindows::loginWindowShowsOnlyAUsableLogo_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("shown");
    QTest::newRow("a GIF") << UpdateSiteFixture::gif() << true;
    QTest::newRow("text") << QByteArray("<html>not a picture</html>") << false;
    QTest::newRow("a GIF 2000 wide") << UpdateSiteFixture::gif(2000, 1) << false;
}

void TestUpdateWindows::loginWindowShowsOnlyAUsableLogo()
{
    QFETCH(QByteArray, picture);
    QFETCH(bool, shown);
    TestLedger ledger;
    TSystemController& c = ledger.controller();
    const QString logo = QDir(ledger.dataDir()).filePath("logo.gif");
    UpdateSiteFixture::write(logo, picture);
    c.LogoHint = "<b>Our</b> site & more";
    c.LogoLink = "https://example.org/household";
    LoginSession session(c, ledger.prompter(), ledger.dataDir(), TestLedger::shareDir());
    TfrmLogin login(c, session, ledger.dataDir());
    login.show();
    auto* banner = login.findChild<QLabel*>("RxGIFAnimator1");
    auto* timer = login.findChild<QTimer*>("Timer1");
    QVERIFY(timer->isActive());
    // The timer is already running, and this wait lets it fire while LogoReady is still false, so
    // the file on disk must not be picked up yet.
    QTest::qWait(300);
    QVERIFY(!showsLogo(banner, logo));  // not before the download said it is there

    // Raising the flag is what the timer waits for; QTRY_VERIFY keeps the event loop running until
    // the timer stops, whether the picture is usable or not.
    c.LogoReady = true;
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(showsLogo(banner, logo), shown);
    // The hint holds markup and an ampersand, and Qt::convertFromPlainText escapes both, so they
    // must show as literal text; with no logo the tooltip stays empty and the cursor stays
    // ordinary.
    QCOMPARE(banner->toolTip(),
             shown ? Qt::convertFromPlainText(c.LogoHint, Qt::WhiteSpaceNoWrap) : QString());
    QCOMPARE(banner->cursor().shape() == Qt::PointingHandCursor, shown);
}

void TestUpdateWindows::mainWindowChecksAtShowingAndRunsTheUpdateCommand()
{
    UpdateSiteFixture f(false);  // installed by a package
    // The served and announced bytes are the same, and the digest defaults to that of the
    // announced bytes, so the announcement is consistent.
    f.announceUpdate("2.3", "the new program", "the new program");
    f.c.UserOption->SetCheckNewVersion(true);
    TfrmMain window(f.c, f.ledger.dataDir(), TestLedger::shareDir());
    window.SetOnlineUpdate(f.update.get());
    window.show();
    // With the check on, showing the window alone starts it, and exactly one notice, the
    // new-version message, must appear.
    QTRY_COMPARE(shownOf(f.ledger.prompter(), Kind::Notice),
                 QStringList(f.c.SystemMessage("UpdateOnLine_FindNewVerison")));
    QCOMPARE(f.ledger.prompter().lastNoticeColour(), Prompter::NoticeColour::Green);

    QVERIFY(window.RunHandler("mmUpdateClick"));
    // Without data.dat beside the program, the command ends in a single message that names 2.3,
    // and the update file is never requested.
    QTRY_COMPARE(shownOf(f.ledger.prompter(), Kind::Ok).size(), 1);
    QVERIFY(shownOf(f.ledger.prompter(), Kind::Ok).first().contains("2.3"));
    QCOMPARE(f.web.count("GET /update/ledgerwick"), 0);
    // The configuration was fetched once for both.
    QCOMPARE(f.web.count("GET /ConfigInfo.html"), 1);
}

// The check is off and the network is switched off after showing, so the update command must leave
// the site untouched and show no notice, message or warning.
void TestUpdateWindows::mainWindowRunsNothingWithoutNetworkOrWithTheCheckOff()
{
    UpdateSiteFixture f;
    f.announceUpdate("2.3", "the new program", "the new program");
    f.c.UserOption->SetCheckNewVersion(false);
    TfrmMain window(f.c, f.ledger.dataDir(), TestLedger::shareDir());
    window.SetOnlineUpdate(f.update.get());
    window.show();
    f.c.SetNetworkEnabled(false);
    QVERIFY(window.RunHandler("mmUpdateClick"));
    // A fixed wait, since success here is the absence of any request or prompt and there is
    // nothing to poll for.
    QTest::qWait(300);
    QCOMPARE(f.web.requests(), QStringList());
    QCOMPARE(shownOf(f.ledger.prompter(), Kind::Notice), QStringList());
    QCOMPARE(shownOf(f.ledger.prompter(), Kind::Ok), QStringList());
    QCOMPARE(shownOf(f.ledger.prompter(), Kind::Warn), QStringList());
}

QTEST_MAIN(TestUpdateWindows)
#include "test_updatewindows.moc"
