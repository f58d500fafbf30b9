#pragma once

#include <QString>
#include <QVariantList>

// The texts the statement readers give the user, from the SystemMessages of the
// loaded language file. Without a language file (a tool, a test that loads none) a
// text reads as its key followed by its values, so that nothing is ever silent.
class StatementText {
public:
    static QString Message(const char* key, const QVariantList& values = {});
    // `text` as said about line `line` of the file.
    static QString OnLine(int line, const QString& text);
};
