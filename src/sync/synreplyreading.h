#pragma once

#include <QString>

// How the client reads the replies of the synchronisation service. Each reading
// gives the SystemMessages key to show; empty means no message of its own.
// A failed call (transport, HTTP or SOAP) is read by the caller as
// SynWithNetwork_WSDLError before any of these apply.
class SynReplyReading {
public:
    // CheckUser: "-1" unknown account, "0" wrong password; anything else accepts.
    static QString CheckUserMessage(const QString& reply);
    static bool UserAccepted(const QString& reply) { return CheckUserMessage(reply).isEmpty(); }
    // GetAllUploadDate's iCount: -1 ... -4; a count of 0 or more is a list.
    static QString UploadDatesMessage(int iCount);
    // GetUserData's iSize: -1 ... -6; a size of 0 or more is a payload.
    static QString DataMessage(qint64 iSize);
    // DeleteData's reply as a decimal integer: 0 deleted (an information), -1 ... -5
    // refusals. A reply that is no such integer or another code cannot be taken for
    // a deletion and reads as the service being unavailable.
    static QString DeleteMessage(const QString& reply);
    static bool Deleted(const QString& reply);
    // UploadUserData: -1 ... -6 refusals; any other text is a completed upload.
    static QString UploadMessage(const QString& reply);
    static bool Uploaded(const QString& reply);
    // UserRegister: empty or "-1" failed, "-2" name taken, "-3" refused; anything
    // else registered (Syn_ApplyUser_Succ).
    static QString RegisterMessage(const QString& answer);
    static bool Registered(const QString& answer);
    // ChangePassword: "0" changed; empty or "-1" failed, "-2" wrong password,
    // "-3" refused; any other text gives no message.
    static QString ChangePasswordMessage(const QString& answer);
    static bool PasswordChanged(const QString& answer) { return answer == QLatin1String("0"); }
    // UnRegisterSynUser: empty or "-1" failed, "-2" wrong password, "-3" or "-4"
    // refused; anything else removed (UnRegSynUserOK).
    static QString UnRegisterMessage(const QString& answer);
    static bool Unregistered(const QString& answer);
};
