#include "protocol/mouseprotocol.h"

#include "hid/hidchannel.h"
#include "protocol/buttonblock.h"
#include "protocol/configurationblock.h"
#include "protocol/deviceinfo.h"
#include "protocol/jsonlist.h"
#include "protocol/macromemoryframes.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"
#include "protocol/notificationdecoder.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

#include <vector>

Q_LOGGING_CATEGORY(lcProtocol, "krv.protocol")

namespace {

QString json(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString json(const QList<MouseKey>& keys) {
    return QString::fromUtf8(QJsonDocument(jsonList(keys)).toJson(QJsonDocument::Compact));
}

} // namespace

MouseProtocol::MouseProtocol(CommandQueue api, QObject* parent) : QObject(parent), m_api(std::move(api)) {
    if (const HidChannel* channel = m_api.getHID()) {
        m_vendorId = channel->vendorId();
        m_productId = channel->productId();
        m_productName = channel->productName();
    }
    addListeners();
}

void MouseProtocol::addListeners() {
    HidChannel* channel = m_api.getHID();
    if (!channel)
        return;
    // Every live protocol object of the device decodes its notifications: the tray's beside a window's.
    channel->addListeners(this, [this](const HidInputReport& report) { decodeNotification(report.data); });
}

void MouseProtocol::decodeNotification(const QByteArray& report) {
    const std::optional<Notification> notification = NotificationDecoder::decode(report);
    if (!notification)
        return;
    qCDebug(lcProtocol).noquote() << "notification" << NotificationDecoder::name(*notification);
    if (const auto* status = std::get_if<StatusNotice>(&*notification))
        emit levelReported(*status);
    else if (const auto* battery = std::get_if<BatteryNotice>(&*notification))
        emit batteryReported(*battery);
    else if (const auto* link = std::get_if<MouseStatusNotice>(&*notification))
        emit linkReported(*link);
    else
        emit matchReported();
}

QCoro::Task<HidReply> MouseProtocol::exchange(CommandFrame frame) {
    const QPointer<MouseProtocol> self(this);
    const QByteArray bytes = frame.bytes();
    const HidReply reply = co_await m_api.getDeviceData(bytes);
    if (reply.failed())
        qCWarning(lcProtocol) << reply.error;
    if (self && reply.data.isEmpty())
        emit self->unanswered();
    co_return reply;
}

QCoro::Task<QString> MouseProtocol::getVersionInfo() {
    const std::optional<QString> version = co_await readVersion();
    co_return version.value_or(DeviceInfo::versionFromReply({}));
}

QCoro::Task<std::optional<QString>> MouseProtocol::readVersion() {
    const HidReply reply = co_await exchange(DeviceInfo::versionRequest());
    if (reply.data.isEmpty())
        co_return std::nullopt;
    co_return DeviceInfo::versionFromReply(reply.data);
}

QCoro::Task<std::optional<BatteryInfo>> MouseProtocol::getBatteryInfo() {
    const QPointer<MouseProtocol> self(this);
    const Completion<std::optional<BatteryInfo>> done;
    // The report is also the exchange's reply, so it has been decoded by the time the exchange ends, if it
    // came at all.
    const QMetaObject::Connection heard =
        connect(this, &MouseProtocol::batteryReported, this, [done](const BatteryNotice& notice) {
            qCDebug(lcProtocol) << "[getBatteryInfo] 收到目标数据:" << notice.battery << notice.charge_flag;
            done.complete(BatteryInfo::fromNotice(notice));
        });
    co_await exchange(CommandFrame::battery());
    if (self) {
        disconnect(heard);
        done.complete(std::nullopt);
    }
    if (!done.isComplete())
        co_return std::nullopt;
    const std::optional<BatteryInfo> battery = co_await done;
    co_return battery;
}

ConnectionKind MouseProtocol::connectionKind() const {
    return DeviceInfo::connectionKind(m_productName, m_api.getVendorIdId(), m_api.getProductId());
}

QCoro::Task<void> MouseProtocol::setLightMode(int mode) {
    co_await exchange(CommandFrame::setLightMode(quint8(mode)));
}

QCoro::Task<std::optional<MouseConfig>> MouseProtocol::getMouseConfigInfo() {
    const HidReply reply = co_await exchange(ConfigurationBlock::readRequest());
    co_return ConfigurationBlock::decode(reply.data);
}

QCoro::Task<bool> MouseProtocol::setMouseConfigData(MouseConfig config) {
    qCDebug(lcProtocol).noquote() << "setMouseConfigData" << json(config.toJson());
    const HidReply reply = co_await exchange(ConfigurationBlock::encode(config));
    co_return !reply.data.isEmpty();
}

int MouseProtocol::validateDpiValue(double value) {
    return ConfigurationBlock::validateDpiValue(value);
}

QCoro::Task<std::optional<QList<MouseKey>>> MouseProtocol::getMouseKeys() {
    const HidReply reply = co_await exchange(ButtonBlock::readRequest());
    co_return ButtonBlock::decode(reply.data);
}

QCoro::Task<bool> MouseProtocol::setMouseKeys(QList<MouseKey> keys) {
    qCDebug(lcProtocol).noquote() << "setMouseKeys" << json(keys);
    const CommandFrame frame = ButtonBlock::encode(keys);
    qCDebug(lcProtocol).noquote() << "key_data" << frame.bytes().toHex(',');
    const HidReply reply = co_await exchange(frame);
    co_return !reply.data.isEmpty();
}

QCoro::Task<bool> MouseProtocol::resetAllMouseKeys() {
    const HidReply reply = co_await exchange(ButtonBlock::resetFrame());
    co_return !reply.data.isEmpty();
}

QCoro::Task<Outcome> MouseProtocol::setMacro(QList<MacroRecord> macros, int slot) {
    const auto frames = MacroMemoryFrames::setMacro(macros, slot);
    if (const auto* refused = std::get_if<MacroMemoryError>(&frames))
        co_return refused->failure();
    const Outcome sent = co_await sendPieces(std::get<QList<CommandFrame>>(frames));
    co_return sent;
}

QCoro::Task<Outcome> MouseProtocol::setMacroData(QByteArray bytes) {
    const auto frames = MacroMemoryFrames::setMacroData(bytes);
    if (const auto* refused = std::get_if<MacroMemoryError>(&frames))
        co_return refused->failure();
    const Outcome sent = co_await sendPieces(std::get<QList<CommandFrame>>(frames));
    co_return sent;
}

QCoro::Task<Outcome> MouseProtocol::sendPieces(QList<CommandFrame> frames) {
    const QPointer<MouseProtocol> self(this);
    // One after another, each after the previous exchange; the commit (the last frame) only if every
    // piece went out.
    for (const CommandFrame& frame : frames) {
        if (!self)
            co_return Failure::notReached(Failure::Kind::DeviceGone, HidDevice::GoneError);
        const HidReply reply = co_await exchange(frame);
        // An exchange fails only without a device to carry it: a silent mouse leaves the reply empty.
        if (reply.failed())
            co_return Failure::notReached(Failure::Kind::DeviceGone, reply.error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> MouseProtocol::getMacroData() {
    // All reads go into the queue at once and leave in order.
    std::vector<QCoro::Task<HidReply>> pending;
    for (const CommandFrame& frame : MacroMemoryFrames::readRequests())
        pending.push_back(exchange(frame));
    QList<QByteArray> replies;
    for (QCoro::Task<HidReply>& task : pending) {
        const HidReply reply = co_await task;
        replies << reply.data;
    }
    co_return MacroMemoryFrames::joinReadReplies(replies);
}

QCoro::Task<void> MouseProtocol::resetMacroData() {
    co_await exchange(MacroMemoryFrames::resetFrame());
}

std::optional<DefaultConfig> MouseProtocol::loadDefaultConfig() const {
    const ModelEntry model = ModelTable::findModel(m_productName);
    qCDebug(lcProtocol) << "displayName" << model.displayName;
    const auto loaded = ModelDescriptionLoader::load(model);
    if (const auto* error = std::get_if<QString>(&loaded)) {
        qCWarning(lcProtocol).noquote() << "Failed to load mouse config:" << *error;
        return std::nullopt;
    }
    const auto& description = std::get<ModelDescription>(loaded);
    qCDebug(lcProtocol) << "defaultConfig" << description.name;
    return DefaultConfig{description.keysLayout, description.defaultProfile.mouseKeys,
                         description.defaultProfile.defaultConfig, description.dpi, description.dpiConfig};
}
