#include "protocol/macromemoryframes.h"
#include "protocol/macromemoryimage.h"
#include "sim/virtualmouse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

MacroAction keyStep(const char* webCode, const char* action) {
    return {QString(), MacroAction::Key, QString::fromLatin1(webCode), QString::fromLatin1(action), 0};
}

MacroAction mouseStep(const char* webCode, const char* action) {
    return {QString(), MacroAction::MouseButton, QString::fromLatin1(webCode), QString::fromLatin1(action),
            0};
}

MacroAction delayStep(int delay) {
    return {QString(), MacroAction::Delay, QString(), QStringLiteral("time"), delay};
}

MacroRecord macro(QList<MacroAction> actions) {
    return {QStringLiteral("macro"), 0, std::move(actions)};
}

// Press A, wait 50, release A; nothing; press left Shift, wait (unset), press the right button, wait 300
// and 5, release the right button, release left Shift.
QList<MacroRecord> threeMacros() {
    return {macro({keyStep("KeyA", "keydown"), delayStep(50), keyStep("KeyA", "keyup")}), macro({}),
            macro({keyStep("ShiftLeft", "keydown"), delayStep(0), mouseStep("2", "mousedown"), delayStep(300),
                   delayStep(5), mouseStep("2", "mouseup"), keyStep("ShiftLeft", "keyup")})};
}

QByteArray imageOf(const QList<MacroRecord>& macros) {
    const auto image = MacroMemoryImage::build(macros);
    if (const auto* bytes = std::get_if<QByteArray>(&image))
        return *bytes;
    return {};
}

QList<CommandFrame> framesOf(const std::variant<QList<CommandFrame>, MacroMemoryError>& result) {
    if (const auto* frames = std::get_if<QList<CommandFrame>>(&result))
        return *frames;
    return {};
}

std::optional<MacroMemoryError> errorOf(const std::variant<QList<CommandFrame>, MacroMemoryError>& result) {
    if (const auto* error = std::get_if<MacroMemoryError>(&result))
        return *error;
    return std::nullopt;
}

QByteArray hex(const QByteArray& bytes) {
    return bytes.toHex(' ');
}

QByteArray frame(const char* hexText) {
    return QByteArray::fromHex(hexText).leftJustified(CommandFrame::Size, '\0');
}

// Every reply of the mouse to the frames, in order; an unanswered frame gives an empty reply.
QList<QByteArray> send(VirtualMouse& mouse, const QList<CommandFrame>& frames) {
    QList<QByteArray> replies;
    for (const CommandFrame& f : frames) {
        const QList<QByteArray> answer = mouse.handleOutputReport(f.reportId(), f.reportData());
        replies.append(answer.isEmpty() ? QByteArray() : answer.first());
    }
    return replies;
}

MacroRecord keyPresses(int count) {
    MacroRecord record = macro({});
    for (int i = 0; i < count; ++i)
        record.actions.append(keyStep("KeyB", "keydown"));
    return record;
}

} // namespace

class MacroMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void workedExampleEvents() {
        const QList<MacroRecord> macros = threeMacros();
        QCOMPARE(MacroMemoryImage::eventsOf(macros[0]),
                 (QList<MacroEvent>{{4, QStringLiteral("keydown"), 50}, {4, QStringLiteral("keyup"), 0}}));
        QVERIFY(MacroMemoryImage::eventsOf(macros[1]).isEmpty());
        QCOMPARE(MacroMemoryImage::eventsOf(macros[2]),
                 (QList<MacroEvent>{{225, QStringLiteral("keydown"), 10},
                                    {0x02, QStringLiteral("mousedown"), 305},
                                    {0x02, QStringLiteral("mouseup"), 0},
                                    {225, QStringLiteral("keyup"), 0}}));
    }

    void workedExampleImage() {
        const QByteArray expected = QByteArray::fromHex("4400 4000 4c00").leftJustified(64, '\0') +
                                    QByteArray::fromHex("00008000 32004204 02008204 0a004102 31014302"
                                                        "02000302 02008102");
        QCOMPARE(expected.size(), 92);
        QCOMPARE(hex(imageOf(threeMacros())), hex(expected));
    }

    void workedExampleFrames() {
        const QByteArray image = imageOf(threeMacros());
        const QList<CommandFrame> frames = framesOf(MacroMemoryFrames::setMacro(threeMacros()));
        QCOMPARE(frames.size(), 3);
        QCOMPARE(hex(frames[0].bytes()), hex(QByteArray::fromHex("f00d0008 38000000") + image.left(56)));
        QCOMPARE(hex(frames[1].bytes()),
                 hex((QByteArray::fromHex("f00d002c 24380000") + image.mid(56)).leftJustified(64, '\0')));
        QCOMPARE(hex(frames[2].bytes()), hex(frame("f010a522 00000005")));
    }

    void emptyListImage() {
        const QByteArray image = imageOf({});
        QCOMPARE(hex(image), hex(QByteArray(64, '\0') + QByteArray::fromHex("00008000")));
        const QList<CommandFrame> frames = framesOf(MacroMemoryFrames::setMacro({}));
        QCOMPARE(frames.size(), 3);
        QCOMPARE(hex(frames[0].bytes()), hex(frame("f00d0038 38000000")));
        QCOMPARE(hex(frames[1].bytes()), hex(frame("f00d00c4 0c380000 0000000000000000 00008000")));
        QCOMPARE(hex(frames[2].bytes()), hex(CommandFrame::commitMacroMemory().bytes()));
    }

    // One macro's image from offset 64 on, and its directory entry.
    void encodesEventRecords_data() {
        QTest::addColumn<QList<MacroAction>>("actions");
        QTest::addColumn<QByteArray>("records");
        QTest::addColumn<int>("directoryEntry");

        QTest::newRow("delays only") << QList<MacroAction>{delayStep(100), delayStep(0)}
                                     << QByteArray::fromHex("00008000") << 64;
        QTest::newRow("one key press") << QList<MacroAction>{keyStep("KeyA", "keydown")}
                                       << QByteArray::fromHex("00008000 0200c204") << 68;
        QTest::newRow("unset delays add 10 each")
            << QList<MacroAction>{keyStep("KeyA", "keydown"), delayStep(0), delayStep(0),
                                  keyStep("KeyA", "keyup")}
            << QByteArray::fromHex("00008000 14004204 02008204") << 68;
        QTest::newRow("delay before the first event dropped")
            << QList<MacroAction>{delayStep(500), keyStep("KeyA", "keyup")}
            << QByteArray::fromHex("00008000 02008204") << 68;
        QTest::newRow("delays held to 16 bits")
            << QList<MacroAction>{keyStep("KeyA", "keydown"), delayStep(65535), delayStep(10)}
            << QByteArray::fromHex("00008000 ffffc204") << 68;
        QTest::newRow("mouse buttons by platform number")
            << QList<MacroAction>{mouseStep("0", "mousedown"), mouseStep("1", "mousedown"),
                                  mouseStep("2", "mousedown"), mouseStep("3", "mousedown"),
                                  mouseStep("4", "mouseup"),   mouseStep("9", "mouseup"),
                                  mouseStep("", "mouseup")}
            << QByteArray::fromHex("00008000 02004301 02004304 02004302 02004308 02000310 02000301 02008301")
            << 68;
        QTest::newRow("modifiers as their bits")
            << QList<MacroAction>{keyStep("ControlLeft", "keydown"), keyStep("AltRight", "keydown"),
                                  keyStep("MetaRight", "keyup")}
            << QByteArray::fromHex("00008000 02004101 02004140 02008180") << 68;
        QTest::newRow("unknown key sent as usage 0")
            << QList<MacroAction>{keyStep("MediaPlayPause", "keydown"), keyStep("", "keyup")}
            << QByteArray::fromHex("00008000 02004200 02008200") << 68;
        QTest::newRow("other action types skipped")
            << QList<MacroAction>{{QString(), 9, QStringLiteral("KeyA"), QStringLiteral("keydown"), 0},
                                  keyStep("KeyA", "keydown")}
            << QByteArray::fromHex("00008000 0200c204") << 68;
    }

    void encodesEventRecords() {
        QFETCH(QList<MacroAction>, actions);
        QFETCH(QByteArray, records);
        QFETCH(int, directoryEntry);
        const QByteArray image = imageOf({macro(actions)});
        QCOMPARE(hex(image.mid(64)), hex(records));
        QCOMPARE(quint8(image.at(0)) | quint8(image.at(1)) << 8, directoryEntry);
        QCOMPARE(image.mid(2, 62), QByteArray(62, '\0'));
    }

    // Steps the encoder sends as usage 0 or the main button are told apart from those it plays as written.
    void tellsStepsPlayedAsWritten_data() {
        QTest::addColumn<MacroAction>("action");
        QTest::addColumn<bool>("asWritten");
        QTest::newRow("known key") << keyStep("ShiftRight", "keyup") << true;
        QTest::newRow("key without usage") << keyStep("MediaPlayPause", "keydown") << false;
        QTest::newRow("unknown key") << keyStep("KeyZZZ", "keydown") << false;
        QTest::newRow("key never captured") << keyStep("", "keydown") << false;
        QTest::newRow("main button") << mouseStep("0", "mousedown") << true;
        QTest::newRow("forward button") << mouseStep("4", "mouseup") << true;
        QTest::newRow("button 5") << mouseStep("5", "mouseup") << false;
        QTest::newRow("button -5") << mouseStep("-5", "mouseup") << false;
        QTest::newRow("button never captured") << mouseStep("", "mousedown") << false;
        QTest::newRow("delay") << delayStep(0) << true;
        QTest::newRow("unknown type")
            << MacroAction{QString(), 9, QStringLiteral("KeyA"), QString(), 0} << false;
    }

    void tellsStepsPlayedAsWritten() {
        QFETCH(MacroAction, action);
        QFETCH(bool, asWritten);
        QCOMPARE(MacroMemoryImage::playsAsWritten(action), asWritten);
    }

    // A stored mouse action may hold its button number as a number.
    void storedWebCodeNumberEncodesLikeItsText() {
        const QJsonObject stored{
            {QStringLiteral("name"), QStringLiteral("m")},
            {QStringLiteral("type"), 2},
            {QStringLiteral("actions"),
             QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("a")},
                                    {QStringLiteral("type"), 3},
                                    {QStringLiteral("webCode"), 2},
                                    {QStringLiteral("action"), QStringLiteral("mousedown")}},
                        QStringLiteral("not an action")}}};
        const MacroRecord record = MacroRecord::fromJson(stored);
        QCOMPARE(record.actions.size(), 1);
        QCOMPARE(record.actions[0].webCode, QStringLiteral("2"));
        QCOMPARE(imageOf({record}), imageOf({macro({mouseStep("2", "mousedown")})}));
    }

    void storedDelaysAreWholeMillisecondsWithin16Bits_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("delay");
        QTest::newRow("whole") << QJsonValue(300) << 300;
        QTest::newRow("fraction") << QJsonValue(12.6) << 13;
        QTest::newRow("above 16 bits") << QJsonValue(70000) << 65535;
        QTest::newRow("negative") << QJsonValue(-5) << 0;
        QTest::newRow("text") << QJsonValue(QStringLiteral("50")) << 0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
    }

    void storedDelaysAreWholeMillisecondsWithin16Bits() {
        QFETCH(QJsonValue, stored);
        QFETCH(int, delay);
        QJsonObject json{{QStringLiteral("type"), 2}, {QStringLiteral("action"), QString()}};
        if (!stored.isUndefined())
            json.insert(QStringLiteral("delay"), stored);
        QCOMPARE(MacroAction::fromJson(json).delay, delay);
    }

    void actionJsonRoundTrip() {
        const MacroRecord record{
            QStringLiteral("名字"),
            3,
            {{QStringLiteral("id-1"), 1, QStringLiteral("KeyA"), QStringLiteral("keydown"), 0},
             {QStringLiteral("id-2"), 2, QString(), QStringLiteral("time"), 40}}};
        const QJsonObject json = record.toJson();
        QCOMPARE(
            json.value(QStringLiteral("actions")).toArray().at(1).toObject().value(QStringLiteral("delay")),
            QJsonValue(40));
        QCOMPARE(MacroRecord::fromJson(json), record);
    }

    void fullSlotIsWrittenAndOneEventMoreRefused() {
        const QList<MacroRecord> full{keyPresses(300), keyPresses(195)};
        const QByteArray image = imageOf(full);
        QCOMPARE(image.size(), 2048);
        QCOMPARE(framesOf(MacroMemoryFrames::setMacro(full)).size(), 37 + 1);

        QCOMPARE(MacroMemoryImage::eventCount(full), MacroMemoryImage::EventCapacity);
        const QList<MacroRecord> tooMany{keyPresses(300), keyPresses(196)};
        QCOMPARE(MacroMemoryImage::eventCount(tooMany), 496);
        QCOMPARE(std::get<MacroMemoryError>(MacroMemoryImage::build(tooMany)),
                 (MacroMemoryError{MacroMemoryError::Reason::TooManyEvents, 496, 495}));
        QCOMPARE(errorOf(MacroMemoryFrames::setMacro(tooMany)),
                 (MacroMemoryError{MacroMemoryError::Reason::TooManyEvents, 496, 495}));
    }

    // A 33rd macro would have no directory entry and overwrite the empty-macro record.
    void moreMacrosThanDirectoryEntriesRefused() {
        QList<MacroRecord> macros(32, macro({}));
        QCOMPARE(imageOf(macros).size(), 68);
        macros.append(macro({}));
        QCOMPARE(errorOf(MacroMemoryFrames::setMacro(macros)),
                 (MacroMemoryError{MacroMemoryError::Reason::TooManyMacros, 33, 32}));
    }

    void slotsOutsideTheMemoryRefused() {
        QCOMPARE(errorOf(MacroMemoryFrames::setMacro({}, 2)),
                 (MacroMemoryError{MacroMemoryError::Reason::SlotOutOfRange, 2, 2}));
        QCOMPARE(errorOf(MacroMemoryFrames::setMacro({}, -1)),
                 (MacroMemoryError{MacroMemoryError::Reason::SlotOutOfRange, -1, 2}));
        QCOMPARE(errorOf(MacroMemoryFrames::writeImage(QByteArray(2049, '\0'), 0)),
                 (MacroMemoryError{MacroMemoryError::Reason::DataTooLong, 2049, 2048}));
    }

    void uploadLandsInTheMouseAndIsCommitted_data() {
        QTest::addColumn<int>("slot");
        QTest::newRow("slot 0") << 0;
        QTest::newRow("slot 1") << 1;
    }

    void uploadLandsInTheMouseAndIsCommitted() {
        QFETCH(int, slot);
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        const QList<MacroRecord> macros{threeMacros() + QList<MacroRecord>{keyPresses(200)}};
        const QList<QByteArray> replies = send(mouse, framesOf(MacroMemoryFrames::setMacro(macros, slot)));
        // The mouse drops a piece whose checksum does not match: every one must be answered.
        QVERIFY(!replies.contains(QByteArray()));
        const QByteArray image = imageOf(macros);
        QCOMPARE(hex(mouse.macroMemory().mid(2048 * slot, image.size())), hex(image));
        QCOMPARE(mouse.commitCount(), 1);
    }

    void rawDataIsWrittenWithoutChecksums() {
        QByteArray bytes;
        for (int i = 0; i < 100; ++i)
            bytes.append(char(i * 7 + 1));
        const QList<CommandFrame> frames = framesOf(MacroMemoryFrames::setMacroData(bytes));
        QCOMPARE(frames.size(), 3);
        QCOMPARE(hex(frames[0].bytes().left(8)), hex(QByteArray::fromHex("f00d0000 38000000")));
        QCOMPARE(hex(frames[1].bytes().left(8)), hex(QByteArray::fromHex("f00d0000 2c380000")));
        QCOMPARE(frames[2].bytes(), CommandFrame::commitMacroMemory().bytes());

        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        send(mouse, frames);
        QCOMPARE(mouse.macroMemory().left(100), bytes);

        QCOMPARE(framesOf(MacroMemoryFrames::setMacroData({})).size(), 1);
        QCOMPARE(errorOf(MacroMemoryFrames::setMacroData(QByteArray(4097, '\0'))),
                 (MacroMemoryError{MacroMemoryError::Reason::DataTooLong, 4097, 4096}));
    }

    void readRequestsCoverTheMemory() {
        const QList<CommandFrame> requests = MacroMemoryFrames::readRequests();
        QCOMPARE(requests.size(), 74);
        QCOMPARE(hex(requests.first().bytes()), hex(frame("060c3800 00")));
        QCOMPARE(hex(requests[1].bytes()), hex(frame("060c3838 00")));
        QCOMPARE(hex(requests.last().bytes()), hex(frame("060c08f8 0f")));
    }

    void readRepliesJoinIntoTheMemory() {
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        send(mouse, framesOf(MacroMemoryFrames::setMacro(threeMacros(), 1)));
        send(mouse, framesOf(MacroMemoryFrames::setMacro({keyPresses(400)}, 0)));
        QList<QByteArray> replies = send(mouse, MacroMemoryFrames::readRequests());
        QCOMPARE(MacroMemoryFrames::joinReadReplies(replies), std::optional(mouse.macroMemory()));

        // Replies padded to a full report carry more than was asked for.
        QList<QByteArray> padded;
        for (const QByteArray& reply : replies)
            padded.append(reply.leftJustified(63, char(0xEE)));
        QCOMPARE(MacroMemoryFrames::joinReadReplies(padded), std::optional(mouse.macroMemory()));
    }

    // Any gap would move every later byte away from its address.
    void readRepliesWithAGapGiveNothing_data() {
        QTest::addColumn<int>("at");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("silent") << 5 << QByteArray();
        QTest::newRow("notification taken first")
            << 0 << QByteArray::fromHex("fa00000000000000 0304").leftJustified(63, '\0');
        QTest::newRow("short") << 73 << QByteArray::fromHex("0c08f80f00000000 0102");
        QTest::newRow("missing last") << 73 << QByteArray("drop");
    }

    void readRepliesWithAGapGiveNothing() {
        QFETCH(int, at);
        QFETCH(QByteArray, reply);
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        QList<QByteArray> replies = send(mouse, MacroMemoryFrames::readRequests());
        if (reply == "drop")
            replies.removeAt(at);
        else
            replies[at] = reply;
        QCOMPARE(MacroMemoryFrames::joinReadReplies(replies), std::nullopt);
    }

    void resetClearsTheMemory() {
        QCOMPARE(hex(MacroMemoryFrames::resetFrame().bytes()), hex(frame("060f04")));
        VirtualMouse mouse(VirtualMouse::Connection::Cable);
        send(mouse, framesOf(MacroMemoryFrames::setMacro(threeMacros())));
        send(mouse, {MacroMemoryFrames::resetFrame()});
        QCOMPARE(mouse.macroMemory(), QByteArray(4096, '\0'));
    }
};

QTEST_GUILESS_MAIN(MacroMemoryTest)
#include "macromemorytest.moc"
