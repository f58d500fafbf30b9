#include "bankimport/statementformat.h"

#include <QFileInfo>

namespace {

// Bytes of a spreadsheet, an archive, a PDF, a database or an image: never a statement.
bool isBinary(const QByteArray& head)
{
    static const QList<QByteArray> signatures{
        QByteArray("PK\x03\x04", 4),       QByteArray("%PDF"),       QByteArray("SQLite format 3"),
        QByteArray("\xD0\xCF\x11\xE0", 4), QByteArray("\x89PNG", 4), QByteArray("\xFF\xD8\xFF", 3),
        QByteArray("\x1F\x8B", 2)};
    for (const QByteArray& signature : signatures) {
        if (head.startsWith(signature)) {
            return true;
        }
    }
    return head.contains('\0');
}

QByteArray withoutBom(const QByteArray& head)
{
    return head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head;
}

}  // namespace

StatementFormat DetectStatementFormat(const QByteArray& head, const QString& fileName)
{
    if (head.isEmpty() || isBinary(head)) {
        return StatementFormat::Unknown;
    }
    const QByteArray text = withoutBom(head).trimmed();
    const QByteArray upper = text.left(4096).toUpper();
    if (upper.startsWith("OFXHEADER") || upper.contains("<OFX>") || upper.contains("<?OFX")) {
        return StatementFormat::Ofx;
    }
    if (upper.startsWith("!TYPE:") || upper.startsWith("!ACCOUNT") ||
        upper.startsWith("!OPTION:") || upper.startsWith("!CLEAR:")) {
        return StatementFormat::Qif;
    }
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("ofx") || suffix == QLatin1String("qfx")) {
        // An OFX download always says so at its start; this one is damaged.
        return StatementFormat::Ofx;
    }
    if (suffix == QLatin1String("qif")) {
        return StatementFormat::Qif;
    }
    if (text.startsWith('<') || text.startsWith('{')) {
        return StatementFormat::Unknown;  // XML, HTML or JSON saved under another name
    }
    return StatementFormat::Csv;
}
