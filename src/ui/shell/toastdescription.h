#pragma once

#include "protocol/failure.h"
#include "session/editlanding.h"

#include <QString>
#include <QVariantMap>

#include <chrono>
#include <optional>

// What a toast says and how it shows: its texts are text keys, translated by the view with `values` filled
// into their {{placeholders}}. View models fill one in C++; screens pass the same fields as a plain object
// (see fromVariantMap).
struct ToastDescription {
    enum class Status { Success, Error, Info };
    enum class Duration { Short, Long };
    enum class Placement { Top, BottomRight };
    // A colour scheme of its own, whatever the status says; FromStatus takes the status's colour.
    enum class Scheme { FromStatus, Blue };

    QString title{};
    QString description{};
    QVariantMap values{};
    Status status = Status::Info;
    Duration duration = Duration::Short;
    Placement placement = Placement::Top;
    bool closable = true;
    bool checkMark = false;
    Scheme scheme = Scheme::FromStatus;
    // Room kept clear above the toast, for a screen whose header must stay visible.
    int topOffset = 0;
    // The toast appears this long after it was asked for.
    std::chrono::milliseconds delay{0};

    // The keys are the field names; enumerations are given by name ("success", "long", "bottomRight",
    // "blue"). A missing or unknown entry keeps the field's default, and negative lengths count as none.
    static ToastDescription fromVariantMap(const QVariantMap& map);
    // How every screen tells a failure: its text under the screen's title (a catalogue key), kept up
    // longer when it carries figures to take in.
    static ToastDescription failed(const Failure& failure, const QString& title);
    // A write that did not reach the mouse, headed by the screen's title.
    static ToastDescription notReached(const QString& title);
    // What an edit that was kept nowhere tells: it did not reach the mouse, or its profile (named) was
    // deleted meanwhile. Nothing for an edit that was kept.
    static std::optional<ToastDescription> notKept(const QString& title, EditLanding landing,
                                                   const QString& profileName);

    static QString statusName(Status status);
    static QString placementName(Placement placement);
    static QString schemeName(Scheme scheme);
};
