// Compresses a language file's XML into the zlib stream the program reads,
// after checking that it parses as a language document.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "core/languagefile.h"
#include "core/zlibcodec.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: ledgerwick-lanpack SOURCE.xml TARGET\n";
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(1) << "\n";
        return 1;
    }
    const QByteArray xml = source.readAll();
    try {
        LanguageFile::parse(xml, args.at(1));
    } catch (const LanguageFileError& error) {
        err << error.what() << "\n";
        return 1;
    }
    QFile target(args.at(2));
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        target.write(ZlibCodec::compress(xml)) < 0) {
        err << "cannot write " << args.at(2) << "\n";
        return 1;
    }
    return 0;
}
