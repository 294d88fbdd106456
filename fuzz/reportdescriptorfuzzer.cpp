#include "fuzzinput.h"
#include "hid/linux/reportdescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportDescriptor descriptor = ReportDescriptor::parse(fuzzBytes(data, size));
    if (!descriptor.ok()) {
        require(descriptor.collections.isEmpty());
        return 0;
    }
    require(descriptor.hidCollections().size() == descriptor.collections.size());
    for (int reportId = 0; reportId <= 255; ++reportId) {
        const std::optional<HidCollection> collection = descriptor.collectionOfInputReport(reportId);
        if (descriptor.deliversInputReport(reportId))
            require(collection && !ReportDescriptor::isProtected(*collection));
    }
    if (!descriptor.numbered)
        require(!descriptor.collectionOfInputReport(1) && !descriptor.deliversInputReport(1));
    return 0;
}
