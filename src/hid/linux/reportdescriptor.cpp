#include "hid/linux/reportdescriptor.h"

#include <array>
#include <vector>

namespace {

// Far beyond any real device; the caps keep hostile bytes from growing the state without bound.
constexpr int MaxCollectionDepth = 32;
constexpr std::size_t MaxGlobalStackDepth = 16;
constexpr quint32 MaxReportId = 255;

constexpr quint8 LongItemPrefix = 0xFE;
constexpr qsizetype LongItemHeaderSize = 3;
constexpr std::array<qsizetype, 4> ShortItemDataSizes{0, 1, 2, 4};

enum ItemType { Main = 0, Global = 1, Local = 2 };

namespace MainTag {
constexpr int Input = 0x8;
constexpr int Output = 0x9;
constexpr int Collection = 0xA;
constexpr int Feature = 0xB;
constexpr int EndCollection = 0xC;
} // namespace MainTag

namespace GlobalTag {
constexpr int UsagePage = 0x0;
constexpr int ReportId = 0x8;
constexpr int Push = 0xA;
constexpr int Pop = 0xB;
} // namespace GlobalTag

namespace LocalTag {
constexpr int Usage = 0x0;
} // namespace LocalTag

struct ShortItem {
    int type = 0;
    int tag = 0;
    qsizetype dataSize = 0;
    quint32 data = 0;
};

// A four-byte usage carries its page in the high half; a shorter one takes the Usage Page in effect at the
// main item, even one declared after the usage.
struct Usage {
    quint32 value = 0;
    bool extended = false;
};

struct GlobalState {
    int usagePage = 0;
    int reportId = 0;
};

struct ParseState {
    ReportDescriptor result;
    GlobalState global;
    std::vector<GlobalState> pushed;
    std::optional<Usage> firstUsage; // the only local a collection needs
    int depth = 0;
};

using ReportIds = QList<int> ReportDescriptor::Collection::*;

HidCollection resolve(const std::optional<Usage>& usage, int usagePage) {
    if (!usage)
        return {};
    if (usage->extended)
        return {int(usage->value >> 16), int(usage->value & 0xFFFF)};
    return {usagePage, int(usage->value)};
}

void addReportId(ParseState& state, ReportIds ids) {
    if (state.depth == 0)
        return; // a main item outside every collection belongs to none
    QList<int>& list = state.result.collections.last().*ids;
    if (!list.contains(state.global.reportId))
        list.append(state.global.reportId);
}

QString applyMain(ParseState& state, const ShortItem& item) {
    switch (item.tag) {
    case MainTag::Collection:
        if (state.depth == MaxCollectionDepth)
            return QStringLiteral("collections nested deeper than %1").arg(MaxCollectionDepth);
        if (state.depth == 0)
            state.result.collections.append({resolve(state.firstUsage, state.global.usagePage), {}, {}, {}});
        ++state.depth;
        break;
    case MainTag::EndCollection:
        if (state.depth == 0)
            return QStringLiteral("end collection without an open collection");
        --state.depth;
        break;
    case MainTag::Input:
        addReportId(state, &ReportDescriptor::Collection::inputReportIds);
        break;
    case MainTag::Output:
        addReportId(state, &ReportDescriptor::Collection::outputReportIds);
        break;
    case MainTag::Feature:
        addReportId(state, &ReportDescriptor::Collection::featureReportIds);
        break;
    }
    state.firstUsage.reset();
    return {};
}

QString applyGlobal(ParseState& state, const ShortItem& item) {
    switch (item.tag) {
    case GlobalTag::UsagePage:
        state.global.usagePage = int(item.data & 0xFFFF);
        break;
    case GlobalTag::ReportId:
        if (item.data == 0 || item.data > MaxReportId)
            return QStringLiteral("report id %1 outside 1 to %2").arg(item.data).arg(MaxReportId);
        state.global.reportId = int(item.data);
        state.result.numbered = true;
        break;
    case GlobalTag::Push:
        if (state.pushed.size() == MaxGlobalStackDepth)
            return QStringLiteral("push deeper than %1").arg(MaxGlobalStackDepth);
        state.pushed.push_back(state.global);
        break;
    case GlobalTag::Pop:
        if (state.pushed.empty())
            return QStringLiteral("pop without a push");
        state.global = state.pushed.back();
        state.pushed.pop_back();
        break;
    }
    return {};
}

void applyLocal(ParseState& state, const ShortItem& item) {
    if (item.tag == LocalTag::Usage && !state.firstUsage)
        state.firstUsage = Usage{item.data, item.dataSize == 4};
}

QString apply(ParseState& state, const ShortItem& item) {
    switch (item.type) {
    case Main:
        return applyMain(state, item);
    case Global:
        return applyGlobal(state, item);
    case Local:
        applyLocal(state, item);
        break;
    }
    return {}; // reserved item types carry nothing we use
}

// The whole length of the item starting at pos; nullopt when the descriptor ends inside it.
std::optional<qsizetype> itemLength(const QByteArray& bytes, qsizetype pos) {
    const qsizetype left = bytes.size() - pos;
    const auto prefix = quint8(bytes[pos]);
    qsizetype length = 1 + ShortItemDataSizes[prefix & 0x3];
    if (prefix == LongItemPrefix) {
        if (left < LongItemHeaderSize)
            return std::nullopt;
        length = LongItemHeaderSize + quint8(bytes[pos + 1]);
    }
    if (length > left)
        return std::nullopt;
    return length;
}

ShortItem readShortItem(const QByteArray& bytes, qsizetype pos) {
    const auto prefix = quint8(bytes[pos]);
    ShortItem item{(prefix >> 2) & 0x3, prefix >> 4, ShortItemDataSizes[prefix & 0x3], 0};
    for (qsizetype i = 0; i < item.dataSize; ++i)
        item.data |= quint32(quint8(bytes[pos + 1 + i])) << (8 * i);
    return item;
}

ReportDescriptor failure(const QString& error) {
    ReportDescriptor descriptor;
    descriptor.error = error;
    return descriptor;
}

} // namespace

ReportDescriptor ReportDescriptor::parse(const QByteArray& bytes) {
    ParseState state;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const std::optional<qsizetype> length = itemLength(bytes, pos);
        if (!length)
            return failure(QStringLiteral("truncated item at byte %1").arg(pos));
        if (quint8(bytes[pos]) != LongItemPrefix) { // long items are reserved for future use
            const QString error = apply(state, readShortItem(bytes, pos));
            if (!error.isEmpty())
                return failure(QStringLiteral("%1 at byte %2").arg(error).arg(pos));
        }
        pos += *length;
    }
    if (state.depth != 0)
        return failure(QStringLiteral("collection left open at the end"));
    return state.result;
}

QList<HidCollection> ReportDescriptor::hidCollections() const {
    QList<HidCollection> list;
    for (const Collection& collection : collections)
        list.append(collection.usage);
    return list;
}

std::optional<HidCollection> ReportDescriptor::collectionOfInputReport(int reportId) const {
    for (const Collection& collection : collections) {
        if (collection.inputReportIds.contains(reportId))
            return collection.usage;
    }
    return std::nullopt;
}

bool ReportDescriptor::deliversInputReport(int reportId) const {
    bool declared = false;
    for (const Collection& collection : collections) {
        if (!collection.inputReportIds.contains(reportId))
            continue;
        if (isProtected(collection.usage))
            return false;
        declared = true;
    }
    return declared;
}

bool ReportDescriptor::isProtected(const HidCollection& collection) {
    return collection.usagePage == 1 && (collection.usage == 2 || collection.usage == 6);
}
