#pragma once

#include <QString>

class TSystemController;

// The synchronisation service calls the controller hosts for the synchronisation
// window, the start and exit checks and the options dialog. Each call builds its
// own SynSoapClient on the controller's ServiceURL, makes one call and lets it go,
// so every call is safe on a worker thread. Nothing raises: failures come back as
// a message text or an empty answer. With network access switched off no call
// reaches the network.
class SynServiceCalls {
public:
    explicit SynServiceCalls(TSystemController& controller);

    // True when network access is on and an HTTP HEAD request to the trimmed
    // address answers with a status line containing "200 OK" (connect limit
    // 5000 ms, read limit 60000 ms).
    bool IsServiceReachable(const QString& address);
    // The message text to show, empty when all is well. In this order: a blank
    // address, a blank account name, a service that does not answer.
    QString CheckSynSettings(const QString& address);
    // CheckUser: false with the message text when the call fails or the service
    // refuses the account.
    bool CheckSynUser(const QString& userName, const QString& digest, QString& message);
    // The newest upload date of the account, empty when it has none. A refusal of
    // the account is shown in the warning box on the user-interface thread and
    // gives an empty date. A failed call (the account check's or the list's) shows
    // nothing: it sets *transportFailed, for the caller to report.
    QString GetLatestUploadDate(const QString& userName, const QString& digest,
                                bool* transportFailed = nullptr);
    // The service's answer text; on a failed call empty, with `error` set to the
    // SynWithNetwork_WSDLError text.
    QString RegisterSynUser(const QString& userName, const QString& digest, QString& error);
    QString ChangeSynPassword(const QString& userName, const QString& oldDigest,
                              const QString& newDigest, QString& error);
    QString RemoveSynUser(const QString& userName, const QString& digest, QString& error);

    // The extra CA file trusted for HTTPS (config.ini [Network] CAFile), for the
    // whole run. Empty: the system's CA store alone.
    static void SetCaFile(const QString& caFile);
    static QString CaFile();

private:
    QString message(const QString& key) const;
    QString serviceUrl() const;
    void showWarning(const QString& text);

    TSystemController& m_controller;
};
