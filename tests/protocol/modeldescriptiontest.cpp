#include "protocol/datafiletable.h"
#include "protocol/modeldescriptionloader.h"
#include "protocol/modeltable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

ModelDescription described(const std::variant<ModelDescription, QString>& result) {
    if (const auto* error = std::get_if<QString>(&result))
        qWarning("%s", qPrintable(*error));
    return std::get<ModelDescription>(result);
}

QJsonObject supportedModelJson() {
    return QJsonDocument::fromJson(*DataFileTable::read(QStringLiteral("./mouse_info_k512.json"))).object();
}

// A loader whose only data file holds the given bytes.
ModelDescriptionLoader::FileSource oneFile(const QByteArray& bytes) {
    return [bytes](const QString& name) -> std::optional<QByteArray> {
        if (name == QLatin1String("./mouse_info_k512.json"))
            return bytes;
        return std::nullopt;
    };
}

} // namespace

class ModelDescriptionTest : public QObject {
    Q_OBJECT

private slots:
    void findsTheModelByProductName_data() {
        QTest::addColumn<QString>("productName");
        QTest::newRow("the mouse") << "KRV512QX";
        QTest::newRow("the receiver") << "USB DONGLE";
        QTest::newRow("name holding the id") << "Gaming KRV512QX Wireless";
        QTest::newRow("empty") << "";
        QTest::newRow("the other file's model") << "Q7";
        QTest::newRow("the other file's name") << "mouse_info_r215";
    }

    void findsTheModelByProductName() {
        QFETCH(QString, productName);
        const ModelEntry model = ModelTable::findModel(productName);
        QCOMPARE(model, (ModelEntry{QStringLiteral("KRV512QX"), QStringLiteral("KRV512QX"),
                                    QStringLiteral("mouse_info_k512")}));
        QCOMPARE(model, ModelTable::defaultModel());
        QCOMPARE(ModelTable::modelTable(), QList<ModelEntry>{model});
    }

    void dataFilesAreEmbedded() {
        QCOMPARE(
            DataFileTable::dataFileTable(),
            (QStringList{QStringLiteral("./keyinfos.json"), QStringLiteral("./keys.json"),
                         QStringLiteral("./mouse_info_k512.json"), QStringLiteral("./mouse_info_r215.json"),
                         QStringLiteral("./newKeyInfos.json")}));
        for (const QString& name : DataFileTable::dataFileTable()) {
            const std::optional<QByteArray> bytes = DataFileTable::read(name);
            QVERIFY2(bytes && !bytes->isEmpty(), qPrintable(name));
        }
        QCOMPARE(DataFileTable::read(QStringLiteral("./unknown.json")), std::nullopt);
        QCOMPARE(DataFileTable::read(QStringLiteral("mouse_info_k512.json")), std::nullopt);
    }

    void loadsTheSupportedModel() {
        const ModelDescription model =
            described(ModelDescriptionLoader::load(ModelTable::findModel(QStringLiteral("USB DONGLE"))));
        QCOMPARE(model.name, QStringLiteral("KRV512"));

        QCOMPARE(model.defaultProfile.mouseKeys.size(), 5);
        const MouseKey& backward = model.defaultProfile.mouseKeys[3];
        QCOMPARE(backward.keyName, QStringLiteral("backward"));
        QCOMPARE(backward.lang, QStringLiteral("107"));
        QCOMPARE(backward.index, 3);
        QCOMPARE(backward.function(), (ButtonFunction{32, 8, 0, 0}));
        QCOMPARE(model.defaultProfile.mouseKeys[4].function(), (ButtonFunction{32, 16, 0, 0}));

        QCOMPARE(model.dpiConfig.max, 12000);
        QCOMPARE(model.dpiConfig.min, 200);
        QCOMPARE(model.dpiConfig.defaultCount, 6);
        QCOMPARE(model.dpiConfig.defaultSelected, 1);
        QCOMPARE(model.dpiConfig.sliderMarks.size(), 13);
        QCOMPARE(model.dpiConfig.sliderMarks.last(), 12000);

        QCOMPARE(model.dpi.size(), 6);
        QCOMPARE(model.dpi[5], (DpiLevel{QStringLiteral("5"), 5, 12000, QStringLiteral("#800080"),
                                         QStringLiteral("#8000801a")}));

        QCOMPARE(model.keysLayout.size(), 5);
        const KeyLayout& left = model.keysLayout[0];
        QCOMPARE(left.keyLeft, std::nullopt);
        QCOMPARE(left.keyRight, std::optional(295.0));
        QCOMPARE(left.line2Rotate, 26.0);
        QCOMPARE(model.keysLayout[1].keyLeft, std::optional(290.0));
        QCOMPARE(model.keysLayout[4].keyDotTop, 199.0);

        MouseConfig config;
        config.dpi_index = 1;
        config.dpi2_value = 1200;
        config.dpi3_value = 1600;
        config.dpi5_value = 6400;
        config.sensor_flag = 0;
        QCOMPARE(model.defaultProfile.defaultConfig, config);

        QCOMPARE(model.light.size(), 3);
        QCOMPARE(model.light[1].value, 281);
        QVERIFY(model.light[1].brightness && !model.light[0].color);
        QCOMPARE(model.reportRate.value(QStringLiteral("2.4G")), (QList<int>{125, 250, 500, 1000}));
    }

    // Never selected, but it shares the format.
    void otherModelFileHasTheSameFormat() {
        const ModelDescription model = described(ModelDescriptionLoader::load(
            {QStringLiteral("Q7"), QStringLiteral("Q7"), QStringLiteral("mouse_info_r215")}));
        QCOMPARE(model.name, QStringLiteral("Q7"));
        QCOMPARE(model.dpiConfig.max, 8000);
    }

    void loadsAnewOnEveryCall() {
        QByteArray bytes = QJsonDocument(supportedModelJson()).toJson();
        const auto source = [&bytes](const QString&) -> std::optional<QByteArray> { return bytes; };
        QCOMPARE(described(ModelDescriptionLoader::load(ModelTable::defaultModel(), source)).name,
                 QStringLiteral("KRV512"));
        bytes.replace("\"KRV512\"", "\"KRV512B\"");
        QCOMPARE(described(ModelDescriptionLoader::load(ModelTable::defaultModel(), source)).name,
                 QStringLiteral("KRV512B"));
    }

    void failsClearly_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");

        const auto changed = [](const std::function<void(QJsonObject&)>& change) {
            QJsonObject json = supportedModelJson();
            change(json);
            return QJsonDocument(json).toJson();
        };
        const QString invalid = QStringLiteral("Invalid config file format for KRV512QX");

        QTest::newRow("empty file") << QByteArray() << invalid;
        QTest::newRow("blank file") << QByteArray(" \n") << invalid;
        QTest::newRow("empty object") << QByteArray("{}") << invalid;
        QTest::newRow("list") << QByteArray("[1, 2]") << invalid + QStringLiteral(": expected an object");
        QTest::newRow("keysLayout member of another type") << changed([](QJsonObject& json) {
            QJsonArray layout = json[QStringLiteral("keysLayout")].toArray();
            QJsonObject third = layout[2].toObject();
            third[QStringLiteral("keyTop")] = QStringLiteral("75");
            layout[2] = third;
            json[QStringLiteral("keysLayout")] = layout;
        }) << invalid + QStringLiteral(": keysLayout[2].keyTop: expected a number");
        QTest::newRow("both label positions")
            << changed([](QJsonObject& json) {
                   QJsonArray layout = json[QStringLiteral("keysLayout")].toArray();
                   QJsonObject first = layout[0].toObject();
                   first[QStringLiteral("keyLeft")] = 10;
                   layout[0] = first;
                   json[QStringLiteral("keysLayout")] = layout;
               })
            << invalid + QStringLiteral(
                             ": keysLayout[0]: expected a number in exactly one of keyLeft and keyRight");
        QTest::newRow("four buttons") << changed([](QJsonObject& json) {
            QJsonObject profile = json[QStringLiteral("DefaultProfile")].toObject();
            QJsonArray keys = profile[QStringLiteral("mouseKeys")].toArray();
            keys.removeLast();
            profile[QStringLiteral("mouseKeys")] = keys;
            json[QStringLiteral("DefaultProfile")] = profile;
        }) << invalid + QStringLiteral(": DefaultProfile.mouseKeys: expected 5 entries, found 4");
        QTest::newRow("configuration member missing") << changed([](QJsonObject& json) {
            QJsonObject profile = json[QStringLiteral("DefaultProfile")].toObject();
            QJsonObject config = profile[QStringLiteral("defaultConfig")].toObject();
            config.remove(QStringLiteral("dpi3_value"));
            profile[QStringLiteral("defaultConfig")] = config;
            json[QStringLiteral("DefaultProfile")] = profile;
        }) << invalid + QStringLiteral(": DefaultProfile.defaultConfig: expected a configuration record");
        QTest::newRow("slider mark not whole") << changed([](QJsonObject& json) {
            QJsonObject range = json[QStringLiteral("dpiConfig")].toObject();
            range[QStringLiteral("sliderMarks")] = QJsonArray{200, 1000.5};
            json[QStringLiteral("dpiConfig")] = range;
        }) << invalid + QStringLiteral(": dpiConfig.sliderMarks[1]: expected a whole number");
        QTest::newRow("dpi levels missing")
            << changed([](QJsonObject& json) { json.remove(QStringLiteral("dpi")); })
            << invalid + QStringLiteral(": dpi: expected a list");
    }

    void failsClearly() {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Failed to load config for KRV512QX: ")));
        const auto result = ModelDescriptionLoader::load(ModelTable::defaultModel(), oneFile(file));
        QVERIFY(std::holds_alternative<QString>(result));
        QCOMPARE(std::get<QString>(result), error);
    }

    void failsOnTextThatIsNotJson() {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Failed to load config for KRV512QX: ")));
        const auto result = ModelDescriptionLoader::load(ModelTable::defaultModel(), oneFile("{\"name\": "));
        QVERIFY(std::get<QString>(result).startsWith(
            QStringLiteral("Invalid config file format for KRV512QX: ")));
    }

    void failsWithoutTheDataFile() {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Failed to load config for Other: ")));
        const auto result = ModelDescriptionLoader::load(
            {QStringLiteral("X"), QStringLiteral("Other"), QStringLiteral("mouse_info_x")});
        QCOMPARE(std::get<QString>(result), QStringLiteral("No data file ./mouse_info_x.json"));
    }
};

QTEST_GUILESS_MAIN(ModelDescriptionTest)
#include "modeldescriptiontest.moc"
