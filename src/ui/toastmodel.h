#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class QTimer;

// The toasts on show, newest last: a title and optional description (text keys, translated by the view
// with the toast's values filled into their {{placeholders}}),
// a status, a place (the top of the window, or the bottom right for the mouse's own notices) and a time
// after which each closes itself. The user may close one earlier.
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
        ValuesRole
    };

    static constexpr std::chrono::milliseconds ShortDuration{2000};
    static constexpr std::chrono::milliseconds LongDuration{3000};

    // The two durations are parameters so that tests need not wait for the real ones.
    explicit ToastModel(std::chrono::milliseconds shortDuration = ShortDuration,
                        std::chrono::milliseconds longDuration = LongDuration, QObject* parent = nullptr);

    // status: "success", "error" or "info" (anything else is shown as "info"); lasting: the longer time;
    // placement: "top" or "bottomRight". Returns the toast's id.
    Q_INVOKABLE int show(const QString& title, const QString& description = {},
                         const QString& status = QStringLiteral("info"), bool lasting = false,
                         const QString& placement = QStringLiteral("top"), const QVariantMap& values = {});
    Q_INVOKABLE void close(int id);

    int count() const { return int(m_toasts.size()); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Toast {
        int id = 0;
        QString title;
        QString description;
        QString status;
        QString placement;
        QVariantMap values;
        QTimer* timer = nullptr;
    };

    std::chrono::milliseconds m_shortDuration;
    std::chrono::milliseconds m_longDuration;
    QList<Toast> m_toasts;
    int m_nextId = 1;
};
