#include "sim/onboardmacromemory.h"

OnboardMacroMemory::OnboardMacroMemory() : m_bytes(Size, '\0') {}

bool OnboardMacroMemory::write(int address, const QByteArray& bytes) {
    if (!fits(address, int(bytes.size())))
        return false;
    m_bytes.replace(address, bytes.size(), bytes);
    return true;
}

std::optional<QByteArray> OnboardMacroMemory::read(int address, int length) const {
    if (!fits(address, length))
        return std::nullopt;
    return m_bytes.mid(address, length);
}

void OnboardMacroMemory::clear() {
    m_bytes.fill('\0');
}

bool OnboardMacroMemory::fits(int address, int length) {
    return address >= 0 && length >= 0 && address + length <= Size;
}
