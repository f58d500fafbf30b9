/*
 * Turns the store address given to the server into either PostgreSQL connection fields or an
 * SQLite file path, renders it back as text, and reads a PostgreSQL password from a file. Parse
 * fills kind and the matching fields, which Display then prints; every refusal leaves a message in
 * error and returns false.
 */
#include "syncstoreaddress.h"

#include <sys/stat.h>
#include <QUrl>
#include <QUrlQuery>
#include <fstream>

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    // rfind starting at position 0 can only match there, so this is a prefix test.
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool SyncStoreAddress::Parse(const std::string& text, std::string& error)
{
    if (startsWith(text, "postgresql://") || startsWith(text, "postgres://")) {
        const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
        // StrictMode refuses malformed text instead of correcting it, and an address without a
        // host is refused as well.
        if (!url.isValid() || url.host().isEmpty()) {
            error = "not a PostgreSQL address: postgresql://USER@HOST:PORT/DBNAME";
            return false;
        }
        if (!url.password().isEmpty()) {
            error =
                "the store's password does not belong on the command line: use "
                "--store-password-file, PGPASSWORD or ~/.pgpass";
            return false;
        }
        // FullyDecoded undoes percent escapes, so "/my%20db" names the database "my db". A slash
        // left after dropping the leading one would be a nested path, which is refused.
        QString name = url.path(QUrl::FullyDecoded);
        if (name.startsWith('/'))
            name.remove(0, 1);
        if (name.isEmpty() || name.contains('/')) {
            error = "the PostgreSQL address names no database: postgresql://USER@HOST:PORT/DBNAME";
            return false;
        }
        const QUrlQuery query(url);
        // sslmode is the only setting accepted; given twice, the last value is kept.
        for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
            if (item.first != QLatin1String("sslmode")) {
                error = "unknown setting in the PostgreSQL address: " + item.first.toStdString();
                return false;
            }
            static const QStringList modes = {"disable", "allow",     "prefer",
                                              "require", "verify-ca", "verify-full"};
            if (!modes.contains(item.second)) {
                error = "unknown sslmode in the PostgreSQL address: " + item.second.toStdString();
                return false;
            }
            sslMode = item.second.toStdString();
        }
        kind = Kind::Postgres;
        user = url.userName(QUrl::FullyDecoded).toStdString();
        host = url.host(QUrl::FullyDecoded).toStdString();
        // 5432 is used when the address gives no port.
        port = url.port(5432);
        database = name.toStdString();
        return true;
    }
    kind = Kind::Sqlite;
    // Any other text is an SQLite path, with an optional 7-character "sqlite:" prefix removed, so
    // "sqlite:s.db" and "s.db" name the same file.
    path = startsWith(text, "sqlite:") ? text.substr(7) : text;
    if (path.empty()) {
        error = "the SQLite store needs a file name: sqlite:PATH";
        return false;
    }
    return true;
}

std::string SyncStoreAddress::Display() const
{
    if (kind == Kind::Sqlite)
        return "sqlite:" + path;
    std::string text = "postgresql://";
    if (!user.empty())
        text += user + "@";
    const bool v6 = host.find(':') != std::string::npos;
    text += (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/" + database;
    if (!sslMode.empty())
        text += "?sslmode=" + sslMode;
    return text;
}

bool SyncStoreAddress::ReadPassword(const std::string& file, std::string& password,
                                    std::string& error)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        error = "cannot read the password file " + file;
        return false;
    }
    // Any group or other permission bit refuses the file: mode 640 fails, mode 600 passes.
    if (status.st_mode & (S_IRWXG | S_IRWXO)) {
        error = "the password file " + file + " may be read by others: chmod 600 it";
        return false;
    }
    std::ifstream in(file);
    // Only the first line is the password; a trailing CR from a file with CRLF line ends is
    // dropped below.
    if (!in || !std::getline(in, password)) {
        error = "cannot read the password file " + file;
        return false;
    }
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    if (password.empty()) {
        error = "the password file " + file + " is empty";
        return false;
    }
    return true;
}
