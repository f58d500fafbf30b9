// The online update against a small web site on loopback: the configuration
// fetch, the logo, the new-version notice, the update command and the download
// with its swap.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include "core/systemcontroller.h"
#include "update/logopicture.h"
#include "update/tgetlatestconfigthread.h"
#include "updatesitefixture.h"
#include "users/tuseroption.h"

// Lets Route be used as a column type in the data-driven tests.
Q_DECLARE_METATYPE(HttpFixture::Route)

using Route = HttpFixture::Route;
using Kind = RecordingPrompter::Kind;

class TestOnlineUpdate : public QObject {
    Q_OBJECT
private slots:
    void configFileSetsWhatItAnnounces_data();
    void configFileSetsWhatItAnnounces();
    void unusableSitesLeaveTheDefaults_data();
    void unusableSitesLeaveTheDefaults();
    void nothingRunsWithoutNetworkOrSite();
    void newerMeansOnlyAnotherVersion_data();
    void newerMeansOnlyAnotherVersion();
    void logoPictureCheck_data();
    void logoPictureCheck();
    void logoIsSavedOnlyWhenItIsAPicture();
    void versionCheckNoticesOnlyANewerVersion_data();
    void versionCheckNoticesOnlyANewerVersion();
    void updateCommandSaysWhatItFound_data();
    void updateCommandSaysWhatItFound();
    void downloadStagesOnlyWhatWasAnnounced_data();
    void downloadStagesOnlyWhatWasAnnounced();
    void portableProgramIsReplacedOnceItHasEnded();
};

namespace {

// The downloaded program in these tests is a shell script. When run, it writes its arguments to a
// file in its own folder, so a test can see that it was started and with what.
const QByteArray newProgram =
    "#!/bin/sh\n# the new program: tells how it was started\n"
    "echo \"$@\" > \"$(dirname \"$0\")/started by the new program.txt\"\n";

}  // namespace

void TestOnlineUpdate::configFileSetsWhatItAnnounces_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("updateURL");  // a path on the site, or a whole address
    QTest::addColumn<QString>("serviceURL");

    // These default paths are expected when the file leaves the addresses out. The test joins them
    // to the site's address before comparing.
    const QString defaultUpdate = "/Update/Ledgerwick.html";
    const QString defaultService = "/LWWebService21.dll/soap/ILedgerwick";
    // Section and key names match regardless of case, spaces around '=' and the line ending, and
    // the quotes around the address are removed. {site} is replaced with the fixture's address
    // before the file is served.
    QTest::newRow("every key, with blanks, comments and another case")
        << QByteArray(
               "; the household's site\r\n[CurrentVersion]\r\nVersion = 2.3 \r\n"
               "[clientupdateaddress]\nADDRESS=\"{site}/new/ledgerwick\"\n"
               "[WSDL]\nURL=https://sync.example.org/ws\n")
        << "2.3"
        << "/new/ledgerwick"
        << "https://sync.example.org/ws";
    QTest::newRow("without WSDL the default service address stays")
        << QByteArray("[CurrentVersion]\nVersion=2.3\n") << "2.3" << defaultUpdate
        << defaultService;
    // Values that fail the checks are treated as missing: 2.2 is the built-in version, and both
    // addresses keep their defaults.
    QTest::newRow("a version of odd characters and an address of another kind count as missing")
        << QByteArray(
               "[CurrentVersion]\nVersion=2.3<b>new</b>\n[ClientUpdateAddress]\n"
               "Address=file:///etc/passwd\n[WSDL]\nURL=javascript:alert(1)\n")
        << "2.2" << defaultUpdate << defaultService;
    QTest::newRow("without a version the built-in one")
        << QByteArray("[WSDL]\nURL=http://sync.example.org/ws\n") << "2.2" << defaultUpdate
        << "http://sync.example.org/ws";
    // A web page is rejected as a whole even though it contains a valid version section.
    QTest::newRow("a web page instead of an INI file")
        << QByteArray("<html><body>\n<h1>Welcome</h1>\n[CurrentVersion]\nVersion=9\n</body></html>")
        << "2.2" << defaultUpdate << defaultService;
    // The explicit size of 30 keeps the NUL and the two high bytes after the 27 bytes of text; a
    // plain C string would stop at the NUL.
    QTest::newRow("binary") << QByteArray("[CurrentVersion]\nVersion=9\n\0\xff\xfe", 30) << "2.2"
                            << defaultUpdate << defaultService;
}

void TestOnlineUpdate::configFileSetsWhatItAnnounces()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, version);
    QFETCH(QString, updateURL);
    QFETCH(QString, serviceURL);
    UpdateSiteFixture f;
    f.web.serve("/ConfigInfo.html", file.replace("{site}", f.site().toUtf8()));
    // An address left over from before shows that a file without WSDL resets the service address
    // to its default instead of keeping the old one.
    f.c.ServiceURL = "http://left.over/ws";

    QVERIFY(f.finishes(f.update->StartConfigFetch()));
    QCOMPARE(f.c.LatestVersion, version);
    // Expected values beginning with '/' are resolved against the site, while whole addresses are
    // compared as they stand.
    QCOMPARE(f.c.UpdateURL, updateURL.startsWith('/') ? f.site(updateURL) : updateURL);
    QCOMPARE(f.c.ServiceURL, serviceURL.startsWith('/') ? f.site(serviceURL) : serviceURL);
    // No logo announced: none is fetched.
    QCOMPARE(f.c.LogoURL, QString());
    QVERIFY(!f.c.LogoReady);
    // The fetch sends a HEAD before its GET, and nothing else is requested.
    QCOMPARE(f.web.requests(), QStringList({"HEAD /ConfigInfo.html", "GET /ConfigInfo.html"}));
    QVERIFY(f.ledger.prompter().shown().isEmpty());
    // The fetch runs once a run.
    QVERIFY(!f.update->StartConfigFetch());
}

void TestOnlineUpdate::unusableSitesLeaveTheDefaults_data()
{
    QTest::addColumn<bool>("closed");
    QTest::addColumn<Route>("route");
    QTest::addColumn<QStringList>("requests");

    const QByteArray newer = "[CurrentVersion]\nVersion=9.9\n";
    const QStringList headOnly{"HEAD /ConfigInfo.html"};
    const QStringList both{"HEAD /ConfigInfo.html", "GET /ConfigInfo.html"};
    Route route;
    // With closed set, the update points at a port where nothing listens, so no request reaches
    // the fixture.
    QTest::newRow("nobody answers") << true << route << QStringList();
    route.status = 404;
    // A 404 on the HEAD stops the fetch before any GET.
    QTest::newRow("404") << false << route << headOnly;
    route.status = 302;
    route.location = "/ConfigInfo.html";
    // The route redirects to itself. The fixture sees MaxRedirects + 1 HEAD requests before the
    // client gives up, and no GET.
    QTest::newRow("a redirect loop")
        << false << route << QStringList(HttpClient::MaxRedirects + 1, headOnly.first());
    route = Route();
    route.body = newer;
    // The 5 s delay exceeds the shortened time limits set in the test, so the fetch gives up
    // waiting for the HEAD.
    route.delayMs = 5000;
    QTest::newRow("a site that answers slowly") << false << route << headOnly;
    route = Route();
    route.body = newer;
    // Both requests go out, yet the 100 MB the headers claim keeps the file from being used.
    route.claimedLength = 100 * 1024 * 1024;
    QTest::newRow("a file of 100 MB") << false << route << both;
    route = Route();
    // The body is 200 KB of filler with no length, ended only by the close. It is requested, yet
    // its version is not applied.
    route.body = newer + QByteArray(200 * 1024, ';');
    route.withoutLength = true;
    QTest::newRow("a file without its length that goes on and on") << false << route << both;
}

void TestOnlineUpdate::unusableSitesLeaveTheDefaults()
{
    QFETCH(bool, closed);
    QFETCH(Route, route);
    QFETCH(QStringList, requests);
    UpdateSiteFixture f;
    f.web.serve("/ConfigInfo.html", route);
    // A separate OnlineUpdate lets each row choose the site address, live or closed, and shorten
    // the time limits.
    OnlineUpdate update(f.c, f.ledger.dataDir(),
                        UpdateSite(closed ? HttpFixture::closedUrl() : f.site()),
                        f.update->Installation());
    update.TimeLimits.config = {1000, 500};

    // Waits up to 5 s in all, which the shortened limits must stay well inside.
    QVERIFY(UpdateSiteFixture::finishes(update.StartConfigFetch(), 5000));
    QCOMPARE(f.c.LatestVersion, QString("2.2"));
    QVERIFY(f.c.UpdateURL.endsWith("/Update/Ledgerwick.html"));
    QCOMPARE(f.web.requests(), requests);
    QVERIFY(f.ledger.prompter().shown().isEmpty());
}

void TestOnlineUpdate::nothingRunsWithoutNetworkOrSite()
{
    UpdateSiteFixture f;
    f.announce("2.3", "[ClientLogo]\nGifImage={site}/logo.gif\n");
    f.c.LogoURL = f.site("/logo.gif");
    // With networking off, every Start call refuses to begin, even with a logo address set.
    f.c.SetNetworkEnabled(false);
    QVERIFY(!f.update->StartConfigFetch());
    QVERIFY(!f.update->StartVersionCheck());
    QVERIFY(!f.update->StartUpdateCommand());
    QVERIFY(!f.update->StartUpdateDownload());
    QVERIFY(!f.update->StartLogoFetch());

    // A fresh installation names no site: it contacts nobody, and the update
    // command says why.
    f.c.SetNetworkEnabled(true);
    // An empty site address stands for a fresh installation.
    OnlineUpdate fresh(f.c, f.ledger.dataDir(), UpdateSite(""), f.update->Installation());
    QVERIFY(!fresh.StartConfigFetch());
    QVERIFY(!fresh.StartVersionCheck());
    QVERIFY(!fresh.StartLogoFetch());
    QVERIFY(!fresh.StartUpdateCommand());
    // Only the update command tells the user anything; the other calls stay silent.
    QCOMPARE(f.ledger.prompter().texts(),
             QStringList(f.c.SystemMessage("UpdateOnLine_UpdateURLIsNull")));
    QCOMPARE(f.ledger.prompter().shown().first().kind, Kind::Warn);
    // Waits briefly so that any stray request would have time to reach the fixture.
    QTest::qWait(200);
    QCOMPARE(f.web.requests(), QStringList());
}

void TestOnlineUpdate::newerMeansOnlyAnotherVersion_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("newer");
    // Any difference between the announced and installed versions counts as newer, an older one
    // included, while an empty announcement never does.
    QTest::newRow("the same") << "2.2"
                              << "2.2" << false;
    QTest::newRow("an older one still counts") << "2.1"
                                               << "2.2" << true;
    QTest::newRow("a later one") << "2.3"
                                 << "2.2" << true;
    QTest::newRow("nothing announced yet") << ""
                                           << "2.2" << false;
}

void TestOnlineUpdate::newerMeansOnlyAnotherVersion()
{
    QFETCH(QString, announced);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    UpdateSiteFixture f;
    f.c.UserOption->SetCurrentVersion(installed);
    f.c.LatestVersion = announced;
    QString version = "untouched";
    QCOMPARE(f.update->HasNewVersion(version), newer);
    // The out parameter is set only when a newer version is found; otherwise it keeps its value.
    QCOMPARE(version, newer ? announced : QString("untouched"));
}

void TestOnlineUpdate::logoPictureCheck_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("acceptable");
    const QByteArray gif = UpdateSiteFixture::gif();
    const QByteArray png = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d49484452000003e80000000108060000001f15c489"
        "0000000a49444154789c63000100000500010d0a2db40000000049454e44ae426082");
    QTest::newRow("a GIF") << gif << true;
    QTest::newRow("a GIF of 1000 x 1000") << UpdateSiteFixture::gif(1000, 1000) << true;
    QTest::newRow("a PNG 1000 wide") << png << true;
    // A width of 1000 is accepted, in GIF and PNG alike, while 1001 is rejected, as is a height of
    // 0.
    QTest::newRow("a GIF 1001 wide") << UpdateSiteFixture::gif(1001, 1) << false;
    QTest::newRow("a GIF of no height") << UpdateSiteFixture::gif(10, 0) << false;
    // Cutting even the last byte makes the picture unacceptable.
    QTest::newRow("a GIF cut short") << gif.chopped(1) << false;
    QTest::newRow("a PNG cut short") << png.chopped(12) << false;
    // Text that only begins with the GIF signature is rejected.
    QTest::newRow("text") << QByteArray("GIF89a is what this text starts with;") << false;
    // The picture's final byte is removed, 1 MB of zeros goes in its place, and the byte is added
    // back at the end, so the file is still well-formed but too large.
    QTest::newRow("1 MB") << gif.left(gif.size() - 1) + QByteArray(1024 * 1024, '\0') + ';'
                          << false;
}

void TestOnlineUpdate::logoPictureCheck()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, acceptable);
    QCOMPARE(LogoPicture::IsAcceptable(content), acceptable);
}

void TestOnlineUpdate::logoIsSavedOnlyWhenItIsAPicture()
{
    UpdateSiteFixture f;
    const QString logo = QDir(f.ledger.dataDir()).filePath("logo.gif");
    f.announce("2.2",
               "[ClientLogo]\nGifImage={site}/logo.gif\nGifImageHint=Our\t<b>site</b>\n"
               "GifImageClickLink=javascript:alert(1)\n");
    f.web.serve("/logo.gif", UpdateSiteFixture::gif());
    QVERIFY(f.finishes(f.update->StartConfigFetch()));
    // The logo is fetched after the configuration, so the test waits separately for LogoReady.
    QVERIFY(QTest::qWaitFor([&] { return bool(f.c.LogoReady); }, 5000));
    QCOMPARE(UpdateSiteFixture::read(logo), UpdateSiteFixture::gif());
    // The saved logo must be unreadable by group and others.
    QCOMPARE(QFile::permissions(logo) & (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
    // The tab is dropped from the hint, while the tags stay as plain characters.
    QCOMPARE(f.c.LogoHint, QString("Our<b>site</b>"));  // shown as plain text by the window
    // A click link with a non-web scheme is dropped.
    QCOMPARE(f.c.LogoLink, QString());

    // Text where the picture should be: the old logo goes, no new one comes.
    f.web.serve("/logo.gif", QByteArray("<html>moved</html>"));
    QVERIFY(f.finishes(f.update->StartLogoFetch()));
    QVERIFY(!f.c.LogoReady);
    QVERIFY(!QFileInfo::exists(logo));

    // An empty address fetches nothing.
    f.c.LogoURL = "  ";
    QVERIFY(!f.update->StartLogoFetch());
    // Two HEAD requests were made for the logo, one per fetch above, and none for the blank
    // address.
    QCOMPARE(f.web.count("HEAD /logo.gif"), 2);
}

void TestOnlineUpdate::versionCheckNoticesOnlyANewerVersion_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("updateAnswers");
    QTest::addColumn<bool>("notice");
    QTest::newRow("the same version") << "2.2" << true << false;
    QTest::newRow("another version") << "2.1" << true << true;
    // Without an answer from the update address, a different version brings no notice.
    QTest::newRow("the update address does not answer") << "2.3" << false << false;
}

void TestOnlineUpdate::versionCheckNoticesOnlyANewerVersion()
{
    QFETCH(QString, announced);
    QFETCH(bool, updateAnswers);
    QFETCH(bool, notice);
    UpdateSiteFixture f;
    f.announce(announced);
    if (updateAnswers) {
        f.web.serve("/Update/Ledgerwick.html", QByteArray("the update"));
    }
    // Started before the configuration is known (a quick automatic login): it waits for it.
    QVERIFY(f.finishes(f.update->StartVersionCheck()));
    // The configuration is fetched first, as HEAD then GET.
    QCOMPARE(f.web.requests().mid(0, 2),
             QStringList({"HEAD /ConfigInfo.html", "GET /ConfigInfo.html"}));
    const QStringList expected =
        notice ? QStringList(f.c.SystemMessage("UpdateOnLine_FindNewVerison")) : QStringList();
    QCOMPARE(f.ledger.prompter().texts(), expected);
    if (notice) {
        QCOMPARE(f.ledger.prompter().shown().first().kind, Kind::Notice);
        // The notice is shown in green.
        QCOMPARE(f.ledger.prompter().lastNoticeColour(), Prompter::NoticeColour::Green);
    }
}

void TestOnlineUpdate::updateCommandSaysWhatItFound_data()
{
    QTest::addColumn<QString>("announced");
    QTest::addColumn<bool>("updateAnswers");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("the same version")
        << "2.2" << true << true << int(Kind::Ok) << "UpdateOnLine_NoUpdate";
    QTest::newRow("the update address does not answer")
        << "2.3" << false << true << int(Kind::Warn) << "SynWithNetwork_WSDLError";
    QTest::newRow("installed by a package: it only informs")
        << "2.3" << true << false << int(Kind::Ok) << "UpdateOnLine_PackageManaged";
}

void TestOnlineUpdate::updateCommandSaysWhatItFound()
{
    QFETCH(QString, announced);
    QFETCH(bool, updateAnswers);
    QFETCH(bool, portable);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // The flag picks a portable installation or one managed by a package.
    UpdateSiteFixture f(portable);
    f.announceUpdate(announced, newProgram, newProgram);
    if (!updateAnswers) {
        Route missing;
        missing.status = 404;
        // Replaces the served update with a 404 for this row.
        f.web.serve("/update/ledgerwick", missing);
    }
    QVERIFY(f.finishes(f.update->StartUpdateCommand()));
    QVERIFY(!f.update->UpdateRunning());
    QCOMPARE(f.ledger.prompter().shown().size(), 1);
    QCOMPARE(int(f.ledger.prompter().shown().first().kind), kind);
    const QString text = f.ledger.prompter().texts().first();
    // Only the part of the message before its first %s is compared, because the rest is filled in
    // at run time.
    QVERIFY2(text.startsWith(f.c.SystemMessage(message).section("%s", 0, 0)), qPrintable(text));
    if (message == "UpdateOnLine_PackageManaged") {
        // The package message names the announced version.
        QVERIFY(text.contains(announced));
    }
    // No row downloads the program.
    QCOMPARE(f.web.count("GET /update/ledgerwick"), 0);
    QVERIFY(!f.quit);
    QCOMPARE(
        QDir(f.programDir).entryList(QDir::Files | QDir::NoDotAndDotDot),
        QStringList(portable ? QStringList{"data.dat", "ledgerwick"} : QStringList{"ledgerwick"}));
}

void TestOnlineUpdate::downloadStagesOnlyWhatWasAnnounced_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("sha256");
    QTest::newRow("shorter than announced") << newProgram.chopped(10) << QString();
    QTest::newRow("longer than announced") << newProgram + "echo more\n" << QString();
    QTest::newRow("a wrong checksum")
        << newProgram << QString(UpdateSiteFixture::sha256("another program"));
    // An empty checksum is treated as a failure too, not as "skip the check".
    QTest::newRow("no checksum announced") << newProgram << QString("");
}

void TestOnlineUpdate::downloadStagesOnlyWhatWasAnnounced()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, sha256);
    UpdateSiteFixture f;
    const QByteArray old = UpdateSiteFixture::read(f.program);
    f.announceUpdate("2.3", served, newProgram, sha256);
    QVERIFY(f.finishes(f.update->StartUpdateCommand()));
    // StartUpdateCommand finishes before the download does, so the test also waits for
    // UpdateRunning to clear.
    QVERIFY(QTest::qWaitFor([&] { return !f.update->UpdateRunning(); }, 10000));

    QCOMPARE(f.ledger.prompter().texts(),
             QStringList(f.c.SystemMessage("UpdateOnLine_UpdateError")));
    QCOMPARE(f.ledger.prompter().shown().first().kind, Kind::Warn);
    QVERIFY(!f.ledger.prompter().processingVisible());
    QVERIFY(!f.quit);
    // The program, the folder's contents and both records of the version all stay as they were.
    QCOMPARE(UpdateSiteFixture::read(f.program), old);
    QCOMPARE(QDir(f.programDir).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList({"data.dat", "ledgerwick"}));
    QCOMPARE(TUserOption::InstalledVersion(f.c), QString("2.2"));
    QCOMPARE(f.c.GetTextValue("select cCurrentVersion from SYSOPTION"), QString("2.2"));
}

void TestOnlineUpdate::portableProgramIsReplacedOnceItHasEnded()
{
    // The "running program" is a process of the test's; the script waits for its end.
    QProcess running;
    // A sleeping process plays the running program, so the test decides when it ends.
    running.start("sleep", {"60"});
    QVERIFY(running.waitForStarted());
    // Quotes, blanks and a dollar sign in the folder reach the script unchanged.
    UpdateSiteFixture f(true, running.processId(), "it's a \"$HOME\" folder");
    const QByteArray old = UpdateSiteFixture::read(f.program);
    f.announceUpdate("2.3", newProgram, newProgram);
    // The download is staged as tmp_ledgerwick, and the _deleteme.sh script performs the swap.
    const QString staged = QDir(f.programDir).filePath("tmp_ledgerwick");
    const QString script = QDir(f.programDir).filePath("_deleteme.sh");
    const QString started = QDir(f.programDir).filePath("started by the new program.txt");

    QVERIFY(f.finishes(f.update->StartUpdateCommand()));
    // The update asks the program to quit once the download is staged.
    QVERIFY(QTest::qWaitFor([&] { return f.quit; }, 10000));
    QCOMPARE(f.ledger.prompter().texts(), QStringList(f.c.SystemMessage("UpdateOnLine_UpdateOK")));
    QCOMPARE(f.c.GetTextValue("select cCurrentVersion from SYSOPTION"), QString("2.3"));
    QVERIFY(!f.ledger.prompter().processingShown().isEmpty());
    // Progress was shown up to 100% and then hidden.
    QCOMPARE(f.ledger.prompter().processingShown().last().percent, 100);
    QCOMPARE(f.ledger.prompter().processingShown().first().text,
             f.c.SystemMessage("UpdateOnLine_Updating"));
    QVERIFY(!f.ledger.prompter().processingVisible());
    // While the program still runs, the download waits beside it, executable.
    QVERIFY(running.state() == QProcess::Running);
    QCOMPARE(UpdateSiteFixture::read(staged), newProgram);
    QVERIFY(QFileInfo(staged).isExecutable());
    QCOMPARE(UpdateSiteFixture::read(f.program), old);

    running.kill();
    QVERIFY(running.waitForFinished());
    // Once the process has ended, the script swaps the files and then deletes itself.
    QVERIFY(QTest::qWaitFor([&] { return !QFileInfo::exists(script); }, 10000));
    QCOMPARE(UpdateSiteFixture::read(f.program), newProgram);
    QVERIFY(QFileInfo(f.program).isExecutable());
    // The old program is kept as a .bak copy.
    QCOMPARE(UpdateSiteFixture::read(f.program + ".bak"), old);
    QVERIFY(!QFileInfo::exists(staged));
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(started); }, 5000));
    // Gives the new program's echo time to finish writing the file.
    QTest::qWait(100);
    // The new program is started with --data-dir and the program folder, its quotes, blanks and
    // dollar sign intact.
    QCOMPARE(UpdateSiteFixture::read(started), "--data-dir " + f.programDir.toUtf8() + "\n");
}

QTEST_GUILESS_MAIN(TestOnlineUpdate)
#include "test_onlineupdate.moc"
