#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class HidDevice;

// Writes what goes over the wire, one report per line as ReportLine writes it.
class FrameTrace : public QObject {
    Q_OBJECT

public:
    using Sink = std::function<void(const QString& line)>;

    explicit FrameTrace(Sink sink, QObject* parent = nullptr);

    // Every report of the device from now on, for as long as both live.
    void attach(HidDevice* device);

private:
    Sink m_sink;
};
