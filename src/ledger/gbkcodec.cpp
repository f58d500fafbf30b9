#include "ledger/gbkcodec.h"

#include <iconv.h>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

const char* const gbkName = "GBK";
const char* const utf8Name = "UTF-8";
const QChar replacementCharacter(0xFFFD);

// One iconv conversion descriptor, closed when it goes out of scope.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_handle(iconv_open(to, from))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("iconv cannot convert between GBK and UTF-8");
        }
    }
    ~IconvHandle() { iconv_close(m_handle); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts as much of the input as it can; stops at the end of the input or at
    // a sequence it cannot convert. Returns false at such a sequence.
    bool convert(const char*& in, size_t& inLeft, QByteArray& out)
    {
        char buffer[256];
        while (inLeft > 0) {
            char* outPointer = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result =
                iconv(m_handle, const_cast<char**>(&in), &inLeft, &outPointer, &outLeft);
            out.append(buffer, qsizetype(sizeof buffer - outLeft));
            if (result == size_t(-1) && errno != E2BIG) {
                return false;
            }
        }
        return true;
    }

private:
    iconv_t m_handle;
};

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

}  // namespace

GbkCodec::Engine GbkCodec::availableEngine()
{
    static const bool qtKnowsGbk = QStringEncoder(gbkName).isValid();
    return qtKnowsGbk ? Engine::Qt : Engine::Iconv;
}

QByteArray GbkCodec::encode(const QString& text, Engine engine)
{
    if (engine == Engine::Iconv) {
        return encodeWithIconv(text);
    }
    QStringEncoder encoder(gbkName, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString GbkCodec::decode(const QByteArray& bytes, Engine engine)
{
    if (engine == Engine::Iconv) {
        return decodeWithIconv(bytes);
    }
    // ICU keeps an incomplete last sequence back for more input even when told the
    // input is complete; a final NUL byte makes it decide, and is dropped again.
    QStringDecoder decoder(gbkName, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes + '\0');
    text.chop(1);
    return text;
}

QByteArray GbkCodec::encodeWithIconv(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    IconvHandle handle(gbkName, utf8Name);
    const char* in = utf8.constData();
    size_t inLeft = size_t(utf8.size());
    QByteArray gbk;
    while (!handle.convert(in, inLeft, gbk)) {
        // A character GBK cannot hold becomes "?", as the Windows conversion writes it.
        gbk.append('?');
        const size_t skipped = std::min(inLeft, utf8SequenceLength(uchar(*in)));
        in += skipped;
        inLeft -= skipped;
    }
    return gbk;
}

QString GbkCodec::decodeWithIconv(const QByteArray& bytes)
{
    IconvHandle handle(utf8Name, gbkName);
    const char* in = bytes.constData();
    size_t inLeft = size_t(bytes.size());
    QString text;
    QByteArray utf8;
    while (!handle.convert(in, inLeft, utf8)) {
        text += QString::fromUtf8(utf8) + replacementCharacter;
        utf8.clear();
        ++in;
        --inLeft;
    }
    return text + QString::fromUtf8(utf8);
}
