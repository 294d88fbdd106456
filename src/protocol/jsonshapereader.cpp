#include "protocol/jsonshapereader.h"

#include "protocol/jsonvalues.h"

#include <limits>

JsonShapeReader::JsonShapeReader(QJsonObject object)
    : JsonShapeReader(std::make_shared<QString>(), std::move(object), QString()) {}

JsonShapeReader::JsonShapeReader(std::shared_ptr<QString> error, QJsonObject object, QString path)
    : m_error(std::move(error)), m_object(std::move(object)), m_path(std::move(path)) {}

double JsonShapeReader::number(QAnyStringView name) {
    const QJsonValue member = value(name);
    if (!member.isDouble())
        failAt(pathOf(name), QStringLiteral("expected a number"));
    return member.toDouble();
}

std::optional<double> JsonShapeReader::numberOrNull(QAnyStringView name) {
    if (value(name).isNull())
        return std::nullopt;
    return number(name);
}

int JsonShapeReader::wholeNumber(QAnyStringView name) {
    return wholeNumberAt(value(name), pathOf(name));
}

QString JsonShapeReader::text(QAnyStringView name) {
    const QJsonValue member = value(name);
    if (!member.isString())
        failAt(pathOf(name), QStringLiteral("expected a text"));
    return member.toString();
}

bool JsonShapeReader::boolean(QAnyStringView name) {
    const QJsonValue member = value(name);
    if (!member.isBool())
        failAt(pathOf(name), QStringLiteral("expected true or false"));
    return member.toBool();
}

QList<int> JsonShapeReader::wholeNumbers(QAnyStringView name) {
    const QString listPath = pathOf(name);
    const QJsonArray list = array(value(name), listPath, -1);
    QList<int> numbers;
    for (qsizetype i = 0; i < list.size(); ++i)
        numbers.append(wholeNumberAt(list.at(i), elementPath(listPath, i)));
    return numbers;
}

JsonShapeReader JsonShapeReader::object(QAnyStringView name) {
    const QString path = pathOf(name);
    return {m_error, objectAt(value(name), path), path};
}

QString JsonShapeReader::pathOf(QAnyStringView name) const {
    return m_path.isEmpty() ? name.toString() : m_path + QLatin1Char('.') + name.toString();
}

QString JsonShapeReader::elementPath(const QString& listPath, qsizetype index) {
    return listPath + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

QJsonObject JsonShapeReader::objectAt(const QJsonValue& value, const QString& path) {
    if (!value.isObject())
        failAt(path, QStringLiteral("expected an object"));
    return value.toObject();
}

QJsonArray JsonShapeReader::array(const QJsonValue& value, const QString& path, qsizetype size) {
    if (!value.isArray()) {
        failAt(path, QStringLiteral("expected a list"));
        return {};
    }
    const QJsonArray list = value.toArray();
    if (size >= 0 && list.size() != size) {
        failAt(path, QStringLiteral("expected %1 entries, found %2").arg(size).arg(list.size()));
        return {};
    }
    return list;
}

int JsonShapeReader::wholeNumberAt(const QJsonValue& value, const QString& path) {
    const auto whole =
        JsonValues::wholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!whole || *whole != value.toDouble()) {
        failAt(path, QStringLiteral("expected a whole number"));
        return 0;
    }
    return *whole;
}

void JsonShapeReader::failAt(const QString& path, const QString& problem) {
    if (m_error->isEmpty())
        *m_error = path + QStringLiteral(": ") + problem;
}
