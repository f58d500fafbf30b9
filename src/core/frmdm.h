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
    // that is not a database, or one that cannot be read shows the connection message.
    bool Open(const QString& databasePath);
    bool Connected() const { return m_connected; }

    // Picks the language from the locale, makes it the controller's LanguageName and
    // loads its file (the data folder's copy, else the installation's). A missing or
    // unreadable file shows its message and gives false.
    bool LoadStartLanguage(const QLocale& locale, const QString& dataDir, const QString& shareDir);

    // The connection message, in both languages.
    static QString connectionFailedText();

private:
    TSystemController& m_controller;
    Prompter& m_prompter;
    QSqlDatabase m_connection;
    bool m_connected = false;
};
