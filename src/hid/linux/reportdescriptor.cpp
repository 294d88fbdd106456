#include "hid/linux/reportdescriptor.h"

#include "hid/hiddevicetype.h"

#include <QSet>

#include <array>
#include <vector>

namespace {

// Far beyond any real device; the caps keep hostile bytes from growing the state without bound.
constexpr int MaxCollectionDepth = 32;
constexpr std::size_t MaxGlobalStackDepth = 16;
constexpr quint32 MaxReportId = 255;

// Generic Desktop usages the operating system keeps for itself beside the pointing devices and
// keyboards: System Control with the system usages after it (power, sleep, menus, restarts), and System
// Dock to System Display Swap.
constexpr int SystemControlFirst = 0x80;
constexpr int SystemControlLast = 0x8F;
constexpr int SystemDisplayFirst = 0xA0;
constexpr int SystemDisplayLast = 0xB7;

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
constexpr int UsageMinimum = 0x1;
constexpr int UsageMaximum = 0x2;
} // namespace LocalTag

struct ShortItem {
    int type = 0;
    int tag = 0;
    qsizetype dataSize = 0;
    quint32 data = 0;
};

struct LocalUsage {
    HidCollection usage;
    bool extended = false; // four bytes, its page its own
};

struct GlobalState {
    int usagePage = 0;
    int reportId = 0;
};

struct ParseState {
    ReportDescriptor result;
    GlobalState global;
    std::vector<GlobalState> pushed;
    // A collection is opened with the first usage of its local usage list, the only local it needs. A
    // Usage Minimum joins the list only once its Usage Maximum closes a non-empty range.
    std::optional<LocalUsage> firstUsage;
    std::optional<LocalUsage> usageMinimum;
    // The pages the short usages of the list were read under.
    QSet<int> shortUsagePages;
    int depth = 0;
};

using ReportIds = QList<int> ReportDescriptor::Collection::*;

// A four-byte usage carries its page in the high half; a shorter one takes the Usage Page in force when
// it is read.
LocalUsage usageOf(const ShortItem& item, int usagePage) {
    if (item.dataSize == 4)
        return {{int(item.data >> 16), int(item.data & 0xFFFF)}, true};
    return {{usagePage, int(item.data)}, false};
}

// The usage a collection opened now takes. As the kernel does, the Usage Page in force at the main item
// also goes to the short usages at the end of the list read under another page, back to the last one read
// under it: so it reaches the first usage only when no short usage was read under it.
HidCollection collectionUsage(const ParseState& state) {
    if (!state.firstUsage)
        return {};
    const int page = state.global.usagePage;
    if (!state.firstUsage->extended && !state.shortUsagePages.contains(page))
        return {page, state.firstUsage->usage.usage};
    return state.firstUsage->usage;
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
            state.result.collections.append({collectionUsage(state), {}, {}, {}});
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
    state.usageMinimum.reset();
    state.shortUsagePages.clear();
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

void addUsage(ParseState& state, const LocalUsage& usage) {
    if (!state.firstUsage)
        state.firstUsage = usage;
    if (!usage.extended)
        state.shortUsagePages.insert(usage.usage.usagePage);
}

void applyLocal(ParseState& state, const ShortItem& item) {
    const LocalUsage usage = usageOf(item, state.global.usagePage);
    switch (item.tag) {
    case LocalTag::Usage:
        addUsage(state, usage);
        break;
    case LocalTag::UsageMinimum:
        state.usageMinimum = usage;
        break;
    case LocalTag::UsageMaximum:
        if (state.usageMinimum && state.usageMinimum->usage.usage <= usage.usage.usage)
            addUsage(state, *state.usageMinimum);
        state.usageMinimum.reset();
        break;
    }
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
    if (collection.usagePage == HidUsagePage::Keyboard)
        return true;
    if (collection.usagePage != HidUsagePage::GenericDesktop)
        return false;
    const int usage = collection.usage;
    return usage == HidUsage::Pointer || usage == HidUsage::Mouse || usage == HidUsage::Keyboard ||
           usage == HidUsage::Keypad || (usage >= SystemControlFirst && usage <= SystemControlLast) ||
           (usage >= SystemDisplayFirst && usage <= SystemDisplayLast);
}
