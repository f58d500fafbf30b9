/*
 * Loads one user's OPTIONS row and the SYSOPTION row into the fields of TUserOption, writes them
 * back, and offers setters that store a single option at once. Construction runs LoadOptions,
 * which resets every field to its default and then overlays what the stored rows hold, so a
 * missing row or an empty column leaves the default in place. Switch columns hold text in which
 * "0" means on. SaveOptions updates the user row and inserts or updates the system row. The
 * one-column accessors accept only names from a fixed list, so no column name reaches a statement
 * unchecked.
 */
#include "users/tuseroption.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "core/appinfo.h"
#include "core/queryerror.h"
#include "core/systemcontroller.h"
#include "users/passworddigest.h"

namespace {

// Switches of OPTIONS are on when "0".
const QString switchOnText = QStringLiteral("0");
// Any text other than exactly "0" reads as off in isSwitchOn: "1", "yes" and an untrimmed " 0" are
// all off.
const QString switchOffText = QStringLiteral("1");

// The OPTIONS columns that windows read and write one at a time. Only names from
// this list are ever placed into a statement.
const QStringList& oneAtATimeColumns()
{
    // Built once, on the first call. checkedColumn looks names up by exact, case-sensitive match,
    // so the order of the list does not matter.
    static const QStringList columns = {
        QStringLiteral("cShowChildRecords"),
        QStringLiteral("cShowLeftTree"),
        QStringLiteral("LimitTreeLevelWhenInput"),
        QStringLiteral("InputMode"),
        QStringLiteral("cDefaultForecastType"),
        QStringLiteral("ForecastDays"),
        QStringLiteral("ForecastDefaultIncome"),
        QStringLiteral("ForecastDefaultPayout"),
        QStringLiteral("MFGW_Col1"),
        QStringLiteral("MFGW_Col2"),
        QStringLiteral("MFGW_Col3"),
        QStringLiteral("MFGW_Col4"),
        QStringLiteral("MFGW_Col5"),
        QStringLiteral("MFGW_Col6"),
        QStringLiteral("NBGW_Col1"),
        QStringLiteral("NBGW_Col2"),
        QStringLiteral("NBGW_Col3"),
        QStringLiteral("NBGW_Col4"),
        QStringLiteral("NBGW_Col5"),
        QStringLiteral("frmContrastH"),
        QStringLiteral("frmContrastW"),
        QStringLiteral("frmCustomQueryH"),
        QStringLiteral("frmCustomQueryW"),
        QStringLiteral("frmCustomStatH"),
        QStringLiteral("frmCustomStatW"),
        QStringLiteral("frmExpenseTypeManageH"),
        QStringLiteral("frmExpenseTypeManageW"),
        QStringLiteral("frmExpenseTypeManageTreeW"),
        QStringLiteral("frmFixedMoneyH"),
        QStringLiteral("frmFixedMoneyW"),
        QStringLiteral("frmForecastH"),
        QStringLiteral("frmForecastW"),
        QStringLiteral("frmMainH"),
        QStringLiteral("frmMainW"),
        QStringLiteral("frmNoteBookH"),
        QStringLiteral("frmNoteBookW"),
        QStringLiteral("frmReportPrintH"),
        QStringLiteral("frmReportPrintW"),
        QStringLiteral("frmSelectExpenseTypeH"),
        QStringLiteral("frmSelectExpenseTypeW"),
        QStringLiteral("frmStatByMonthH"),
        QStringLiteral("frmStatByMonthW"),
        QStringLiteral("frmSynWithNetworkH"),
        QStringLiteral("frmSynWithNetworkW"),
        QStringLiteral("frmUserManageH"),
        QStringLiteral("frmUserManageW"),
        QStringLiteral("frmWarningMoneyH"),
        QStringLiteral("frmWarningMoneyW"),
        QStringLiteral("frmZoomChartH"),
        QStringLiteral("frmZoomChartW"),
    };
    return columns;
}

QString textOf(const QSqlQuery& row, const QString& column)
{
    // A NULL column reads as an empty string here.
    return row.value(column).toString();
}

// A trimmed text; an empty one reads as the option's default.
QString trimmedOr(const QSqlQuery& row, const QString& column, const QString& whenEmpty = {})
{
    // Example: "  2 " gives "2"; "   " trims to empty and gives whenEmpty.
    const QString text = textOf(row, column).trimmed();
    return text.isEmpty() ? whenEmpty : text;
}

bool isSwitchOn(const QString& text)
{
    // Compares exactly, without trimming; callers trim first.
    return text == switchOnText;
}

bool switchOf(const QSqlQuery& row, const QString& column, bool whenEmpty = false)
{
    // whenEmpty picks the switch text that stands in for an empty column. With true an empty
    // column reads as "0" and so as on; with false it reads as "1" and so as off.
    return isSwitchOn(trimmedOr(row, column, whenEmpty ? switchOnText : switchOffText));
}

QString switchText(bool isOn)
{
    // The inverse of isSwitchOn for values being written: true is stored as "0", false as "1".
    return isOn ? switchOnText : switchOffText;
}

// Empty, NULL and text that is no number read as 0.
int numberOf(const QSqlQuery& row, const QString& column)
{
    // QString::toInt gives 0 on failure: " 7 " reads 7, "12a" and "" read 0.
    return textOf(row, column).trimmed().toInt();
}

}  // namespace

TUserOption::TUserOption(TSystemController& controller, const QString& userName)
    : m_controller(controller), m_userName(userName)
{
    // m_userName is already set here, because loadUserRow binds it into its query.
    LoadOptions();
}

// --- loading ---------------------------------------------------------------------

void TUserOption::LoadOptions()
{
    // Defaults come first so that loadUserRow only overrides what the store holds. The system row
    // comes last because it also hands the sync address and the network switch to the controller.
    setDefaults();
    loadUserRow();
    loadSystemRow();
}

void TUserOption::setDefaults()
{
    cSkinFile.clear();
    cTreeType = QStringLiteral("0");
    // cShowInSameTree starts on, since the switch text for on is "0".
    cShowInSameTree = switchOnText;
    cFirstShow = QStringLiteral("1");
    cDefaultShow = QStringLiteral("0");
    cDefaultExpenseType = QStringLiteral("0");
    cDefaultMoneyType = QStringLiteral("0");
    HighLightValue = Money();
    TreeLevel = 0;
    // Every flag starts off except m_showChart and m_deleteDetail, which start on.
    m_formMax = m_showSplashForm = m_checkNewVersion = m_synWhenStart = m_synWhenExit = false;
    m_quitConfirm = m_deleteConfirm = m_autoExpend = m_showGridLine = false;
    m_showChart = true;
    m_deleteDetail = true;
    m_autoLogin.clear();
    m_language.clear();
    m_leftTreeWidth = m_popHintShowTime = m_scaleOrCurveActive = 0;

    cSynURL.clear();
    cSynUserName.clear();
    // The same value 1 stands in when the SYSOPTION column is empty.
    SynTimeOut = 1;
    m_currentVersion.clear();
    m_lastSynTime.clear();
    m_synPasswordDigest.clear();
    m_enableAccessNetwork = false;
}

void TUserOption::loadUserRow()
{
    auto row = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(
        row.get(), QStringLiteral("select * from OPTIONS where cUserName=? collate nocase"),
        {m_userName});
    // A user without an OPTIONS row keeps every default set above.
    if (!row->next()) {
        return;
    }
    // The column name cLanuage is used as it stands in the table. An empty value leaves m_language
    // empty.
    m_language = trimmedOr(*row, QStringLiteral("cLanuage"));
    cSkinFile = trimmedOr(*row, QStringLiteral("cSkinFile"));
    cTreeType = trimmedOr(*row, QStringLiteral("cTreeType"), cTreeType);
    cShowInSameTree = trimmedOr(*row, QStringLiteral("cShowInSameTree"), cShowInSameTree);
    cFirstShow = trimmedOr(*row, QStringLiteral("cFirstShow"), cFirstShow);
    cDefaultShow = trimmedOr(*row, QStringLiteral("cDefaultShow"), cDefaultShow);
    cDefaultExpenseType =
        trimmedOr(*row, QStringLiteral("cDefaultExpenseType"), cDefaultExpenseType);
    cDefaultMoneyType = trimmedOr(*row, QStringLiteral("cDefaultMoneyType"), cDefaultMoneyType);
    m_autoLogin = textOf(*row, QStringLiteral("cAutoLogin"));  // untrimmed: "0 " is not "0"

    m_formMax = switchOf(*row, QStringLiteral("cFormMax"));
    m_showSplashForm = switchOf(*row, QStringLiteral("cShowSplashForm"));
    m_checkNewVersion = switchOf(*row, QStringLiteral("cCheckNewVersion"));
    m_synWhenStart = switchOf(*row, QStringLiteral("cSynWhenStart"));
    m_synWhenExit = switchOf(*row, QStringLiteral("SynWhenExit"));
    m_quitConfirm = switchOf(*row, QStringLiteral("cQuitConfirm"));
    m_deleteConfirm = switchOf(*row, QStringLiteral("cDeleteConfirm"));
    // Records protect what they use unless the user chose otherwise: deleting them
    // unasked must never be the default.
    m_deleteDetail = switchOf(*row, QStringLiteral("cDeleteDetail"), true);
    m_autoExpend = switchOf(*row, QStringLiteral("cAutoExpend"));
    m_showGridLine = switchOf(*row, QStringLiteral("cShowGridLine"));
    // As with cDeleteDetail, an empty column reads as on, so the chart shows unless it was stored
    // as off.
    m_showChart = switchOf(*row, QStringLiteral("cShowChart"), true);

    HighLightValue = Money::fromVariant(row->value(QStringLiteral("HighLightValue")));
    // These four numbers read 0 when their column is empty or not a number.
    TreeLevel = numberOf(*row, QStringLiteral("TreeLevel"));
    m_leftTreeWidth = numberOf(*row, QStringLiteral("LeftTreeWidth"));
    m_scaleOrCurveActive = numberOf(*row, QStringLiteral("ScaleOrCurveActive"));
    m_popHintShowTime = numberOf(*row, QStringLiteral("PopHintShowTime"));
}

void TUserOption::loadSystemRow()
{
    auto row = m_controller.GetQuery(QString());
    // Only the first row that comes back is read.
    m_controller.RefreshQuery(row.get(), QStringLiteral("select * from SYSOPTION"));
    // Without a row the sync fields keep their defaults, yet the address and network steps below
    // still run.
    if (row->next()) {
        m_currentVersion = trimmedOr(*row, QStringLiteral("cCurrentVersion"));
        cSynURL = trimmedOr(*row, QStringLiteral("cSynURL"));
        cSynUserName = trimmedOr(*row, QStringLiteral("cSynUserName"));
        takeStoredSynPassword(textOf(*row, QStringLiteral("cSynPwd")));
        m_lastSynTime = trimmedOr(*row, QStringLiteral("LastSynTime"));
        const QString timeOut = trimmedOr(*row, QStringLiteral("SynTimeOut"));
        // Example: "30" gives 30, an empty column gives 1, and "abc" gives 0 through toInt.
        SynTimeOut = timeOut.isEmpty() ? 1 : timeOut.toInt();
        // Unlike the OPTIONS switches, "1" means on here; any other text, an empty one included,
        // means off.
        m_enableAccessNetwork =
            trimmedOr(*row, QStringLiteral("EnableAccessNetwork")) == QLatin1String("1");
    }
    // The address the configuration fetch announced wins over the stored one.
    if (!m_controller.ServiceURL.isEmpty()) {
        cSynURL = m_controller.ServiceURL;
    } else {
        // With no announced address, the stored one is handed to the controller, so both hold the
        // same address.
        m_controller.ServiceURL = cSynURL;
    }
    // Runs on every load; with no SYSOPTION row the controller gets false.
    m_controller.SetNetworkEnabled(m_enableAccessNetwork);
}

void TUserOption::takeStoredSynPassword(const QString& stored)
{
    const QString trimmed = stored.trimmed();
    // An empty value or one that is already a digest is kept, trimmed.
    if (trimmed.isEmpty() || PasswordDigest::isDigest(trimmed)) {
        m_synPasswordDigest = trimmed;
    } else {
        // A clear text of an older store: it must not stay on disk a moment longer
        // than it takes to read it, so its digest replaces it at once.
        m_synPasswordDigest = PasswordDigest::of(stored);
        m_controller.ExecuteSQL(QStringLiteral("update SYSOPTION set cSynPwd=? where cSynPwd=?"),
                                {m_synPasswordDigest, stored});
    }
}

// --- saving ----------------------------------------------------------------------

bool TUserOption::SaveOptions()
{
    // The user row goes first, then the system row. True comes back whenever both calls return.
    saveUserRow();
    saveSystemRow();
    return true;
}

void TUserOption::saveUserRow()
{
    // The stored language is the controller's current one, not m_language, which is brought in
    // line only after the write.
    const QString language = m_controller.LanguageName();
    // LeftTreeWidth, PopHintShowTime, ScaleOrCurveActive and cAutoLogin are not part of this
    // update; their setters store them at once. Being an update, it stores nothing for a user who
    // has no OPTIONS row.
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set cLanuage=?,cSkinFile=?,cFormMax=?,cShowSplashForm=?,"
                       "cCheckNewVersion=?,cSynWhenStart=?,cQuitConfirm=?,cDefaultExpenseType=?,"
                       "cDefaultMoneyType=?,cTreeType=?,cShowInSameTree=?,cFirstShow=?,"
                       "cDefaultShow=?,cDeleteDetail=?,cDeleteConfirm=?,cAutoExpend=?,"
                       "cShowGridLine=?,cShowChart=?,SynWhenExit=?,HighLightValue=?,TreeLevel=? "
                       "where cUserName=? collate nocase"),
        {language,
         cSkinFile,
         switchText(m_formMax),
         switchText(m_showSplashForm),
         switchText(m_checkNewVersion),
         switchText(m_synWhenStart),
         switchText(m_quitConfirm),
         cDefaultExpenseType,
         cDefaultMoneyType,
         cTreeType,
         cShowInSameTree,
         cFirstShow,
         cDefaultShow,
         switchText(m_deleteDetail),
         switchText(m_deleteConfirm),
         switchText(m_autoExpend),
         switchText(m_showGridLine),
         switchText(m_showChart),
         switchText(m_synWhenExit),
         HighLightValue.toStoreValue(),
         TreeLevel,
         m_userName});
    m_language = language;
}

void TUserOption::saveSystemRow()
{
    // The count decides between an insert into an empty table and an update.
    const bool hasRow =
        m_controller.GetIntValue(QStringLiteral("select count(*) from SYSOPTION")) > 0;
    if (!hasRow) {
        // The first save into an empty table stamps the initial version over whatever
        // m_currentVersion held. The insert leaves EnableAccessNetwork out.
        m_currentVersion = AppInfo::initialVersion();
        m_controller.ExecuteSQL(
            QStringLiteral("insert into SYSOPTION(cCurrentVersion,cSynURL,cSynUserName,cSynPwd,"
                           "LastSynTime,SynTimeOut) values(?,?,?,?,?,?)"),
            {m_currentVersion, cSynURL, cSynUserName, m_synPasswordDigest, m_lastSynTime,
             SynTimeOut});
        return;
    }
    // The update has no where clause, so every SYSOPTION row receives the same values.
    m_controller.ExecuteSQL(
        QStringLiteral("update SYSOPTION set cCurrentVersion=?,cSynURL=?,cSynUserName=?,"
                       "cSynPwd=?,LastSynTime=?,SynTimeOut=?"),
        {m_currentVersion, cSynURL, cSynUserName, m_synPasswordDigest, m_lastSynTime, SynTimeOut});
}

// --- held options ------------------------------------------------------------------

bool TUserOption::ShowInSameTree() const
{
    // True only when the held text is exactly "0".
    return isSwitchOn(cShowInSameTree);
}

QString TUserOption::SynPasswordDigest() const
{
    // Callers get a digest either way: without a held password (as HasSynPassword reports), the
    // digest of the empty password comes back.
    return HasSynPassword() ? m_synPasswordDigest : PasswordDigest::ofEmptyPassword();
}

void TUserOption::SetSynPassword(const QString& typedPassword)
{
    // Only the digest is held; the typed text is not kept in a field.
    m_synPasswordDigest = PasswordDigest::of(typedPassword);
}

// --- setters that store at once ----------------------------------------------------

void TUserOption::SetAutoLogin(const QString& value)
{
    // Example: " 0" is stored as "0", while "2" or "" is stored as "1".
    const QString trimmed = value.trimmed();
    const bool known = trimmed == QLatin1String("0") || trimmed == QLatin1String("1");
    m_autoLogin = known ? trimmed : QStringLiteral("1");
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set cAutoLogin=? where cUserName=? collate nocase"),
        {m_autoLogin, m_userName});
}

void TUserOption::StoreDeleteDetail(bool on)
{
    m_deleteDetail = on;
    // Unlike SaveOptions, this writes cDeleteDetail alone and at once.
    m_controller.ExecuteSQL(QStringLiteral("update OPTIONS set cDeleteDetail=? where cUserName=?"),
                            {switchText(on), m_userName});
}

void TUserOption::SetLanguage(const QString& languageName)
{
    const QString name = languageName.trimmed();
    // A blank name is ignored: the field, the controller and the store all stay as they were.
    if (name.isEmpty()) {
        return;
    }
    m_language = name;
    m_controller.SetLanguageName(name);
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set cLanuage=? where cUserName=? collate nocase"),
        {name, m_userName});
}

void TUserOption::SetLeftTreeWidth(int width)
{
    // Example: 40 is stored as 80 and 900 as 500. The held value and the stored value are the
    // clamped one.
    m_leftTreeWidth = std::clamp(width, 80, 500);
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set LeftTreeWidth=? where cUserName=? collate nocase"),
        {m_leftTreeWidth, m_userName});
}

void TUserOption::SetPopHintShowTime(int seconds)
{
    // Example: 0 becomes 1 and 120 becomes 60 before it is held and stored.
    m_popHintShowTime = std::clamp(seconds, 1, 60);
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set PopHintShowTime=? where cUserName=? collate nocase"),
        {m_popHintShowTime, m_userName});
}

void TUserOption::SetScaleOrCurveActive(int page)
{
    // Only the pages 0 and 1 are taken; any other value changes nothing.
    if (page != 0 && page != 1) {
        return;
    }
    m_scaleOrCurveActive = page;
    m_controller.ExecuteSQL(
        QStringLiteral("update OPTIONS set ScaleOrCurveActive=? where cUserName=? collate nocase"),
        {page, m_userName});
}

void TUserOption::SetCurrentVersion(const QString& version)
{
    // An empty version is ignored. The update has no where clause and so covers every SYSOPTION
    // row.
    if (version.isEmpty()) {
        return;
    }
    m_currentVersion = version;
    m_controller.ExecuteSQL(QStringLiteral("update SYSOPTION set cCurrentVersion=?"), {version});
}

void TUserOption::SetLastSynTime(const QString& time)
{
    // An empty time is ignored, so a stored last sync time is never blanked here.
    if (time.isEmpty()) {
        return;
    }
    m_lastSynTime = time;
    m_controller.ExecuteSQL(QStringLiteral("update SYSOPTION set LastSynTime=?"), {time});
}

void TUserOption::SetEnableAccessNetwork(bool on)
{
    m_enableAccessNetwork = on;
    m_controller.ExecuteSQL(QStringLiteral("update SYSOPTION set EnableAccessNetwork=?"),
                            {on ? QStringLiteral("1") : QStringLiteral("0")});
    // The controller follows the switch right after the store does, as it does when the options
    // are loaded.
    m_controller.SetNetworkEnabled(on);
}

bool TUserOption::IsNetworkAllowed()
{
    auto row = m_controller.GetQuery(QString());
    m_controller.RefreshQuery(row.get(),
                              QStringLiteral("select EnableAccessNetwork from SYSOPTION"));
    // Reads the store rather than the held field. No SYSOPTION row counts as allowed, which
    // differs from loadSystemRow, where a missing row leaves the network off. With a row, only "1"
    // allows.
    return !row->next() || row->value(0).toString().trimmed() == QLatin1String("1");
}

QString TUserOption::InstalledVersion(TSystemController& controller)
{
    // With options loaded, their held version answers; otherwise the version is read from the
    // store and trimmed.
    if (controller.UserOption) {
        return controller.UserOption->CurrentVersion();
    }
    return controller.GetTextValue(QStringLiteral("select cCurrentVersion from SYSOPTION"))
        .trimmed();
}

// --- one column at a time ----------------------------------------------------------

QString TUserOption::checkedColumn(const QString& column) const
{
    // The match is exact and case-sensitive, so "frmmainh" is refused.
    const QStringList& columns = oneAtATimeColumns();
    const auto found = std::find(columns.cbegin(), columns.cend(), column);
    if (found == columns.cend()) {
        // Refused as the engine refuses a column it does not know, before any statement.
        throw QueryError(
            m_controller.SystemMessage(QStringLiteral("SystemControllerClass_GetQuery_Error")) +
            QStringLiteral("no such column: ") + column);
    }
    // The string comes from the list itself, so the statement text is built only from listed
    // names.
    return *found;
}

QString TUserOption::selectOneColumn(const QString& column) const
{
    // The checked name goes in through arg, and the user name is bound as the one parameter.
    return QStringLiteral("select %1 from OPTIONS where cUserName=? collate nocase")
        .arg(checkedColumn(column));
}

QString TUserOption::updateOneColumn(const QString& column) const
{
    return QStringLiteral("update OPTIONS set %1=? where cUserName=? collate nocase")
        .arg(checkedColumn(column));
}

int TUserOption::GetOptionInt(const QString& column)
{
    // The three getters bind m_userName. An unlisted column throws QueryError before any query
    // runs.
    return m_controller.GetIntValue(selectOneColumn(column), {m_userName});
}

Money TUserOption::GetOptionMoney(const QString& column)
{
    return m_controller.GetMoneyValue(selectOneColumn(column), {m_userName});
}

QString TUserOption::GetOptionText(const QString& column)
{
    return m_controller.GetTextValue(selectOneColumn(column), {m_userName}).trimmed();
}

bool TUserOption::SetOptionInt(const QString& column, int value)
{
    // Returns ExecuteSQL's result. An unlisted column throws before the statement is built.
    return m_controller.ExecuteSQL(updateOneColumn(column), {value, m_userName});
}

bool TUserOption::SetOptionMoney(const QString& column, Money value)
{
    return m_controller.ExecuteSQL(updateOneColumn(column), {value.toStoreValue(), m_userName});
}

bool TUserOption::SetOptionText(const QString& column, const QString& value)
{
    return m_controller.ExecuteSQL(updateOneColumn(column), {value, m_userName});
}
