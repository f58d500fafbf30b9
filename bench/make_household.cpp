// Makes a data folder holding a whole household to try the program on or to
// take screenshots of: four users with ten years of records up to today, their
// categories, money types and remarks in English or, with --chinese, in
// Chinese (every user's language is then Chinese too). admin logs in by
// himself.
//
//   make_household FOLDER [records] [--chinese]
//
// records defaults to 100,000. FOLDER must not exist yet or be empty, so that
// a ledger in use is never overwritten.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "householdfolder.h"
#include "householdledger.h"

namespace {

const int usageError = 2;

struct Request {
    QString folder;
    int records = 100000;
    HouseholdNames::Language language = HouseholdNames::Language::English;
};

bool readArguments(const QStringList& arguments, Request& request)
{
    QStringList positional;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--chinese")) {
            request.language = HouseholdNames::Language::Chinese;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            return false;
        } else {
            positional.append(argument);
        }
    }
    if (positional.isEmpty() || positional.size() > 2) {
        return false;
    }
    request.folder = QDir::cleanPath(QDir::current().absoluteFilePath(positional.at(0)));
    bool number = true;
    if (positional.size() == 2) {
        request.records = positional.at(1).toInt(&number);
    }
    return number && request.records >= 0;
}

bool isFreeFolder(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() ||
           (info.isDir() && QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot));
}

// "admin, anna (Anna), ...": the login names with the names shown for them.
QString familyText(const HouseholdNames& names)
{
    QStringList members;
    for (const QString& userName : HouseholdLedger::UserNames()) {
        const QString shown = names.DisplayName(userName);
        members.append(shown == userName ? userName
                                         : QStringLiteral("%1 (%2)").arg(userName, shown));
    }
    return members.join(QStringLiteral(", "));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Request request;
    if (!readArguments(app.arguments().mid(1), request)) {
        err << "usage: make_household FOLDER [records] [--chinese]\n";
        return usageError;
    }
    if (!isFreeFolder(request.folder)) {
        err << request.folder << " exists and is not an empty folder; "
            << "give a new or empty folder, an existing ledger is never overwritten.\n";
        return usageError;
    }

    const QDate today = QDate::currentDate();
    const bool chinese = request.language == HouseholdNames::Language::Chinese;
    if (!HouseholdFolder(request.folder).Make(request.records, today, request.language, out)) {
        out.flush();
        // Nothing half made stays behind to block the next try: the folder was free.
        QDir(request.folder).removeRecursively();
        err << "making the household in " << request.folder << " failed\n";
        return 1;
    }
    out << "Made " << (chinese ? "a Chinese" : "an English") << " household in " << request.folder
        << ":\n"
        << "  users " << familyText(HouseholdNames(request.language)) << "; " << request.records
        << " records over the ten years up to " << today.toString(Qt::ISODate) << ";\n"
        << "  admin (empty password) logs in by himself.\n"
        << "Start the program on it with:\n"
        << "  " << QStringLiteral(LEDGERWICK_PROGRAM) << " --data-dir " << request.folder << '\n';
    return 0;
}
