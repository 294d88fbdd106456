#include "fuzzinput.h"
#include "protocol/buttonblock.h"
#include "protocol/configurationblock.h"

namespace {

// The write frame's data read as if the mouse had answered with it.
QByteArray asReply(const CommandFrame& frame, quint8 readCommand) {
    QByteArray data = frame.reportData();
    data[0] = char(readCommand);
    return data;
}

// What is read, written back and read again must come back the same, except the two fields a write
// leaves out.
void roundTripConfiguration(const QByteArray& reply) {
    const std::optional<MouseConfig> read = ConfigurationBlock::decode(reply);
    if (!read)
        return;
    std::optional<MouseConfig> reread = ConfigurationBlock::decode(
        asReply(ConfigurationBlock::encode(*read), CommandFrame::ReadConfiguration));
    require(reread.has_value());
    reread->light_mode = read->light_mode;
    reread->dpi_flag = read->dpi_flag;
    require(*reread == *read);
}

void roundTripButtons(const QByteArray& reply) {
    const std::optional<QList<MouseKey>> read = ButtonBlock::decode(reply);
    if (!read)
        return;
    require(read->size() == ButtonBlock::ProgrammableButtons);
    const std::optional<QList<MouseKey>> reread =
        ButtonBlock::decode(asReply(ButtonBlock::encode(*read), CommandFrame::ReadButtons));
    require(reread == read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply = fuzzBytes(data, size);
    roundTripConfiguration(reply);
    roundTripButtons(reply);
    return 0;
}
