#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes read as a program of small numbers; past the end every read gives 0, so that any
// input is a whole program.
class FuzzStream {
public:
    FuzzStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_at >= m_size; }

    uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }

    // A signed number of the given bytes (at most 4), so that small inputs reach both signs.
    int32_t signedValue(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | byte();
        const int shift = 32 - 8 * bytes;
        return int32_t(value << shift) >> shift;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};
