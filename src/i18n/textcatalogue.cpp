#include "i18n/textcatalogue.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcCatalogue, "krv.i18n")

std::optional<TextCatalogue> TextCatalogue::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCatalogue) << "cannot open catalogue" << path;
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qCWarning(lcCatalogue) << "catalogue is not a JSON object" << path << error.errorString();
        return std::nullopt;
    }
    TextCatalogue catalogue;
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it->isString()) {
            qCWarning(lcCatalogue) << "catalogue member is not a text" << path << it.key();
            return std::nullopt;
        }
        catalogue.m_texts.insert(it.key(), it->toString());
    }
    return catalogue;
}

std::optional<QString> TextCatalogue::text(const QString& key) const {
    const auto it = m_texts.constFind(key);
    if (it == m_texts.constEnd())
        return std::nullopt;
    return *it;
}

// One pass over the text, so that a value which itself looks like a placeholder is inserted as it is.
QString TextCatalogue::fill(QString text, const QHash<QString, QString>& values) {
    if (values.isEmpty())
        return text;
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    QString filled;
    qsizetype copied = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const auto value = values.constFind(match.captured(1));
        if (value == values.constEnd())
            continue;
        filled += QStringView(text).sliced(copied, match.capturedStart() - copied);
        filled += *value;
        copied = match.capturedEnd();
    }
    filled += QStringView(text).sliced(copied);
    return filled;
}
