#pragma once

#include <QList>
#include <QString>

#include <optional>

class ToastModel;

// A toast as a test reads it: its title and description keys.
struct Told {
    QString title;
    QString description;

    friend bool operator==(const Told&, const Told&) = default;
};

// The newest toast on show, taken away so that the next one is read alone.
std::optional<Told> takeNewest(ToastModel& toasts);
// Every toast on show, oldest first, taken away.
QList<Told> takeAll(ToastModel& toasts);
