#pragma once

#include "hid/scheduler.h"
#include "ui/shell/toastdescription.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

class QQmlEngine;

// The toasts on show, newest last, each as its description tells: shown after its delay, at the top of the
// window or at the bottom right (for the mouse's own notices), closing itself after the short or the long
// time. The user may close a closable one earlier.
class ToastModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        DescriptionRole,
        StatusRole,
        PlacementRole,
        ValuesRole,
        ClosableRole,
        CheckMarkRole,
        SchemeRole,
        TopOffsetRole
    };

    static constexpr std::chrono::milliseconds ShortDuration{2000};
    static constexpr std::chrono::milliseconds LongDuration{3000};

    // The two durations are parameters so that tests need not wait for the real ones; scheduler: the
    // clock of the delays and the durations.
    explicit ToastModel(std::chrono::milliseconds shortDuration = ShortDuration,
                        std::chrono::milliseconds longDuration = LongDuration,
                        Scheduler& scheduler = Scheduler::system(), QObject* parent = nullptr);

    // The engine's toasts, the ones its screens show; none without an engine.
    static ToastModel* of(QQmlEngine* engine);

    // Returns the toast's id, valid from now on, also while the toast waits for its delay.
    int show(const ToastDescription& description);
    // The same from QML, with the fields of ToastDescription::fromVariantMap.
    Q_INVOKABLE int show(const QVariantMap& description);
    // Closes the toast, or cancels it while it still waits to appear.
    Q_INVOKABLE void close(int id);

    int count() const { return int(m_shown.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Toast {
        int id = 0;
        ToastDescription description;
        // Falls due first at the end of the delay, then at the end of the toast's time.
        std::shared_ptr<Scheduler::Call> due;
    };

    void appear(int id);

    Scheduler& m_scheduler;
    std::chrono::milliseconds m_shortDuration;
    std::chrono::milliseconds m_longDuration;
    QList<Toast> m_waiting;
    QList<Toast> m_shown;
    int m_nextId = 1;
};
