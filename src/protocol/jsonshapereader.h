#pragma once

#include <QAnyStringView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// Reads the members of a JSON object whose shape is fixed, and remembers the first member that is
// missing or of another type by its path ("keysLayout[2].keyTop: expected a number"). Readers of nested
// objects share that memory; after a failure they return neutral values, so parsing runs to the end and
// is judged once.
class JsonShapeReader {
public:
    explicit JsonShapeReader(QJsonObject object);

    bool ok() const { return m_error->isEmpty(); }
    QString error() const { return *m_error; }
    const QJsonObject& json() const { return m_object; }

    double number(QAnyStringView name);
    std::optional<double> numberOrNull(QAnyStringView name);
    int wholeNumber(QAnyStringView name);
    QString text(QAnyStringView name);
    bool boolean(QAnyStringView name);
    QList<int> wholeNumbers(QAnyStringView name);
    JsonShapeReader object(QAnyStringView name);

    // Each entry of the list, an object, through read(JsonShapeReader&); size -1 accepts any length.
    template <typename Read> auto objects(QAnyStringView name, qsizetype size, Read read) {
        QList<decltype(read(std::declval<JsonShapeReader&>()))> result;
        const QString listPath = pathOf(name);
        const QJsonArray list = array(m_object.value(name.toString()), listPath, size);
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString entryPath = elementPath(listPath, i);
            JsonShapeReader entry(m_error, objectAt(list.at(i), entryPath), entryPath);
            result.append(read(entry));
        }
        return result;
    }

    // Records a problem of the object itself.
    void fail(const QString& problem) { failAt(m_path, problem); }

private:
    JsonShapeReader(std::shared_ptr<QString> error, QJsonObject object, QString path);

    QString pathOf(QAnyStringView name) const;
    static QString elementPath(const QString& listPath, qsizetype index);
    QJsonValue value(QAnyStringView name) const { return m_object.value(name.toString()); }
    QJsonObject objectAt(const QJsonValue& value, const QString& path);
    QJsonArray array(const QJsonValue& value, const QString& path, qsizetype size);
    int wholeNumberAt(const QJsonValue& value, const QString& path);
    void failAt(const QString& path, const QString& problem);

    std::shared_ptr<QString> m_error;
    QJsonObject m_object;
    QString m_path;
};
