/*
 * Turns raw replies of the synchronisation service into SystemMessages keys, one reader per
 * operation. Most refusal codes become SynWithNetwork_ServerError_N through serverError. Uploaded,
 * Registered and Unregistered compare the key their reader gives, so the message and the yes/no
 * answer never disagree. Deleted reads the code directly.
 */
#include "sync/synreplyreading.h"

namespace {

const QString kWsdlError = QStringLiteral("SynWithNetwork_WSDLError");

QString serverError(int n)
{
    return QStringLiteral("SynWithNetwork_ServerError_%1").arg(n);
}

// The reply as a whole decimal integer; false for anything else.
bool decimal(const QString& reply, int& value)
{
    bool ok = false;
    // The text is trimmed, then read in base 10. Example: " 0 " reads as 0, while "", "0x1" and
    // "1.0" fail.
    value = reply.trimmed().toInt(&ok, 10);
    return ok;
}

}  // namespace

QString SynReplyReading::CheckUserMessage(const QString& reply)
{
    // The comparison is exact, with no trimming: " -1" or "-1\n" counts as an accepted account.
    if (reply == QLatin1String("-1"))
        return serverError(1);
    if (reply == QLatin1String("0"))
        return serverError(2);
    return {};
}

QString SynReplyReading::UploadDatesMessage(int iCount)
{
    switch (iCount) {
        case -1:
            return serverError(1);
        case -2:
            return serverError(2);
        case -3:
            return serverError(3);
        // Code -4 maps to ServerError_5, so this reading never produces ServerError_4.
        case -4:
            return serverError(5);
        default:
            return {};
    }
}

QString SynReplyReading::DataMessage(qint64 iSize)
{
    // Example: iSize -3 gives SynWithNetwork_ServerError_3, -5 gives NoData and -6 gives
    // ServerError_5. Any size of 0 or more gives no message.
    if (iSize >= -4 && iSize <= -1)
        return serverError(int(-iSize));
    if (iSize == -5)
        return QStringLiteral("SynWithNetwork_NoData");
    if (iSize == -6)
        return serverError(5);
    return {};
}

QString SynReplyReading::DeleteMessage(const QString& reply)
{
    int code = 0;
    if (!decimal(reply, code))
        return serverError(5);
    if (code == 0)
        return QStringLiteral("SynWithNetwork_DeleteInfo_0");
    // Example: "-2" gives ServerError_2, while "7" or "abc" falls through to ServerError_5.
    if (code >= -5 && code <= -1)
        return serverError(-code);
    return serverError(5);
}

bool SynReplyReading::Deleted(const QString& reply)
{
    int code = -1;
    // The short-circuit matters: toInt yields 0 when parsing fails, which would otherwise read as
    // a deletion.
    return decimal(reply, code) && code == 0;
}

QString SynReplyReading::UploadMessage(const QString& reply)
{
    int code = 0;
    // Non-numeric replies and codes outside -6 to -1 all count as a completed upload. Example:
    // "OK" or "12" gives UploadOK.
    if (decimal(reply, code)) {
        if (code >= -4 && code <= -1)
            return serverError(-code);
        if (code == -5)
            return QStringLiteral("SynWithNetwork_UploadError");
        if (code == -6)
            return serverError(5);
    }
    return QStringLiteral("SynWithNetwork_UploadOK");
}

bool SynReplyReading::Uploaded(const QString& reply)
{
    return UploadMessage(reply) == QLatin1String("SynWithNetwork_UploadOK");
}

QString SynReplyReading::RegisterMessage(const QString& answer)
{
    // An empty answer is the failed-call case, checked before the codes. Every text other than
    // these three codes reads as a registration.
    if (answer.isEmpty() || answer == QLatin1String("-1"))
        return kWsdlError;
    if (answer == QLatin1String("-2"))
        return QStringLiteral("Syn_ApplyUser_UserNameIsExist");
    if (answer == QLatin1String("-3"))
        return QStringLiteral("Syn_ApplyUser_Error");
    return QStringLiteral("Syn_ApplyUser_Succ");
}

bool SynReplyReading::Registered(const QString& answer)
{
    return RegisterMessage(answer) == QLatin1String("Syn_ApplyUser_Succ");
}

QString SynReplyReading::ChangePasswordMessage(const QString& answer)
{
    if (answer == QLatin1String("0"))
        return QStringLiteral("Syn_ChangePwd_Succ");
    if (answer.isEmpty() || answer == QLatin1String("-1"))
        return kWsdlError;
    if (answer == QLatin1String("-2"))
        return serverError(2);
    if (answer == QLatin1String("-3"))
        return QStringLiteral("Syn_ChangePwd_Error");
    // An unknown answer gives no message, and PasswordChanged is false for it.
    return {};
}

QString SynReplyReading::UnRegisterMessage(const QString& answer)
{
    if (answer.isEmpty() || answer == QLatin1String("-1"))
        return kWsdlError;
    if (answer == QLatin1String("-2"))
        return serverError(2);
    // Codes -3 and -4 share ServerError_4. Any other answer, including "0", counts as the account
    // being removed.
    if (answer == QLatin1String("-3") || answer == QLatin1String("-4"))
        return serverError(4);
    return QStringLiteral("UnRegSynUserOK");
}

bool SynReplyReading::Unregistered(const QString& answer)
{
    return UnRegisterMessage(answer) == QLatin1String("UnRegSynUserOK");
}
