#include "session/rules/dpirules.h"

#include "protocol/configurationblock.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int FixedMarksUpTo = 12000;
constexpr int MarkStep = 4000;

const QList<int> FixedMarks{200, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000, 12000};

// The last shown level; while the list is still empty, the last level the count names.
int lastSelectable(const DpiTabState& state) {
    const int shown = state.levels.isEmpty() ? state.count : state.shownCount();
    return std::max(shown, 1) - 1;
}

DpiTabState withSliderAtSelection(DpiTabState state) {
    state.sliderValue = state.editValue = state.selectedValue();
    return state;
}

int recordedLevels(const QList<DpiLevel>& levels) {
    return std::min(int(levels.size()), ModelDescription::DpiLevels);
}

} // namespace

DpiRange withSliderMarks(DpiRange range) {
    if (!range.sliderMarks.isEmpty())
        return range;
    if (range.max <= FixedMarksUpTo) {
        range.sliderMarks = FixedMarks;
        return range;
    }
    const int steps = int(std::ceil(double(range.max - range.min) / MarkStep));
    range.sliderMarks = {range.min};
    for (int step = 1; step < steps; ++step)
        range.sliderMarks.append(range.min + MarkStep * step);
    if (range.sliderMarks.last() != range.max)
        range.sliderMarks.append(range.max);
    return range;
}

double dpiFromText(const QString& text) {
    // Full-width digits, as a Chinese input method types them, count as the digits they look like.
    QString digits = text.normalized(QString::NormalizationForm_KC);
    digits.removeIf([](QChar c) { return c.isSpace(); });
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    return ok && std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

DpiTabState takeModelLevels(DpiTabState state, const QList<DpiLevel>& groups, const DpiRange& info) {
    state.levels = groups;
    state.range = withSliderMarks(info);
    return state;
}

DpiTabState adoptConfig(DpiTabState state, const MouseConfig& config) {
    state.count = std::max(config.dpi_count, 1);
    state.selected = std::clamp(config.dpi_index, 0, lastSelectable(state));
    for (int level = 0; level < recordedLevels(state.levels); ++level) {
        if (const int value = config.dpiValue(level); value != 0)
            state.levels[level].dpiValue = value;
    }
    return withSliderAtSelection(state);
}

DpiTabState followMouseLevel(DpiTabState state, int mouseDpi) {
    if (state.levels.isEmpty())
        return state;
    state.selected = std::clamp(mouseDpi, 0, lastSelectable(state));
    return withSliderAtSelection(state);
}

DpiTabState dragSlider(DpiTabState state, int position) {
    state.sliderValue = state.editValue = std::max(position, state.lowest());
    return state;
}

std::variant<DpiTabChange, EditRefusal> chooseLevel(DpiTabState state, int index,
                                                    const std::optional<MouseConfig>& config) {
    if (index < 0 || index >= state.shownCount())
        return EditRefusal::NoSuchLevel;
    state.selected = index;
    DpiTabChange change{withSliderAtSelection(state), config, {}};
    if (change.commit)
        change.commit->dpi_index = index;
    return change;
}

DpiTabChange commitDpiValue(DpiTabState state, double value, const std::optional<MouseConfig>& config) {
    const double number = std::isnan(value) ? state.lowest() : value;
    const int committed = ConfigurationBlock::validateDpiValue(
        std::round(std::clamp(number, double(state.lowest()), double(state.highest()))));
    state.sliderValue = state.editValue = committed;
    const int shown = state.shownCount();
    if (shown == 0)
        return {state, std::nullopt, {}};

    state.levels[std::clamp(state.selected, 0, shown - 1)].dpiValue = committed;
    QList<int> values;
    for (int level = 0; level < shown; ++level)
        values.append(state.levels.at(level).dpiValue);
    std::sort(values.begin(), values.end());
    for (int level = 0; level < shown; ++level)
        state.levels[level].dpiValue = values.at(level);
    state.selected = int(values.indexOf(committed));

    DpiTabChange change{state, config, {}};
    if (change.commit) {
        change.commit->dpi_index = state.selected;
        for (int level = 0; level < recordedLevels(state.levels); ++level)
            change.commit->setDpiValue(level, state.levels.at(level).dpiValue);
    }
    return change;
}

DpiTabChange restoreDefaultLevels(DpiTabState state, const QList<DpiLevel>& groups,
                                  const std::optional<DpiRange>& info,
                                  const std::optional<MouseConfig>& config) {
    if (groups.isEmpty())
        return {state, std::nullopt,
                QStringLiteral("mouseDPIGroups is empty or not loaded, cannot reset to defaults.")};
    if (!info)
        return {state, std::nullopt, QStringLiteral("mouseDPIInfo is not loaded, cannot reset to defaults.")};

    // A model whose default count or level in use lies beyond its levels would have the mouse cycle
    // through levels without values; both are kept within the list.
    state.levels = groups;
    state.count = std::clamp(info->defaultCount, 1, int(groups.size()));
    state.selected = std::clamp(info->defaultSelected, 0, state.count - 1);
    state.sliderValue = state.editValue = state.selectedValue();

    if (!config)
        return {state, std::nullopt,
                QStringLiteral("mouseConfigInfo is null, cannot update device settings on reset.")};
    MouseConfig record = *config;
    record.dpi_index = state.selected;
    record.dpi_count = record.dpi_flag = state.count;
    for (int level = 0; level < recordedLevels(groups); ++level)
        record.setDpiValue(level, groups.at(level).dpiValue);
    return {state, record, {}};
}
