#pragma once

#include <QString>
#include <QVariantList>

// Fills the printf-style placeholders of a language text: %d and %u integers,
// %s texts, %f fixed decimals (Money values are taken exactly), %x hex, with
// optional "-", "0", width and ".precision"; "%%" is a percent sign. A placeholder
// without its value is left out, so a damaged text never breaks the caller.
class TextFormat {
public:
    static QString format(const QString& pattern, const QVariantList& values);
};
