#include "protocol/jsontextwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

// The characters JSON texts escape are all ASCII, so they can be found in the UTF-8 bytes.
bool needsEscape(char byte) {
    return uchar(byte) < 0x20 || byte == '"' || byte == '\\';
}

// The letter after the backslash of a character with a short escape; 0 for one written as \u00XX.
char shortEscape(char byte) {
    switch (byte) {
    case '"':
    case '\\':
        return byte;
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

char hexDigit(int value) {
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// QJsonDocument writes a character outside the basic plane in UTF-8 and an unpaired surrogate as an
// escape, which UTF-8 cannot hold: such rare texts take its own way.
void appendThroughDocument(QByteArray& out, const QString& text) {
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(list).sliced(1, list.size() - 2);
}

} // namespace

void JsonTextWriter::appendText(QByteArray& out, const QString& text) {
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
        appendThroughDocument(out, text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    // Counted first, so that the escaped text is written into room made once: a stored list holds a
    // quote every few characters.
    qsizetype longer = 0;
    for (const char byte : utf8) {
        if (needsEscape(byte))
            longer += shortEscape(byte) ? 1 : 5;
    }
    const qsizetype start = out.size();
    out.resize(start + utf8.size() + longer + 2);
    char* cursor = out.data() + start;
    *cursor++ = '"';
    for (const char byte : utf8) {
        if (!needsEscape(byte)) {
            *cursor++ = byte;
        } else if (const char letter = shortEscape(byte)) {
            *cursor++ = '\\';
            *cursor++ = letter;
        } else {
            for (const char c :
                 {'\\', 'u', '0', '0', hexDigit(uchar(byte) >> 4), hexDigit(uchar(byte) & 0xf)})
                *cursor++ = c;
        }
    }
    *cursor = '"';
}

QByteArray JsonTextWriter::object(const Members& members) {
    JsonTextWriter writer;
    writer.beginEntry();
    members(writer);
    writer.m_out += '}';
    return writer.m_out;
}

void JsonTextWriter::text(const QString& name, const QString& value) {
    this->name(name);
    appendText(m_out, value);
}

void JsonTextWriter::number(const QString& name, qint64 value) {
    this->name(name);
    m_out += QByteArray::number(value);
}

void JsonTextWriter::boolean(const QString& name, bool value) {
    this->name(name);
    m_out += value ? QByteArrayView("true") : QByteArrayView("false");
}

void JsonTextWriter::texts(const QString& name, const QStringList& values) {
    this->name(name);
    m_out += '[';
    for (const QString& value : values) {
        separate();
        appendText(m_out, value);
    }
    m_out += ']';
}

void JsonTextWriter::object(const QString& name, const Members& members) {
    this->name(name);
    m_out += '{';
    members(*this);
    m_out += '}';
}

void JsonTextWriter::objects(const QString& name, qsizetype count, const Entry& entry) {
    this->name(name);
    entries(count, entry);
}

void JsonTextWriter::entries(qsizetype count, const Entry& entry) {
    m_out += '[';
    for (qsizetype i = 0; i < count; ++i) {
        beginEntry();
        entry(i, *this);
        m_out += '}';
    }
    m_out += ']';
}

// A member or an entry follows another one unless it opens its object or list.
void JsonTextWriter::separate() {
    if (!m_out.isEmpty() && m_out.back() != '{' && m_out.back() != '[')
        m_out += ',';
}

void JsonTextWriter::name(const QString& name) {
    separate();
    appendText(m_out, name);
    m_out += ':';
}

void JsonTextWriter::beginEntry() {
    separate();
    m_out += '{';
}
