#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "httpfixture.h"
#include "support/testledger.h"
#include "update/onlineupdate.h"

// A logged-in ledger, the maker's site on loopback and the online update between
// them. The program is a small shell script in a folder of its own; with
// `portable` that folder also holds data.dat.
struct UpdateSiteFixture {
    TestLedger ledger;
    TSystemController& c = ledger.controller();
    HttpFixture web;
    QTemporaryDir root;
    QString programDir;
    QString program;
    std::unique_ptr<OnlineUpdate> update;
    bool quit = false;

    explicit UpdateSiteFixture(bool portable = true, qint64 pid = 1,
                               const QString& folderName = QStringLiteral("Ledgerwick"));

    // The site's configuration file announcing `version`, followed by `more`
    // (in which "{site}" stands for the site's address).
    void announce(const QString& version, const QString& more = QString());
    // Also announces an update served at /update/ledgerwick with the given size
    // and SHA-256 (those of `program` when left out).
    void announceUpdate(const QString& version, const QByteArray& served,
                        const QByteArray& announced, const QString& sha256 = QString());
    QString site(const QString& path = QString()) const { return web.url(path); }

    // Waits until the task is gone; false when it ran longer than `ms`.
    static bool finishes(QObject* task, int ms = 10000);

    static QByteArray read(const QString& path);
    static void write(const QString& path, const QByteArray& content);
    static QByteArray sha256(const QByteArray& content);
    // A whole 1 x 1 GIF picture; its logical screen may be given another size.
    static QByteArray gif(int width = 1, int height = 1);
};
