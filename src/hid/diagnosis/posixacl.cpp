#include "hid/diagnosis/posixacl.h"

#include <QtEndian>

#include <array>

namespace {

constexpr quint32 Version = 2;
constexpr int HeaderSize = 4;
constexpr int EntrySize = 8;
// The kernel's tag values, one bit each.
constexpr std::array<std::pair<quint16, PosixAcl::Tag>, 6> Tags{{
    {0x01, PosixAcl::Tag::UserObj},
    {0x02, PosixAcl::Tag::User},
    {0x04, PosixAcl::Tag::GroupObj},
    {0x08, PosixAcl::Tag::Group},
    {0x10, PosixAcl::Tag::Mask},
    {0x20, PosixAcl::Tag::Other},
}};

std::optional<PosixAcl::Tag> tagOf(quint16 value) {
    for (const auto& [bits, tag] : Tags) {
        if (bits == value)
            return tag;
    }
    return std::nullopt;
}

} // namespace

std::optional<PosixAcl> PosixAcl::parse(const QByteArray& bytes) {
    if (bytes.size() < HeaderSize || (bytes.size() - HeaderSize) % EntrySize != 0)
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (qFromLittleEndian<quint32>(data) != Version)
        return std::nullopt;
    PosixAcl acl;
    for (qsizetype offset = HeaderSize; offset < bytes.size(); offset += EntrySize) {
        const std::optional<Tag> tag = tagOf(qFromLittleEndian<quint16>(data + offset));
        if (!tag)
            return std::nullopt;
        // Only a named entry's id means anything; the others carry -1.
        const bool named = *tag == Tag::User || *tag == Tag::Group;
        acl.entries.append({*tag, qFromLittleEndian<quint16>(data + offset + 2) & 7,
                            named ? qFromLittleEndian<quint32>(data + offset + 4) : 0u});
    }
    return acl;
}

QString PosixAcl::describe(const Entry& entry) {
    QString kind;
    QString who;
    switch (entry.tag) {
    case Tag::User:
        who = QString::number(entry.id);
        [[fallthrough]];
    case Tag::UserObj:
        kind = QStringLiteral("user");
        break;
    case Tag::Group:
        who = QString::number(entry.id);
        [[fallthrough]];
    case Tag::GroupObj:
        kind = QStringLiteral("group");
        break;
    case Tag::Mask:
        kind = QStringLiteral("mask");
        break;
    case Tag::Other:
        kind = QStringLiteral("other");
        break;
    }
    const QString permissions = QString(entry.permissions & Read ? QLatin1Char('r') : QLatin1Char('-')) +
                                (entry.permissions & Write ? QLatin1Char('w') : QLatin1Char('-')) +
                                (entry.permissions & 1 ? QLatin1Char('x') : QLatin1Char('-'));
    return kind + QLatin1Char(':') + who + QLatin1Char(':') + permissions;
}
