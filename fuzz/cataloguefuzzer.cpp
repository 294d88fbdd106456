#include "fuzzfile.h"
#include "fuzzinput.h"
#include "i18n/textcatalogue.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The placeholder at from, "{{name}}" with no brace inside the name: its end, or -1 when there is none.
qsizetype placeholderEnd(const QString& text, qsizetype from) {
    if (!QStringView(text).sliced(from).startsWith(u"{{"))
        return -1;
    for (qsizetype at = from + 2; at < text.size(); ++at) {
        if (text.at(at) == u'}')
            return QStringView(text).sliced(at).startsWith(u"}}") ? at + 2 : -1;
        if (text.at(at) == u'{')
            return -1;
    }
    return -1;
}

// The filled text worked out by walking the text once, as a reader of the placeholders' rule would.
QString filledByHand(const QString& text, const QHash<QString, QString>& values) {
    QString filled;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = placeholderEnd(text, at);
        if (end < 0) {
            filled += text.at(at++);
            continue;
        }
        const QString name = text.sliced(at + 2, end - at - 4);
        filled += values.value(name, text.sliced(at, end - at));
        at = end;
    }
    return filled;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceProjectLogging();
    return 0;
}

// The catalogue's texts are filled with its own members as values, so that the values too are the
// fuzzer's and may look like placeholders themselves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzzFilePath(QStringLiteral("catalogue.json"));
    const QByteArray bytes = fuzzBytes(data, size);
    require(writeFuzzFile(path, bytes));
    const std::optional<TextCatalogue> catalogue = TextCatalogue::load(path);

    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    const QJsonObject object = document.object();
    const bool flatTexts =
        document.isObject() &&
        std::all_of(object.begin(), object.end(), [](const QJsonValue& v) { return v.isString(); });
    require(catalogue.has_value() == flatTexts);
    if (!catalogue)
        return 0;
    require(catalogue->size() == object.size());

    QHash<QString, QString> values;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        require(catalogue->text(it.key()) == it->toString());
        values.insert(it.key(), it->toString());
    }
    for (const QString& text : std::as_const(values))
        require(TextCatalogue::fill(text, values) == filledByHand(text, values));
    return 0;
}
