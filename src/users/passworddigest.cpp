/*
 * Turns a password into its stored MD5 hex digest and checks whether a text has that form.
 */
#include "users/passworddigest.h"

#include <QCryptographicHash>
#include <QRegularExpression>

QString PasswordDigest::of(const QString& password)
{
    const QByteArray digest = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5);
    // toHex gives 32 lower-case digits for the 16 MD5 bytes, the exact form isDigest accepts.
    return QString::fromLatin1(digest.toHex());
}

QString PasswordDigest::ofEmptyPassword()
{
    return QStringLiteral("d41d8cd98f00b204e9800998ecf8427e");
}

bool PasswordDigest::isDigest(const QString& text)
{
    // Anchored at both ends and lower case only, so an upper-case text or one of 33 digits is
    // rejected.
    static const QRegularExpression digestForm(QStringLiteral("^[0-9a-f]{32}$"));
    return digestForm.match(text).hasMatch();
}
