#include "heldconfiguration.h"

#include "protocol/configurationblock.h"
#include "sim/virtualmouse.h"

MouseConfig heldConfiguration(VirtualMouse& mouse) {
    const QByteArray request = ConfigurationBlock::readRequest().bytes();
    const QList<QByteArray> replies = mouse.handleOutputReport(quint8(request.at(0)), request.mid(1));
    return ConfigurationBlock::decode(replies.value(0)).value_or(MouseConfig{});
}
