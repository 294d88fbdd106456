#pragma once

#include "session/foreground/foregroundprogram.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// Which program's window is the active one, followed as the desktop tells it (no polling). Each platform
// builds its own; create() gives the one this build was made for.
class ForegroundWatcher : public QObject {
    Q_OBJECT

public:
    static std::unique_ptr<ForegroundWatcher> create(QObject* parent = nullptr);

    ~ForegroundWatcher() override;

    // Empty while the active window can be followed; otherwise why not, in a short English sentence.
    virtual QString unavailableReason() const = 0;
    // No value while no window is active, or while the watcher is unavailable.
    virtual std::optional<ForegroundProgram> current() const = 0;
    // Every program that has a window now, once each, in the order the desktop lists its windows.
    virtual QList<ForegroundProgram> programsWithWindows() const = 0;

signals:
    // current() or unavailableReason() changed.
    void changed();

protected:
    explicit ForegroundWatcher(QObject* parent = nullptr);
};
