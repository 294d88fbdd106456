#include "fuzzinput.h"
#include "keys/functioncatalogue.h"

// A catalogue that parses answers every lookup from its own entries.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QString error;
    const std::optional<FunctionCatalogue> catalogue =
        FunctionCatalogue::parse(fuzzBytes(data, size), &error);
    if (!catalogue) {
        require(!error.isEmpty());
        return 0;
    }
    for (const auto section : {FunctionCatalogue::Section::SystemKey, FunctionCatalogue::Section::Keyboard,
                               FunctionCatalogue::Section::Other}) {
        for (const CatalogueGroup& group : catalogue->groups(section)) {
            for (const CatalogueEntry& entry : group.entries)
                require(catalogue->find(entry.function).has_value());
        }
    }
    for (int usage = 0; usage <= 255; ++usage)
        catalogue->findKeyboardKey(quint8(usage));
    return 0;
}
