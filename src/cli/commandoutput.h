#pragma once

#include <QJsonValue>
#include <QString>

// A command's result in both of its forms: JSON for --json, aligned text otherwise.
struct CommandOutput {
    QJsonValue json;
    QString text;

    // The form asked for, ending in a newline.
    QString render(bool asJson) const;
};
