#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// Where an element starts its entrance and where it ends, per animation type, as changes of the element's
// animated properties: "shiftX" and "shiftY" (a translation), "opacity" and "scale".
class EntrancePose {
public:
    struct Change {
        QString property;
        double start = 0;
        double end = 0;
        friend bool operator==(const Change&, const Change&) = default;
    };

    // bottom: the element's bottom edge in window coordinates. An unknown type animates nothing.
    static QList<Change> of(const QString& type, QSizeF size, double bottom, double windowHeight);
};
