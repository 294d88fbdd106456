#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks a key data file against its documented shape and collects every problem with its place, so a
// failing run lists all of them at once.
class ShapeChecker {
public:
    QStringList problems;

    void checkCatalogue(const QJsonObject& root) {
        only(root, {u"systemKey"_s, u"Keyboard"_s, u"Other"_s}, {});
        for (const QString& section : {u"systemKey"_s, u"Keyboard"_s, u"Other"_s}) {
            const bool hasEntryLang = section != u"Other"_s;
            QSet<QString> functions;
            forEachGroup(root, section, [&](const QJsonObject& group, const QString& place) {
                only(group, {u"type"_s, u"name"_s, u"show"_s, u"lang"_s, u"keycodes"_s}, place);
                text(group, u"type"_s, place);
                nonEmptyText(group, u"name"_s, place);
                text(group, u"lang"_s, place);
                const QJsonValue show = group.value(u"show"_s);
                if (!show.isBool() && show != QJsonValue(1))
                    problem(place + u".show"_s, u"expected 1, true or false"_s);
                forEachEntry(group, place, [&](const QJsonObject& entry, const QString& entryPlace) {
                    QStringList members{u"name"_s, u"desc"_s, u"type"_s, u"code1"_s, u"code2"_s, u"code3"_s};
                    if (hasEntryLang) {
                        members.append(u"lang"_s);
                        text(entry, u"lang"_s, entryPlace);
                    }
                    only(entry, members, entryPlace);
                    nonEmptyText(entry, u"name"_s, entryPlace);
                    text(entry, u"desc"_s, entryPlace);
                    const QString function = buttonFunction(entry, entryPlace);
                    if (functions.contains(function))
                        problem(entryPlace, u"the codes %1 stand twice in the section"_s.arg(function));
                    functions.insert(function);
                    const bool plainKey =
                        entry.value(u"type"_s) == QJsonValue(16) && entry.value(u"code1"_s) == QJsonValue(0);
                    if (section == u"Keyboard"_s && !plainKey)
                        problem(entryPlace, u"a keyboard key has type 16 and code1 0"_s);
                });
            });
        }
    }

    void checkSystemKeys(const QJsonObject& root) {
        only(root, {u"system"_s}, {});
        QSet<QString> functions;
        forEachGroup(root, u"system"_s, [&](const QJsonObject& group, const QString& place) {
            only(group, {u"type"_s, u"lang"_s, u"keycodes"_s}, place);
            nonEmptyText(group, u"type"_s, place);
            nonEmptyText(group, u"lang"_s, place);
            forEachEntry(group, place, [&](const QJsonObject& entry, const QString& entryPlace) {
                only(entry, {u"name"_s, u"code"_s, u"lang"_s, u"type"_s, u"code1"_s, u"code2"_s, u"code3"_s},
                     entryPlace);
                nonEmptyText(entry, u"name"_s, entryPlace);
                nonEmptyText(entry, u"code"_s, entryPlace);
                nonEmptyText(entry, u"lang"_s, entryPlace);
                const QString function = buttonFunction(entry, entryPlace);
                if (functions.contains(function))
                    problem(entryPlace, u"the codes %1 stand twice"_s.arg(function));
                functions.insert(function);
            });
        });
    }

private:
    void problem(const QString& place, const QString& what) { problems.append(place + u": "_s + what); }

    void only(const QJsonObject& object, const QStringList& members, const QString& place) {
        for (const QString& key : object.keys()) {
            if (!members.contains(key))
                problem(place, u"unknown member \"%1\""_s.arg(key));
        }
        for (const QString& member : members) {
            if (!object.contains(member))
                problem(place, u"missing member \"%1\""_s.arg(member));
        }
    }

    void text(const QJsonObject& object, const QString& member, const QString& place) {
        if (object.contains(member) && !object.value(member).isString())
            problem(place + u'.' + member, u"expected a text"_s);
    }

    void nonEmptyText(const QJsonObject& object, const QString& member, const QString& place) {
        text(object, member, place);
        if (object.value(member).toString().isEmpty())
            problem(place + u'.' + member, u"expected a text that is not empty"_s);
    }

    // The entry's four codes as "type/code1/code2/code3".
    QString buttonFunction(const QJsonObject& entry, const QString& place) {
        QStringList codes;
        for (const QString& member : {u"type"_s, u"code1"_s, u"code2"_s, u"code3"_s}) {
            const QJsonValue value = entry.value(member);
            const double number = value.toDouble(-1);
            if (!value.isDouble() || number < 0 || number > 255 || number != double(int(number)))
                problem(place + u'.' + member, u"expected a whole number from 0 to 255"_s);
            codes.append(QString::number(number));
        }
        static const QSet<int> types{16, 32, 33, 48, 240};
        if (!types.contains(entry.value(u"type"_s).toInt()))
            problem(place + u".type"_s, u"not a function type a file may offer"_s);
        if (entry.value(u"code3"_s) != QJsonValue(0))
            problem(place + u".code3"_s, u"expected 0"_s);
        return codes.join(u'/');
    }

    template <typename Visit>
    void forEachGroup(const QJsonObject& root, const QString& section, Visit visit) {
        const QJsonObject object = root.value(section).toObject();
        only(object, {u"lang"_s, u"list"_s}, section);
        if (object.value(u"lang"_s) != QJsonValue(u"20000"_s))
            problem(section + u".lang"_s, u"expected \"20000\""_s);
        const QJsonArray list = object.value(u"list"_s).toArray();
        if (list.isEmpty())
            problem(section + u".list"_s, u"expected groups"_s);
        for (qsizetype g = 0; g < list.size(); ++g) {
            const QString place = u"%1.list[%2]"_s.arg(section).arg(g);
            if (!list.at(g).isObject())
                problem(place, u"expected an object"_s);
            visit(list.at(g).toObject(), place);
        }
    }

    template <typename Visit> void forEachEntry(const QJsonObject& group, const QString& place, Visit visit) {
        const QJsonArray entries = group.value(u"keycodes"_s).toArray();
        if (entries.isEmpty())
            problem(place + u".keycodes"_s, u"expected entries"_s);
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const QString entryPlace = u"%1.keycodes[%2]"_s.arg(place).arg(e);
            if (!entries.at(e).isObject())
                problem(entryPlace, u"expected an object"_s);
            visit(entries.at(e).toObject(), entryPlace);
        }
    }
};

QJsonObject readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject keyboardEntry(int usage) {
    return {{u"name"_s, u"A"_s}, {u"desc"_s, u""_s}, {u"lang"_s, u"keyboard"_s},
            {u"type"_s, 16},     {u"code1"_s, 0},    {u"code2"_s, usage},
            {u"code3"_s, 0}};
}

QJsonObject sectionOf(const QJsonArray& entries) {
    const QJsonObject group{{u"type"_s, u"keyboard"_s},
                            {u"name"_s, u"keyboard"_s},
                            {u"show"_s, true},
                            {u"lang"_s, u"keyboard"_s},
                            {u"keycodes"_s, entries}};
    return {{u"lang"_s, u"20000"_s}, {u"list"_s, QJsonArray{group}}};
}

// A small catalogue of the documented shape whose Keyboard section holds the given entries.
QJsonObject catalogueWithKeys(const QJsonArray& keys) {
    QJsonObject other = keyboardEntry(4);
    other.remove(u"lang"_s);
    other[u"code1"_s] = 1;
    return {{u"systemKey"_s, sectionOf({keyboardEntry(5)})},
            {u"Keyboard"_s, sectionOf(keys)},
            {u"Other"_s, sectionOf({other})}};
}

} // namespace

class KeyDataShapeTest : public QObject {
    Q_OBJECT

private slots:
    void catalogueFiles_data();
    void catalogueFiles();
    void systemKeyFile();
    void checkerFindsFaults_data();
    void checkerFindsFaults();
};

void KeyDataShapeTest::catalogueFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("newKeyInfos.json") << u":/data/newKeyInfos.json"_s;
    QTest::newRow("keyinfos.json") << u":/data/keyinfos.json"_s;
}

void KeyDataShapeTest::catalogueFiles() {
    QFETCH(QString, path);
    const QJsonObject root = readObject(path);
    QVERIFY2(!root.isEmpty(), qPrintable(path));
    ShapeChecker checker;
    checker.checkCatalogue(root);
    QCOMPARE(checker.problems, QStringList());
}

void KeyDataShapeTest::systemKeyFile() {
    const QJsonObject root = readObject(u":/data/keys.json"_s);
    QVERIFY(!root.isEmpty());
    ShapeChecker checker;
    checker.checkSystemKeys(root);
    QCOMPARE(checker.problems, QStringList());
}

void KeyDataShapeTest::checkerFindsFaults_data() {
    QTest::addColumn<QJsonObject>("catalogue");
    QTest::addColumn<QStringList>("problems");

    const QString key = u"Keyboard.list[0].keycodes[1]"_s;
    QJsonObject entry = keyboardEntry(7);
    QTest::newRow("sound") << catalogueWithKeys({keyboardEntry(4), entry}) << QStringList();
    QTest::newRow("usage twice") << catalogueWithKeys({keyboardEntry(4), keyboardEntry(4)})
                                 << QStringList{key + u": the codes 16/0/4/0 stand twice in the section"_s};
    entry[u"code2"_s] = 256;
    QTest::newRow("code above a byte")
        << catalogueWithKeys({keyboardEntry(4), entry})
        << QStringList{key + u".code2: expected a whole number from 0 to 255"_s};
    entry = keyboardEntry(7);
    entry[u"code3"_s] = 3;
    QTest::newRow("code3 set") << catalogueWithKeys({keyboardEntry(4), entry})
                               << QStringList{key + u".code3: expected 0"_s};
    entry = keyboardEntry(7);
    entry[u"type"_s] = 112;
    QTest::newRow("macro") << catalogueWithKeys({keyboardEntry(4), entry})
                           << QStringList{key + u".type: not a function type a file may offer"_s,
                                          key + u": a keyboard key has type 16 and code1 0"_s};
    entry = keyboardEntry(7);
    entry.remove(u"desc"_s);
    QTest::newRow("description missing")
        << catalogueWithKeys({keyboardEntry(4), entry}) << QStringList{key + u": missing member \"desc\""_s};
    entry = keyboardEntry(7);
    entry[u"colour"_s] = u"red"_s;
    QTest::newRow("unknown member") << catalogueWithKeys({keyboardEntry(4), entry})
                                    << QStringList{key + u": unknown member \"colour\""_s};
    QJsonObject catalogue = catalogueWithKeys({keyboardEntry(4)});
    QJsonObject section = catalogue[u"Keyboard"_s].toObject();
    QJsonArray groups = section[u"list"_s].toArray();
    QJsonObject group = groups[0].toObject();
    group[u"show"_s] = u"yes"_s;
    groups[0] = group;
    section[u"list"_s] = groups;
    catalogue[u"Keyboard"_s] = section;
    QTest::newRow("show as text") << catalogue
                                  << QStringList{u"Keyboard.list[0].show: expected 1, true or false"_s};
}

// The checker is a test's only oracle: it has to see each kind of fault it claims to look for.
void KeyDataShapeTest::checkerFindsFaults() {
    QFETCH(QJsonObject, catalogue);
    QFETCH(QStringList, problems);
    ShapeChecker checker;
    checker.checkCatalogue(catalogue);
    QCOMPARE(checker.problems, problems);
}

QTEST_GUILESS_MAIN(KeyDataShapeTest)
#include "keydatashapetest.moc"
