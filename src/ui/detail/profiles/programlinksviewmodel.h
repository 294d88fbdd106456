#pragma once

#include "session/recordref.h"
#include "session/rules/programchoices.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ForegroundWatcher;
class ProfileStore;
class ProgramChoiceListModel;

// The "Link to programs…" dialog of one profile: the programs that have a window now and the profile's own
// links, to tick, and a name typed for a program with no window open. The ticks stay in the dialog until
// it is confirmed; then what was ticked is linked and what was unticked unlinked, in one change on the list
// as stored, so a link another program made meanwhile stays. Refusals come back as a catalogue key with
// its values ({"key", "values"}; empty when there is none), for the dialog to show in the current language.
class ProgramLinksViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the profile panel's view model")
    Q_MOC_INCLUDE("ui/detail/profiles/programchoicelistmodel.h")
    Q_PROPERTY(ProgramChoiceListModel* choices READ choices CONSTANT)
    // Whether the desktop tells which window is in front; without it links are kept but switch nothing.
    Q_PROPERTY(bool following READ following NOTIFY followingChanged)
    // Some tick differs from what is stored.
    Q_PROPERTY(bool edited READ edited NOTIFY editedChanged)

public:
    // How the desktop names a program's window: its desktop entry's name in the current language and its
    // icon; empty texts where it has none.
    struct Label {
        QString name;
        QString icon;
    };
    // The label of each window, in their order; asked once each time the dialog opens.
    using Labels = std::function<QList<Label>(const QList<ForegroundProgram>& windows)>;

    ProgramLinksViewModel(ProfileStore& store, QObject* parent = nullptr);

    // The programs with windows come from the watcher, named as labels names them. Without a watcher the
    // dialog offers the profile's own links and the name field.
    void followPrograms(ForegroundWatcher* watcher, Labels labels);

    ProgramChoiceListModel* choices() const { return m_choices; }
    bool following() const;
    bool edited() const;

    // Starts the dialog afresh for the profile; false when it has gone.
    Q_INVOKABLE bool openFor(const QString& profileId, const QString& profileName);
    Q_INVOKABLE void setTicked(const QString& link, bool ticked);
    // The name as typed: why it cannot be added, or empty (also while it is empty).
    Q_INVOKABLE QVariantMap nameError(const QString& name) const;
    // Adds the name, ticked, or ticks the line that has it already; the refusal, or empty once added.
    Q_INVOKABLE QVariantMap add(const QString& name);
    // Confirm: the refusal, or empty once the links are stored.
    Q_INVOKABLE QVariantMap apply();

signals:
    void followingChanged();
    void editedChanged();

private:
    void show(const QList<ProgramChoice>& choices);
    QList<ProgramChoice> current() const;
    QStringList ticked() const;

    ProfileStore& m_store;
    ProgramChoiceListModel* m_choices;
    QPointer<ForegroundWatcher> m_watcher;
    Labels m_labels;
    RecordRef m_profile;
    QList<ForegroundProgram> m_windows;
    QList<Label> m_windowLabels;
    // The links as they were when the dialog opened: what the ticks are compared with.
    QStringList m_opened;
};
