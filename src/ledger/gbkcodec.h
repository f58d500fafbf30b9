#pragma once

#include <QByteArray>
#include <QString>

// Texts as bytes of the GBK code page (Windows code page 936), for the few places
// where the bytes themselves carry a rule: the short key of a category name.
//
// Qt converts GBK through ICU when it was built with it; otherwise glibc's iconv
// does the work. Both map the euro sign to the single byte 0x80 as code page 936
// does, write a character that GBK cannot hold as "?" and read bytes that form no
// character as U+FFFD, so a key does not depend on how Qt was built.
class GbkCodec {
public:
    enum class Engine { Qt, Iconv };

    // Qt when its converters know GBK on this machine, iconv otherwise.
    static Engine availableEngine();

    static QByteArray encode(const QString& text, Engine engine = availableEngine());
    static QString decode(const QByteArray& bytes, Engine engine = availableEngine());

private:
    static QByteArray encodeWithIconv(const QString& text);
    static QString decodeWithIconv(const QByteArray& bytes);
};
