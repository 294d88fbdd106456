#include "session/blockmerge.h"

#include <QJsonObject>

#include <algorithm>

namespace BlockMerge {

MouseConfig merge(const MouseConfig& base, const MouseConfig& edited, const MouseConfig& current) {
    const QJsonObject baseJson = base.toJson();
    const QJsonObject editedJson = edited.toJson();
    QJsonObject merged = current.toJson();
    for (auto it = editedJson.begin(); it != editedJson.end(); ++it) {
        if (baseJson.value(it.key()) != it.value())
            merged.insert(it.key(), it.value());
    }
    MouseConfig result = MouseConfig::fromJson(merged, current);
    if (edited.dpi_count != base.dpi_count || edited.dpi_flag != base.dpi_flag) {
        result.dpi_count = edited.dpi_count;
        result.dpi_flag = edited.dpi_flag;
    }
    result.dpi_index = std::clamp(result.dpi_index, 0, std::max(result.dpi_count - 1, 0));
    return result;
}

QList<MouseKey> merge(const QList<MouseKey>& base, const QList<MouseKey>& edited,
                      const QList<MouseKey>& current) {
    if (base.size() != edited.size() || base.size() != current.size())
        return edited;
    QList<MouseKey> result;
    result.reserve(edited.size());
    for (qsizetype i = 0; i < edited.size(); ++i) {
        if (edited.at(i) != base.at(i) || current.at(i).function() == base.at(i).function())
            result.append(edited.at(i));
        else
            result.append(current.at(i));
    }
    return result;
}

} // namespace BlockMerge
