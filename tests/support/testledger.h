#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/frmdm.h"
#include "core/systemcontroller.h"
#include "support/recordingprompter.h"

// A fresh copy of the installation's initial data.dat in a temporary data folder,
// opened on the shared connection, with a language file loaded and a recording
// prompter installed: what a test of the model layer starts from.
class TestLedger {
public:
    explicit TestLedger(const QString& languageFile = QStringLiteral("English.lan"));
    ~TestLedger();

    TSystemController& controller() { return *m_controller; }
    RecordingPrompter& prompter() { return m_prompter; }
    QString dataDir() const { return m_dir.path(); }
    QString databasePath() const;

    // The installation's share folder and a file in it.
    static QString shareDir();
    static QString shareFile(const QString& relative);

    // Logs the user in as the login window does: his USERS row and his options.
    void logIn(const QString& userName);

    // Runs a statement with bound values; fails the test on error.
    void exec(const QString& sql, const QVariantList& values = {});
    // Runs a statement on a database file through a connection of its own.
    static void execOn(const QString& databasePath, const QString& sql,
                       const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    RecordingPrompter m_prompter;
    std::unique_ptr<TSystemController> m_controller;
    std::unique_ptr<TfrmDM> m_dataModule;
};
