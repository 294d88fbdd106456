#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class HidDevice;

// Writes what goes over the wire, one report per line: "> " and an output report's bytes, its report id
// first, or "< " and an input report's data bytes (whose report id the platform has taken off), each
// byte as two lowercase hex digits, separated by spaces.
class FrameTrace : public QObject {
    Q_OBJECT

public:
    using Sink = std::function<void(const QString& line)>;

    explicit FrameTrace(Sink sink, QObject* parent = nullptr);

    static QString outputLine(quint8 reportId, const QByteArray& data);
    static QString inputLine(const QByteArray& data);

    // Every report of the device from now on, for as long as both live.
    void attach(HidDevice* device);

private:
    Sink m_sink;
};
