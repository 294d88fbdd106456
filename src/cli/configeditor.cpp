#include "cli/configeditor.h"

#include "session/rules/dpirules.h"
#include "session/rules/performancesettings.h"
#include "session/rules/refusalmessages.h"

#include <functional>
#include <optional>

namespace {

using Edit = std::function<ConfigEdit(const MouseConfig&, int, ConnectionKind connection)>;

struct FieldRule {
    QString field;
    QString range; // for the refusal's message
    Edit edit;
};

const QList<FieldRule>& performanceRules() {
    static const QList<FieldRule> rules{
        {QStringLiteral("report_rate"), QStringLiteral("0 to 3"),
         [](const MouseConfig& config, int value, ConnectionKind connection) {
             return PerformanceSettings::withReportRate(config, value, connection);
         }},
        {QStringLiteral("sleep_light"), QStringLiteral("0 to %1").arg(PerformanceSettings::MaxSleepMinutes),
         [](const MouseConfig& config, int value, ConnectionKind) {
             return PerformanceSettings::withSleepTime(config, value);
         }},
        {QStringLiteral("scroll_flag"), QStringLiteral("0 or 1"),
         [](const MouseConfig& config, int value, ConnectionKind) {
             return PerformanceSettings::withScrollDirection(config, value);
         }},
        {QStringLiteral("wakeup_flag"), QStringLiteral("0 or 1"),
         [](const MouseConfig& config, int value, ConnectionKind) {
             return PerformanceSettings::withWakeUp(config, value);
         }},
        {QStringLiteral("move_light_flag"), QStringLiteral("0 or 1"),
         [](const MouseConfig& config, int value, ConnectionKind) {
             return PerformanceSettings::withMoveLight(config, value);
         }},
    };
    return rules;
}

const QString IndexField = QStringLiteral("dpi_index");

// The field of a DPI level's value, counting levels from 1 as the fields do.
QString levelField(int level) {
    return QStringLiteral("dpi%1_value").arg(level);
}

// The level, from 0, whose value the field names.
std::optional<int> levelOf(const QString& field) {
    for (int level = 1; level <= ModelDescription::DpiLevels; ++level) {
        if (field == levelField(level))
            return level - 1;
    }
    return std::nullopt;
}

} // namespace

QStringList ConfigEditor::settableFields() {
    QStringList fields;
    for (int level = 1; level <= ModelDescription::DpiLevels; ++level)
        fields.append(levelField(level));
    fields.append(IndexField);
    for (const FieldRule& rule : performanceRules())
        fields.append(rule.field);
    return fields;
}

ConfigEditor::ConfigEditor(Context context) : m_context(std::move(context)) {}

std::variant<MouseConfig, CommandFailure>
ConfigEditor::apply(MouseConfig config, const QList<FieldAssignment>& assignments) const {
    for (const FieldAssignment& assignment : assignments) {
        auto edited = applyOne(config, assignment);
        if (auto* failure = std::get_if<CommandFailure>(&edited))
            return *failure;
        config = std::get<MouseConfig>(edited);
    }
    return config;
}

std::variant<MouseConfig, CommandFailure> ConfigEditor::applyOne(const MouseConfig& config,
                                                                 const FieldAssignment& assignment) const {
    if (const std::optional<int> level = levelOf(assignment.field))
        return levelValue(config, assignment, *level);
    if (assignment.field == IndexField) {
        // A number beyond any int is beyond the levels too.
        auto selected = selectLevel(config, assignment, assignment.value.value_or(-1));
        if (const auto* failure = std::get_if<CommandFailure>(&selected))
            return *failure;
        return *std::get<DpiTabChange>(selected).commit;
    }

    for (const FieldRule& rule : performanceRules()) {
        if (rule.field != assignment.field)
            continue;
        const ConfigEdit edited = assignment.value
                                      ? rule.edit(config, *assignment.value, m_context.connection)
                                      : ConfigEdit(EditRefusal::OutOfRange);
        if (const auto* refusal = std::get_if<EditRefusal>(&edited))
            return CommandFailure::refused(QStringLiteral("%1: %2").arg(
                assignment.text(), RefusalMessages::configRefusal(*refusal, rule.range)));
        return std::get<MouseConfig>(edited);
    }

    if (config.toJson().contains(assignment.field))
        return CommandFailure::refused(QStringLiteral("%1 cannot be set; the fields that can are listed by "
                                                      "config set --help")
                                           .arg(assignment.field));
    return CommandFailure::refused(
        QStringLiteral("unknown field %1; see config set --help").arg(assignment.field));
}

std::variant<DpiTabChange, CommandFailure>
ConfigEditor::selectLevel(const MouseConfig& config, const FieldAssignment& assignment, int level) const {
    const DpiTabState state = adoptConfig(takeModelLevels({}, m_context.levels, m_context.range), config);
    auto chosen = chooseLevel(state, level, config);
    if (std::holds_alternative<DpiTabChange>(chosen))
        return std::get<DpiTabChange>(std::move(chosen));
    const int shown = state.shownCount();
    if (assignment.field == IndexField)
        return CommandFailure::refused(
            QStringLiteral("%1: the level in use must be 0 to %2").arg(assignment.text()).arg(shown - 1));
    return CommandFailure::refused(QStringLiteral("%1: level %2 is not shown; the mouse shows levels 1 to %3")
                                       .arg(assignment.text())
                                       .arg(level + 1)
                                       .arg(shown));
}

std::variant<MouseConfig, CommandFailure>
ConfigEditor::levelValue(const MouseConfig& config, const FieldAssignment& assignment, int level) const {
    // The slider brings a value into the model's range; a number too large for any field is refused
    // rather than taken for the range's end.
    if (!assignment.value)
        return CommandFailure::refused(QStringLiteral("%1: out of range; the model's DPI range is %2 to %3")
                                           .arg(assignment.text(), QString::number(m_context.range.min),
                                                QString::number(m_context.range.max)));
    // The DPI tab edits a level's value by selecting the level, then moving the slider.
    auto selected = selectLevel(config, assignment, level);
    if (const auto* failure = std::get_if<CommandFailure>(&selected))
        return *failure;
    const DpiTabChange& change = std::get<DpiTabChange>(selected);
    return *commitDpiValue(change.state, *assignment.value, change.commit).commit;
}
