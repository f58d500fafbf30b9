// The user's options and the installation's settings on a real ledger.
#include <QSqlQuery>
#include <QTest>
#include <functional>

#include "core/systemcontroller.h"
#include "support/testledger.h"
#include "users/passworddigest.h"
#include "users/tuseroption.h"

namespace {

// Every helper below reads or writes the OPTIONS row of this user.
const QString admin = QStringLiteral("admin");

// Reads one column of the admin's OPTIONS row straight from the database, bypassing TUserOption;
// the column name is pasted into the statement text and the user name is bound. The result is a
// null QVariant when the row is missing.
QVariant storedOption(TestLedger& ledger, const QString& column)
{
    auto query = ledger.controller().GetQuery(
        QStringLiteral("select %1 from OPTIONS where cUserName=?").arg(column), {admin});
    return query->next() ? query->value(0) : QVariant();
}

// Reads from the first row that SYSOPTION returns; the column may also be an expression such as
// count(*).
QVariant storedSetting(TestLedger& ledger, const QString& column)
{
    auto query =
        ledger.controller().GetQuery(QStringLiteral("select %1 from SYSOPTION").arg(column));
    return query->next() ? query->value(0) : QVariant();
}

// Writes a raw value into the admin's row to set up what TUserOption will read, including values
// its setters would never store.
void storeOption(TestLedger& ledger, const QString& column, const QVariant& value)
{
    ledger.exec(QStringLiteral("update OPTIONS set %1=? where cUserName=?").arg(column),
                {value, admin});
}

using SwitchReading = std::function<bool(const TUserOption&)>;

// Maps each switch column to the TUserOption getter that reads it. The hash is a function-local
// static built once and shared by the data and test functions, and a member function pointer fits
// std::function<bool(const TUserOption&)>, so it is called with the options object as its
// argument.
const QHash<QString, SwitchReading>& switchReadings()
{
    static const QHash<QString, SwitchReading> readings = {
        {"cFormMax", &TUserOption::FormMax},
        {"cShowSplashForm", &TUserOption::ShowSplashForm},
        {"cCheckNewVersion", &TUserOption::CheckNewVersion},
        {"cSynWhenStart", &TUserOption::SynWhenStart},
        {"SynWhenExit", &TUserOption::SynWhenExit},
        {"cQuitConfirm", &TUserOption::QuitConfirm},
        {"cDeleteConfirm", &TUserOption::DeleteConfirm},
        {"cDeleteDetail", &TUserOption::DeleteDetail},
        {"cAutoExpend", &TUserOption::AutoExpend},
        {"cShowGridLine", &TUserOption::ShowGridLine},
        {"cShowChart", &TUserOption::ShowChart},
        {"cShowInSameTree", &TUserOption::ShowInSameTree},
    };
    return readings;
}

// The OPTIONS columns that the object holds and stores as a whole or through a
// setter with a rule of its own.
const QStringList heldColumns = {
    "cUserName",           "cLanuage",          "cSkinFile",     "cFormMax",
    "cShowSplashForm",     "cCheckNewVersion",  "cSynWhenStart", "cQuitConfirm",
    "cDefaultExpenseType", "cDefaultMoneyType", "cTreeType",     "cShowInSameTree",
    "cFirstShow",          "cDefaultShow",      "cDeleteDetail", "cDeleteConfirm",
    "cAutoExpend",         "cShowGridLine",     "cShowChart",    "SynWhenExit",
    "cAutoLogin",          "HighLightValue",    "TreeLevel",     "LeftTreeWidth",
    "ScaleOrCurveActive",  "PopHintShowTime"};

}  // namespace

// Every case builds its own TestLedger, so nothing stored in one case or row is seen by another.
class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void switchesReadOnOnlyForZero_data();
    void switchesReadOnOnlyForZero();
    void emptyValuesReadAsTheirDefaults();
    void saveStoresEveryHeldOptionAndNothingElse();
    void firstSaveCreatesTheSystemRow();
    void configuredServiceAddressWinsOverTheStoredOne();
    void networkSettingIsReadFromTheSystemRow_data();
    void networkSettingIsReadFromTheSystemRow();
    void settingTheNetworkStoresAndFollowsAtOnce();
    void clampedSettersStoreAtOnce_data();
    void clampedSettersStoreAtOnce();
    void autoLoginKeepsOnlyZeroOrOne_data();
    void autoLoginKeepsOnlyZeroOrOne();
    void languageBecomesTheLanguageInForce();
    void protectingRecordsIsStoredAtOnce();
    void systemSettersIgnoreEmptyValues();
    void everyOtherColumnIsServedOneAtATime();
    void unknownOrHeldColumnsAreRefusedBeforeAnyStatement_data();
    void unknownOrHeldColumnsAreRefusedBeforeAnyStatement();
    void synchronisationPasswordIsNeverStoredInTheClear();
    void userWithoutOptionsRowReadsDefaultsAndStoresNothing();
};

// These rows pin the inverted storage, where "0" means on and "1" means off. Each of the 12
// switches gets a "0", a "1" and an empty row, which makes 36 rows; empty reads as the switch's
// default, which is on only for cShowChart, cShowInSameTree and cDeleteDetail. The four extra rows
// cover other text (off), null (off), a 0 with blanks around it (on, so values are trimmed) and
// blanks only (trimmed to empty, so cShowChart's default, on).
void TestOptions::switchesReadOnOnlyForZero_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("isOn");
    for (auto it = switchReadings().cbegin(); it != switchReadings().cend(); ++it) {
        const QString& column = it.key();
        // Refusing to delete what records use is the safe side.
        const bool onByDefault =
            column == "cShowChart" || column == "cShowInSameTree" || column == "cDeleteDetail";
        // addRow formats the row name, for example cFormMax "0", so each switch yields three rows
        // with unique names.
        QTest::addRow("%s \"0\"", qPrintable(column)) << column << QVariant("0") << true;
        QTest::addRow("%s \"1\"", qPrintable(column)) << column << QVariant("1") << false;
        QTest::addRow("%s empty", qPrintable(column)) << column << QVariant("") << onByDefault;
    }
    QTest::newRow("other text") << "cFormMax" << QVariant("yes") << false;
    QTest::newRow("null") << "cQuitConfirm" << QVariant() << false;
    QTest::newRow("blanks around 0") << "cDeleteConfirm" << QVariant(" 0 ") << true;
    QTest::newRow("blanks only") << "cShowChart" << QVariant("  ") << true;
}

// The value is stored raw first and only then read through a newly built object, so the result
// comes from the database rather than from a setter.
void TestOptions::switchesReadOnOnlyForZero()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(bool, isOn);
    TestLedger ledger;
    storeOption(ledger, column, stored);
    TUserOption options(ledger.controller(), admin);
    QCOMPARE(switchReadings().value(column)(options), isOn);
}

// Blank and null stored values fall back to defaults. Blank text columns read as "0", except
// cFirstShow, which reads as "1", and cSkinFile, which reads as empty. Null numbers read as zero,
// and a null SynTimeOut reads as 1. Blanks around the language and the sync user name are trimmed,
// but those around cAutoLogin are kept.
void TestOptions::emptyValuesReadAsTheirDefaults()
{
    TestLedger ledger;
    for (const char* column : {"cTreeType", "cFirstShow", "cDefaultShow", "cDefaultExpenseType",
                               "cDefaultMoneyType", "cSkinFile"}) {
        storeOption(ledger, column, "  ");
    }
    storeOption(ledger, "cLanuage", " English ");
    storeOption(ledger, "cAutoLogin", " 0");
    for (const char* column : {"HighLightValue", "TreeLevel", "LeftTreeWidth", "PopHintShowTime",
                               "ScaleOrCurveActive"}) {
        storeOption(ledger, column, QVariant());
    }
    ledger.exec("update SYSOPTION set SynTimeOut=NULL, cSynUserName=' family '");

    TUserOption options(ledger.controller(), admin);
    QCOMPARE(options.cTreeType, QString("0"));
    QCOMPARE(options.cFirstShow, QString("1"));
    QCOMPARE(options.cDefaultShow, QString("0"));
    QCOMPARE(options.cDefaultExpenseType, QString("0"));
    QCOMPARE(options.cDefaultMoneyType, QString("0"));
    QCOMPARE(options.cSkinFile, QString());
    QCOMPARE(options.Language(), QString("English"));
    QCOMPARE(options.AutoLogin(), QString(" 0"));  // read as stored
    QCOMPARE(options.HighLightValue, Money());
    QCOMPARE(options.TreeLevel, 0);
    QCOMPARE(options.LeftTreeWidth(), 0);
    QCOMPARE(options.PopHintShowTime(), 0);
    QCOMPARE(options.ScaleOrCurveActive(), 0);
    QCOMPARE(options.SynTimeOut, 1);
    QCOMPARE(options.cSynUserName, QString("family"));
}

// Every held option is moved off its default before a single SaveOptions, then checked both raw in
// the table and through a new object, so a value bound to the wrong column or a column left out
// shows up.
void TestOptions::saveStoresEveryHeldOptionAndNothingElse()
{
    TestLedger ledger;
    auto& controller = ledger.controller();
    TUserOption options(controller, admin);
    // frmMainH is not a held column, so SetOptionInt writes it at once and reports true; the later
    // save must leave that value, and the cAutoLogin stored by its setter, as they are.
    QVERIFY(options.SetOptionInt("frmMainH", 480));
    options.SetAutoLogin("0");

    // Every held option away from its default, so that a value bound to the wrong
    // column shows.
    controller.SetLanguageName("Chinese");
    // The quote in the value shows whether it survives the statement unchanged.
    options.cSkinFile = "it's dark.qss";
    options.cTreeType = "2";
    options.cShowInSameTree = "1";
    options.cFirstShow = "0";
    options.cDefaultShow = "3";
    options.cDefaultExpenseType = "1";
    options.cDefaultMoneyType = "{MONEY}";
    // fromRaw(123450) is 12.345; the table keeps two decimals, so 12.35 is stored and reads back
    // as 1235 cents.
    options.HighLightValue = Money::fromRaw(123450);  // 12.345
    options.TreeLevel = 4;
    options.cSynURL = "https://sync.example/ws";
    options.cSynUserName = "family";
    options.SynTimeOut = 30;
    for (const char* column :
         {"cFormMax", "cShowSplashForm", "cCheckNewVersion", "cSynWhenStart", "SynWhenExit",
          "cQuitConfirm", "cDeleteConfirm", "cAutoExpend", "cShowGridLine"}) {
        // All nine of these switches start off, so turning some on while the rest stay off makes
        // each stored value tell them apart.
        QVERIFY(!switchReadings().value(column)(options));
    }
    // cDeleteDetail, like cShowChart, starts on, so both are turned off instead.
    QVERIFY(options.DeleteDetail());
    options.SetFormMax(true);
    options.SetCheckNewVersion(true);
    options.SetQuitConfirm(true);
    options.SetDeleteDetail(false);
    options.SetShowGridLine(true);
    options.SetShowChart(false);
    QVERIFY(options.SaveOptions());

    QCOMPARE(storedOption(ledger, "cLanuage").toString(), QString("Chinese"));
    // Stored inverted: FormMax, now on, is "0", and ShowChart, now off, is "1".
    QCOMPARE(storedOption(ledger, "cFormMax").toString(), QString("0"));
    QCOMPARE(storedOption(ledger, "cShowChart").toString(), QString("1"));
    QCOMPARE(storedOption(ledger, "HighLightValue").toString(), QString("12.35"));
    QCOMPARE(storedOption(ledger, "frmMainH").toInt(), 480);
    QCOMPARE(storedOption(ledger, "cAutoLogin").toString(), QString("0"));

    TUserOption reread(controller, admin);
    QCOMPARE(reread.Language(), QString("Chinese"));
    QCOMPARE(reread.cSkinFile, QString("it's dark.qss"));
    QCOMPARE(reread.cTreeType, QString("2"));
    QCOMPARE(reread.cShowInSameTree, QString("1"));
    // cShowInSameTree as "1" reads back as off, the same inversion as the switches.
    QCOMPARE(reread.ShowInSameTree(), false);
    QCOMPARE(reread.cFirstShow, QString("0"));
    QCOMPARE(reread.cDefaultShow, QString("3"));
    QCOMPARE(reread.cDefaultExpenseType, QString("1"));
    QCOMPARE(reread.cDefaultMoneyType, QString("{MONEY}"));
    QCOMPARE(reread.HighLightValue, Money::fromCents(1235));
    QCOMPARE(reread.TreeLevel, 4);
    QCOMPARE(reread.cSynURL, QString("https://sync.example/ws"));
    QCOMPARE(reread.cSynUserName, QString("family"));
    QCOMPARE(reread.SynTimeOut, 30);
    QCOMPARE(reread.FormMax(), true);
    QCOMPARE(reread.ShowSplashForm(), false);
    QCOMPARE(reread.CheckNewVersion(), true);
    QCOMPARE(reread.SynWhenStart(), false);
    QCOMPARE(reread.SynWhenExit(), false);
    QCOMPARE(reread.QuitConfirm(), true);
    QCOMPARE(reread.DeleteConfirm(), false);
    QCOMPARE(reread.DeleteDetail(), false);
    QCOMPARE(reread.AutoExpend(), false);
    QCOMPARE(reread.ShowGridLine(), true);
    QCOMPARE(reread.ShowChart(), false);
}

// With SYSOPTION empty, CurrentVersion reads as empty. The first save inserts exactly one row,
// filling cCurrentVersion with 2.2 and SynTimeOut with 1, and later saves update that row instead
// of adding another.
void TestOptions::firstSaveCreatesTheSystemRow()
{
    TestLedger ledger;
    ledger.exec("delete from SYSOPTION");
    TUserOption options(ledger.controller(), admin);
    QCOMPARE(options.CurrentVersion(), QString());
    options.cSynUserName = "family";
    QVERIFY(options.SaveOptions());
    QCOMPARE(storedSetting(ledger, "count(*)").toInt(), 1);
    QCOMPARE(storedSetting(ledger, "cCurrentVersion").toString(), QString("2.2"));
    QCOMPARE(storedSetting(ledger, "cSynUserName").toString(), QString("family"));
    QCOMPARE(storedSetting(ledger, "SynTimeOut").toInt(), 1);
    QCOMPARE(options.CurrentVersion(), QString("2.2"));

    // Later saves change the one row.
    options.SetCurrentVersion("2.3");
    options.cSynUserName = "household";
    QVERIFY(options.SaveOptions());
    QCOMPARE(storedSetting(ledger, "count(*)").toInt(), 1);
    QCOMPARE(storedSetting(ledger, "cCurrentVersion").toString(), QString("2.3"));
    QCOMPARE(storedSetting(ledger, "cSynUserName").toString(), QString("household"));
}

// When nothing is configured, the stored service address is copied into the controller's
// ServiceURL. Once ServiceURL is set, a new options object takes it over the stored address, and
// the next save writes it into the table.
void TestOptions::configuredServiceAddressWinsOverTheStoredOne()
{
    TestLedger ledger;
    auto& controller = ledger.controller();
    ledger.exec("update SYSOPTION set cSynURL='http://stored.example/ws'");

    TUserOption unconfigured(controller, admin);
    QCOMPARE(unconfigured.cSynURL, QString("http://stored.example/ws"));
    QCOMPARE(controller.ServiceURL, QString("http://stored.example/ws"));

    controller.ServiceURL = "https://configured.example/ws";
    TUserOption configured(controller, admin);
    QCOMPARE(configured.cSynURL, QString("https://configured.example/ws"));
    QVERIFY(configured.SaveOptions());
    QCOMPARE(storedSetting(ledger, "cSynURL").toString(), QString("https://configured.example/ws"));
}

// Only a value that trims to "1" loads as on; "0", empty and null all load as off.
void TestOptions::networkSettingIsReadFromTheSystemRow_data()
{
    QTest::addColumn<bool>("hasRow");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("1") << true << QVariant("1") << true << true;
    QTest::newRow("blanks around 1") << true << QVariant(" 1 ") << true << true;
    QTest::newRow("0") << true << QVariant("0") << false << false;
    QTest::newRow("empty") << true << QVariant("") << false << false;
    QTest::newRow("null") << true << QVariant() << false << false;
    // Nothing stored yet: the options turn the network off, the fresh read allows it.
    QTest::newRow("no row") << false << QVariant() << false << true;
}

void TestOptions::networkSettingIsReadFromTheSystemRow()
{
    QFETCH(bool, hasRow);
    QFETCH(QVariant, stored);
    QFETCH(bool, loaded);
    QFETCH(bool, allowed);
    TestLedger ledger;
    auto& controller = ledger.controller();
    if (hasRow) {
        ledger.exec("update SYSOPTION set EnableAccessNetwork=?", {stored});
    } else {
        ledger.exec("delete from SYSOPTION");
    }
    // The controller starts in the opposite state, so the check below proves that building the
    // options object set the controller's network flag.
    controller.SetNetworkEnabled(!loaded);
    TUserOption options(controller, admin);
    QCOMPARE(options.EnableAccessNetwork(), loaded);
    QCOMPARE(controller.NetworkEnabled(), loaded);
    QCOMPARE(options.IsNetworkAllowed(), allowed);
}

// The setter writes "0" or "1" to SYSOPTION and changes the controller's flag in the same call,
// with no save needed.
void TestOptions::settingTheNetworkStoresAndFollowsAtOnce()
{
    TestLedger ledger;
    auto& controller = ledger.controller();
    TUserOption options(controller, admin);
    QVERIFY(controller.NetworkEnabled());
    options.SetEnableAccessNetwork(false);
    QCOMPARE(storedSetting(ledger, "EnableAccessNetwork").toString(), QString("0"));
    QVERIFY(!options.IsNetworkAllowed());
    QVERIFY(!controller.NetworkEnabled());
    options.SetEnableAccessNetwork(true);
    QCOMPARE(storedSetting(ledger, "EnableAccessNetwork").toString(), QString("1"));
    QVERIFY(controller.NetworkEnabled());
}

// LeftTreeWidth is clamped into 80 to 500 and PopHintShowTime into 1 to 60. ScaleOrCurveActive
// accepts only 0 and 1; any other value leaves the stored 7 untouched.
void TestOptions::clampedSettersStoreAtOnce_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("kept");
    QTest::newRow("tree width below") << "LeftTreeWidth" << 50 << 80;
    QTest::newRow("tree width above") << "LeftTreeWidth" << 900 << 500;
    QTest::newRow("tree width within") << "LeftTreeWidth" << 260 << 260;
    QTest::newRow("notice 0 s") << "PopHintShowTime" << 0 << 1;
    QTest::newRow("notice negative") << "PopHintShowTime" << -3 << 1;
    QTest::newRow("notice 61 s") << "PopHintShowTime" << 61 << 60;
    QTest::newRow("notice 5 s") << "PopHintShowTime" << 5 << 5;
    QTest::newRow("chart page 1") << "ScaleOrCurveActive" << 1 << 1;
    QTest::newRow("chart page 0") << "ScaleOrCurveActive" << 0 << 0;
    QTest::newRow("chart page 2 ignored") << "ScaleOrCurveActive" << 2 << 7;
    QTest::newRow("chart page -1 ignored") << "ScaleOrCurveActive" << -1 << 7;
}

void TestOptions::clampedSettersStoreAtOnce()
{
    QFETCH(QString, column);
    QFETCH(int, given);
    QFETCH(int, kept);
    TestLedger ledger;
    // The stored 7 lets an ignored value show as the old 7, both in the table and through the
    // getter; an accepted value overwrites it.
    storeOption(ledger, column, 7);
    TUserOption options(ledger.controller(), admin);
    // These maps route the row's column to its setter and getter; each lambda captures options by
    // reference.
    const QHash<QString, std::function<void(int)>> setters = {
        {"LeftTreeWidth", [&](int value) { options.SetLeftTreeWidth(value); }},
        {"PopHintShowTime", [&](int value) { options.SetPopHintShowTime(value); }},
        {"ScaleOrCurveActive", [&](int value) { options.SetScaleOrCurveActive(value); }},
    };
    const QHash<QString, std::function<int()>> getters = {
        {"LeftTreeWidth", [&] { return options.LeftTreeWidth(); }},
        {"PopHintShowTime", [&] { return options.PopHintShowTime(); }},
        {"ScaleOrCurveActive", [&] { return options.ScaleOrCurveActive(); }},
    };
    setters.value(column)(given);
    // The table is checked without any SaveOptions, so these setters must write at once.
    QCOMPARE(storedOption(ledger, column).toInt(), kept);
    QCOMPARE(getters.value(column)(), kept);
}

// SetAutoLogin stores "0" only for a value that trims to "0"; anything else, even empty text, is
// stored as "1".
void TestOptions::autoLoginKeepsOnlyZeroOrOne_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");
    QTest::newRow("0") << "0"
                       << "0";
    QTest::newRow("1") << "1"
                       << "1";
    QTest::newRow("blanks around 0") << " 0 "
                                     << "0";
    QTest::newRow("yes") << "yes"
                         << "1";
    QTest::newRow("empty") << ""
                           << "1";
}

void TestOptions::autoLoginKeepsOnlyZeroOrOne()
{
    QFETCH(QString, given);
    QFETCH(QString, kept);
    TestLedger ledger;
    // The stored "x" differs from every kept value, so the table can only show the expected value
    // if the setter wrote it without a save.
    storeOption(ledger, "cAutoLogin", "x");
    TUserOption options(ledger.controller(), admin);
    options.SetAutoLogin(given);
    QCOMPARE(storedOption(ledger, "cAutoLogin").toString(), kept);
    QCOMPARE(options.AutoLogin(), kept);
}

// Before UserOption is set, the controller has no user language; afterwards CurrentUserLanguage
// follows the options object.
void TestOptions::languageBecomesTheLanguageInForce()
{
    TestLedger ledger;
    auto& controller = ledger.controller();
    storeOption(ledger, "cLanuage", "English");
    QVERIFY(!controller.HasUserOption());
    QCOMPARE(controller.CurrentUserLanguage(), QString());
    controller.UserOption = std::make_unique<TUserOption>(controller, admin);
    QVERIFY(controller.HasUserOption());
    QCOMPARE(controller.CurrentUserLanguage(), QString("English"));

    // Empty text is ignored, so both the table and the controller stay at English.
    controller.UserOption->SetLanguage("");
    QCOMPARE(storedOption(ledger, "cLanuage").toString(), QString("English"));
    QCOMPARE(controller.LanguageName(), QString("English"));

    controller.UserOption->SetLanguage("Chinese");
    QCOMPARE(storedOption(ledger, "cLanuage").toString(), QString("Chinese"));
    QCOMPARE(controller.LanguageName(), QString("Chinese"));
    QCOMPARE(controller.CurrentUserLanguage(), QString("Chinese"));
}

// StoreDeleteDetail writes the inverted value at once: false stores "1" and true stores "0", and a
// new object reads the same.
void TestOptions::protectingRecordsIsStoredAtOnce()
{
    TestLedger ledger;
    TUserOption options(ledger.controller(), admin);
    options.StoreDeleteDetail(false);
    QCOMPARE(options.DeleteDetail(), false);
    QCOMPARE(storedOption(ledger, "cDeleteDetail").toString(), QString("1"));
    QCOMPARE(TUserOption(ledger.controller(), admin).DeleteDetail(), false);
    options.StoreDeleteDetail(true);
    QCOMPARE(storedOption(ledger, "cDeleteDetail").toString(), QString("0"));
    QCOMPARE(TUserOption(ledger.controller(), admin).DeleteDetail(), true);
}

// SetCurrentVersion and SetLastSynTime write SYSOPTION at once but skip empty text, so the stored
// 2.2 and the earlier sync time remain; a version containing quotes is stored exactly as given.
void TestOptions::systemSettersIgnoreEmptyValues()
{
    TestLedger ledger;
    ledger.exec("update SYSOPTION set LastSynTime='2008-03-05 10:00:00'");
    TUserOption options(ledger.controller(), admin);
    options.SetCurrentVersion("");
    options.SetLastSynTime("");
    QCOMPARE(storedSetting(ledger, "cCurrentVersion").toString(), QString("2.2"));
    QCOMPARE(storedSetting(ledger, "LastSynTime").toString(), QString("2008-03-05 10:00:00"));

    options.SetCurrentVersion("2.3 'beta'");
    options.SetLastSynTime("2010-05-05 08:30:00");
    QCOMPARE(storedSetting(ledger, "cCurrentVersion").toString(), QString("2.3 'beta'"));
    QCOMPARE(storedSetting(ledger, "LastSynTime").toString(), QString("2010-05-05 08:30:00"));
    QCOMPARE(options.LastSynTime(), QString("2010-05-05 08:30:00"));
}

void TestOptions::everyOtherColumnIsServedOneAtATime()
{
    TestLedger ledger;
    TUserOption options(ledger.controller(), admin);
    auto columns =
        ledger.controller().GetQuery("select name, type from pragma_table_info('OPTIONS')");
    // Counting makes a column added to or dropped from the table change the total and fail the
    // final check.
    int served = 0;
    while (columns->next()) {
        const QString column = columns->value(0).toString();
        const QString type = columns->value(1).toString();
        if (heldColumns.contains(column)) {
            continue;
        }
        ++served;
        if (type == "INTEGER") {
            QVERIFY2(options.SetOptionInt(column, 321), qPrintable(column));
            QCOMPARE(options.GetOptionInt(column), 321);
        } else if (type == "NUMERIC") {
            // Raw 98765 is 9.8765, which is kept to two decimals and comes back as 988 cents.
            QVERIFY2(options.SetOptionMoney(column, Money::fromRaw(98765)), qPrintable(column));
            QCOMPARE(options.GetOptionMoney(column), Money::fromCents(988));
        } else {
            QVERIFY2(options.SetOptionText(column, "it's"), qPrintable(column));
            QCOMPARE(options.GetOptionText(column), QString("it's"));
        }
        // Whatever the type, the text read back equals what the table holds.
        QCOMPARE(storedOption(ledger, column).toString(), options.GetOptionText(column));
    }
    QCOMPARE(served, 50);  // 8 settings, 11 list column widths, 31 window sizes
}

// The refused names cover one that is not an OPTIONS column, one holding a statement, the key, two
// held columns and a different letter case.
void TestOptions::unknownOrHeldColumnsAreRefusedBeforeAnyStatement_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("unknown") << "frmNoSuchH";
    QTest::newRow("a statement in the name") << "frmMainH=1; delete from USERS; --";
    QTest::newRow("the key") << "cUserName";
    QTest::newRow("held with a clamp") << "LeftTreeWidth";
    QTest::newRow("held and saved") << "cSkinFile";
    // SQLite matches column names regardless of case, so this name would otherwise reach frmMainH.
    QTest::newRow("other letter case") << "FRMMAINH";
}

// Each of the six accessors must throw QueryError; the message from SetOptionInt starts with the
// controller's query-error text and ends with the refused name. The checks that follow show that
// nothing ran.
void TestOptions::unknownOrHeldColumnsAreRefusedBeforeAnyStatement()
{
    QFETCH(QString, column);
    TestLedger ledger;
    storeOption(ledger, "LeftTreeWidth", 200);
    TUserOption options(ledger.controller(), admin);
    const QString prefix =
        ledger.controller().SystemMessage("SystemControllerClass_GetQuery_Error");
    try {
        options.SetOptionInt(column, 5);
        // Reached only if SetOptionInt returned without throwing.
        QFAIL("the column was not refused");
    } catch (const QueryError& error) {
        QVERIFY(error.message().startsWith(prefix));
        QVERIFY(error.message().endsWith(column));
    }
    QVERIFY_THROWS_EXCEPTION(QueryError, options.SetOptionText(column, "5"));
    QVERIFY_THROWS_EXCEPTION(QueryError, options.SetOptionMoney(column, Money::fromCents(5)));
    QVERIFY_THROWS_EXCEPTION(QueryError, options.GetOptionInt(column));
    QVERIFY_THROWS_EXCEPTION(QueryError, options.GetOptionMoney(column));
    QVERIFY_THROWS_EXCEPTION(QueryError, options.GetOptionText(column));
    // USERS still holds its one user, LeftTreeWidth keeps 200 and frmMainH stays 0.
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from USERS"), 1);
    QCOMPARE(storedOption(ledger, "LeftTreeWidth").toInt(), 200);
    QCOMPARE(storedOption(ledger, "frmMainH").toInt(), 0);
}

void TestOptions::synchronisationPasswordIsNeverStoredInTheClear()
{
    TestLedger ledger;
    auto& controller = ledger.controller();
    TUserOption options(controller, admin);
    // With nothing set, there is no password, and the digest is that of the empty password.
    QVERIFY(!options.HasSynPassword());
    QCOMPARE(options.SynPasswordDigest(), PasswordDigest::ofEmptyPassword());

    options.SetSynPassword("secret");
    QVERIFY(options.SaveOptions());
    QCOMPARE(storedSetting(ledger, "cSynPwd").toString(), PasswordDigest::of("secret"));
    TUserOption reread(controller, admin);  // digested once, not again on the way back
    QCOMPARE(reread.SynPasswordDigest(), PasswordDigest::of("secret"));

    const QString fromService = PasswordDigest::of("changed");
    // This setter takes a value that is already digested and keeps it as given.
    reread.SetSynPasswordDigest(fromService);
    QCOMPARE(reread.SynPasswordDigest(), fromService);

    // A clear text left by an older installation is replaced by its digest as soon
    // as it is read, before any save.
    ledger.exec("update SYSOPTION set cSynPwd='old secret'");
    TUserOption older(controller, admin);
    QCOMPARE(older.SynPasswordDigest(), PasswordDigest::of("old secret"));
    QCOMPARE(storedSetting(ledger, "cSynPwd").toString(), PasswordDigest::of("old secret"));
    QVERIFY(older.SaveOptions());
    QCOMPARE(storedSetting(ledger, "cSynPwd").toString(), PasswordDigest::of("old secret"));

    older.SetSynPasswordDigest(QString());  // the account was removed
    // An empty digest is stored as empty, not as the digest of the empty password.
    QVERIFY(older.SaveOptions());
    QCOMPARE(storedSetting(ledger, "cSynPwd").toString(), QString());
}

// For a user with no OPTIONS row, the object reads the defaults. SaveOptions and SetOptionInt
// still report success, yet neither they nor the setters that write at once create a row, so
// frmMainH reads back as 0 and the count stays 0.
void TestOptions::userWithoutOptionsRowReadsDefaultsAndStoresNothing()
{
    TestLedger ledger;
    ledger.exec("insert into USERS(cUserName,cName) values('anna','Anna')");
    TUserOption options(ledger.controller(), "anna");
    QVERIFY(options.ShowChart());
    QCOMPARE(options.cFirstShow, QString("1"));
    options.SetFormMax(true);
    QVERIFY(options.SaveOptions());
    options.SetLeftTreeWidth(300);
    QVERIFY(options.SetOptionInt("frmMainH", 480));
    QCOMPARE(options.GetOptionInt("frmMainH"), 0);
    QCOMPARE(ledger.controller().GetIntValue("select count(*) from OPTIONS where cUserName='anna'"),
             0);
}

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
