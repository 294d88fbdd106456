/*
 * Replays recorded HID conversations to a DeviceSession and checks what the session takes from
 * them. The text of a recording is parsed and plugged into the rig's bus as a device, then the
 * session connects to it and its state is compared with known values. Each test builds its own rig
 * and has to check the device pointer before connecting, since text that does not parse leaves it
 * null.
 */
#include "devicerig.h"
#include "recording/recordingreader.h"
#include "session/device/devicesession.h"
#include "session/editlanding.h"
#include "sim/recordedhiddevice.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Qt::StringLiterals::operator""_s;

namespace {

QByteArray recordingText(const QString& name) {
    QFile file(QStringLiteral(KRV_RECORDINGS_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A session on a bus that holds the recorded mouse alone, at the program's own reply bound.
struct ReplayRig : DeviceRig {
    // The mouse goes on the bus before the session is made, and the session is left unconnected so
    // that a test can attach spies first.
    explicit ReplayRig(const QByteArray& text) : DeviceRig(HidRegistry::DefaultReplyBound) {
        auto read = RecordingReader::read(text);
        if (auto* recording = std::get_if<Recording>(&read))
            device = access.plug(RecordedMouse(std::move(*recording)));
        session.reset(newSession());
    }

    bool connect() { return QCoro::waitFor(session->connectMouse({HidRegistry::CommandInterface})); }

    RecordedHidDevice* device = nullptr;
    // As a member of the derived struct, it is destroyed before anything DeviceRig holds.
    std::unique_ptr<DeviceSession> session;
};

} // namespace

class ReplaySessionTest : public QObject {
    Q_OBJECT

private slots:
    void connectTakesWhatTheRecordedMouseSaid();
    void reportsOfTheMousesOwnFollowTheirRequest();
    void writeTheRecordingDoesNotHoldIsAMismatch();
};

void ReplaySessionTest::connectTakesWhatTheRecordedMouseSaid() {
    ReplayRig rig(recordingText(u"info.rec"_s));
    QVERIFY(rig.device);
    QVERIFY(rig.connect());
    const DeviceState& state = rig.session->state();
    QCOMPARE(state.deviceName(), u"KRV512QX"_s);
    QCOMPARE(state.deviceVersion(), u"1.0.1"_s);
    QCOMPARE(state.battery(), 80);
    QCOMPARE(state.reportedDpiLevel(), 1);
    QVERIFY(rig.session->shown().config());
    // Together with the next check: the connect sent every recorded request, and none beyond them.
    QCOMPARE(rig.device->recording().unusedRequests(), 0);
    QVERIFY(!rig.device->recording().mismatch());
}

void ReplaySessionTest::reportsOfTheMousesOwnFollowTheirRequest() {
    // The DPI button pressed, and the level reported, 30 ms after the connect's last request.
    QByteArray text = recordingText(u"info.rec"_s);
    // Starting at size - 2 skips the newline that ends the text. For "1 a\n2 b\n" (8 bytes) the
    // search from 6 finds the newline at 3, so the last line starts at 4.
    const qsizetype last = text.lastIndexOf("\n", text.size() - 2) + 1;
    const qint64 lastMs = text.mid(last, text.indexOf(' ', last) - last).toLongLong();
    // Ten bytes written out and 53 zeros make a report of 63 bytes.
    text += QByteArray::number(lastMs + 30) + " < fa 00 00 00 00 00 00 00 04 04" +
            QByteArray(53, '\0').toHex(' ').prepend(' ') + "\n";
    ReplayRig rig(text);
    QVERIFY(rig.device);
    QVERIFY(rig.connect());
    // The report comes after the connect has returned, so the check is retried while the event
    // loop runs.
    QTRY_COMPARE(rig.session->state().reportedDpiLevel(), 3);
}

void ReplaySessionTest::writeTheRecordingDoesNotHoldIsAMismatch() {
    ReplayRig rig(recordingText(u"dpi-change.rec"_s));
    QVERIFY(rig.device);
    // Attached before the connect, so a mismatch there would break the count of one below.
    QSignalSpy mismatched(rig.device, &RecordedHidDevice::mismatched);
    QVERIFY(rig.connect());
    MouseConfig config = *rig.session->shown().config();
    config.sleep_light = 0;
    QCOMPARE(QCoro::waitFor(rig.session->writer().writeConfig(config)), EditLanding::NotReached);
    QCOMPARE(mismatched.size(), 1);
    const QString mismatch = mismatched.at(0).at(0).toString();
    QVERIFY2(mismatch.startsWith(u"the recording holds no request > f0 0f "_s), qPrintable(mismatch));
    // The number is a line of dpi-change.rec: adding or removing lines above it there changes this
    // text.
    QVERIFY2(mismatch.contains(u"the next recorded one is line 23: > f0 0f "_s), qPrintable(mismatch));
}

QTEST_GUILESS_MAIN(ReplaySessionTest)
#include "replaysessiontest.moc"
