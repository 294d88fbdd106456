#include "fuzzinput.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceProjectLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file = fuzzBytes(data, size);
    const auto onlyFile = [&file](const QString&) -> std::optional<QByteArray> { return file; };
    const auto result = ModelDescriptionLoader::load(ModelTable::defaultModel(), onlyFile);
    if (const auto* model = std::get_if<ModelDescription>(&result)) {
        require(model->keysLayout.size() == ModelDescription::Buttons);
        require(model->dpi.size() == ModelDescription::DpiLevels);
        require(model->defaultProfile.mouseKeys.size() == ModelDescription::Buttons);
    } else {
        require(!std::get<QString>(result).isEmpty());
    }
    return 0;
}
