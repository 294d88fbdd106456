#pragma once

#include <QByteArray>

#include <optional>

// The mouse's 4096 bytes of macro memory. An access that would pass its end is refused whole, so a
// malformed request never leaves part of its bytes behind.
class OnboardMacroMemory {
public:
    static constexpr int Size = 4096;

    OnboardMacroMemory();

    bool write(int address, const QByteArray& bytes);
    std::optional<QByteArray> read(int address, int length) const;
    void clear();

    QByteArray bytes() const { return m_bytes; }

private:
    static bool fits(int address, int length);

    QByteArray m_bytes;
};
