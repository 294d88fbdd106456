#include "fuzzinput.h"
#include "protocol/notificationdecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<Notification> notification = NotificationDecoder::decode(fuzzBytes(data, size));
    if (notification)
        require(!NotificationDecoder::name(*notification).isEmpty());
    return 0;
}
