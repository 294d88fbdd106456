#pragma once

#include <QByteArray>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The fuzzer's bytes as Qt's byte array, without copying them.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken invariant must stop the run like a sanitizer finding, so that libFuzzer keeps the input.
inline void require(bool holds) {
    if (!holds)
        std::abort();
}

// The readers log every rejected input; at millions of inputs a second that is noise.
inline void silenceProjectLogging() {
    QLoggingCategory::setFilterRules(QStringLiteral("krv.*=false"));
}
