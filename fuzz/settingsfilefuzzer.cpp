#include "fuzzfile.h"
#include "fuzzinput.h"
#include "session/settingslayout.h"
#include "session/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString GivenKey = QStringLiteral("fuzz.given");

// The text members a readable file holds: the values the store must not lose.
QJsonObject textMembers(const QJsonObject& object) {
    QJsonObject texts;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it->isString())
            texts.insert(it.key(), *it);
    }
    return texts;
}

bool holdsAll(const SettingsStore& store, const QJsonObject& texts) {
    for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
        if (store.get(it.key()) != it->toString())
            return false;
    }
    return true;
}

// The folder, backups and set-aside files of earlier inputs would pile up and slow every later look for a
// free name.
void removeEarlierFiles(const QString& formerPath) {
    QDir(SettingsLayout::folderOf(formerPath)).removeRecursively();
    QDir folder = QFileInfo(formerPath).dir();
    const QStringList aside = folder.entryList({QFileInfo(formerPath).fileName() + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden);
    for (const QString& name : aside)
        folder.remove(name);
}

QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The store's notices and watcher need an event loop's application.
    new QCoreApplication(*argc, *argv);
    silenceProjectLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The single file older versions kept, which the store reads and moves into its folder: any text
    // members a user or an older version left there reach the folder's files.
    const QString path = fuzzFilePath(QStringLiteral("settings.json"));
    const QByteArray bytes = fuzzBytes(data, size);
    removeEarlierFiles(path);
    require(writeFuzzFile(path, bytes));

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject kept = textMembers(document.object());
    const bool readable = error.error == QJsonParseError::NoError && document.isObject() &&
                          kept.size() == document.object().size();
    const bool blank = bytes.trimmed().isEmpty();
    {
        SettingsStore store(path);
        require(holdsAll(store, kept));
        // An unreadable file is kept byte for byte, never overwritten in place.
        if (readable || blank) {
            require(store.setAsidePath().isEmpty());
        } else {
            require(!store.setAsidePath().isEmpty());
            require(fileContent(store.setAsidePath()) == bytes);
        }
        require(!QFileInfo::exists(path));

        const QString given = QString::fromUtf8(bytes);
        store.set(GivenKey, given);
        require(store.get(GivenKey) == given);
        require(!store.unsaved().has_value());
        QCoreApplication::sendPostedEvents();
    }
    // What the store wrote reads back whole in the next program that opens the file.
    const SettingsStore reopened(path);
    require(reopened.setAsidePath().isEmpty());
    require(reopened.get(GivenKey) == QString::fromUtf8(bytes));
    QJsonObject expected = kept;
    expected.remove(GivenKey);
    require(holdsAll(reopened, expected));
    QCoreApplication::sendPostedEvents();
    return 0;
}
