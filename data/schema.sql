-- The tables of data.dat. The program reads and writes rows only; it never
-- creates, drops or alters a table.
--
-- Texts are TEXT; dates are 'yyyy-mm-dd' texts and date-times
-- 'yyyy-mm-dd hh:nn:ss' texts; money columns are NUMERIC holding the amount
-- written with two decimals. Row keys are 38-character braced GUID texts, except
-- NOTES.Id, which the database numbers.

CREATE TABLE USERS (
    cUserName TEXT NOT NULL PRIMARY KEY,
    cName TEXT,
    cPassword TEXT,
    Email TEXT,
    MSN TEXT,
    PhotoFile TEXT,
    IsEnable TEXT DEFAULT '1',
    IsAdmin TEXT DEFAULT '0',
    cRemark TEXT
);

CREATE TABLE OPTIONS (
    cUserName TEXT NOT NULL PRIMARY KEY,
    cLanuage TEXT,
    cSkinFile TEXT,
    cFormMax TEXT,
    cShowSplashForm TEXT,
    cCheckNewVersion TEXT,
    cSynWhenStart TEXT,
    cQuitConfirm TEXT,
    cDefaultExpenseType TEXT,
    cDefaultMoneyType TEXT,
    cTreeType TEXT,
    cShowInSameTree TEXT,
    cFirstShow TEXT,
    cDefaultShow TEXT,
    cDeleteDetail TEXT,
    cDeleteConfirm TEXT,
    cAutoExpend TEXT,
    cShowGridLine TEXT,
    cShowChart TEXT,
    SynWhenExit TEXT,
    cAutoLogin TEXT DEFAULT '1',
    cShowChildRecords TEXT DEFAULT '0',
    cShowLeftTree TEXT DEFAULT '1',
    LimitTreeLevelWhenInput TEXT DEFAULT '0',
    HighLightValue NUMERIC DEFAULT 0,
    ForecastDefaultIncome NUMERIC DEFAULT 0,
    ForecastDefaultPayout NUMERIC DEFAULT 0,
    TreeLevel INTEGER DEFAULT 0,
    LeftTreeWidth INTEGER DEFAULT 200,
    ScaleOrCurveActive INTEGER DEFAULT 0,
    PopHintShowTime INTEGER DEFAULT 10,
    cDefaultForecastType INTEGER DEFAULT 0,
    ForecastDays INTEGER DEFAULT 0,
    InputMode INTEGER DEFAULT 0,
    MFGW_Col1 INTEGER DEFAULT 0,
    MFGW_Col2 INTEGER DEFAULT 0,
    MFGW_Col3 INTEGER DEFAULT 0,
    MFGW_Col4 INTEGER DEFAULT 0,
    MFGW_Col5 INTEGER DEFAULT 0,
    MFGW_Col6 INTEGER DEFAULT 0,
    NBGW_Col1 INTEGER DEFAULT 0,
    NBGW_Col2 INTEGER DEFAULT 0,
    NBGW_Col3 INTEGER DEFAULT 0,
    NBGW_Col4 INTEGER DEFAULT 0,
    NBGW_Col5 INTEGER DEFAULT 0,
    frmContrastH INTEGER DEFAULT 0,
    frmContrastW INTEGER DEFAULT 0,
    frmCustomQueryH INTEGER DEFAULT 0,
    frmCustomQueryW INTEGER DEFAULT 0,
    frmCustomStatH INTEGER DEFAULT 0,
    frmCustomStatW INTEGER DEFAULT 0,
    frmExpenseTypeManageH INTEGER DEFAULT 0,
    frmExpenseTypeManageW INTEGER DEFAULT 0,
    frmExpenseTypeManageTreeW INTEGER DEFAULT 0,
    frmFixedMoneyH INTEGER DEFAULT 0,
    frmFixedMoneyW INTEGER DEFAULT 0,
    frmForecastH INTEGER DEFAULT 0,
    frmForecastW INTEGER DEFAULT 0,
    frmMainH INTEGER DEFAULT 0,
    frmMainW INTEGER DEFAULT 0,
    frmNoteBookH INTEGER DEFAULT 0,
    frmNoteBookW INTEGER DEFAULT 0,
    frmReportPrintH INTEGER DEFAULT 0,
    frmReportPrintW INTEGER DEFAULT 0,
    frmSelectExpenseTypeH INTEGER DEFAULT 0,
    frmSelectExpenseTypeW INTEGER DEFAULT 0,
    frmStatByMonthH INTEGER DEFAULT 0,
    frmStatByMonthW INTEGER DEFAULT 0,
    frmSynWithNetworkH INTEGER DEFAULT 0,
    frmSynWithNetworkW INTEGER DEFAULT 0,
    frmUserManageH INTEGER DEFAULT 0,
    frmUserManageW INTEGER DEFAULT 0,
    frmWarningMoneyH INTEGER DEFAULT 0,
    frmWarningMoneyW INTEGER DEFAULT 0,
    frmZoomChartH INTEGER DEFAULT 0,
    frmZoomChartW INTEGER DEFAULT 0
);

CREATE TABLE SYSOPTION (
    cCurrentVersion TEXT,
    cSynURL TEXT,
    cSynUserName TEXT,
    cSynPwd TEXT,
    LastSynTime TEXT,
    SynTimeOut INTEGER,
    EnableAccessNetwork TEXT DEFAULT '1'
);

CREATE TABLE EXPENSE (
    Id TEXT NOT NULL PRIMARY KEY,
    cType TEXT,
    cExpenseTypeId TEXT,
    cExpenseTypeCode TEXT,
    cMoneyType TEXT,
    fMoney NUMERIC DEFAULT 0,
    dDate TEXT,
    cRemark TEXT,
    cUserName TEXT,
    InputDate TEXT,
    IsCanBeSeenByOther TEXT,
    cFlag TEXT
);
-- The record list, the totals and the budget check select by owner, kind and date;
-- the amount, category and money type ride along so that the sums and the record
-- list's keys never visit the table.
CREATE INDEX IX_EXPENSE_User_Type_Date_Keys ON EXPENSE (cUserName, cType, dDate, fMoney, cExpenseTypeId, cMoneyType);
CREATE INDEX IX_EXPENSE_User_Date ON EXPENSE (cUserName, dDate);
-- One category's records (or a code's subtree), newest first, without reading the
-- rest of the kind or the table; with the amount, the statistics sum a kind per
-- category from the index alone.
CREATE INDEX IX_EXPENSE_User_Type_Code_Keys ON EXPENSE (cUserName, cType, cExpenseTypeCode, dDate, fMoney, cExpenseTypeId, cMoneyType);
-- A category's records by its id; the forecast sums one category's days from
-- the index alone.
CREATE INDEX IX_EXPENSE_TypeId_User_Type_Date_Money ON EXPENSE (cExpenseTypeId, cUserName, cType, dDate, fMoney);
CREATE INDEX IX_EXPENSE_MoneyType ON EXPENSE (cMoneyType);

CREATE TABLE EXPENSETYPE (
    Id TEXT NOT NULL PRIMARY KEY,
    cCode TEXT,
    cParentCode TEXT,
    cType TEXT,
    cName TEXT,
    PY TEXT,
    cMoneyType TEXT,
    cFundType TEXT,
    fMoney NUMERIC DEFAULT 0,
    cUserName TEXT,
    cRemark TEXT
);
CREATE INDEX IX_EXPENSETYPE_User_Type_Code ON EXPENSETYPE (cUserName, cType, cCode);

CREATE TABLE MONEYTYPE (
    cCode TEXT NOT NULL PRIMARY KEY,
    cName TEXT,
    cType TEXT,
    cFundType TEXT,
    fMoney NUMERIC DEFAULT 0,
    cUserName TEXT,
    cRemark TEXT
);
CREATE INDEX IX_MONEYTYPE_User_Name ON MONEYTYPE (cUserName, cName);

CREATE TABLE FUNDWARNING (
    Id TEXT NOT NULL PRIMARY KEY,
    cUserName TEXT,
    cType TEXT,
    cOperation TEXT,
    cYear TEXT,
    cMonth TEXT,
    fMoney NUMERIC DEFAULT 0,
    cRemark TEXT,
    cSetUserName TEXT
);
CREATE INDEX IX_FUNDWARNING_User_Month ON FUNDWARNING (cUserName, cYear, cMonth);

CREATE TABLE FIXEDMONEY (
    Id TEXT NOT NULL PRIMARY KEY,
    cUserName TEXT,
    cType TEXT,
    cExpenseType TEXT,
    cYear TEXT,
    fMoney NUMERIC DEFAULT 0,
    cRemark TEXT,
    cSetUserName TEXT
);
CREATE INDEX IX_FIXEDMONEY_User ON FIXEDMONEY (cUserName, cType, cExpenseType);

CREATE TABLE NOTES (
    Id INTEGER PRIMARY KEY AUTOINCREMENT,
    Notes TEXT,
    dDate TEXT,
    cType TEXT,
    IsAlarm TEXT,
    AlarmStart TEXT,
    AlarmEnd TEXT,
    cUserName TEXT
);
CREATE INDEX IX_NOTES_User_Date ON NOTES (cUserName, dDate);

CREATE TABLE CANSEEOTHERINFO (
    Id TEXT NOT NULL PRIMARY KEY,
    cUserName TEXT,
    cUser TEXT
);
CREATE INDEX IX_CANSEEOTHERINFO_User ON CANSEEOTHERINFO (cUserName, cUser);

CREATE TABLE CANBESEENBYOTHER (
    Id TEXT NOT NULL PRIMARY KEY,
    cUserName TEXT,
    cUser TEXT
);
CREATE INDEX IX_CANBESEENBYOTHER_User ON CANBESEENBYOTHER (cUser, cUserName);
