/*
 * Feeds the codec byte strings cut and joined in different ways, and checks which messages come
 * out and whether it ends up broken. The rows build their reads with header(), which can state a
 * false length or magic, and message(), which states the true ones. One codec takes the reads of a
 * row in turn and is drained after each, so what it keeps between reads is tested too. The last
 * test turns a request into bytes and back.
 */
#include "session/foreground/linux/i3ipccodec.h"

#include <QJsonDocument>
#include <QTest>

// The framing of sway's IPC messages on byte strings as a socket may hand them over.
class I3IpcCodecTest : public QObject {
    Q_OBJECT

private slots:
    void readsWhatTheSocketHandsOver_data();
    void readsWhatTheSocketHandsOver();
    void encodesARequest();
};

namespace {

// Gives 14 bytes for the usual magic: 6 of magic, 4 of length and 4 of type, the numbers in the
// computer's own order. The length is written as given, so a row can announce a payload that it
// does not send.
QByteArray header(quint32 length, quint32 type, QByteArrayView magic = "i3-ipc") {
    QByteArray bytes(magic.data(), magic.size());
    bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
    bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
    return bytes;
}

QByteArray message(quint32 type, const QByteArray& payload) {
    return header(quint32(payload.size()), type) + payload;
}

// Compact and with sorted keys, because QJsonObject keeps its keys sorted: only then does the
// body, written out again, equal this text.
const QByteArray Focus = R"({"change":"focus","container":{"app_id":"krvgame"}})";
const QByteArray Reply = R"({"success":true})";

} // namespace

void I3IpcCodecTest::readsWhatTheSocketHandsOver_data() {
    QTest::addColumn<QList<QByteArray>>("reads");
    // Each message as its type, a space and its body in compact JSON.
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("broken");

    const QByteArray focus = message(I3IpcCodec::WindowEvent, Focus);
    const QString focusRead = QStringLiteral("2147483651 ") + QString::fromUtf8(Focus);
    const QString replyRead = QStringLiteral("2 ") + QString::fromUtf8(Reply);
    QTest::newRow("whole") << QList{focus} << QStringList{focusRead} << false;
    // Cuts after byte 4, inside the magic, and after byte 16, two bytes into the payload.
    QTest::newRow("in the header, then in the payload")
        << QList{focus.first(4), focus.sliced(4, 12), focus.sliced(16)} << QStringList{focusRead} << false;
    QTest::newRow("byte by byte") << [&] {
        QList<QByteArray> bytes;
        for (const char byte : focus)
            bytes.append(QByteArray(1, byte));
        return bytes;
    }() << QStringList{focusRead} << false;
    QTest::newRow("two in one read") << QList{message(I3IpcCodec::Subscribe, Reply) + focus}
                                     << QStringList{replyRead, focusRead} << false;
    QTest::newRow("one and the start of the next")
        << QList{focus + focus.first(20)} << QStringList{focusRead} << false;
    QTest::newRow("an empty object") << QList{message(I3IpcCodec::GetTree, "{}")}
                                     << QStringList{QStringLiteral("4 {}")} << false;
    QTest::newRow("a huge length") << QList{header(0xffffffffU, I3IpcCodec::GetTree) + "{"} << QStringList{}
                                   << true;
    // No payload follows, so the header alone has to break the codec; it may not wait for the
    // bytes announced.
    QTest::newRow("just past the bound")
        << QList{header(I3IpcCodec::MaxPayload + 1, I3IpcCodec::GetTree)} << QStringList{} << true;
    QTest::newRow("a wrong magic") << QList{header(2, I3IpcCodec::GetTree, "i3-ipd") + "{}"} << QStringList{}
                                   << true;
    QTest::newRow("truncated JSON") << QList{message(I3IpcCodec::GetTree, R"({"nodes":[)")} << QStringList{}
                                    << true;
    QTest::newRow("JSON that is not an object")
        << QList{message(I3IpcCodec::GetTree, "[1]")} << QStringList{} << true;
    QTest::newRow("nothing read after garbage")
        << QList{message(I3IpcCodec::GetTree, "nonsense") + focus} << QStringList{} << true;
    // The second read is a good message, yet nothing comes of it: once broken, the codec stays so
    // for later reads.
    QTest::newRow("a good message before garbage")
        << QList{focus + header(2, 0, "xxxxxx") + "{}", focus} << QStringList{focusRead} << true;
}

void I3IpcCodecTest::readsWhatTheSocketHandsOver() {
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, messages);
    QFETCH(bool, broken);

    I3IpcCodec codec;
    QStringList read;
    for (const QByteArray& bytes : reads) {
        codec.append(bytes);
        // One read may complete several messages, so this runs until next() gives nothing, be it
        // for lack of bytes or because the codec is broken.
        while (std::optional<I3IpcMessage> next = codec.next())
            read.append(QString::number(next->type) + QLatin1Char(' ') +
                        QString::fromUtf8(QJsonDocument(next->body).toJson(QJsonDocument::Compact)));
    }
    QCOMPARE(read, messages);
    QCOMPARE(codec.broken(), broken);
}

void I3IpcCodecTest::encodesARequest() {
    // As swaymsg writes it on a little-endian computer (the header's numbers are in the computer's order).
    const QByteArray request = I3IpcCodec::encode(I3IpcCodec::Subscribe, R"(["window"])");
    // The size is passed because the literal holds zero bytes, at the first of which the text
    // would otherwise end: 6 + 4 + 4 + 10 = 24, the 10 being the payload's length, 0x0a.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        QCOMPARE(request, QByteArray("i3-ipc\x0a\0\0\0\x02\0\0\0[\"window\"]", 24));
    I3IpcCodec codec;
    codec.append(I3IpcCodec::encode(I3IpcCodec::GetTree, Reply));
    const std::optional<I3IpcMessage> decoded = codec.next();
    QVERIFY(decoded);
    QCOMPARE(decoded->type, I3IpcCodec::GetTree);
    QCOMPARE(decoded->body.value(QStringLiteral("success")).toBool(), true);
}

QTEST_GUILESS_MAIN(I3IpcCodecTest)
#include "i3ipccodectest.moc"
