#pragma once

#include <QByteArray>

// The logo of the maker's site is shown in the login window only when it is a
// whole GIF or PNG picture of reasonable size: under 1 MB and at most 1000 x 1000
// pixels. The header and the end of the file are checked here, without decoding.
class LogoPicture {
public:
    static constexpr qint64 MaxBytes = 1024 * 1024 - 1;
    static constexpr int MaxSide = 1000;

    static bool IsAcceptable(const QByteArray& content);
};
