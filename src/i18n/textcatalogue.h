#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// One language's texts: a flat JSON object of text keys to texts. Keys are whole texts: "." and "_"
// inside them mean nothing.
class TextCatalogue {
public:
    TextCatalogue() = default;

    // Reads a catalogue file; nullopt when the file is missing or not a flat object of texts.
    static std::optional<TextCatalogue> load(const QString& path);

    std::optional<QString> text(const QString& key) const;
    QStringList keys() const { return m_texts.keys(); }
    qsizetype size() const { return m_texts.size(); }

    // The text with every {{name}} replaced by the value of the same name; unknown names stay as they are.
    static QString fill(QString text, const QHash<QString, QString>& values);

private:
    QHash<QString, QString> m_texts;
};
