#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class HidAccess;
class MouseProtocol;

// Tells whether what a command sent reached the mouse. The mouse answers every command it carries out,
// so a change counts as delivered only when the device stayed on the bus and every exchange since the
// connection's first reads was answered; a write to a device that has gone is never answered.
class DeliveryWatch : public QObject {
    Q_OBJECT

public:
    explicit DeliveryWatch(HidAccess& access, QObject* parent = nullptr);

    // Counts the connection's unanswered exchanges from now on.
    void follow(MouseProtocol* mouse);

    // Whether the device of the connection has left the bus since the watch was made.
    bool departed() const;
    bool allAnswered() const { return m_unanswered == 0; }

private:
    QPointer<MouseProtocol> m_mouse;
    QSet<QString> m_departed;
    int m_unanswered = 0;
};
