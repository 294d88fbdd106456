/*
 * Keeps the ticks of one profile's link dialog apart from the store until they are applied.
 * openFor sets the starting point from the stored links and the open windows. setTicked and add
 * copy the choices out of the list model, change the copy and pass it to show, which writes it
 * back with labels, so the model is the one place that holds the ticks. edited and apply compare
 * those ticks with m_opened. openFor has to succeed first, because nameError and apply work on
 * m_profile.
 */
#include "ui/detail/profiles/programlinksviewmodel.h"

#include "session/foreground/foregroundwatcher.h"
#include "session/profilestore.h"
#include "session/rules/programlinks.h"
#include "ui/detail/profiles/programchoicelistmodel.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QVariantMap refusal(const Failure& failure) {
    return {{QStringLiteral("key"), failure.key}, {QStringLiteral("values"), failure.values}};
}

// The names of the first list that the second does not hold.
QStringList missingFrom(const QStringList& names, const QStringList& other) {
    QStringList missing;
    for (const QString& name : names)
        if (!ProgramLinks::holds(other, name))
            missing.append(name);
    return missing;
}

} // namespace

ProgramLinksViewModel::ProgramLinksViewModel(ProfileStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_choices(new ProgramChoiceListModel(this)) {}

void ProgramLinksViewModel::followPrograms(ForegroundWatcher* watcher, Labels labels) {
    // The old connections go first; otherwise a replaced watcher would still emit followingChanged
    // here, and passing the same watcher twice would emit it twice for one change.
    if (m_watcher)
        disconnect(m_watcher, nullptr, this, nullptr);
    m_watcher = watcher;
    m_labels = std::move(labels);
    if (watcher)
        connect(watcher, &ForegroundWatcher::changed, this, [this] { emit followingChanged(); });
    emit followingChanged();
}

bool ProgramLinksViewModel::following() const {
    return m_watcher && m_watcher->unavailableReason().isEmpty();
}

bool ProgramLinksViewModel::edited() const {
    const QStringList now = ticked();
    // Both directions are needed: the first finds links newly ticked, the second links unticked.
    // Swapping one link for another shows up in both.
    return !missingFrom(now, m_opened).isEmpty() || !missingFrom(m_opened, now).isEmpty();
}

bool ProgramLinksViewModel::openFor(const QString& profileId, const QString& profileName) {
    const RecordRef profile{profileId, profileName};
    const std::optional<ProfileRecord> record = m_store.find(profile);
    // Nothing has been assigned yet, so a profile that is not found leaves the dialog's earlier
    // state as it was.
    if (!record)
        return false;
    m_profile = profile;
    m_opened = record->links;
    m_windows.clear();
    // The configurator's own window is no game to follow.
    if (m_watcher)
        for (const ForegroundProgram& window : m_watcher->programsWithWindows())
            if (window.pid != QCoreApplication::applicationPid())
                m_windows.append(window);
    // Asked only once m_windows is complete, because show pairs a label with its window by
    // position.
    m_windowLabels = m_labels ? m_labels(m_windows) : QList<Label>();
    show(ProgramChoices::offered(m_store.profiles(), profile, m_windows));
    return true;
}

void ProgramLinksViewModel::setTicked(const QString& link, bool ticked) {
    QList<ProgramChoice> choices = current();
    // A line held by another profile keeps its tick whatever is asked. The loop does not stop at
    // the first match.
    for (ProgramChoice& choice : choices)
        if (choice.heldBy.isEmpty() && ProgramLinks::same(choice.link, link))
            choice.ticked = ticked;
    show(choices);
}

QVariantMap ProgramLinksViewModel::nameError(const QString& name) const {
    if (name.trimmed().isEmpty())
        return {};
    const std::variant<QString, Failure> program = ProgramLinks::normalized(name);
    if (const auto* invalid = std::get_if<Failure>(&program))
        return refusal(*invalid);
    const QString& linked = std::get<QString>(program);
    if (const std::optional<ProfileRecord> holder =
            ProgramLinks::holder(m_store.profiles(), m_profile, linked))
        return refusal(ProgramLinks::taken(linked, holder->name));
    return {};
}

QVariantMap ProgramLinksViewModel::add(const QString& name) {
    // An empty refusal means either a good name or a blank one, so blank is tested again. Past
    // this point the name has been normalized without a Failure, which the std::get below relies
    // on.
    if (const QVariantMap refused = nameError(name); !refused.isEmpty() || name.trimmed().isEmpty())
        return refused;
    const QString link = std::get<QString>(ProgramLinks::normalized(name));
    QList<ProgramChoice> choices = current();
    const auto offered = std::find_if(choices.begin(), choices.end(), [&link](const ProgramChoice& choice) {
        return ProgramLinks::same(choice.link, link);
    });
    // A name that is already offered ticks its line rather than adding a second line for the same
    // link.
    if (offered != choices.end())
        offered->ticked = true;
    else
        choices.append({link, ProgramChoices::windowOf(link, m_windows), true, {}});
    show(choices);
    return {};
}

QVariantMap ProgramLinksViewModel::apply() {
    const QStringList now = ticked();
    // With a and b ticked and b and c in m_opened, linked is a and unlinked is c; b is in neither
    // list and is not passed to the store.
    const QStringList linked = missingFrom(now, m_opened);
    const QStringList unlinked = missingFrom(m_opened, now);
    if (linked.isEmpty() && unlinked.isEmpty())
        return {};
    if (const Outcome failure = m_store.relink(m_profile, linked, unlinked))
        return refusal(*failure);
    // Reached only when relink reports no failure. The applied ticks become the new point of
    // comparison, so edited is false until a tick changes again; after a refusal m_opened and the
    // ticks stay as they were.
    m_opened = now;
    emit editedChanged();
    return {};
}

void ProgramLinksViewModel::show(const QList<ProgramChoice>& choices) {
    QList<ProgramChoiceListModel::Line> lines;
    for (const ProgramChoice& choice : choices) {
        // The window's position in m_windows is also its label's position. A choice without a
        // window, or with one that is not in the list, gives -1, and a short label list fails the
        // second test: position 2 with only two labels gets an empty label, as -1 does.
        const qsizetype window = choice.window ? m_windows.indexOf(*choice.window) : -1;
        const Label label =
            window >= 0 && window < m_windowLabels.size() ? m_windowLabels.at(window) : Label{};
        lines.append({choice, label.name, label.icon});
    }
    m_choices->setLines(lines);
    emit editedChanged();
}

QList<ProgramChoice> ProgramLinksViewModel::current() const {
    QList<ProgramChoice> choices;
    for (const ProgramChoiceListModel::Line& line : m_choices->lines())
        choices.append(line.choice);
    return choices;
}

QStringList ProgramLinksViewModel::ticked() const {
    QStringList links;
    for (const ProgramChoiceListModel::Line& line : m_choices->lines())
        if (line.choice.ticked)
            links.append(line.choice.link);
    return links;
}
