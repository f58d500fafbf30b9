#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// ok=false: the call failed in transport, HTTP or SOAP, or the reply did not
// make sense (wrong elements, a count or size the reply itself contradicts).
struct SynTextReply {
    bool ok = false;
    QString text;
};
// dates: only the first iCount texts of the reply's array.
struct SynDatesReply {
    bool ok = false;
    int iCount = 0;
    QStringList dates;
};
// data: exactly iSize bytes when iSize >= 0.
struct SynDataReply {
    bool ok = false;
    qint64 iSize = 0;
    QByteArray data;
};

// One SOAP call of the synchronisation service ILedgerwick per operation. Each call
// opens its own connection, so an object may be used from any one thread at a time;
// nothing throws. The account name is sent trimmed; passwords are passed already
// as their 32-hex digest (PasswordDigest) and sent as given.
//
// HTTPS peers are verified against the system's CA store; `caFile` (PEM) adds the
// certificate of a server the household hosts itself. Verification is never off.
class SynSoapClient {
public:
    explicit SynSoapClient(const QString& endpoint, const QString& caFile = QString());

    SynTextReply CheckUser(const QString& userName, const QString& passwordDigest);
    SynDatesReply GetAllUploadDate(const QString& userName, const QString& passwordDigest);
    SynDataReply GetUserData(const QString& userName, const QString& passwordDigest,
                             const QString& uploadDate);
    SynTextReply UploadUserData(const QString& userName, const QString& passwordDigest,
                                const QString& ip, const QString& mac, const QString& clientVersion,
                                const QString& remark, qint64 iSize,
                                const QByteArray& userDataFile);
    SynTextReply DeleteData(const QString& userName, const QString& passwordDigest,
                            const QString& uploadDate, int deleteFlag);
    SynTextReply UserRegister(const QString& userName, const QString& passwordDigest,
                              const QString& ip, const QString& mac, const QString& clientVersion);
    SynTextReply ChangePassword(const QString& userName, const QString& oldDigest,
                                const QString& newDigest);
    SynTextReply UnRegisterSynUser(const QString& userName, const QString& passwordDigest);

    QString Endpoint() const { return m_endpoint; }
    // What went wrong in the last call that failed (for logs and tests; the user
    // sees the language file's message instead).
    QString LastError() const { return m_lastError; }

private:
    QString m_endpoint;
    QString m_caFile;
    QString m_lastError;
};
