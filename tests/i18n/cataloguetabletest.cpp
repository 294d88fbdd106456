#include "cataloguetable.h"

#include "i18n/textcatalogue.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// The two selectable catalogues must hold the texts of the reference table exactly; the program's own texts
// beyond the table must be in both.
class CatalogueTableTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cellForms_data();
    void cellForms();
    void tableIsComplete();
    void catalogueHoldsTheTableTexts_data();
    void catalogueHoldsTheTableTexts();
    void ownTextsAreInBothLanguages();

private:
    std::optional<CatalogueTable> m_table;
};

void CatalogueTableTest::initTestCase() {
    QFile file(QStringLiteral(KRV_TEST_DATA_DIR "/catalogue_table.md"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    m_table.emplace(QString::fromUtf8(file.readAll()));
    QVERIFY2(m_table->error().isEmpty(), qPrintable(m_table->error()));
}

void CatalogueTableTest::cellForms_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<std::optional<QString>>("text");

    const auto text = [](const char* utf8) { return std::optional<QString>(QString::fromUtf8(utf8)); };
    QTest::newRow("missing") << QStringLiteral("—") << true << std::optional<QString>();
    QTest::newRow("quoted") << QStringLiteral("\"Mute\"") << true << text("Mute");
    QTest::newRow("empty quotes") << QStringLiteral("\"\"") << true << text("");
    QTest::newRow("line breaks") << QStringLiteral("\"a\\nb\\nc\"") << true << text("a\nb\nc");
    QTest::newRow("quote after") << QStringLiteral("\"delete \" followed by one double-quote character")
                                 << true << text("delete \"");
    QTest::newRow("quote before") << QStringLiteral("one double-quote character followed by \"? ok\"") << true
                                  << text("\"? ok");
    QTest::newRow("unquoted") << QStringLiteral("Mute") << false << std::optional<QString>();
    QTest::newRow("open quote") << QStringLiteral("\"Mute") << false << std::optional<QString>();
    QTest::newRow("lone quote") << QStringLiteral("\"") << false << std::optional<QString>();
    QTest::newRow("bad phrase") << QStringLiteral("\"a\" followed by two quotes") << false
                                << std::optional<QString>();
}

void CatalogueTableTest::cellForms() {
    QFETCH(QString, cell);
    QFETCH(bool, valid);
    QFETCH(std::optional<QString>, text);

    std::optional<QString> parsed;
    QCOMPARE(CatalogueTable::parseCell(cell, parsed), valid);
    if (valid)
        QCOMPARE(parsed, text);
}

// A row dropped or merged by the parser would go unnoticed by the comparison alone.
void CatalogueTableTest::tableIsComplete() {
    QStringList keys;
    for (const CatalogueTable::Row& row : m_table->rows()) {
        keys.append(row.key);
        QVERIFY2(row.english || row.chinese, qPrintable(row.key));
    }
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
    QCOMPARE(m_table->texts(CatalogueTable::Column::Chinese).size(), 330);
    QCOMPARE(m_table->texts(CatalogueTable::Column::English).size(), 328);
}

void CatalogueTableTest::catalogueHoldsTheTableTexts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<CatalogueTable::Column>("column");
    QTest::newRow("en_US") << QStringLiteral("en_US") << CatalogueTable::Column::English;
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << CatalogueTable::Column::Chinese;
}

void CatalogueTableTest::catalogueHoldsTheTableTexts() {
    QFETCH(QString, code);
    QFETCH(CatalogueTable::Column, column);

    const std::optional<TextCatalogue> catalogue =
        TextCatalogue::load(QStringLiteral(":/i18n/") + code + QStringLiteral(".json"));
    QVERIFY(catalogue);
    const QHash<QString, QString> expected = m_table->texts(column);

    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        const QByteArray actual = catalogue->text(it.key()).value_or(QString()).toUtf8();
        QVERIFY2(catalogue->text(it.key()), qPrintable(it.key() + QStringLiteral(" is missing")));
        QVERIFY2(actual == it.value().toUtf8(),
                 qPrintable(QStringLiteral("%1: \"%2\" instead of \"%3\"")
                                .arg(it.key(), QString::fromUtf8(actual), it.value())));
    }
}

void CatalogueTableTest::ownTextsAreInBothLanguages() {
    const auto ownKeys = [this](const QString& code, CatalogueTable::Column column) {
        const std::optional<TextCatalogue> catalogue =
            TextCatalogue::load(QStringLiteral(":/i18n/") + code + QStringLiteral(".json"));
        const QStringList keys = catalogue ? catalogue->keys() : QStringList();
        QSet<QString> own(keys.begin(), keys.end());
        for (const QString& key : m_table->texts(column).keys())
            own.remove(key);
        return own;
    };
    // A table key the other language lacks is the table's own gap, not one of ours.
    QSet<QString> english = ownKeys(QStringLiteral("en_US"), CatalogueTable::Column::English);
    QSet<QString> chinese = ownKeys(QStringLiteral("zh_CN"), CatalogueTable::Column::Chinese);
    for (const CatalogueTable::Row& row : m_table->rows()) {
        english.remove(row.key);
        chinese.remove(row.key);
    }
    QCOMPARE(sorted(english.values()), sorted(chinese.values()));
}

QTEST_GUILESS_MAIN(CatalogueTableTest)
#include "cataloguetabletest.moc"
