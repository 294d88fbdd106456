#include "fuzzinput.h"
#include "hid/linux/reportdescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportDescriptor descriptor = ReportDescriptor::parse(fuzzBytes(data, size));
    if (!descriptor.ok()) {
        require(descriptor.collections.isEmpty());
        return 0;
    }
    require(descriptor.hidCollections().size() == descriptor.collections.size());
    for (int reportId = 0; reportId <= 255; ++reportId)
        descriptor.collectionOfInputReport(reportId);
    if (!descriptor.numbered)
        require(!descriptor.collectionOfInputReport(1));
    return 0;
}
