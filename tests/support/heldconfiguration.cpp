/*
 * Puts the protocol's own read requests to a virtual mouse and decodes the replies; one that does
 * not decode gives a default configuration or an empty list.
 */
#include "heldconfiguration.h"

#include "protocol/buttonblock.h"
#include "protocol/configurationblock.h"
#include "sim/virtualmouse.h"

namespace {

QByteArray reply(VirtualMouse& mouse, const CommandFrame& request) {
    const QByteArray bytes = request.bytes();
    // The first byte goes apart from the rest, and value(0) turns an empty list of replies into an
    // empty array.
    return mouse.handleOutputReport(quint8(bytes.at(0)), bytes.mid(1)).value(0);
}

} // namespace

MouseConfig heldConfiguration(VirtualMouse& mouse) {
    return ConfigurationBlock::decode(reply(mouse, ConfigurationBlock::readRequest()))
        .value_or(MouseConfig{});
}

QList<MouseKey> heldButtons(VirtualMouse& mouse) {
    return ButtonBlock::decode(reply(mouse, ButtonBlock::readRequest())).value_or(QList<MouseKey>{});
}

QList<ButtonFunction> functionsOf(const QList<MouseKey>& keys) {
    QList<ButtonFunction> functions;
    for (const MouseKey& key : keys)
        functions << key.function();
    return functions;
}
