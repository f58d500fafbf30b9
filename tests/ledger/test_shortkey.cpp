// The short key of category names and the GBK bytes it is made from.
#include <QTest>

#include "core/systemcontroller.h"
#include "ledger/gbkcodec.h"
#include "ledger/shortkey.h"

using Engine = GbkCodec::Engine;

class TestShortKey : public QObject {
    Q_OBJECT
private slots:
    // Each data slot fills a row table that QFETCH in the slot of the same name reads, once per
    // row.
    void gbkBytesAreThoseOfCodePage936_data();
    void gbkBytesAreThoseOfCodePage936();
    void keyFollowsTheByteRule_data();
    void keyFollowsTheByteRule();
    void controllerServesTheKey();
};

void TestShortKey::gbkBytesAreThoseOfCodePage936_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("readBack");
    // Each row gives the text, its expected GBK bytes and the text that decoding those bytes gives
    // back. The rows cover first-level characters, a second-level character, ASCII, the euro sign
    // and a character GBK lacks.
    QTest::newRow("first-level characters") << "餐饮" << QByteArray::fromHex("b2cdd2fb") << "餐饮";
    QTest::newRow("second-level character") << "鑫" << QByteArray::fromHex("f6ce") << "鑫";
    QTest::newRow("ascii unchanged") << "Food 1%" << QByteArray("Food 1%") << "Food 1%";
    // The euro sign takes the single byte 0x80 of code page 936, not a two-byte pair.
    QTest::newRow("euro is one byte") << "€" << QByteArray::fromHex("80") << "€";
    // A character GBK lacks encodes as '?', so decoding gives '?' back and not the original emoji.
    QTest::newRow("no GBK character becomes ?") << "a😀b" << QByteArray("a?b") << "a?b";
}

// Both engines are run, so the iconv fallback is proven on machines whose Qt has ICU.
void TestShortKey::gbkBytesAreThoseOfCodePage936()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, gbk);
    QFETCH(QString, readBack);
    // This is a lead byte with no trail byte after it. Appended to each row's bytes, it must
    // decode to exactly one U+FFFD after the row's text.
    const QByteArray loneLeadByte = QByteArray::fromHex("b2");
    for (const Engine engine : {Engine::Qt, Engine::Iconv}) {
        // Iconv runs on every machine; the Qt engine is tried only where GbkCodec reports it as
        // the available engine.
        if (engine == Engine::Qt && GbkCodec::availableEngine() != Engine::Qt) {
            continue;
        }
        QCOMPARE(GbkCodec::encode(text, engine), gbk);
        QCOMPARE(GbkCodec::decode(gbk, engine), readBack);
        QCOMPARE(GbkCodec::decode(gbk + loneLeadByte, engine), readBack + QChar(0xFFFD));
    }
}

void TestShortKey::keyFollowsTheByteRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    // Each row maps a text to its expected key. Row titles that name a hex value give that
    // character's GBK code, marking the edges of the A and Z initial ranges and the first
    // second-level codes, which are kept unchanged.
    QTest::newRow("initials") << "餐饮"
                              << "CY";
    QTest::newRow("letters keep their case") << "Food 食品"
                                             << "Food SP";
    QTest::newRow("ascii punctuation kept") << "O'Brien 50%_off"
                                            << "O'Brien 50%_off";
    QTest::newRow("bank name") << "中国银行 ICBC"
                               << "ZGYX ICBC";
    QTest::newRow("first of A, 0xB0A1") << "啊"
                                        << "A";
    QTest::newRow("last of A, 0xB0C4") << "澳"
                                       << "A";
    QTest::newRow("first of B, 0xB0C5") << "芭"
                                        << "B";
    QTest::newRow("last of Z, 0xD7F9") << "座"
                                       << "Z";
    QTest::newRow("second level kept, 0xD8A1") << "亍"
                                               << "亍";
    QTest::newRow("second level kept, 0xF6CE") << "鑫"
                                               << "鑫";
    QTest::newRow("full-width letter kept") << "Ａ，"
                                            << "Ａ，";
    // The key keeps a trail byte below 0x80 as its ASCII character and drops the lead byte before
    // it, so this one character yields '@'.
    QTest::newRow("trail byte below 0x80 alone") << "丂"
                                                 << "@";
    // The one-byte euro joins with 'A' as a pair; since that trail byte is below 0x80, only 'A'
    // remains.
    QTest::newRow("euro pairs with the next byte") << "€A"
                                                   << "A";
    // A last byte with no partner after it adds nothing to the key.
    QTest::newRow("lone last byte dropped") << "x€"
                                            << "x";
    QTest::newRow("pair across characters kept as read")
        << "€餐" << QString(QStringLiteral("€") + QChar(0xFFFD));
    QTest::newRow("no GBK character") << "a😀"
                                      << "a?";
    QTest::newRow("empty") << ""
                           << "";
}

void TestShortKey::keyFollowsTheByteRule()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(ShortKey::of(text), key);
}

void TestShortKey::controllerServesTheKey()
{
    TSystemController controller;
    // The controller's GetPY yields the same key that ShortKey::of gives for this input.
    QCOMPARE(controller.GetPY(QStringLiteral("餐饮")), QStringLiteral("CY"));
}

QTEST_GUILESS_MAIN(TestShortKey)
#include "test_shortkey.moc"
