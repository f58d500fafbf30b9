#pragma once

#include <QLocale>
#include <QSqlDatabase>
#include <QString>

class Prompter;
class TSystemController;

// The data module: opens data.dat on the one shared connection, hands it to the
// controller and loads the language file the program starts in.
class TfrmDM {
public:
    static QString connectionName() { return QStringLiteral("ledgerwick"); }

    TfrmDM(TSystemController& controller, Prompter& prompter);
    ~TfrmDM();
    TfrmDM(const TfrmDM&) = delete;
    TfrmDM& operator=(const TfrmDM&) = delete;

    // Opens an existing SQLite database; never creates one. A missing file, a file
    // that is not a database, a database without our tables and columns, a damaged
    // one, or one that cannot be read shows the connection message. A ledger that
    // this user may not write, or whose folder he may not write, shows the read-only
    // message instead of failing at the first save. A refused file is not changed.
    bool Open(const QString& databasePath);
    bool Connected() const { return m_connected; }

    // Picks the language from the locale, makes it the controller's LanguageName and
    // loads its file (the data folder's copy, else the installation's). A missing or
    // unreadable file shows its message and gives false.
    bool LoadStartLanguage(const QLocale& locale, const QString& dataDir, const QString& shareDir);

    // The connection message, in both languages.
    static QString connectionFailedText();
    // The read-only message, in both languages, naming the file.
    static QString readOnlyText(const QString& databasePath);

private:
    TSystemController& m_controller;
    Prompter& m_prompter;
    QSqlDatabase m_connection;
    bool m_connected = false;
};
