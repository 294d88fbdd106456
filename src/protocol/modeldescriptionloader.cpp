#include "protocol/modeldescriptionloader.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcModel, "krv.protocol.model")

namespace {

std::variant<ModelDescription, QString> parse(const ModelEntry& model, const std::optional<QByteArray>& bytes,
                                              const QString& fileName) {
    if (!bytes)
        return QStringLiteral("No data file %1").arg(fileName);
    const QString invalid = QStringLiteral("Invalid config file format for ") + model.displayName;
    if (bytes->trimmed().isEmpty())
        return invalid;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return invalid + QStringLiteral(": ") + parseError.errorString();
    if (!document.isObject())
        return invalid + QStringLiteral(": expected an object");
    if (document.object().isEmpty())
        return invalid;
    auto description = ModelDescription::fromJson(document.object());
    if (const auto* problem = std::get_if<QString>(&description))
        return invalid + QStringLiteral(": ") + *problem;
    return description;
}

} // namespace

std::variant<ModelDescription, QString> ModelDescriptionLoader::load(const ModelEntry& model,
                                                                     const FileSource& files) {
    const QString fileName = QStringLiteral("./") + model.configFile + QStringLiteral(".json");
    auto result = parse(model, files(fileName), fileName);
    if (const auto* error = std::get_if<QString>(&result))
        qCWarning(lcModel).noquote() << QStringLiteral("Failed to load config for ") + model.displayName +
                                            QLatin1Char(':')
                                     << *error;
    return result;
}
