#pragma once

#include "hid/commandqueue.h"
#include "protocol/batteryinfo.h"
#include "protocol/commandframe.h"
#include "protocol/connectionkind.h"
#include "protocol/defaultconfig.h"
#include "protocol/failure.h"
#include "protocol/macrorecord.h"
#include "protocol/mouseconfig.h"
#include "protocol/mousekey.h"
#include "protocol/notification.h"

#include <QCoro/QCoroFwd>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The model of one connected mouse: it builds the command frames, sends them through the device's
// command queue, decodes the replies and announces the mouse's notifications as signals. Every live object
// of a device announces them, so the tray's object and a window's hear the same mouse.
//
// Operations that read give nothing when the mouse does not answer (or answers something else); writes
// complete whether or not the mouse acknowledged them. An object destroyed while an operation waits ends
// that operation with no result.
class MouseProtocol : public QObject {
    Q_OBJECT

public:
    explicit MouseProtocol(CommandQueue api, QObject* parent = nullptr);

    int vendorId() const { return m_vendorId; }
    int productId() const { return m_productId; }
    QString productName() const { return m_productName; }
    CommandQueue& api() { return m_api; }

    // "a.b.c"; "0.0.0" from a silent mouse.
    QCoro::Task<QString> getVersionInfo();
    // The same, telling a silent mouse apart: nothing when no reply came.
    QCoro::Task<std::optional<QString>> readVersion();
    // Completes with the mouse's battery report, or with nothing once the exchange has ended without one.
    QCoro::Task<std::optional<BatteryInfo>> getBatteryInfo();
    ConnectionKind connectionKind() const;
    QCoro::Task<void> setLightMode(int mode);

    QCoro::Task<std::optional<MouseConfig>> getMouseConfigInfo();
    // Whether the mouse answered the write.
    QCoro::Task<bool> setMouseConfigData(MouseConfig config);
    static int validateDpiValue(double value);

    QCoro::Task<std::optional<QList<MouseKey>>> getMouseKeys();
    QCoro::Task<bool> setMouseKeys(QList<MouseKey> keys);
    // Whether the mouse answered the reset.
    QCoro::Task<bool> resetAllMouseKeys();

    // The whole macro list as one image at the start of the slot, then the commit.
    // Refused as Invalid before anything is sent when the list does not fit; a piece that was not answered
    // stops the upload there (the pieces before it stay in the mouse, and no commit is sent).
    QCoro::Task<Outcome> setMacro(QList<MacroRecord> macros, int slot = 0);
    QCoro::Task<Outcome> setMacroData(QByteArray bytes);
    // The 4096 bytes of the macro memory; nothing when a read went unanswered.
    QCoro::Task<std::optional<QByteArray>> getMacroData();
    QCoro::Task<void> resetMacroData();

    // The model's defaults for this device, loaded anew; nothing when the model's file cannot be read.
    std::optional<DefaultConfig> loadDefaultConfig() const;

    // The decoder in the device's handler slot: every input report passes here, replies included.
    void decodeNotification(const QByteArray& report);

signals:
    // An exchange ended without a reply: the mouse did not answer in time, or the write never reached it.
    // The mouse answers every command, so a write unanswered may not have been carried out.
    void unanswered();
    // The DPI level or polling rate was changed with the mouse's own buttons.
    void levelReported(StatusNotice status);
    // The battery report, answering a request or of the mouse's own accord.
    void batteryReported(BatteryNotice battery);
    // The mouse's link status changed.
    void linkReported(MouseStatusNotice link);
    void matchReported();

private:
    void addListeners();
    QCoro::Task<HidReply> exchange(CommandFrame frame);
    QCoro::Task<Outcome> sendPieces(QList<CommandFrame> frames);

    CommandQueue m_api;
    int m_vendorId = 0;
    int m_productId = 0;
    QString m_productName = QStringLiteral("Test Mouse");
};
