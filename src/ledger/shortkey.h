#pragma once

#include <QString>

// The short key of a name, typed for quick input of a category: the initials of
// its Chinese characters, everything else as it is. "餐饮" gives "CY" and
// "Food 食品" gives "Food SP".
//
// The rule works on the GBK bytes of the text, left to right:
// - a byte below 0x80 is kept (letters keep their case);
// - a byte of 0x80 or more starts a pair with the next byte. When that next byte is
//   below 0x80, only the next byte is kept. Otherwise the pair's value selects the
//   upper-case pinyin initial of a first-level GB 2312 character; a pair outside
//   the first level is kept as it is;
// - a lone last byte of 0x80 or more is dropped.
//
// A kept pair is written back as the character(s) GBK reads it as: a second-level
// character such as 鑫 stays itself. A pair that forms no GBK character (after the
// one-byte euro sign 0x80 the pairing runs across characters) reads as what GBK
// decoding makes of those two bytes alone, U+FFFD for a byte that is no character.
class ShortKey {
public:
    static QString of(const QString& text);

private:
    // The initial of a first-level character, or a null QChar outside the level.
    static QChar initialOf(int pairValue);
};
